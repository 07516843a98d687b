// The life table analysis: the Leslie matrix of the engine's projection (births Σ m_x·n_x, survival p_x
// from age x to x + 1) and its dominant eigenvalue, stable age distribution, reproductive values and
// damping ratio, computed with Eigen; the net reproductive rate; and the growth the run's totals show.
#pragma once

#include "Analysis.h"
#include "LifeTableParameters.h"

#include <string_view>
#include <vector>

namespace orvane::lifetable {

// Survivorship and fecundity by age as the engine reads them: rounded to the two decimals they are sent
// with.
struct Schedule {
    std::vector<double> l;
    std::vector<double> m;
};
Schedule sentSchedule(const LifeTableParameters& record);

// The survival probabilities of the projection: p_x = l_(x+1)/l_x where l_x > 0, else 0; the oldest
// group's is 0.
std::vector<double> survival(const Schedule& s);

// More age groups than this are not analysed: the eigen problem grows with the cube of their number.
inline constexpr std::size_t kMaxAnalysedAgeGroups = 500;

// The lines of a run from the record as it was sent and the engine's framed output (its "Total Population
// Size" column gives the last period's growth factor).
AnalysisLines analysis(const LifeTableParameters& sent, std::string_view evaluatorOutput);

} // namespace orvane::lifetable
