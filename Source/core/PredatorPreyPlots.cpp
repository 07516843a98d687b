#include "PredatorPreyPlots.h"

#include "ColorString.h"
#include "Format.h"

#include <cmath>
#include <limits>

namespace orvane::predatorprey {

namespace {

// n/d with a zero denominator answered as IEEE division answers it, spelt out so that no division by
// zero is ever evaluated: a signed infinity, or NaN for 0/0.
double quotient(double n, double d) {
    if (d != 0.0 || std::isnan(d))
        return n / d;
    if (n == 0.0 || std::isnan(n))
        return std::numeric_limits<double>::quiet_NaN();
    const bool negative = std::signbit(n) != std::signbit(d);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// "%lf", with every NaN written "nan" whatever its sign bit.
std::string real(double v) {
    return std::isnan(v) ? std::string("nan") : format("%lf", v);
}

// The model's letters: a prey birth rate, b capture probability, d predator death rate, e energy
// efficiency, K carrying capacity, h critical prey density, m maximum attack rate, w half-saturation
// density, and the predator's loss δ = b·e as the engine forms it. In the Holling models d multiplies the
// attack term and δ is the loss, as in the engine's derivative functions.
struct Letters {
    double a, b, d, e, K, h, m, w, delta;
    explicit Letters(const PredatorPreyParameters& r)
        : a(r.preyBirthRate), b(r.preyCaptureProbability), d(r.predatorDeathRate),
          e(r.predatorEnergyEfficiency), K(r.preyCarryingCapacity), h(r.criticalPreyDensity),
          m(r.maxPredatorAttackRate), w(r.halfAttackRateDensity), delta(b * e) {}
    // d·m/δ − 1, the Holling predator isocline's denominator (of x) or numerator (of the slope).
    double hollingGain() const { return quotient(d * m, delta) - 1.0; }
};

std::string line(const char* name, const std::string& slope, const std::string& intercept, const char* color,
                 std::int32_t id) {
    return format("%s: DICTIONARY\nspecial-curve: line\nslope: %s\ny-intercept: %s\ntitle: %s\n"
                  "color: REF %s\ncurve-id: %d\nEND DICTIONARY\n",
                  name, slope.c_str(), intercept.c_str(), name, color, id);
}

std::string vLine(double x, std::int32_t id) {
    return format("Predator Isocline: DICTIONARY\nspecial-curve: vLine\nx: DBL %s\ntitle: Predator Isocline\n"
                  "color: REF Predator Color\ncurve-id: %d\nEND DICTIONARY\n",
                  real(x).c_str(), id);
}

bool hasIsoclines(const PredatorPreyParameters& r) {
    return r.modelType >= kLotkaVolterra && r.modelType <= kHollingII;
}

} // namespace

std::int32_t plotCodeCurveId(std::uint64_t id) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id));
}

std::string preyIsoclineCode(const PredatorPreyParameters& r, std::int32_t id) {
    const Letters l(r);
    const char* prey = "Prey Isocline";
    const char* color = "Prey Color";
    switch (r.modelType) {
    case kLotkaVolterra:
        return line(prey, "INT 0", "DBL " + real(quotient(l.a, l.b)), color, id) + "\n";
    case kLeslie:
        return line(prey, "DBL " + real(-quotient(l.a, l.K * l.b)), "DBL " + real(quotient(l.a, l.b)), color,
                    id) +
               "\n";
    case kHollingI: {
        const double a = -quotient(l.a, l.K * l.m);
        const double b = (1.0 - quotient(l.w, l.K)) * quotient(l.a, l.m);
        const double c = quotient(l.a * l.w, l.m);
        return format("Prey Isocline: DICTIONARY\nspecial-curve: parabola\na: DBL %s\nb: DBL %s\nc: DBL %s\n"
                      "title: Prey Isocline\ncolor: REF Prey Color\ncurve-id: %d\nEND DICTIONARY\n\n",
                      real(a).c_str(), real(b).c_str(), real(c).c_str(), id);
    }
    case kHollingII:
        return format("Prey Isocline: DICTIONARY\nspecial-curve: Holling II isocline\nK: DBL %s\na: DBL %s\n"
                      "m: DBL %s\nw: DBL %s\ntitle: Prey Isocline\ncolor: REF Prey Color\ncurve-id: %d\n"
                      "END DICTIONARY\n\n",
                      real(l.K).c_str(), real(l.a).c_str(), real(l.m).c_str(), real(l.w).c_str(), id);
    default:
        return {};
    }
}

std::string predatorIsoclineCode(const PredatorPreyParameters& r, std::int32_t id) {
    const Letters l(r);
    const char* predator = "Predator Isocline";
    const char* color = "Predator Color";
    switch (r.modelType) {
    case kLotkaVolterra:
        return vLine(quotient(l.d, l.delta), id);
    case kLeslie:
        return line(predator, "DBL " + real(quotient(1.0, l.h)), "INT 0", color, id);
    case kHollingI:
        return vLine(quotient(l.w, l.hollingGain()), id);
    case kHollingII:
        return line(predator, "DBL " + real(quotient(l.hollingGain(), l.w)), "INT 0", color, id);
    default:
        return {};
    }
}

std::string isoclineString(const PredatorPreyParameters& r, const CurveIdGenerator& nextId) {
    if (!hasIsoclines(r))
        return {};
    std::string code = preyIsoclineCode(r, plotCodeCurveId(nextId()));
    code += predatorIsoclineCode(r, plotCodeCurveId(nextId()));
    return code;
}

std::string generatedPlotCode(const PredatorPreyParameters& r, const Color& preyColor,
                              const Color& predatorColor, const CurveIdGenerator& nextId,
                              double epsilonSetting) {
    std::string code = "Params: VERBATIM\n" + r.parametersReport(epsilonSetting) + "\nEND VERBATIM\n\n";
    code += "Prey Color: CLR " + stringValue(preyColor) + "\nPredator Color: CLR " +
            stringValue(predatorColor) + "\n\n";
    for (int i = 1; i <= 5; ++i)
        code += format("Curve ID %d: INT %d\n", i, plotCodeCurveId(nextId()));
    code += "\n";
    code += isoclineString(r, nextId);
    return code;
}

} // namespace orvane::predatorprey
