// Population growth (type code 0): exponential or logistic growth, in closed form or stepped by forward
// Euler or fourth-order Runge-Kutta, with an optional time lag and noise on r and K.
#include "Evaluator.h"
#include "Output.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace evaluator {

namespace {

enum Integrator { euler = 0, rungeKutta = 1, closedForm = 2 };
enum Model { exponential = 0, logistic = 1 };

// The population of every row written so far, indexed by step number, plus the values that a
// Runge-Kutta logistic step stores ahead. Every access is bounds-checked: indexes computed from the
// accumulated time can stray, and an index outside the history is neither read nor written.
class History {
public:
    explicit History(double count) : _values(nullptr), _size(0) {
        if (count > double(PTRDIFF_MAX / sizeof(double)))
            return;
        _size = static_cast<std::size_t>(count);
        _values = static_cast<double*>(std::calloc(_size, sizeof(double)));
    }
    ~History() { std::free(_values); }
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    bool allocated() const { return _values != nullptr; }
    void store(double index, double value) {
        if (contains(index))
            _values[std::size_t(index)] = value;
    }
    // Leaves value as it is when index is outside.
    void lookUp(double index, double& value) const {
        if (contains(index))
            value = _values[std::size_t(index)];
    }

private:
    bool contains(double index) const { return index >= 0 && index < double(_size); }

    double* _values;
    std::size_t _size;
};

// Noise of one step: a deviate scaled by the error size (none for distribution 0), then a sign draw.
double noise(int distribution, double errorSize) {
    double value = 0;
    if (distribution == 2)
        value = randomFromNormalDistribution() * errorSize;
    else if (distribution == 1)
        value = (double(random()) / 2147483647.0) * errorSize;
    if (random() % 2 == 1)
        value = -value;
    return value;
}

} // namespace

int runPopGrowth(int argc, char* argv[]) {
    if (argc < 20) {
        out.text(
            "PopGrowth requires parameters:  <timeIntervals> <initial population size> \t\t<rate of "
            "increase> "
            "<rate of increase error size> <rate of increase error distribution>\t\t<difference equation> "
            "\t\t<growth time lag> \t\t<carrying capacity> <carrying capacity error size> <carrying capacity "
            "error distribution>\t\t<number of trials> <difference equation> <time to K> <multiple trials> "
            "<model type> <epsilon>\t\t<integrator type> <point step> <random seed>\n");
        return -1;
    }
    double T = readReal(argv[2]);
    double N0 = readReal(argv[3]);
    double r = readReal(argv[4]);
    double rError = readReal(argv[5]);
    int rDistribution = readInt(argv[6]);
    int differenceEquation = readInt(argv[7]);
    double lag = readReal(argv[8]);
    double K = readReal(argv[9]);
    double KError = readReal(argv[10]);
    int KDistribution = readInt(argv[11]);
    int numberOfTrials = readInt(argv[12]);
    int timeToK = readInt(argv[13]);
    int multipleTrials = readInt(argv[14]);
    int modelType = readInt(argv[15]);
    double epsilon = readReal(argv[16]);
    int integratorType = readInt(argv[17]);
    double h = readReal(argv[18]);
    int seed = readInt(argv[19]);

    if (rDistribution == 0)
        rError = 0;
    if (KDistribution == 0)
        KError = 0;
    seedRandom(seed);
    if (multipleTrials == 0)
        numberOfTrials = 1;
    if (lag < 0) {
        // A negative lag would look into points not computed yet: it runs as no lag at all.
        // Fixed notation reads best, but would print a huge lag with hundreds of digits.
        std::fprintf(stderr,
                     lag > -1e9 ? "Orvane (PopGrowth) warning, negative growth time lag (%lf) treated as 0.\n"
                                : "Orvane (PopGrowth) warning, negative growth time lag (%g) treated as 0.\n",
                     lag);
        lag = 0;
    }
    if (differenceEquation == 0 && (rDistribution == 0 || rError == 0) &&
        (KDistribution == 0 || KError == 0) && lag == 0)
        integratorType = closedForm;

    if (!(h > 0)) {
        out.format("Orvane (PopGrowth) error, invalid point step (%lf), it must be greater than 0.\n", h);
        return -1;
    }
    double steps = std::ceil(T / h);
    if (!std::isfinite(steps)) {
        out.format(
            "Orvane (PopGrowth) error, time intervals / point step (%lf / %lf) is not a finite number.\n", T,
            h);
        return -1;
    }
    // Room for ceil(T/h) + 2 values; a run with T < -h/2 writes no rows and needs none.
    double historySize = steps + 2 < 2 ? 2 : steps + 2;
    History history(historySize);
    if (!history.allocated()) {
        out.format("Orvane (PopGrowth) error, memory allocation failed for a history of %g values.\n",
                   historySize);
        return -1;
    }

    for (int trial = 0; trial < numberOfTrials; ++trial) {
        out.text("TimeIntervals\tPopulation\n");
        if (T + h / 2 >= 0) {
            // T >= -h/2 and the history holds ceil(T/h) + 2 values: lastStep lies in [0, size - 2].
            auto lastStep = static_cast<std::int64_t>(steps);
            double N = N0;
            double t = 0;
            double L = 0;
            double lagSteps = std::round(lag / h);
            for (std::int64_t j = 0; j <= lastStep; ++j) {
                double a = noise(rDistribution, rError);
                double b = noise(KDistribution, KError);

                history.store(double(j), N);
                out.fixed(t, 6);
                out.character('\t');
                out.fixed(N, 6);
                out.character('\n');

                if (modelType == logistic && timeToK != 0) {
                    if (N >= K || std::fabs(N - K) < epsilon || N < epsilon)
                        break;
                } else if (N < epsilon) {
                    break;
                }

                if (t >= lag)
                    history.lookUp(double(j) - lagSteps, L);

                double rr = r + a;
                double KK = K + b;
                double next = N;
                if (modelType == exponential || modelType == logistic) {
                    if (integratorType == closedForm) {
                        double E = std::exp((t + h) * r);
                        next = modelType == logistic ? N0 * E * K / ((E - 1) * N0 + K) : N0 * E;
                    } else if (integratorType == euler) {
                        next = modelType == logistic ? N + rr * h * N * (1 - L / KK) : N + rr * h * N;
                    } else if (integratorType == rungeKutta && modelType == exponential) {
                        double k1 = rr * N;
                        double k2 = rr * (N + h / 2 * k1);
                        double k3 = rr * (N + h / 2 * k2);
                        double k4 = rr * (N + h * k3);
                        next = N + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
                    } else if (integratorType == rungeKutta) {
                        // The stages store their estimates into the history and look the lag up again, at
                        // indexes taken from the accumulated time; k3 keeps k2's lagged value.
                        double k1 = rr * N * (1 - L / KK);
                        double N2 = N + h / 2 * k1;
                        history.store(std::round((t + h / 2) / h), N2);
                        if (t + h / 2 >= lag)
                            history.lookUp(std::round((t + h / 2 - lag) / h), L);
                        double k2 = rr * N2 * (1 - L / KK);
                        double k3 = rr * (N + h / 2 * k2) * (1 - L / KK);
                        double N3 = N + h * k3;
                        history.store(std::round((t + h) / h), N3);
                        if (t + h >= lag)
                            history.lookUp(std::round((t + h - lag) / h), L);
                        double k4 = rr * N3 * (1 - L / KK);
                        next = N + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
                    }
                }
                N = clampPopulation(next);
                t = t + h;
                if (!(t <= T + h / 2))
                    break;
            }
        }
        out.text("TRIAL_DONE\n");
    }
    return 0;
}

} // namespace evaluator
