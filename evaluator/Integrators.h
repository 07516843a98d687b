// Stepping of the two continuous-time models (competition and predator-prey): the classic fourth-order
// Runge-Kutta step for a pair of populations, the five derivative functions and the model variables
// that those functions read.
#pragma once

namespace evaluator {

struct Pair {
    double x;
    double y;
};

// (t, x, y) -> (dx/dt, dy/dt). None of the five uses t.
using DerivativeFunction = Pair (*)(double t, double x, double y);

// The pair one step h after time t.
Pair getNextRungeKuttaPairValue(DerivativeFunction f, double x, double y, double t, double h);

// Competition: x is species 1, y species 2.
Pair xPrimeForLotkaVolterra(double t, double x, double y);
// Predator-prey: x is the prey, y the predator.
Pair xPrimeLotkaVolterra(double t, double x, double y);
Pair xPrimeLeslie(double t, double x, double y);
Pair xPrimeHollingI(double t, double x, double y);
Pair xPrimeHollingII(double t, double x, double y);

// Model variables: set once by the model that runs, before its first step.
extern double r1, r2, K1, K2, a12, a21;
extern double _alpha, _beta, _gamma, _delta, _preyCarrCap, _critPreyDensity, _maxPredAttackRate,
    _halfSaturatedPreyDensity;

// ceil(T/h) steps; none when the quotient is not finite or below 1. Counted in 64 bits so that a long
// run is not cut short (or turned negative) by the range of int.
long long stepCount(double T, double h);

} // namespace evaluator
