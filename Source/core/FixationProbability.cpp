#include "FixationProbability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// ψ(x)/ψ(m) for g(x) = −(B·x + C·x²), m where ψ is largest on [0, 1]. Near each candidate peak c the
// exponent is taken as g(x) − g(c) = −(x − c)·(B + C·(x + c)) plus the constant g(c) − g(m): never the
// difference of two large exponents, which for large N would leave noise that no refinement removes.
struct ScaledIntegrand {
    double B = 0.0;
    double C = 0.0;
    std::vector<double> centres; // the candidate peaks, ascending
    std::vector<double> offsets; // g(c) − g(m) for each
    double operator()(double x) const {
        std::size_t k = 0;
        for (std::size_t i = 1; i < centres.size(); ++i)
            if (std::fabs(x - centres[i]) < std::fabs(x - centres[k]))
                k = i;
        const double c = centres[k];
        return std::exp(-(x - c) * (B + C * (x + c)) + offsets[k]);
    }
};

// Adaptive Simpson with Richardson's correction (Lyness): a panel is accepted when its two halves agree
// with it to 15·tolerance, after a few forced splits so that a narrow feature is not missed. `budget`
// bounds the integrand evaluations: past it, panels are accepted as they are rather than refined forever.
double adaptiveSimpson(const ScaledIntegrand& f, double a, double b, double fa, double fm, double fb,
                       double whole, double tolerance, int depth, long& budget) {
    const double m = 0.5 * (a + b);
    const double lm = 0.5 * (a + m);
    const double rm = 0.5 * (m + b);
    const double flm = f(lm);
    const double frm = f(rm);
    budget -= 2;
    const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm);
    const double right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    const double delta = left + right - whole;
    constexpr int kMaxDepth = 60;
    constexpr int kForcedSplits = 3;
    if (depth >= kMaxDepth || budget <= 0 || (depth >= kForcedSplits && std::fabs(delta) <= 15.0 * tolerance))
        return left + right + delta / 15.0;
    return adaptiveSimpson(f, a, m, fa, flm, fm, left, 0.5 * tolerance, depth + 1, budget) +
           adaptiveSimpson(f, m, b, fm, frm, fb, right, 0.5 * tolerance, depth + 1, budget);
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
    // Far more than any smooth integrand here needs (a few thousand); a bound, not a working limit.
    long budget = 4'000'000;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = cuts[i + 1];
        const double fa = f(a);
        const double fm = f(0.5 * (a + b));
        const double fb = f(b);
        sum +=
            adaptiveSimpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), tolerance, 0, budget);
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
    double m = 0.0;
    for (double x : peaks)
        if (g(x) > g(m))
            m = x;
    std::sort(peaks.begin(), peaks.end());
    ScaledIntegrand f{B, C, peaks, {}};
    for (double c : peaks)
        f.offsets.push_back(-(c - m) * (B + C * (c + m)));

    // Panels end where the integrand changes the peak it is taken from. ψ changes by a factor e over
    // about 1/(|g'| + √|g''|) from each peak: breakpoints at that distance and at its doublings resolve a
    // narrow peak, however large N is.
    std::vector<double> breakpoints{p0};
    for (std::size_t i = 0; i + 1 < peaks.size(); ++i)
        breakpoints.push_back(0.5 * (peaks[i] + peaks[i + 1]));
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
