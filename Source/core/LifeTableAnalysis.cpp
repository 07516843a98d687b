#include "LifeTableAnalysis.h"

#include "Format.h"
#include "PlotCodeParser.h"

#include <Eigen/Eigenvalues>

#include <cmath>
#include <complex>
#include <cstdlib>

namespace orvane::lifetable {
namespace {

using Matrix = Eigen::MatrixXd;

// The value the engine reads from a number sent with "%.2f".
double asSent(double v) {
    return std::strtod(format("%.2f", v).c_str(), nullptr);
}

std::string byAge(const Eigen::VectorXd& values) {
    std::string text;
    for (Eigen::Index i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += format("%.4f", withoutNegativeZero(values[i]));
    }
    return text;
}

// The index of the dominant eigenvalue: the largest modulus, of equal ones the largest real part. For a
// matrix without negative entries that is the Perron root, real and not negative.
Eigen::Index dominantIndex(const Eigen::VectorXcd& values) {
    Eigen::Index best = 0;
    for (Eigen::Index i = 1; i < values.size(); ++i) {
        const double a = std::abs(values[i]);
        const double b = std::abs(values[best]);
        if (a > b * (1.0 + 1e-12) || (a >= b * (1.0 - 1e-12) && values[i].real() > values[best].real()))
            best = i;
    }
    return best;
}

// The real eigenvector of `value` among the solver's, scaled so that its entries sum to 1 (or, for
// reproductive values, so that age 0 has 1). False when it cannot be scaled.
bool realEigenvector(const Eigen::EigenSolver<Matrix>& solver, Eigen::Index index, bool sumToOne,
                     Eigen::VectorXd& out) {
    out = solver.eigenvectors().col(index).real();
    const double scale = sumToOne ? out.sum() : out[0];
    if (!(std::fabs(scale) > 1e-300))
        return false;
    out /= scale;
    return out.allFinite();
}

} // namespace

Schedule sentSchedule(const LifeTableParameters& record) {
    Schedule s;
    for (const TableRow& row : record.lifeTable) {
        s.l.push_back(asSent(tableMatrix::cellReal(row, kSurvivorshipColumn)));
        s.m.push_back(asSent(tableMatrix::cellReal(row, kFecundityColumn)));
    }
    return s;
}

std::vector<double> survival(const Schedule& s) {
    std::vector<double> p(s.l.size(), 0.0);
    for (std::size_t x = 0; x + 1 < s.l.size(); ++x)
        p[x] = s.l[x] > 0.0 ? s.l[x + 1] / s.l[x] : 0.0;
    return p;
}

AnalysisLines analysis(const LifeTableParameters& sent, std::string_view evaluatorOutput) {
    AnalysisLines lines;
    const Schedule s = sentSchedule(sent);
    const std::vector<double> p = survival(s);
    const auto ages = static_cast<Eigen::Index>(s.l.size());
    if (ages > 0 && s.l.size() <= kMaxAnalysedAgeGroups) {
        // The projection n(t + 1) = L·n(t): fecundities along the first row, survival below the diagonal.
        Matrix leslie = Matrix::Zero(ages, ages);
        for (Eigen::Index x = 0; x < ages; ++x) {
            leslie(0, x) = s.m[std::size_t(x)];
            if (x > 0)
                leslie(x, x - 1) = p[std::size_t(x - 1)];
        }
        const Eigen::EigenSolver<Matrix> right(leslie);
        const Eigen::EigenSolver<Matrix> left(leslie.transpose());
        const bool solved = right.info() == Eigen::Success && left.info() == Eigen::Success;
        const Eigen::Index dominant = solved ? dominantIndex(right.eigenvalues()) : 0;
        const double lambda = solved ? right.eigenvalues()[dominant].real() : 0.0;
        if (solved) {
            lines.push_back(format("Dominant eigenvalue (lambda): %.6f", withoutNegativeZero(lambda)));
            lines.push_back(format("Intrinsic rate (ln lambda): %.6f", std::log(lambda)));
        }
        // R0 with the survivorship the projection applies: l relative to age 0, through the p's.
        double r0 = 0.0, survivorship = 1.0;
        for (std::size_t x = 0; x < s.m.size(); ++x) {
            r0 += survivorship * s.m[x];
            survivorship *= p[x];
        }
        lines.push_back(format("Net reproductive rate R0: %.4f", r0));
        // Without growth (lambda 0: no age class ever gives birth to one that survives to reproduce) there is
        // no stable structure to speak of.
        Eigen::VectorXd stable, reproductive;
        if (solved && lambda > 0.0 && realEigenvector(right, dominant, true, stable)) {
            lines.push_back("Stable age distribution: " + byAge(stable));
            if (realEigenvector(left, dominantIndex(left.eigenvalues()), false, reproductive))
                lines.push_back("Reproductive values: " + byAge(reproductive));
            if (ages > 1) {
                double second = 0.0;
                for (Eigen::Index k = 0; k < ages; ++k)
                    if (k != dominant)
                        second = std::max(second, std::abs(right.eigenvalues()[k]));
                lines.push_back(format("Damping ratio: %.4f", lambda / second));
            }
        }
    }

    Dictionary root;
    parsePlotCode(evaluatorOutput, root);
    const Column* totals = root.get("Total Population Size").column();
    if (totals && totals->size() >= 2 && (*totals)[totals->size() - 2] != 0.0)
        lines.push_back(format("Projected growth factor (last period): %.6f",
                               totals->back() / (*totals)[totals->size() - 2]));
    return lines;
}

} // namespace orvane::lifetable
