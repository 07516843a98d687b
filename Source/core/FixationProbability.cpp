#include "FixationProbability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// ψ(x)/ψ(m) for g(x) = −(B·x + C·x²), written as g(x) − g(m) = −(x − m)·(B + C·(x + m)) so that the
// difference of two large exponents is never formed.
struct ScaledIntegrand {
    double B = 0.0;
    double C = 0.0;
    double m = 0.0; // where ψ is largest on [0, 1]
    double operator()(double x) const { return std::exp(-(x - m) * (B + C * (x + m))); }
};

// Adaptive Simpson with Richardson's correction (Lyness): a panel is accepted when its two halves agree
// with it to 15·tolerance, after a few forced splits so that a narrow feature is not missed.
double adaptiveSimpson(const ScaledIntegrand& f, double a, double b, double fa, double fm, double fb,
                       double whole, double tolerance, int depth) {
    const double m = 0.5 * (a + b);
    const double lm = 0.5 * (a + m);
    const double rm = 0.5 * (m + b);
    const double flm = f(lm);
    const double frm = f(rm);
    const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm);
    const double right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    const double delta = left + right - whole;
    constexpr int kMaxDepth = 60;
    constexpr int kForcedSplits = 3;
    if (depth >= kMaxDepth || (depth >= kForcedSplits && std::fabs(delta) <= 15.0 * tolerance))
        return left + right + delta / 15.0;
    return adaptiveSimpson(f, a, m, fa, flm, fm, left, 0.5 * tolerance, depth + 1) +
           adaptiveSimpson(f, m, b, fm, frm, fb, right, 0.5 * tolerance, depth + 1);
}

double simpsonPanel(const ScaledIntegrand& f, double a, double b) {
    return (b - a) / 6.0 * (f(a) + 4.0 * f(0.5 * (a + b)) + f(b));
}

// ∫ f over [lo, hi], cut at the breakpoints inside it; each piece to a tolerance relative to the whole
// of this integral, so that a small integral keeps its own relative accuracy.
double integrate(const ScaledIntegrand& f, double lo, double hi, const std::vector<double>& breakpoints) {
    std::vector<double> cuts{lo};
    for (double x : breakpoints)
        if (x > lo && x < hi)
            cuts.push_back(x);
    cuts.push_back(hi);
    double rough = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        rough += simpsonPanel(f, cuts[i], cuts[i + 1]);
    if (!(rough > 0.0))
        return 0.0;
    const double tolerance = 1e-12 * rough;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = cuts[i + 1];
        const double fa = f(a);
        const double fm = f(0.5 * (a + b));
        const double fb = f(b);
        sum += adaptiveSimpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), tolerance, 0);
    }
    return sum;
}

} // namespace

double fixationProbability(double p0, double N, double a, double b) {
    if (!(N > 0.0) || !std::isfinite(N) || !std::isfinite(a) || !std::isfinite(b) || std::isnan(p0))
        return std::numeric_limits<double>::quiet_NaN();
    if (p0 <= 0.0)
        return 0.0;
    if (p0 >= 1.0)
        return 1.0;
    const double B = 4.0 * N * b;
    const double C = 4.0 * N * (a - b) / 2.0;
    if (!std::isfinite(B) || !std::isfinite(C))
        return std::numeric_limits<double>::quiet_NaN();

    if (C == 0.0) {
        // ψ = exp(−B·x): Kimura's closed form, with expm1 for small B and scaled for negative B.
        if (B == 0.0)
            return p0;
        if (B > 0.0)
            return std::expm1(-B * p0) / std::expm1(-B);
        return std::exp(-B * (p0 - 1.0)) * (std::expm1(B * p0) / std::expm1(B));
    }

    // Where ψ may be largest: the two ends and, inside, the vertex of the exponent's parabola.
    const auto g = [&](double x) { return -(B * x + C * x * x); };
    std::vector<double> peaks{0.0, 1.0};
    const double vertex = -B / (2.0 * C);
    if (vertex > 0.0 && vertex < 1.0)
        peaks.push_back(vertex);
    ScaledIntegrand f{B, C, 0.0};
    for (double x : peaks)
        if (g(x) > g(f.m))
            f.m = x;

    // ψ changes by a factor e over about 1/(|g'| + √|g''|) from each of these points: breakpoints at that
    // distance and at its doublings resolve a narrow peak, however large N is.
    std::vector<double> breakpoints{p0};
    for (double x : peaks) {
        const double slope = std::fabs(B + 2.0 * C * x);
        const double scale = 1.0 / (slope + std::sqrt(2.0 * std::fabs(C)) + 1.0);
        for (double d = scale; d < 1.0; d *= 2.0) {
            breakpoints.push_back(x - d);
            breakpoints.push_back(x + d);
        }
    }
    std::sort(breakpoints.begin(), breakpoints.end());

    const double below = integrate(f, 0.0, p0, breakpoints);
    const double above = integrate(f, p0, 1.0, breakpoints);
    return below / (below + above);
}

} // namespace orvane
