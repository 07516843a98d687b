// Population genetics (type code 2): the frequency of allele A at one locus under selection on the three
// genotypes and, optionally, drift in a population of N diploid individuals.
#include "Evaluator.h"
#include "Output.h"

#include <cmath>

namespace evaluator {

namespace {

// Mean fitness, summed in this order: (p·p·wAA + 2p·q·wAa) + q·q·waa.
double meanFitness(double p, double q, double wAA, double wAa, double waa) {
    return (p * p * wAA + (p + p) * q * wAa) + q * q * waa;
}

void writeRow12(double a, double b) {
    out.fixed(a, 12);
    out.character('\t');
    out.fixed(b, 12);
    out.character('\n');
}

} // namespace

int runPopGenetics(int argc, char* argv[]) {
    if (argc < 13) {
        out.text("PopGen requires parameters:  <generations> <population size> <allele A frequency> "
                 "<genotype AA fitness> <genotype Aa fitness> <genotype aa fitness> <number of trials> "
                 "<multiple trials> <drift> <epsilon> <random seed>\n");
        return -1;
    }
    int generations = readInt(argv[2]);
    int populationSize = readInt(argv[3]);
    double p0 = readReal(argv[4]);
    double wAA = readReal(argv[5]);
    double wAa = readReal(argv[6]);
    double waa = readReal(argv[7]);
    int numberOfTrials = readInt(argv[8]);
    int multipleTrials = readInt(argv[9]);
    int drift = readInt(argv[10]);
    double epsilon = readReal(argv[11]);
    seedRandom(readInt(argv[12]));

    if (multipleTrials == 0)
        numberOfTrials = 1;
    else if (numberOfTrials <= 0)
        return 0;

    for (int trial = 0; trial < numberOfTrials; ++trial) {
        double p = p0;
        out.text("Genetics-Set\nGenerations\tFrequency1\tFitness1\n");
        if (generations >= 0) {
            for (int g = 0;; ++g) {
                double q = 1 - p;
                double w = meanFitness(p, q, wAA, wAa, waa);
                out.integer(g);
                out.character('\t');
                writeRow12(p, w);
                if (p < epsilon || 1 - p < epsilon)
                    break;
                double next = p + ((wAa - waa) * q + (wAA - wAa) * p) * (p * q) / w;
                if (drift != 0) {
                    // Uniform noise on [-a, a): the variance p·q/(2N) of sampling 2N gene copies.
                    double r = _randomDouble();
                    double a = std::sqrt(3 * p * q / (2.0 * populationSize));
                    next = next + a * (2 * r - 1);
                }
                p = next;
                if (g >= generations)
                    break;
            }
        }
        out.text("Fitness-Set\nFrequency2\tFitness2\n");
        for (double x = 0; x < 1; x += 0.01)
            writeRow12(x, meanFitness(x, 1 - x, wAA, wAa, waa));
        out.text("TRIAL_DONE\n");
    }
    return 0;
}

} // namespace evaluator
