// The engine's shared routines: the five model entry points, the two random-number routines on the
// process-wide srandom/random stream, the readers of argument words and the bounds of a population.
#pragma once

namespace evaluator {

// Each model takes the whole argument vector (argv[1] is the type code, parameters start at argv[2])
// and returns -1 when it rejects its arguments, 0 otherwise.
int runPopGrowth(int argc, char* argv[]);
int runPredatorPrey(int argc, char* argv[]);
int runPopGenetics(int argc, char* argv[]);
int runLifeTable(int argc, char* argv[]);
int runCompetition(int argc, char* argv[]);

// Uniform deviate in [0, 1) with a resolution of 1/65536; one random() value per call.
double _randomDouble();
// Standard normal deviate by Leva's ratio-of-uniforms method; two random() values per attempt.
double randomFromNormalDistribution();

// An argument word read as "%d" reads it: leading blanks skipped, reading stops at the first character
// that is not part of the number. A word that is not a number reads as 0; a number beyond the range of
// int reads as the nearest int limit.
int readInt(const char* word);
// The same for "%lf".
double readReal(const char* word);

// srandom with the seed as an unsigned value.
void seedRandom(int seed);

// Keeps a population in [0, 1e100]; not-a-number passes through.
inline double clampPopulation(double n) {
    if (n < 0.0)
        return 0.0;
    if (n > 1e100)
        return 1e100;
    return n;
}

} // namespace evaluator
