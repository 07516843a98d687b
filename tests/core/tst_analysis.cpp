// The analysis beside each experiment's run, without windows: every line checked against values worked
// out by hand or from an independent reference (a brute-force integral, finite differences of the
// engine's equations, the characteristic polynomial), at the boundaries of each regime and where a line
// is left out. Expected lines are written out whole, so a changed name, format or order fails.
#include "CompetitionAnalysis.h"
#include "FixationProbability.h"
#include "Format.h"
#include "LifeTableAnalysis.h"
#include "PopGenAnalysis.h"
#include "PopGenResults.h"
#include "PopGrowthAnalysis.h"
#include "PopGrowthResults.h"
#include "PredatorPreyAnalysis.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace orvane;

// QTest keeps table cells by meta type, so the types used in addColumn and QFETCH are declared
// here, at global scope, as the macro requires.
Q_DECLARE_METATYPE(orvane::PopGenParameters)
Q_DECLARE_METATYPE(orvane::PopGrowthParameters)
Q_DECLARE_METATYPE(orvane::CompetitionParameters)
Q_DECLARE_METATYPE(orvane::PredatorPreyParameters)
Q_DECLARE_METATYPE(orvane::LifeTableParameters)
Q_DECLARE_METATYPE(std::complex<double>)

namespace {

// Turns the lines into a QStringList, the type of the "expected" columns, so that one QCOMPARE
// checks number, order and wording of the lines together.
QStringList q(const AnalysisLines& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << QString::fromStdString(line);
    return out;
}

// ∫ψ by the composite Simpson rule on a fine grid, in long double and scaled by ψ's largest grid value:
// slow, simple and independent of the adaptive scheme under test.
double referenceFixation(double p0, double N, double a, double b) {
    // The logarithm of ψ. Its slope is −4Nb at x = 0 and −4Na at x = 1, so b governs selection
    // near loss and a near fixation.
    const auto logPsi = [&](long double x) { return -4.0L * N * (b * x + (a - b) * x * x / 2.0L); };
    constexpr int kPanels = 400000;
    // Finds the largest exponent before anything is exponentiated. For N = 500, a = 0.1, b = −0.1
    // the exponent is 200x − 200x², with its peak of 50 at x = 1/2; with that subtracted, scaled
    // values stay near or below 1 however large N is.
    long double peak = -INFINITY;
    for (int i = 0; i <= kPanels; ++i)
        peak = std::max(peak, logPsi(static_cast<long double>(i) / kPanels));
    const auto integral = [&](long double lo, long double hi) {
        const long double h = (hi - lo) / kPanels;
        long double sum = 0;
        for (int i = 0; i <= kPanels; ++i) {
            // Simpson weights run 1, 4, 2, ..., 4, 1, which needs an even number of panels; keep
            // kPanels even when changing it.
            const long double w = (i == 0 || i == kPanels) ? 1 : (i % 2 ? 4 : 2);
            sum += w * std::exp(logPsi(lo + i * h) - peak);
        }
        return sum * h / 3;
    };
    const long double below = integral(0, p0);
    // u(p0) is the integral from 0 to p0 over the integral from 0 to 1. The common factor
    // e^(−peak) cancels in this ratio, so the scaling does not change the result.
    return static_cast<double>(below / (below + integral(p0, 1)));
}

// --- Population genetics ------------------------------------------------------------------------------

PopGenParameters genetics(double wAA, double wAa, double waa, bool selection, bool drift, double p0 = 0.5,
                          int N = 10) {
    // The two switches are stored as 0 or 1 and the fitnesses are set even when selection is off,
    // so a row can show that the switch decides. Rows that give no p0 or N get 0.5 and 10.
    PopGenParameters p;
    p.genotypeAAFitness = wAA;
    p.genotypeAaFitness = wAa;
    p.genotypeaaFitness = waa;
    p.simulateGeneticSelection = selection ? 1 : 0;
    p.drift = drift ? 1 : 0;
    p.alleleAFrequency = p0;
    p.populationSize = N;
    return p;
}

// One engine trial per frequency list: generation g has the g-th frequency.
std::vector<DictionaryPtr> engineGeneticsTrials(const std::vector<std::vector<double>>& frequencies) {
    // Writes the trials as engine text and reads them back through the real parser, so the
    // analysis gets records shaped as in a run. Twelve decimals keep values such as 0.99999 and
    // 0.00001 on the intended side of the 1e-4 threshold. The fitness figures are constant filler,
    // as the expected lines depend on frequencies alone.
    std::string text;
    for (const std::vector<double>& trial : frequencies) {
        text += "Genetics-Set\nGenerations\tFrequency1\tFitness1\n";
        for (std::size_t g = 0; g < trial.size(); ++g)
            text += format("%d\t%.12f\t1.0\n", static_cast<int>(g), trial[g]);
        text += "Fitness-Set\nFrequency2\tFitness2\n0\t1\nTRIAL_DONE\n";
    }
    text += "EXPERIMENT_DONE";
    return popgen::trialsFromOutput(text, std::make_shared<Dictionary>());
}

// --- Population growth --------------------------------------------------------------------------------

PopGrowthParameters growth(int model, double N0, double r, double T) {
    // The carrying capacity is 100 throughout; a row that needs a stepped run, noise, a lag or
    // another step changes the returned record.
    PopGrowthParameters p;
    p.modelType = model;
    p.initialPopulation = N0;
    p.rateOfIncrease = r;
    p.timeIntervals = T;
    p.carryingCapacity = 100;
    return p;
}

// h is the time between rows. Sizes pass through the text with six decimals, so expected figures
// must not depend on finer digits. With no trials the text is only the closing EXPERIMENT_DONE.
std::vector<DictionaryPtr> engineGrowthTrials(const std::vector<std::vector<double>>& sizes, double h = 1) {
    std::string text;
    for (const std::vector<double>& trial : sizes) {
        text += "TimeIntervals\tPopulation\n";
        for (std::size_t j = 0; j < trial.size(); ++j)
            text += format("%lf\t%lf\n", j * h, trial[j]);
        text += "TRIAL_DONE\n";
    }
    text += "EXPERIMENT_DONE";
    return popgrowth::trialsFromOutput(text, std::make_shared<Dictionary>());
}

// The discrete Euler run of the engine, step 1, rows 0..T.
std::vector<double> eulerRun(int model, double N0, double r, double K, int T) {
    // Returns T + 1 sizes, the start included. With N0 = 10, r = 0.1 and T = 10 the exponential
    // branch ends at 10·1.1^10 = 25.9374, against the exact 10e = 27.1828; the integration error
    // expected in growthLines comes from this gap.
    std::vector<double> rows{N0};
    for (int t = 0; t < T; ++t) {
        const double N = rows.back();
        rows.push_back(model == kModelExponential ? N + r * N : N + r * N * (1 - N / K));
    }
    return rows;
}

// --- Competition and predator-prey: engine output as plot code ------------------------------------------

std::string table(const char* header, const std::vector<std::array<double, 3>>& rows, const char* tail = "") {
    // Three columns with six decimals between the data marks. The tail follows END DATA and
    // carries the remark that a run has settled, where there is one.
    std::string text = format("BEGIN DATA\n%s\n", header);
    for (const auto& r : rows)
        text += format("%lf\t%lf\t%lf\n", r[0], r[1], r[2]);
    return text + "END DATA\n" + tail;
}

CompetitionParameters competitors(double K1, double K2, double a12, double a21) {
    CompetitionParameters p;
    p.carryingCapacity1 = K1;
    p.carryingCapacity2 = K2;
    p.competitionCoefficient2 = a12;
    p.competitionCoefficient1 = a21;
    return p;
}

// One parameter set serves the four models, each reading only the fields its equations use. The
// values give each model an equilibrium with both populations above zero, which
// predatorPreyEquilibrium requires; check that again before changing one.
PredatorPreyParameters predatorPrey(int model) {
    PredatorPreyParameters p;
    p.modelType = model;
    p.preyBirthRate = 1.0;
    p.predatorDeathRate = 0.5;
    p.predatorEnergyEfficiency = 0.02;
    p.preyCaptureProbability = 0.3;
    p.criticalPreyDensity = 2.0;
    p.preyCarryingCapacity = 200.0;
    p.maxPredatorAttackRate = 1.5;
    p.halfAttackRateDensity = 20.0;
    p.integratorType = 1;
    return p;
}

// The engine's derivative functions, written out again from their equations.
std::array<double, 2> derivative(const PredatorPreyParameters& p, double x, double y) {
    // δ is the product of capture probability and energy efficiency, so an efficiency of 0 makes
    // it 0. The Leslie branch divides by x and needs prey above zero.
    const double alpha = p.preyBirthRate, beta = p.preyCaptureProbability, gamma = p.predatorDeathRate;
    const double delta = beta * p.predatorEnergyEfficiency, K = p.preyCarryingCapacity;
    const double A = p.maxPredatorAttackRate, H = p.halfAttackRateDensity;
    switch (p.modelType) {
    case kLotkaVolterra:
        return {(alpha - beta * y) * x, -((gamma - delta * x) * y)};
    case kLeslie:
        return {(1 - x / K) * (alpha * x) - beta * x * y, (1 - y * p.criticalPreyDensity / x) * (gamma * y)};
    case kHollingI: {
        const double c = A * x / (H + x);
        return {(1 - x / K) * (alpha * x) - c * y, (c * gamma - delta) * y};
    }
    default: {
        const double c = A * x / (H * y + x);
        return {(1 - x / K) * (alpha * x) - c * y, (c * gamma - delta) * y};
    }
    }
}

// --- Life table -------------------------------------------------------------------------------------------

LifeTableParameters lifeTable(const std::vector<std::pair<double, double>>& lm) {
    // Ages are numbered from 0 in the order of the pairs. Of the six cells in a row only age, l
    // and m vary; the others are constants that these tests do not examine.
    LifeTableParameters p;
    int x = 0;
    for (const auto& [l, m] : lm)
        p.lifeTable.push_back(
            {Value(std::int32_t{x++}), Value(100.0), Value(l), Value(0.0), Value(m), Value(0.0)});
    return p;
}

// Writes total sizes at times 0, 1, 2 and so on, from which the analysis takes the growth factor
// of the last period.
std::string totals(const std::vector<double>& sizes) {
    std::string text = "BEGIN DATA\nTime Intervals\tTotal Population Size\n";
    for (std::size_t t = 0; t < sizes.size(); ++t)
        text += format("%d\t%lf\n", static_cast<int>(t), sizes[t]);
    return text + "END DATA\n";
}

} // namespace

// Each test with a _data partner runs once for each row of that table. Most rows build a parameter
// record, and engine output where needed, call one analysis and compare the whole list of lines,
// so a line that should be left out fails as surely as a wrong one.
class TestAnalysis : public QObject {
    Q_OBJECT

private slots:
    // --- Population genetics --------------------------------------------------------------------------
    void geneticsSelection_data() {
        QTest::addColumn<PopGenParameters>("record");
        QTest::addColumn<QStringList>("expected");
        // The fitnesses differ, but the switch is off, so they must not be classified. The next
        // row is the reverse: selection on, nothing to select.
        QTest::addRow("selection off, unequal fitnesses")
            << genetics(1.2, 1.0, 0.8, false, false) << QStringList{"Selection: none"};
        QTest::addRow("all equal") << genetics(0.9, 0.9, 0.9, true, false) << QStringList{"Selection: none"};
        QTest::addRow("favouring A") << genetics(1.0, 0.9, 0.8, true, false)
                                     << QStringList{"Selection: directional, favouring A"};
        // The heterozygote ties with AA here, and with aa in the next row. A tie at one end still
        // counts as directional, not as over- or underdominance.
        QTest::addRow("favouring A, A dominant")
            << genetics(1.0, 1.0, 0.8, true, false) << QStringList{"Selection: directional, favouring A"};
        QTest::addRow("favouring a, a dominant")
            << genetics(0.7, 1.0, 1.0, true, false) << QStringList{"Selection: directional, favouring a"};
        // The equilibrium is (wAa − waa)/(2wAa − wAA − waa) = 0.2/0.3 = 0.6667. The underdominance
        // row uses the same form, −0.25/−0.75 = 0.3333, where both differences are negative and
        // the point repels instead of attracting.
        QTest::addRow("overdominance")
            << genetics(0.9, 1.0, 0.8, true, false)
            << QStringList{"Selection: overdominance", "Equilibrium frequency: 0.6667",
                           "Equilibrium stability: stable"};
        QTest::addRow("underdominance")
            << genetics(1.0, 0.5, 0.75, true, false)
            << QStringList{"Selection: underdominance", "Equilibrium frequency: 0.3333",
                           "Equilibrium stability: unstable"};
        // Neutral drift: u = p0 and the mean absorption time −4N(p ln p + q ln q).
        QTest::addRow("drift, no selection")
            << genetics(1.2, 1.0, 0.8, false, true, 0.3)
            << QStringList{"Selection: none", "Fixation probability (theory): 0.3000",
                           "Mean time to fixation or loss (theory): 24.4 generations"};
        // With p0 = 0 the term p ln p must be taken as its limit 0; computed directly, 0·ln 0 is
        // not a number. Selection is switched on, but equal fitnesses make the case neutral, so
        // the time line stays.
        QTest::addRow("drift, allele absent")
            << genetics(1, 1, 1, true, true, 0.0)
            << QStringList{"Selection: none", "Fixation probability (theory): 0.0000",
                           "Mean time to fixation or loss (theory): 0.0 generations"};
        // With selection the time line is left out; the probability follows Kimura's form for additive
        // fitnesses: (1 − e^(−4Nb·p0))/(1 − e^(−4Nb)), b = 0.05, N = 10.
        QTest::addRow("drift, additive selection")
            << genetics(1.1, 1.05, 1.0, true, true, 0.1)
            << QStringList{"Selection: directional, favouring A",
                           QString::asprintf("Fixation probability (theory): %.4f",
                                             std::expm1(-0.2) / std::expm1(-2.0))};
    }
    void geneticsSelection() {
        QFETCH(PopGenParameters, record);
        QFETCH(QStringList, expected);
        // No trials are passed, so only the lines from theory can appear; 1e-4 is the threshold
        // for judging trials and has no effect here.
        QCOMPARE(q(popgen::analysis(record, {}, 1e-4)), expected);
    }

    // The signs of a and b cover the shapes of ψ: highest at the ends for overdominance, highest
    // inside for underdominance, and flat at one end where a or b is 0. In the strong case ψ is a
    // bell around 1/2 with a standard deviation of 0.05, so p0 = 0.45 lies one deviation below its
    // centre.
    void fixationProbability_data() {
        QTest::addColumn<double>("p0");
        QTest::addColumn<double>("N");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addRow("overdominance") << 0.2 << 50.0 << -0.05 << 0.04;
        QTest::addRow("underdominance") << 0.6 << 40.0 << 0.03 << -0.05;
        QTest::addRow("recessive favoured") << 0.05 << 100.0 << 0.02 << 0.0;
        QTest::addRow("dominant against") << 0.7 << 30.0 << 0.0 << -0.03;
        QTest::addRow("strong underdominance") << 0.45 << 500.0 << 0.1 << -0.1;
    }
    void fixationProbability() {
        QFETCH(double, p0);
        QFETCH(double, N);
        QFETCH(double, a);
        QFETCH(double, b);
        const double u = orvane::fixationProbability(p0, N, a, b);
        // The tolerance is relative to u, so a small probability must be as precise as a large
        // one. Seventeen digits in the message identify the double exactly.
        QVERIFY2(std::fabs(u - referenceFixation(p0, N, a, b)) <= 1e-8 * u,
                 qPrintable(QString::number(u, 'g', 17)));
    }

    // Where the exponent is huge, scaling keeps the answer finite and the integration ends; symmetry and
    // Laplace's method give the answers.
    void fixationProbabilityAtExtremes() {
        // Symmetric under- and overdominance (a = −b): ψ is symmetric about 1/2, so u(1/2) = 1/2.
        QCOMPARE(orvane::fixationProbability(0.5, 1e6, 0.2, -0.2), 0.5);
        // In this case ψ has its mass in narrow peaks at both ends and almost none between, so the
        // halves are held to a tolerance instead of exact equality.
        QVERIFY(std::fabs(orvane::fixationProbability(0.5, 1e6, -0.2, 0.2) - 0.5) < 1e-9);
        // Here 4Nb·p0 = 400000·0.01 = 4000, so u differs from 1 by about e^(−4000), far below what
        // a double can show.
        const double favoured = orvane::fixationProbability(0.01, 1e6, 0.1, 0.1);
        QVERIFY(std::fabs(favoured - 1.0) < 1e-12);
        // The true value is about e^(−4000), too small for a double, so 0 is accepted as well as a
        // tiny positive number; a negative result or NaN fails.
        const double opposed = orvane::fixationProbability(0.99, 1e6, -0.1, -0.1);
        QVERIFY(opposed >= 0.0 && opposed < 1e-12);
        // Two peaks a millionth wide at the ends, of nearly equal height: Laplace's method gives each end's
        // mass, 1/B at 0 and e^(g(1))/|B + 2C| at 1 (B = 4Nb, C = 2N(a − b), g(1) = −2N(a + b)).
        const double N = 433203126.4986698, a = -0.00073498408685601711, b = 0.00073498391576376802;
        // B is about 1.27 million and C about −B, so ψ falls away from both ends within about a
        // millionth. g(1) is about 0.148, which makes the peak at 1 about 1.16 times as high and u
        // about 1/(1 + 1.16) = 0.46.
        const double B = 4 * N * b, C = 2 * N * (a - b);
        const double nearZero = 1 / B, nearOne = std::exp(-2 * N * (a + b)) / std::fabs(B + 2 * C);
        // p0 = 0.014 lies far outside the narrow peak at 0, so the integral up to p0 holds all of
        // that peak's mass and none of the other's. An integration that steps over either peak
        // would give a result near 0 or 1.
        const double u = orvane::fixationProbability(0.014275249493009991, N, a, b);
        // Laplace's method is itself an approximation, hence the looser relative bound of 1e-5.
        QVERIFY2(std::fabs(u / (nearZero / (nearZero + nearOne)) - 1) < 1e-5, qPrintable(QString::number(u)));
        // Starting frequencies outside [0, 1] count as already lost or already fixed, and a
        // population size of 0 gives NaN instead of a plausible number.
        QCOMPARE(orvane::fixationProbability(-0.1, 10, 0.1, 0.1), 0.0);
        QCOMPARE(orvane::fixationProbability(1.5, 10, 0.1, 0.1), 1.0);
        QVERIFY(std::isnan(orvane::fixationProbability(0.5, 0, 0.1, 0.1)));
    }

    // Undetermined trials are counted but enter neither the fraction nor the mean. In the first
    // table row three trials are decided, at generations 3, 5 and 1: the fraction is 1/3 and the
    // mean time 9/3 = 3.0.
    void geneticsTrials_data() {
        QTest::addColumn<QList<QList<double>>>("frequencies");
        QTest::addColumn<QStringList>("expected");
        // Judged at 1e-4 as the comment judges: loss first, at the first generation past the threshold.
        QTest::addRow("fixed, lost, lost, undetermined")
            << QList<QList<double>>{{0.5, 0.8, 0.9, 0.99999},
                                    {0.5, 0.3, 0.2, 0.1, 0.05, 0.00001},
                                    {0.5, 0.0},
                                    {0.5, 0.6}}
            << QStringList{"Trials: 4 (fixed 1, lost 2, undetermined 1)",
                           "Fixation fraction (trials): 0.3333",
                           "Fixation fraction 95% interval: 0.0615 to 0.7923",
                           "Mean time to fixation or loss (trials): 3.0 generations"};
        // Wilson's interval stays inside [0, 1] where a normal one would not.
        QTest::addRow("all lost") << QList<QList<double>>{{0.5, 0.0}, {0.5, 0.2, 0.0}}
                                  << QStringList{"Trials: 2 (fixed 0, lost 2, undetermined 0)",
                                                 "Fixation fraction (trials): 0.0000",
                                                 "Fixation fraction 95% interval: 0.0000 to 0.6576",
                                                 "Mean time to fixation or loss (trials): 1.5 generations"};
        // With no decided trial the fraction and the mean would divide by zero, so only the counts
        // are expected.
        QTest::addRow("none decided") << QList<QList<double>>{{0.5, 0.6}, {0.5, 0.4}}
                                      << QStringList{"Trials: 2 (fixed 0, lost 0, undetermined 2)"};
        // The single trial does end in loss, yet no statistics are drawn from one trial.
        QTest::addRow("one trial: no trial lines") << QList<QList<double>>{{0.5, 0.0}} << QStringList{};
    }
    void geneticsTrials() {
        QFETCH(QList<QList<double>>, frequencies);
        QFETCH(QStringList, expected);
        std::vector<std::vector<double>> runs;
        for (const QList<double>& f : frequencies)
            runs.emplace_back(f.begin(), f.end());
        // Selection and drift are both off, so theory adds exactly one line ahead of those about
        // trials; it is checked and taken off, and the table lists only the rest.
        QStringList lines =
            q(popgen::analysis(genetics(1, 1, 1, false, false), engineGeneticsTrials(runs), 1e-4));
        QCOMPARE(lines.takeFirst(), QStringLiteral("Selection: none"));
        QCOMPARE(lines, expected);
    }

    // --- Population growth ------------------------------------------------------------------------------
    void growthExactSize_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::addRow("exponential") << int(kModelExponential) << 0.1 << 10.0 << 10 * std::numbers::e;
        QTest::addRow("exponential decline")
            << int(kModelExponential) << -0.1 << 10.0 << 10 / std::numbers::e;
        // K/(1 + 9e^(−5)) with K = 100 and N0 = 10. The declining case below uses the equivalent
        // form N0·K·e^(rt)/(K + N0(e^(rt) − 1)).
        QTest::addRow("logistic") << int(kModelLogistic) << 0.5 << 10.0 << 94.28256185740149;
        QTest::addRow("logistic decline")
            << int(kModelLogistic) << -0.5 << 10.0 << 1000 * std::exp(-5.0) / (100 + 10 * std::expm1(-5.0));
        // e^(rt) overflows a double here; the closed form must still reach K.
        QTest::addRow("logistic, huge rt") << int(kModelLogistic) << 1.0 << 1000.0 << 100.0;
    }
    void growthExactSize() {
        QFETCH(int, model);
        QFETCH(double, r);
        QFETCH(double, t);
        QFETCH(double, expected);
        // N0 = 10 and K = 100 are fixed for the whole table. The bound is relative, so it suits
        // the decline rows, with sizes below N0, as well as the growth rows.
        QVERIFY(std::fabs(popgrowth::exactSize(model, 10, r, 100, t) - expected) < 1e-7 * expected);
    }

    // The value is r times the lag for the delay rows and r itself for the discrete ones. The two
    // kinds treat a boundary differently: a delay exactly at 1/e or π/2 belongs to the upper
    // regime, while a discrete r of exactly 1, 2, 2.449 or 2.5699 belongs to the lower one.
    void growthRegimes_data() {
        QTest::addColumn<bool>("delayed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        const double e1 = 1 / std::numbers::e, half = std::numbers::pi / 2;
        // nextafter gives the nearest double below the boundary, so this row and the next fix on
        // which side the comparison is strict.
        QTest::addRow("delay below 1/e") << true << std::nextafter(e1, 0.0) << "monotone approach to K";
        QTest::addRow("delay at 1/e") << true << e1 << "damped oscillations";
        QTest::addRow("delay below pi/2") << true << std::nextafter(half, 0.0) << "damped oscillations";
        QTest::addRow("delay at pi/2") << true << half << "sustained oscillations (limit cycle)";
        QTest::addRow("discrete 1") << false << 1.0 << "monotone";
        QTest::addRow("discrete above 1") << false << 1.0001 << "damped oscillations";
        QTest::addRow("discrete 2") << false << 2.0 << "damped oscillations";
        QTest::addRow("discrete above 2") << false << 2.0001 << "2-cycle";
        QTest::addRow("discrete 2.449") << false << 2.449 << "2-cycle";
        QTest::addRow("discrete above 2.449") << false << 2.4491 << "4-cycle and beyond";
        QTest::addRow("discrete 2.5699") << false << 2.5699 << "4-cycle and beyond";
        QTest::addRow("discrete above 2.5699") << false << 2.57 << "chaos";
    }
    void growthRegimes() {
        QFETCH(bool, delayed);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(delayed ? popgrowth::delayRegime(value)
                                                : popgrowth::discreteRegime(value)),
                 expected);
    }

    void growthLines_data() {
        QTest::addColumn<PopGrowthParameters>("record");
        QTest::addColumn<bool>("stochastic");
        QTest::addColumn<QList<QList<double>>>("trials");
        QTest::addColumn<QStringList>("expected");
        // Starts at 10, like most records below. It returns a QList because that is the type of
        // the trials column.
        const auto run = [](int model, double r, double K, int T) {
            const std::vector<double> rows = eulerRun(model, 10, r, K, T);
            return QList<double>(rows.begin(), rows.end());
        };
        // The closed form ran: no error to speak of.
        QTest::addRow("exponential, closed form")
            << growth(kModelExponential, 10, 0.1, 10) << false << QList<QList<double>>{run(0, 0.1, 100, 10)}
            << QStringList{"Exact N(T): 27.1828", "Doubling time: 6.93147"};
        // The same run as in the row above; only differenceEquation differs. It makes the error
        // line appear: 25.9374/27.1828 − 1 = −4.58%.
        PopGrowthParameters stepped = growth(kModelExponential, 10, 0.1, 10);
        stepped.differenceEquation = 1;
        QTest::addRow("exponential, stepped")
            << stepped << false << QList<QList<double>>{run(0, 0.1, 100, 10)}
            << QStringList{"Exact N(T): 27.1828", "Integration error at T: -4.58%", "Doubling time: 6.93147"};
        // The run ends at time 7 while the record asks for 10. There is no size at T to compare,
        // so the error line is left out and the exact size stays.
        QTest::addRow("stopped before T") << stepped << false << QList<QList<double>>{run(0, 0.1, 100, 7)}
                                          << QStringList{"Exact N(T): 27.1828", "Doubling time: 6.93147"};
        // A negative rate turns the doubling time into a halving time, ln 2/0.5 = 1.38629. In the
        // next row r = 0 would divide by zero, so neither is given.
        QTest::addRow("halving") << growth(kModelExponential, 10, -0.5, 10) << false << QList<QList<double>>{}
                                 << QStringList{"Exact N(T): 0.0673795", "Halving time: 1.38629"};
        QTest::addRow("no growth") << growth(kModelExponential, 10, 0, 10) << false << QList<QList<double>>{}
                                   << QStringList{"Exact N(T): 10"};
        // With noise on r there is no single exact size, so that line goes. Both the noise
        // settings and the stochastic flag are needed: the row "noise not sent" has the same
        // record with the flag off and is treated as exact, and "several trials" has the flag on
        // but no noise and also keeps the line.
        PopGrowthParameters noisy = stepped;
        noisy.rateOfIncreaseErrorDistributionType = kDistributionNormal;
        noisy.rateOfIncreaseErrorSize = 0.1;
        QTest::addRow("noise on r") << noisy << true << QList<QList<double>>{}
                                    << QStringList{"Doubling time: 6.93147"};
        QTest::addRow("noise not sent")
            << noisy << false << QList<QList<double>>{run(0, 0.1, 100, 10)}
            << QStringList{"Exact N(T): 27.1828", "Integration error at T: -4.58%", "Doubling time: 6.93147"};
        // r = 2.2 lies above 2, so the stepped run alternates around K while the exact curve has
        // settled at 100. The expected error is computed from the same run, since the last size
        // depends on where in the cycle the run stops.
        PopGrowthParameters discrete = growth(kModelLogistic, 10, 2.2, 10);
        discrete.differenceEquation = 1;
        const QList<double> discreteRun = run(1, 2.2, 100, 10);
        QTest::addRow("logistic map")
            << discrete << false << QList<QList<double>>{discreteRun}
            << QStringList{
                   "Exact N(T): 100",
                   QString::asprintf("Integration error at T: %.3g%%",
                                     (discreteRun.back() - popgrowth::exactSize(1, 10, 2.2, 100, 10)) /
                                         popgrowth::exactSize(1, 10, 2.2, 100, 10) * 100),
                   "Discrete regime: 2-cycle"};
        // The discrete regimes describe the map that Euler steps of length 1 produce. Another
        // integrator here, or a step of 0.5 below, is a different map, so the regime line must go.
        PopGrowthParameters rungeKutta = discrete;
        rungeKutta.integratorType = 1;
        QTest::addRow("logistic, Runge-Kutta: no discrete regime")
            << rungeKutta << false << QList<QList<double>>{} << QStringList{"Exact N(T): 100"};
        PopGrowthParameters halfStep = discrete;
        halfStep.pointStep = 0.5;
        QTest::addRow("logistic, step 0.5: no discrete regime")
            << halfStep << false << QList<QList<double>>{} << QStringList{"Exact N(T): 100"};
        // r times lag is 0.25·2 = 0.5, between 1/e = 0.368 and π/2 = 1.571, hence damped. The
        // closed logistic form does not hold with a lag, so no exact size is expected.
        PopGrowthParameters lagged = growth(kModelLogistic, 10, 0.25, 50);
        lagged.growthTimeLag = 2;
        QTest::addRow("delayed logistic")
            << lagged << false << QList<QList<double>>{}
            << QStringList{"Delay regime: damped oscillations", "r times lag: 0.5000"};
        // The last sizes are 12, 0 and 15: mean 9, squared deviations 9 + 81 + 36 = 126, divided
        // by n − 1 = 2, and the root of 63 is 7.93725. The trial ending at 0 is the extinct one.
        QTest::addRow("several trials") << growth(kModelExponential, 10, 0.1, 2) << true
                                        << QList<QList<double>>{{10, 11, 12}, {10, 5, 0}, {10, 12, 15}}
                                        << QStringList{"Exact N(T): 12.214",
                                                       "Doubling time: 6.93147",
                                                       "Trials: 3",
                                                       "Mean N(T): 9",
                                                       "Standard deviation of N(T): 7.93725",
                                                       "Extinct trials: 1"};
    }
    void growthLines() {
        QFETCH(PopGrowthParameters, record);
        QFETCH(bool, stochastic);
        QFETCH(QList<QList<double>>, trials);
        QFETCH(QStringList, expected);
        std::vector<std::vector<double>> runs;
        for (const QList<double>& t : trials)
            runs.emplace_back(t.begin(), t.end());
        QCOMPARE(q(popgrowth::analysis(record, stochastic, engineGrowthTrials(runs), Settings{})), expected);
    }

    // --- Competition ------------------------------------------------------------------------------------
    void competitionTheory_data() {
        QTest::addColumn<double>("K1");
        QTest::addColumn<double>("K2");
        QTest::addColumn<double>("a12");
        QTest::addColumn<double>("a21");
        QTest::addColumn<QString>("expected");
        // The outcome depends on comparing K1 with a12·K2 and K2 with a21·K1. Here 100 > 75 and
        // 100 > 50, so each species can grow when the other is at its capacity. With both signs
        // reversed coexistence is unstable, and with one reversed a single species wins.
        QTest::addRow("stable") << 100.0 << 100.0 << 0.75 << 0.5 << "stable coexistence";
        QTest::addRow("unstable") << 100.0 << 100.0 << 1.5 << 1.25
                                  << "unstable coexistence (the winner depends on the start)";
        QTest::addRow("species 1 wins") << 100.0 << 100.0 << 0.5 << 1.5 << "species 1 excludes species 2";
        QTest::addRow("species 2 wins") << 100.0 << 100.0 << 1.5 << 0.5 << "species 2 excludes species 1";
        // Isoclines touching on an axis: the one outside elsewhere wins.
        QTest::addRow("touching, species 1 outside")
            << 100.0 << 50.0 << 2.0 << 0.6 << "species 1 excludes species 2";
        // K1 equals a12·K2 = 100, so the isoclines meet on an axis and the other comparison
        // decides: 50 > 0.4·100 = 40 favours species 2, while the row above has 50 < 60. At a21 =
        // 0.5 both are equal and the lines coincide.
        QTest::addRow("touching, species 2 outside")
            << 100.0 << 50.0 << 2.0 << 0.4 << "species 2 excludes species 1";
        QTest::addRow("isoclines coincide")
            << 100.0 << 50.0 << 2.0 << 0.5 << "neutral (the isoclines coincide)";
    }
    void competitionTheory() {
        QFETCH(double, K1);
        QFETCH(double, K2);
        QFETCH(double, a12);
        QFETCH(double, a21);
        QFETCH(QString, expected);
        // The first two arguments are the same in each row, so differences in outcome come from
        // the capacities and coefficients alone. value() throws if no outcome is given, which
        // fails the row.
        QCOMPARE(QString::fromStdString(competition::theoreticalOutcome(0.5, 0.25, K1, K2, a12, a21).value()),
                 expected);
    }

    void competitionLines_data() {
        QTest::addColumn<CompetitionParameters>("record");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        const char* header = "Time\tSpecies 1\tSpecies 2";
        // The remark that marks a run as settled. Rows without it stand for runs that stopped
        // while the populations were still changing.
        const char* settled = "\ncomment: Stabilized after 40.000000 time periods\n";
        QTest::addRow("coexistence reached")
            << competitors(100, 100, 0.75, 0.5)
            << QString::fromStdString(table(header, {{0, 20, 20}, {40, 39.9, 80.1}}, settled))
            << QStringList{"Outcome (theory): stable coexistence",
                           "Coexistence equilibrium: N1 = 40.0000, N2 = 80.0000",
                           "Outcome (run): stable coexistence", "Run and theory agree: yes"};
        // Where theory says that the start decides, a win by either species agrees with it, so
        // exclusion in the run counts as "yes". The equilibrium is still listed, as it lies at
        // positive sizes: −50/−0.875 = 57.1429 and −25/−0.875 = 28.5714.
        QTest::addRow("unstable, species 2 won")
            << competitors(100, 100, 1.5, 1.25)
            << QString::fromStdString(table(header, {{0, 20, 30}, {40, 0.001, 99.9}}, settled))
            << QStringList{"Outcome (theory): unstable coexistence (the winner depends on the start)",
                           "Coexistence equilibrium: N1 = 57.1429, N2 = 28.5714",
                           "Outcome (run): species 2 excludes species 1", "Run and theory agree: yes"};
        // The run settles while the loser, far below its K, still dwindles: it counts as gone.
        QTest::addRow("settled, loser dwindling")
            << competitors(100, 100, 0.5, 1.5)
            << QString::fromStdString(table(header, {{0, 20, 20}, {52.2, 99.9, 0.08}}, settled))
            << QStringList{"Outcome (theory): species 1 excludes species 2",
                           "Outcome (run): species 1 excludes species 2", "Run and theory agree: yes"};
        // Both species are still present at the last row, so the run reads as coexistence and
        // disagrees with theory. Without the settled remark, the closing line explains the
        // mismatch as a matter of run length.
        QTest::addRow("run cut short")
            << competitors(100, 100, 0.5, 1.5)
            << QString::fromStdString(table(header, {{0, 20, 20}, {5, 60, 10}}))
            << QStringList{"Outcome (theory): species 1 excludes species 2",
                           "Outcome (run): stable coexistence", "Run and theory agree: no",
                           "The run ended before the populations settled; a longer run may reach the outcome "
                           "theory predicts."};
        // Empty output drops the lines about the run and the agreement. No equilibrium is listed
        // either, because under exclusion the species do not coexist.
        QTest::addRow("no data: theory only")
            << competitors(100, 100, 1.5, 0.5) << QString()
            << QStringList{"Outcome (theory): species 2 excludes species 1"};
    }
    void competitionLines() {
        QFETCH(CompetitionParameters, record);
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(q(competition::analysis(record, output.toStdString(), Settings{})), expected);
    }

    // --- Predator-prey ------------------------------------------------------------------------------------
    // The equilibrium is where the engine's derivatives vanish, and the Jacobian is theirs there.
    void predatorPreyEquilibrium_data() {
        QTest::addColumn<int>("model");
        QTest::addRow("Lotka-Volterra") << int(kLotkaVolterra);
        QTest::addRow("Leslie") << int(kLeslie);
        QTest::addRow("Holling I") << int(kHollingI);
        QTest::addRow("Holling II") << int(kHollingII);
    }
    // Checks the closed forms against derivative(). For Holling II the predators rest where c =
    // δ/γ = 0.012, which gives y = 6.2x; the prey equation then gives x = 200·(1 − 0.0744) =
    // 185.12.
    void predatorPreyEquilibrium() {
        QFETCH(int, model);
        const PredatorPreyParameters p = predatorPrey(model);
        const auto e = predatorprey::equilibrium(p);
        // QVERIFY leaves the function on failure, so the lines below may use e without testing it
        // again.
        QVERIFY(e && e->prey > 0 && e->predator > 0);
        const auto at = derivative(p, e->prey, e->predator);
        QVERIFY(std::fabs(at[0]) < 1e-9 * e->prey && std::fabs(at[1]) < 1e-9 * e->predator);
        const predatorprey::Jacobian j = predatorprey::jacobian(p, e->prey, e->predator);
        const double point[2] = {e->prey, e->predator};
        for (int column = 0; column < 2; ++column) {
            // The step scales with the population, because the equilibria range from below 1 to
            // above 1000. Central differences cancel the first-order error, which the tolerance
            // below needs.
            const double h = 1e-5 * point[column];
            double plus[2] = {point[0], point[1]}, minus[2] = {point[0], point[1]};
            plus[column] += h;
            minus[column] -= h;
            const auto up = derivative(p, plus[0], plus[1]);
            const auto down = derivative(p, minus[0], minus[1]);
            for (int row = 0; row < 2; ++row) {
                const double numeric = (up[row] - down[row]) / (2 * h);
                // j[row][column] is the change of rate "row" with population "column". The added 1
                // keeps the bound usable where an entry is 0, as on the diagonal for
                // Lotka-Volterra.
                QVERIFY2(std::fabs(j[row][column] - numeric) < 1e-6 * (1 + std::fabs(numeric)),
                         qPrintable(QStringLiteral("J[%1][%2] = %3, numerically %4")
                                        .arg(row)
                                        .arg(column)
                                        .arg(j[row][column])
                                        .arg(numeric)));
            }
        }
    }

    void predatorPreyStability_data() {
        using C = std::complex<double>;
        QTest::addColumn<C>("first");
        QTest::addColumn<C>("second");
        QTest::addColumn<QString>("expected");
        QTest::addRow("stable node") << C(-0.1, 0) << C(-2, 0) << "stable node";
        QTest::addRow("stable focus") << C(-0.1, 1) << C(-0.1, -1) << "stable focus";
        QTest::addRow("unstable node") << C(2, 0) << C(0.1, 0) << "unstable node";
        QTest::addRow("unstable focus")
            << C(0.1, 1) << C(0.1, -1) << "unstable focus (cycles grow or reach a limit cycle)";
        // Real parts of opposite sign make a saddle, so both eigenvalues must be looked at, not
        // just the first.
        QTest::addRow("saddle") << C(1, 0) << C(-1, 0) << "saddle";
        // Rounding leaves a trace of a real part at a centre.
        QTest::addRow("centre") << C(1e-17, 0.7) << C(1e-17, -0.7) << "neutral centre (closed cycles)";
        // An eigenvalue of 0 leaves the linear analysis undecided: no verdict is returned, and
        // value_or turns that into the empty text expected here.
        QTest::addRow("zero eigenvalue") << C(0, 0) << C(-1, 0) << QString();
    }
    void predatorPreyStability() {
        QFETCH(std::complex<double>, first);
        QFETCH(std::complex<double>, second);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(predatorprey::stability({first, second}).value_or("")), expected);
    }

    void predatorPreyLines_data() {
        QTest::addColumn<PredatorPreyParameters>("record");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        const char* header = "Time\tPrey\tPredator";
        // γ/δ = 0.5/0.006 = 83.3333 prey and α/β = 3.3333 predators. The eigenvalues are ±i√(αγ) =
        // ±0.7071i and the period is 2π/0.7071 = 8.886.
        const PredatorPreyParameters lv = predatorPrey(kLotkaVolterra);
        // V = δx − γ ln x + βy − α ln y is the same at the start and on the equilibrium's own level.
        QTest::addRow("Lotka-Volterra, cycles kept")
            << lv << QString::fromStdString(table(header, {{0, 20, 4}, {10, 20, 4}}))
            << QStringList{"Equilibrium: prey = 83.3333, predator = 3.3333",
                           "Eigenvalues: 0+0.7071i, 0-0.7071i", "Stability: neutral centre (closed cycles)",
                           "Period of small cycles: 8.886", "Conserved quantity drift: 0%"};
        // V is about −1.564 at the start and −1.658 at the end, a drift of about −6%. Since V is
        // negative here, dividing by |v0| keeps the sign of the change.
        const double v0 = predatorprey::conservedQuantity(lv, 20, 4);
        const double v1 = predatorprey::conservedQuantity(lv, 25, 3);
        PredatorPreyParameters euler = lv;
        euler.integratorType = 0;
        QTest::addRow("Lotka-Volterra, Euler drifts")
            << euler << QString::fromStdString(table(header, {{0, 20, 4}, {10, 25, 3}}))
            << QStringList{
                   "Equilibrium: prey = 83.3333, predator = 3.3333",
                   "Eigenvalues: 0+0.7071i, 0-0.7071i",
                   "Stability: neutral centre (closed cycles)",
                   "Period of small cycles: 8.886",
                   QString::asprintf("Conserved quantity drift: %.3g%%", (v1 - v0) / std::fabs(v0) * 100),
                   "The integrator, not the model, is changing the cycles: the model keeps this quantity "
                   "constant. Try Runge-Kutta or a smaller step."};
        // An efficiency of 0 makes δ = 0, so γ/δ has no finite value and the lines that need an
        // equilibrium go with it. The period depends only on α and γ and therefore stays.
        PredatorPreyParameters noCrossing = lv;
        noCrossing.predatorEnergyEfficiency = 0;
        QTest::addRow("no equilibrium")
            << noCrossing << QString() << QStringList{"Equilibrium: none", "Period of small cycles: 8.886"};
        // Leslie: x = α/(α/K + β/c) = 1/(0.005 + 0.15), y = x/c.
        QTest::addRow("Leslie") << predatorPrey(kLeslie) << QString()
                                << QStringList{"Equilibrium: prey = 6.4516, predator = 3.2258",
                                               "Eigenvalues: -0.2661+0.6551i, -0.2661-0.6551i",
                                               "Stability: stable focus"};
    }
    // In the Leslie row the eigenvalues' real part is half the trace of the Jacobian at the
    // equilibrium: (−0.0323 − 0.5)/2 = −0.2661.
    void predatorPreyLines() {
        QFETCH(PredatorPreyParameters, record);
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(q(predatorprey::analysis(record, output.toStdString())), expected);
    }

    // --- Life table
    // -----------------------------------------------------------------------------------------
    void lifeTableLines_data() {
        // For three ages R0 = 0.5·1 + 0.25·1 = 0.75. The growth factor comes from the run instead,
        // 120/150 = 0.8, and differs from λ because the population has not yet reached its stable
        // structure.
        QTest::addColumn<LifeTableParameters>("record");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        // λ solves λ³ = 0.5λ + 0.25; the stable structure is (1, p0/λ, p0·p1/λ²) scaled to 1, the
        // reproductive values λ^x/l_x·Σ_(y≥x) λ^(−y−1)·l_y·m_y, and the other two roots have |λ₂|² = 0.25/λ.
        QTest::addRow("three ages") << lifeTable({{1, 0}, {0.5, 1}, {0.25, 1}})
                                    << QString::fromStdString(totals({300, 200, 150, 120}))
                                    << QStringList{"Dominant eigenvalue (lambda): 0.884646",
                                                   "Intrinsic rate (ln lambda): -0.122568",
                                                   "Net reproductive rate R0: 0.7500",
                                                   "Stable age distribution: 0.5306, 0.2999, 0.1695",
                                                   "Reproductive values: 1.0000, 1.7693, 1.1304",
                                                   "Damping ratio: 1.6641",
                                                   "Projected growth factor (last period): 0.800000"};
        // Sent with two decimals: 0.499 goes as 0.50, and the analysis must see what the engine saw.
        QTest::addRow("one age, rounded as sent")
            << lifeTable({{1, 1.999}}) << QString::fromStdString(totals({100}))
            << QStringList{"Dominant eigenvalue (lambda): 2.000000", "Intrinsic rate (ln lambda): 0.693147",
                           "Net reproductive rate R0: 2.0000", "Stable age distribution: 1.0000",
                           "Reproductive values: 1.0000"};
        // R0 follows the projection's survival l_x/l_0, not l_x itself.
        QTest::addRow("l0 not 1") << lifeTable({{0.5, 0}, {0.25, 4}}) << QString()
                                  << QStringList{"Dominant eigenvalue (lambda): 1.414214",
                                                 "Intrinsic rate (ln lambda): 0.346574",
                                                 "Net reproductive rate R0: 2.0000",
                                                 "Stable age distribution: 0.7388, 0.2612",
                                                 "Reproductive values: 1.0000, 2.8284",
                                                 "Damping ratio: 1.0000"};
    }
    // Lines depend on the input's size: one age has no second root and so no damping ratio, and
    // fewer than two totals give no growth factor. In "l0 not 1", survival is 0.25/0.5 = 0.5, so
    // R0 = 0.5·4 = 2 and λ = √2; the other root, −√2, is equally large, hence a damping ratio of
    // 1.
    void lifeTableLines() {
        QFETCH(LifeTableParameters, record);
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(q(lifetable::analysis(record, output.toStdString())), expected);
    }
};

// No application object is created, which suits these tests because the analyses are plain
// functions that return text and numbers.
QTEST_APPLESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
