// Writes what the engine writes for the two benchmark runs, each row through one printf call: the baseline
// that run.sh times against the engine and compares with it byte for byte.
//   evaluator_printf_rows predator-prey   = Evaluator 1 0 100000 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 0.1 1
//   evaluator_printf_rows growth          = Evaluator 0 1000000 10 0.5 0 0 1 2 1000 0 0 1 0 0 1 0.01 0 1 1
#include "Evaluator.h"
#include "Integrators.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace evaluator;

namespace {

void predatorPrey() {
    const double T = 100000, h = 0.1;
    double prey = 40, predator = 9;
    _alpha = 1;
    _gamma = 0.5;
    _beta = 0.1;
    _delta = _beta * 0.2;
    srandom(1);
    long long n = stepCount(T, h);
    printf("EXPERIMENT_STARTING\n");
    printf("\nalpha: %lf\nbeta: %lf\ngamma: %lf\ndelta: %lf\n", _alpha, _beta, _gamma, _delta);
    printf("\nBEGIN DATA\nTime\tPrey\tPredator\n");
    printf("%lf\t%lf\t%lf\n", 0.0, prey, predator);
    double t = 0;
    for (long long i = 0; i < n; ++i) {
        t = t + h;
        Pair next = getNextRungeKuttaPairValue(xPrimeLotkaVolterra, prey, predator, t, h);
        prey = clampPopulation(next.x);
        predator = clampPopulation(next.y);
        printf("%lf\t%lf\t%lf\n", t, prey, predator);
    }
    printf("END DATA\n");
    printf("EXPERIMENT_DONE");
}

// Logistic growth by forward Euler with a time lag of 2, no noise (the sign draws still happen).
void growth() {
    const double T = 1000000, N0 = 10, r = 0.5, lag = 2, K = 1000, epsilon = 0.01, h = 1;
    srandom(1);
    double steps = std::ceil(T / h);
    std::vector<double> history(std::size_t(steps) + 2);
    printf("EXPERIMENT_STARTING\n");
    printf("TimeIntervals\tPopulation\n");
    double N = N0, t = 0, L = 0;
    for (long long j = 0; j <= (long long)steps; ++j) {
        double a = 0, b = 0;
        if (random() % 2 == 1)
            a = -a;
        if (random() % 2 == 1)
            b = -b;
        history[std::size_t(j)] = N;
        printf("%lf\t%lf\n", t, N);
        if (N < epsilon)
            break;
        if (t >= lag)
            L = history[std::size_t(j - (long long)std::round(lag / h))];
        double rr = r + a, KK = K + b;
        N = clampPopulation(N + rr * h * N * (1 - L / KK));
        t = t + h;
        if (!(t <= T + h / 2))
            break;
    }
    printf("TRIAL_DONE\n");
    printf("EXPERIMENT_DONE");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "predator-prey") == 0)
        predatorPrey();
    else if (argc == 2 && std::strcmp(argv[1], "growth") == 0)
        growth();
    else {
        std::fprintf(stderr, "usage: %s predator-prey|growth\n", argv[0]);
        return 2;
    }
    return 0;
}
