// Parses an engine-style data table of three columns (rows written with "%lf\t%lf\t%lf\n") with
// parsePlotCode and with a getline + strtod baseline, both from the same text in memory, and prints both
// times, the ratio and the memory the parsed columns take. Targets: at least 4 times as fast as the
// baseline; columns at most 1.5 x 8 bytes per value.

#include "PlotCodeParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

using namespace orvane;

namespace {

std::string engineOutput(long rows) {
    std::string text = "\nalpha: 0.500000\nbeta: 0.010000\ngamma: 0.200000\ndelta: 0.004000\n\n"
                       "BEGIN DATA\nTime\tPrey\tPredator\n";
    text.reserve(static_cast<std::size_t>(rows) * 40 + 200);
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> size(0.0, 1000000.0);
    char row[128];
    double t = 0.0;
    for (long i = 0; i < rows; ++i) {
        const int n = std::snprintf(row, sizeof row, "%lf\t%lf\t%lf\n", t, size(random), size(random) * 0.2);
        text.append(row, static_cast<std::size_t>(n));
        t += 0.01;
    }
    text += "END DATA\nEXPERIMENT_DONE";
    return text;
}

// What a plain reader would write: lines with std::getline, cells with strtod, values pushed into vectors.
std::vector<std::vector<double>> baseline(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line != "BEGIN DATA") {
    }
    std::getline(in, line);
    const std::size_t columns = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    std::vector<std::vector<double>> table(columns);
    while (std::getline(in, line) && line != "END DATA") {
        const char* p = line.c_str();
        for (std::size_t c = 0; c < columns; ++c) {
            char* end = nullptr;
            table[c].push_back(std::strtod(p, &end));
            p = std::strchr(end, '\t');
            if (!p)
                break;
            ++p;
        }
    }
    return table;
}

// Processor time rather than wall-clock time, so that other work on a shared machine does not skew the ratio.
double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

template <typename F> double milliseconds(F&& f) {
    const double start = cpuMilliseconds();
    f();
    return cpuMilliseconds() - start;
}

} // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1000000;
    const int runs = 7;
    const std::string text = engineOutput(rows);
    const char* names[] = {"Time", "Prey", "Predator"};

    std::vector<std::vector<double>> expected;
    DictionaryPtr root;
    // Alternate the two readers so that both meet the same machine load.
    double baselineMs = 1e300, parserMs = 1e300;
    for (int i = 0; i < runs; ++i) {
        expected.clear();
        baselineMs = std::min(baselineMs, milliseconds([&] { expected = baseline(text); }));
        root.reset();
        parserMs = std::min(parserMs, milliseconds([&] {
                                root = makeDictionary();
                                parsePlotCode(text, *root);
                            }));
    }

    bool identical = expected.size() == 3;
    std::size_t values = 0, capacityBytes = 0;
    for (int c = 0; c < 3 && identical; ++c) {
        const Column* column = root->get(names[c]).column();
        identical = column && column->size() == expected[c].size() &&
                    std::memcmp(column->data(), expected[c].data(), column->size() * sizeof(double)) == 0;
        if (column) {
            values += column->size();
            capacityBytes += column->capacity() * sizeof(double);
        }
    }
    const double mb = 1024.0 * 1024.0;
    const double perValue =
        values ? static_cast<double>(capacityBytes) / (8.0 * static_cast<double>(values)) : 0.0;
    const double ratio = baselineMs / parserMs;
    const std::size_t lineIndexBytes =
        (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) * sizeof(std::string_view);

    std::printf(
        "plot-code parser: %ld rows x 3 columns, text %.1f MiB, best processor time of %d runs each\n", rows,
        static_cast<double>(text.size()) / mb, runs);
    std::printf("  %-36s %10.1f ms\n", "getline + strtod into vectors", baselineMs);
    std::printf("  %-36s %10.1f ms\n", "parsePlotCode", parserMs);
    std::printf("  %-36s %10.2fx   (target >= 4x: %s)\n", "speed-up", ratio,
                ratio >= 4.0 ? "met" : "NOT MET");
    std::printf("  %-36s %10.1f MiB for %zu values = %.3f x 8 bytes each   (target <= 1.5: %s)\n",
                "column memory (capacity)", static_cast<double>(capacityBytes) / mb, values, perValue,
                perValue <= 1.5 ? "met" : "NOT MET");
    std::printf(
        "  %-36s %10.1f MiB (the caller's, read in place; only during the parse: %.1f MiB of line views)\n",
        "text", static_cast<double>(text.size()) / mb, static_cast<double>(lineIndexBytes) / mb);
    std::printf("  %-36s %10s\n", "columns equal to the baseline's", identical ? "yes" : "NO");
    return identical ? 0 : 1;
}
