#include "Integrators.h"

#include <cmath>

namespace evaluator {

double r1, r2, K1, K2, a12, a21;
double _alpha, _beta, _gamma, _delta, _preyCarrCap, _critPreyDensity, _maxPredAttackRate,
    _halfSaturatedPreyDensity;

long long stepCount(double T, double h) {
    double n = std::ceil(T / h);
    if (!std::isfinite(n) || n < 1.0)
        return 0;
    if (n >= 0x1p62)
        return 1LL << 62; // more steps than any run can take
    return static_cast<long long>(n);
}

// Classic fourth-order Runge-Kutta; the weighted sum is formed left to right so printed digits are fixed.
Pair getNextRungeKuttaPairValue(DerivativeFunction f, double x, double y, double t, double h) {
    Pair k1 = f(t, x, y);
    Pair k2 = f(t + h * 0.5, x + k1.x * h * 0.5, y + k1.y * h * 0.5);
    Pair k3 = f(t + h * 0.5, x + k2.x * h * 0.5, y + k2.y * h * 0.5);
    Pair k4 = f(t + h, x + k3.x * h, y + k3.y * h);
    return {x + (h / 6.0) * (((k1.x + 2 * k2.x) + 2 * k3.x) + k4.x),
            y + (h / 6.0) * (((k1.y + 2 * k2.y) + 2 * k3.y) + k4.y)};
}

Pair xPrimeForLotkaVolterra(double, double x, double y) {
    return {(1 - (x + a12 * y) / K1) * (r1 * x), (1 - (y + a21 * x) / K2) * (r2 * y)};
}

Pair xPrimeLotkaVolterra(double, double x, double y) {
    return {(_alpha - _beta * y) * x, -((_gamma - _delta * x) * y)};
}

Pair xPrimeLeslie(double, double x, double y) {
    return {(1 - x / _preyCarrCap) * (_alpha * x) - _beta * x * y,
            (1 - y * _critPreyDensity / x) * (_gamma * y)};
}

Pair xPrimeHollingI(double, double x, double y) {
    double c = _maxPredAttackRate * x / (_halfSaturatedPreyDensity + x);
    return {(1 - x / _preyCarrCap) * (_alpha * x) - c * y, (c * _gamma - _delta) * y};
}

// The half-saturation density is scaled by the predator density here, unlike Holling I.
Pair xPrimeHollingII(double, double x, double y) {
    double c = _maxPredAttackRate * x / (_halfSaturatedPreyDensity * y + x);
    return {(1 - x / _preyCarrCap) * (_alpha * x) - c * y, (c * _gamma - _delta) * y};
}

} // namespace evaluator
