// Evaluator: runs one experiment per invocation. The type code in argv[1] picks the model; the model's
// output is framed by "EXPERIMENT_STARTING" and "EXPERIMENT_DONE" on standard output.
#include "Evaluator.h"
#include "Output.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <unistd.h>

namespace evaluator {

// Ends at once: output still buffered is dropped, since the application ignores what follows a stop.
void sigHandler(int) {
    _exit(0);
}

double _randomDouble() {
    return double(random() % 65536) * 0.0000152587890625;
}

double randomFromNormalDistribution() {
    // Leva, "A fast normal random number generator", ACM TOMS 18 (1992), with the constants of the paper.
    for (;;) {
        double u = double(random()) / 2147483647.0;
        double v = 1.7156 * (double(random()) / 2147483647.0 - 0.5);
        if (u == 0.0)
            continue;
        double x = u - 0.449871;
        double y = std::fabs(v) + 0.386595;
        double q = x * x + y * (0.196 * y - 0.25472 * x);
        if (q < 0.27597)
            return v / u;
        if (q > 0.27846)
            continue;
        if (v * v <= -4.0 * u * u * std::log(u))
            return v / u;
    }
}

int readInt(const char* word) {
    long value = std::strtol(word, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

double readReal(const char* word) {
    return std::strtod(word, nullptr);
}

void seedRandom(int seed) {
    srandom(static_cast<unsigned>(seed));
}

namespace {

using ModelRoutine = int (*)(int, char*[]);
constexpr ModelRoutine models[] = {runPopGrowth, runPredatorPrey, runPopGenetics, runLifeTable,
                                   runCompetition};

bool startsWithNumber(const char* word) {
    char* end;
    std::strtol(word, &end, 10);
    return end != word;
}

} // namespace
} // namespace evaluator

int main(int argc, char* argv[]) {
    using namespace evaluator;
    if (argc <= 1) {
        std::printf("USAGE: %s <experiment type> [experiment parameters]\n",
                    argc == 1 ? argv[0] : "Evaluator");
        return -1;
    }
    if (std::signal(SIGTERM, sigHandler) == SIG_ERR) {
        std::puts("Error: Could not set up signal handler");
        return -2;
    }
    out.text("EXPERIMENT_STARTING\n");
    if (startsWithNumber(argv[1])) {
        int type = readInt(argv[1]);
        if (type >= 0 && type < int(std::size(models)))
            models[type](argc, argv);
    }
    out.text("EXPERIMENT_DONE");
    out.flush();
    return 0;
}
