// Predator-prey (type code 1): Lotka-Volterra, Leslie, Holling I or Holling II, written as plot code with
// the four coefficients and the two trajectories over the whole time span.
#include "Evaluator.h"
#include "Integrators.h"
#include "Output.h"

#include <iterator>

namespace evaluator {

namespace {

// The position is the model type code, from 0 for Lotka-Volterra to 3 for Holling II. The range
// check uses std::size, so a new model can be appended at the end.
constexpr DerivativeFunction derivatives[] = {xPrimeLotkaVolterra, xPrimeLeslie, xPrimeHollingI,
                                              xPrimeHollingII};

void writeUsage() {
    out.text(
        "PredatorPrey requires parameters:  <timeIntervals> <initial prey population>\t\t<initial predator "
        "population> <prey birth rate> <predator death rate>\t\t<prey escape probability> <predator energy "
        "efficiency>\t\t<epsilon> <integrator type> <point step> <random seed>\n");
}

} // namespace

int runPredatorPrey(int argc, char* argv[]) {
    if (argc < 18) {
        writeUsage();
        return -1;
    }
    int modelType = readInt(argv[2]);
    double T = readReal(argv[3]);
    double prey = readReal(argv[4]);
    double predator = readReal(argv[5]);
    _alpha = readReal(argv[6]);
    _gamma = readReal(argv[7]);
    double energyEfficiency = readReal(argv[8]);
    _beta = readReal(argv[9]);
    // Derived from _beta, so argv[9] must be read first: _beta = 0.01 with an efficiency of 0.2
    // gives 0.002.
    _delta = _beta * energyEfficiency;
    _critPreyDensity = readReal(argv[10]);
    _preyCarrCap = readReal(argv[11]);
    _maxPredAttackRate = readReal(argv[12]);
    _halfSaturatedPreyDensity = readReal(argv[13]);
    readReal(argv[14]); // epsilon: read, not used
    int integratorType = readInt(argv[15]);
    double h = readReal(argv[16]);
    seedRandom(readInt(argv[17]));

    if (modelType < 0 || modelType >= int(std::size(derivatives))) {
        writeUsage(); // no derivative function for this model type
        return -1;
    }
    DerivativeFunction f = derivatives[modelType];
    // T = 1 and h = 0.3 give ceil(3.33) = 4 steps, so five rows with the last at 1.2. With 0 steps
    // only the starting row is written.
    long long steps = stepCount(T, h);

    out.format("\nalpha: %lf\nbeta: %lf\ngamma: %lf\ndelta: %lf\n", _alpha, _beta, _gamma, _delta);
    out.text("\nBEGIN DATA\nTime\tPrey\tPredator\n");
    writeTrajectoryRow(0, prey, predator);

    double t = 0;
    for (long long i = 0; i < steps; ++i) {
        t = t + h;
        if (integratorType == 1) {
            Pair next = getNextRungeKuttaPairValue(f, prey, predator, t, h);
            prey = next.x;
            predator = next.y;
        } else if (integratorType == 0) {
            // Both rates are taken from the old pair before either population changes; a predator
            // rate computed from the updated prey would be a different scheme.
            Pair d = f(t, prey, predator);
            prey = prey + d.x * h;
            predator = predator + d.y * h;
        }
        // A step can overshoot below zero; a prey value of -3 becomes 0 before it is written and
        // fed into the next step.
        prey = clampPopulation(prey);
        predator = clampPopulation(predator);
        writeTrajectoryRow(t, prey, predator);
    }
    out.text("END DATA\n");
    return 0;
}

} // namespace evaluator
