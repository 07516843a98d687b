// Interspecific competition (type code 4): the Lotka-Volterra model of two species sharing one resource,
// written as plot code: the isoclines, the axis maxima and the two trajectories until they stabilise.
#include "Evaluator.h"
#include "Integrators.h"
#include "Output.h"

#include <climits>
#include <cmath>

namespace evaluator {

namespace {

// ceil(value) as an int; beyond the range of int the nearest limit, and 0 for not-a-number.
int ceilToInt(double value) {
    double c = std::ceil(value);
    if (std::isnan(c))
        return 0;
    if (c >= double(INT_MAX))
        return INT_MAX;
    if (c <= double(INT_MIN))
        return INT_MIN;
    return int(c);
}

} // namespace

int runCompetition(int argc, char* argv[]) {
    if (argc < 15) {
        out.text(
            "Competition requires parameters:  <timeIntervals> <initial population size 1>\t\t<rate of "
            "increase 1> <competition coefficient 1> <carrying capacity 1>\t\t<initial population size 2> "
            "<rate of increase 2> <competition coefficient 2>\t\t<carrying capacity 2> "
            "<epsilon>\t<integrator "
            "type> <point step> <random seed>\n");
        return -1;
    }
    double T = readReal(argv[2]);
    double N1 = readReal(argv[3]);
    r1 = readReal(argv[4]);
    a21 = readReal(argv[5]);
    K1 = readReal(argv[6]);
    double N2 = readReal(argv[7]);
    r2 = readReal(argv[8]);
    a12 = readReal(argv[9]);
    K2 = readReal(argv[10]);
    double epsilon = readReal(argv[11]);
    int integratorType = readInt(argv[12]);
    double h = readReal(argv[13]);
    seedRandom(readInt(argv[14]));

    long long steps = stepCount(T, h);
    out.format("Isocline 1 Slope: DBL %lf\nIsocline 1 Intercept: DBL %lf\nIsocline 2 Slope: DBL %lf\n"
               "Isocline 2 Intercept: DBL %lf\n\n",
               -1 / a12, K1 / a12, -a21, K2);
    out.format(
        "Species 1 Population Max: INT %d\nSpecies 2 Population Max: INT %d\nPopulation Max: INT %d\n\n",
        ceilToInt(K1), ceilToInt(K2), ceilToInt(K1 > K2 ? K1 : K2));
    out.text("BEGIN DATA\nTime\tSpecies 1\tSpecies 2\n");
    writeTrajectoryRow(0, N1, N2);

    double t = 0;
    for (long long i = 1; i <= steps; ++i) {
        t = t + h;
        Pair next{N1, N2};
        if (integratorType == 1) {
            next = getNextRungeKuttaPairValue(xPrimeForLotkaVolterra, N1, N2, t, h);
        } else if (integratorType == 0) {
            // Species 2's increment sees species 1's value already advanced in this step, before clamping.
            next.x = (1 - (a12 * N2 + N1) / K1) * (r1 * N1) * h + N1;
            next.y = N2 + (1 - (a21 * next.x + N2) / K2) * (r2 * N2) * h;
        }
        next.x = clampPopulation(next.x);
        next.y = clampPopulation(next.y);
        writeTrajectoryRow(t, next.x, next.y);
        if (std::fabs(next.x - N1) / h < epsilon && std::fabs(next.y - N2) / h < epsilon) {
            out.text("END DATA\n");
            out.format("\ncomment: Stabilized after %lf time periods\n", t);
            return 0;
        }
        N1 = next.x;
        N2 = next.y;
    }
    out.text("END DATA\n");
    return 0;
}

} // namespace evaluator
