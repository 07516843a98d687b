// The diffusion approximation of the probability that allele A fixes in a population of N diploids:
// u(p0) = ∫₀^p0 ψ / ∫₀^1 ψ with ψ(x) = exp(−4N·(b·x + (a − b)·x²/2)), a = wAA − wAa, b = wAa − waa.
#pragma once

namespace orvane {

// u(p0) to a relative accuracy of 1e-8 or better, for any N: the integrand is scaled by its largest
// value, so exp(4N·…) never overflows. 0 for p0 ≤ 0, 1 for p0 ≥ 1; NaN when N is not positive or a
// value is not finite.
double fixationProbability(double p0, double N, double a, double b);

} // namespace orvane
