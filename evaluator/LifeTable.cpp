// Life table (type code 3): the life-table columns of a cohort, its net reproductive rate, generation time
// and growth rate, and the projection of its age structure over discrete time periods.
#include "Evaluator.h"
#include "Output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace evaluator {

namespace {

// The arrays come from calloc, so unique_ptr must release them with free instead of its default
// delete[].
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Array = std::unique_ptr<T[], FreeDeleter>;

// Returns null for a count below 1, for a byte size beyond PTRDIFF_MAX and when calloc fails, so
// the caller can test all its arrays together.
template <typename T> Array<T> allocate(long long count) {
    if (count < 1 || static_cast<unsigned long long>(count) > PTRDIFF_MAX / sizeof(T))
        return nullptr;
    // The zero fill is relied on: l[R] is never read from the arguments, and ep and em are left
    // untouched when stochasticity is 0.
    return Array<T>(static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T))));
}

void writeCell(double value) {
    out.fixed(value, 2);
    out.character('\t');
}

} // namespace

// Every check, including the allocation, comes before the first write to out, so a rejected run
// reports only on stderr.
int runLifeTable(int argc, char* argv[]) {
    if (argc < 6) {
        std::fprintf(
            stderr,
            "Orvane (LifeTable) error, %d of the 4 leading parameters are missing (number of rows, time "
            "periods, stochasticity, random seed).\n",
            6 - argc);
        return -1;
    }
    int rows = readInt(argv[2]);
    int periods = readInt(argv[3]);
    int stochasticity = readInt(argv[4]);
    int seed = readInt(argv[5]);
    if (rows < 1) {
        std::fprintf(stderr, "Orvane (LifeTable) error, invalid number of rows parameter (%d).\n", rows);
        return -1;
    }
    // Checked before anything is allocated, so that a huge row count costs nothing.
    int valuesPerRow = stochasticity != 0 ? 5 : 3;
    // Widened before multiplying, because 5 * rows can exceed int. Three rows without
    // stochasticity need 6 + 3 * 3 = 15 arguments, program name included.
    long long needed = 6 + static_cast<long long>(valuesPerRow) * rows;
    if (argc < needed) {
        std::fprintf(
            stderr,
            "Orvane (LifeTable) error, %lld of the %lld row values are missing (number of rows %d, %d "
            "values per row).\n",
            needed - argc, needed - 6, rows, valuesPerRow);
        return -1;
    }

    long long R = rows;
    auto l = allocate<double>(R + 1);
    auto ep = allocate<double>(R + 1);
    auto m = allocate<double>(R + 1);
    auto em = allocate<double>(R + 1);
    auto p = allocate<double>(R);
    auto n = allocate<double>(R);
    auto next = allocate<double>(R);
    // Totals of t = 0 ... P, for the time series written after the matrix; none when P < 0.
    auto totals = allocate<double>(periods < 0 ? 1 : static_cast<long long>(periods) + 1);
    if (!l || !ep || !m || !em || !p || !n || !next || !totals) {
        std::fputs("Orvane (LifeTable) error, memory allocation failed.\n", stderr);
        return -1;
    }

    out.format(
        "Number of Rows: INT %d\nTime Periods: INT %d\nStochasticity: INT %d\nIndex of oldest age group: "
        "INT %d\n\n",
        rows, periods, stochasticity, rows - 1);
    seedRandom(seed);

    char** word = argv + 6;
    // Words come per row in the order n, l, ep, m, em, or n, l, m without stochasticity; a count
    // of 12.7 reads as 12.
    for (long long x = 0; x < R; ++x) {
        n[x] = readInt(*word++); // the age structure at t = 0
        l[x] = readReal(*word++);
        if (stochasticity != 0) {
            ep[x] = readReal(*word++);
            m[x] = readReal(*word++);
            em[x] = readReal(*word++);
        } else {
            m[x] = readReal(*word++);
        }
    }

    out.text("Life Table Matrix: MATRIX\n");
    double S1 = 0;
    double S2 = 0;
    for (long long x = 0; x < R; ++x) {
        double q;
        double e = 0;
        // With l = 1, 0.5, 0.25 the first row gets p = q = d = 0.5 and e = (0.5 + 0.25) / 1 =
        // 0.75. The test keeps an age group without survivors from dividing by zero.
        if (l[x] > 0) {
            p[x] = l[x + 1] / l[x];
            q = 1 - p[x];
            double later = l[x + 1]; // l[R] is 0: the oldest group expects nothing
            for (long long y = x + 2; y < R; ++y)
                later += l[y];
            e = later / l[x];
        } else {
            p[x] = 0;
            q = 1;
        }
        double d = l[x] - l[x + 1];
        out.integer(x);
        out.character('\t');
        writeCell(p[x]);
        writeCell(q);
        writeCell(d);
        writeCell(e);
        writeCell(l[x]);
        writeCell(m[x]);
        out.fixed(l[x] * m[x], 2);
        out.character('\n');
        S1 += l[x] * m[x];
        S2 += double(x) * l[x] * m[x];
    }
    out.text("Total\t \t \t \t \t \t \t");
    out.fixed(S1, 2);
    out.text("\nEND MATRIX\n\n");

    // For l = 1, 0.5, 0.25 and m = 0, 2, 4, S1 is 2 and S2 is 1 + 2 = 3, giving T = 3 / 2 = 1.5
    // and r = ln 2 / 1.5, about 0.46.
    double T = S2 / (S1 / l[0]);
    double r = std::log(S1 / l[0]) / T;
    out.format("Total Population Comment: T=%lf, r ~ %lf\n\n", T, r);

    out.text("BEGIN DATA\nSurvivorship X\tSurvivorship Y\n");
    for (long long x = 0; x < R; ++x) {
        out.integer(x);
        out.character('\t');
        out.fixed(1000 * l[x], 6);
        out.character('\n');
    }
    out.text("END DATA\n\nAge Structure Matrix: MATRIX\n");

    for (long long t = 0; t <= periods; ++t) {
        double total = 0;
        for (long long x = 0; x < R; ++x) {
            writeCell(n[x]);
            total += n[x];
        }
        out.fixed(total, 2);
        out.character('\n');
        totals[t] = total;

        // The step after the last row is still taken, drawing its random numbers.
        for (long long x = 1; x < R; ++x) {
            // Survivors move up one age group. The survival p varies by (u1 - u2) * ep, which
            // centres on 0; with ep = 0 it is exactly p. Separate statements fix the order of the
            // two draws, and so the result for a seed.
            double u1 = _randomDouble();
            double u2 = _randomDouble();
            next[x] = (u1 * ep[x - 1] + p[x - 1] - u2 * ep[x - 1]) * n[x - 1];
        }
        // After a swap next still holds an older row. Groups from 1 up are overwritten above, but
        // births are summed into group 0, so it must start from 0.
        next[0] = 0;
        for (long long x = 0; x < R; ++x) {
            double u1 = _randomDouble();
            double u2 = _randomDouble();
            next[0] += (m[x] + u1 * em[x] - u2 * em[x]) * n[x];
        }
        n.swap(next);
    }
    out.text("END MATRIX\n\nBEGIN DATA\nTime Intervals\tTotal Population Size\n");
    for (long long t = 0; t <= periods; ++t) {
        out.integer(t);
        out.character('\t');
        out.fixed(totals[t], 6);
        out.character('\n');
    }
    out.text("END DATA\n");
    return 0;
}

} // namespace evaluator
