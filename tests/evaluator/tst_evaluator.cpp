// Evaluator run as a process: arguments in, exact standard output, standard error and exit status out.
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

const QByteArray starting = "EXPERIMENT_STARTING\n";
// No newline follows this word: it is the very end of the output of a run that completes.
const QByteArray done = "EXPERIMENT_DONE";

// The usage texts are compared byte for byte, so the tabs and the missing blanks around them
// belong to the expected output. The line breaks between the literals do not, since adjacent
// literals are joined.
const QByteArray growthUsage =
    "PopGrowth requires parameters:  <timeIntervals> <initial population size> \t\t<rate of increase> <rate "
    "of "
    "increase error size> <rate of increase error distribution>\t\t<difference equation> \t\t<growth time "
    "lag> "
    "\t\t<carrying capacity> <carrying capacity error size> <carrying capacity error "
    "distribution>\t\t<number of "
    "trials> <difference equation> <time to K> <multiple trials> <model type> <epsilon>\t\t<integrator type> "
    "<point step> <random seed>\n";
const QByteArray predatorPreyUsage =
    "PredatorPrey requires parameters:  <timeIntervals> <initial prey population>\t\t<initial predator "
    "population> <prey birth rate> <predator death rate>\t\t<prey escape probability> <predator energy "
    "efficiency>\t\t<epsilon> <integrator type> <point step> <random seed>\n";
const QByteArray geneticsUsage =
    "PopGen requires parameters:  <generations> <population size> <allele A frequency> <genotype AA fitness> "
    "<genotype Aa fitness> <genotype aa fitness> <number of trials> <multiple trials> <drift> <epsilon> "
    "<random "
    "seed>\n";
const QByteArray competitionUsage =
    "Competition requires parameters:  <timeIntervals> <initial population size 1>\t\t<rate of increase 1> "
    "<competition coefficient 1> <carrying capacity 1>\t\t<initial population size 2> <rate of increase 2> "
    "<competition coefficient 2>\t\t<carrying capacity 2> <epsilon>\t<integrator type> <point step> <random "
    "seed>\n";

QString evaluatorPath() {
    return QStringLiteral(ORVANE_BIN_DIR "/Evaluator");
}

QString dataPath(const QString& name) {
    return QStringLiteral(ORVANE_TEST_DATA_DIR "/evaluator/") + name;
}

// Empty parts are dropped, so neither an empty argument nor one that contains a blank can be made
// this way; such a case needs its QStringList written out.
QStringList words(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QByteArray framed(const QByteArray& body) {
    return starting + body + done;
}

// The defaults describe a failed run, so a Result that was never filled cannot be taken for a
// success.
struct Result {
    QByteArray out;
    QByteArray err;
    int status = -1;
    bool normalExit = false;
};

QProcessEnvironment engineEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under the address sanitizer a refused allocation must come back as null, as it does without it.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set by the caller are kept, and this one is joined to them with a colon, the
    // separator within ASAN_OPTIONS.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                           QStringLiteral("allocator_may_return_null=1"));
    return environment;
}

// Nearly all tests start the engine through this function. It waits for the end of the process,
// collects both streams and the exit data, and reports a crash by itself, so a test that compares
// only the output still notices one.
Result run(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(engineEnvironment());
    process.start(evaluatorPath(), arguments);
    // After two minutes the process is killed. The second wait lets QProcess take in the exit,
    // which then counts as a crash and fails the test below.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    Result result{process.readAllStandardOutput(), QByteArray(), process.exitCode(),
                  process.exitStatus() == QProcess::NormalExit};
    // The address sanitizer notes each allocation it refuses; the engine's own answer is what is tested.
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        // Each kept line gets its newline back and empty lines are dropped, so expected error
        // texts are written as full lines ending in a newline.
        if (!line.isEmpty() && !line.contains("AddressSanitizer failed to allocate"))
            result.err += line + '\n';
    }
    // Whatever a test compares, a crash or a sanitizer report fails it.
    if (!result.normalExit || result.err.contains("Sanitizer") || result.err.contains("runtime error"))
        QTest::qFail(qPrintable("Evaluator " + arguments.join(QLatin1Char(' ')) +
                                " failed: " + QString::fromLocal8Bit(result.err)),
                     __FILE__, __LINE__);
    // qFail records the failure but does not leave the calling test, which therefore still
    // receives the result and goes on with its own checks.
    return result;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    // An unreadable file has already ended the whole test program through qFatal, so callers need
    // no check and an empty array means an empty file.
    return file.readAll();
}

// The numbers of the rows that follow the line `header`, up to the line `end`.
QList<QList<double>> rowsAfter(const QByteArray& out, const QByteArray& header, const QByteArray& end) {
    QList<QList<double>> rows;
    qsizetype from = out.indexOf(header + '\n');
    if (from < 0)
        return rows;
    // The extra 1 steps over the newline that was matched together with the header.
    const QList<QByteArray> lines = out.mid(from + header.size() + 1).split('\n');
    for (const QByteArray& line : lines) {
        if (line == end)
            break;
        QList<double> row;
        for (const QByteArray& field : line.split('\t'))
            row.append(field.toDouble());
        rows.append(row);
    }
    return rows;
}

// Reads the first data block only. The line after BEGIN DATA holds the column names; it is cut out
// and handed to rowsAfter as the header, so the test need not know the names. Without a block the
// list is empty.
QList<QList<double>> dataRows(const QByteArray& out) {
    qsizetype begin = out.indexOf("BEGIN DATA\n");
    if (begin < 0)
        return {};
    // 11 is the length of "BEGIN DATA" with its newline, so the search starts at the first
    // character of the column names.
    qsizetype headerEnd = out.indexOf('\n', begin + 11);
    return rowsAfter(out, out.mid(begin + 11, headerEnd - begin - 11), "END DATA");
}

// Returns the text from the start of `from` up to, but without, the first `to` at or after it. If
// either is missing the result is empty, so a comparison with a non-empty text fails instead of
// matching something else.
QByteArray section(const QByteArray& out, const QByteArray& from, const QByteArray& to) {
    qsizetype begin = out.indexOf(from);
    qsizetype end = out.indexOf(to, begin);
    return begin < 0 || end < 0 ? QByteArray() : out.mid(begin, end - begin);
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. The class has no fields, and each run starts a fresh process, so the tests do not
// depend on each other's order.
class TestEvaluator : public QObject {
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void usage_data();
    void usage();
    void referenceRuns_data();
    void referenceRuns();
    void growthRefusals_data();
    void growthRefusals();
    void negativeLagRunsAsNoLag();
    void lifeTableErrors_data();
    void lifeTableErrors();
    void lifeTableSingleAgeGroup();
    void lifeTableStochasticWithZeroErrorsIsDeterministic();
    void notANumberPassesThrough_data();
    void notANumberPassesThrough();
    void populationMaximaSaturate();
    void stepCounts_data();
    void stepCounts();
    void driftFollowsTheSeed();
    void orderOfConvergence_data();
    void orderOfConvergence();
    void lotkaVolterraInvariant_data();
    void lotkaVolterraInvariant();
    void sigtermEndsRunWithoutDoneWord();
};

void TestEvaluator::frame_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("status");

    // Without a type the program prints no frame words and ends with 255; an unknown type, in the
    // rows below, is framed and ends with 0. The usage line repeats the path the program was
    // started with.
    QTest::addRow("no arguments") << QStringList()
                                  << "USAGE: " + evaluatorPath().toLocal8Bit() +
                                         " <experiment type> [experiment parameters]\n"
                                  << 255;
    QTest::addRow("unknown type 7") << words("7") << framed("") << 0;
    QTest::addRow("negative type") << words("-1") << framed("") << 0;
    // If the word were read as 0, the growth model would be chosen and its usage text would stand
    // between the frame words.
    QTest::addRow("word that is not a number") << words("x") << framed("") << 0;
    // 4294967296 is 2^32, whose low 32 bits are all zero: cut to an int it would select type 0,
    // the growth model.
    QTest::addRow("type beyond int does not wrap to 0") << words("4294967296") << framed("") << 0;
    QTest::addRow("trailing letters ignored") << words("2abc") << framed(geneticsUsage) << 0;
    // The list is written out because words() would drop the blank that is being tested.
    QTest::addRow("leading blank skipped") << QStringList{" 4"} << framed(competitionUsage) << 0;
}

void TestEvaluator::frame() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(int, status);
    Result result = run(arguments);
    QVERIFY(result.normalExit);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, status);
}

void TestEvaluator::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    // Builds the type followed by `count` ones. The "one short" rows fix the number of parameters
    // each model needs: 18 for growth, 16 for predator-prey, 11 for genetics and 13 for
    // competition.
    auto withParameters = [](const char* type, int count) {
        QStringList arguments{QString::fromLatin1(type)};
        for (int i = 0; i < count; ++i)
            arguments << QStringLiteral("1");
        return arguments;
    };
    QTest::addRow("growth, none") << withParameters("0", 0) << growthUsage;
    QTest::addRow("growth, one short") << withParameters("0", 17) << growthUsage;
    QTest::addRow("predator-prey, none") << withParameters("1", 0) << predatorPreyUsage;
    QTest::addRow("predator-prey, one short") << withParameters("1", 15) << predatorPreyUsage;
    // This row and the next have all 16 parameters, so only the model type, the first of them, can
    // be the cause of the usage text.
    QTest::addRow("predator-prey, model type 4")
        << words("1 4 10 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 0.1 1") << predatorPreyUsage;
    QTest::addRow("predator-prey, model type -1")
        << words("1 -1 10 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 0.1 1") << predatorPreyUsage;
    QTest::addRow("genetics, none") << withParameters("2", 0) << geneticsUsage;
    QTest::addRow("genetics, one short") << withParameters("2", 10) << geneticsUsage;
    QTest::addRow("competition, none") << withParameters("4", 0) << competitionUsage;
    QTest::addRow("competition, one short") << withParameters("4", 12) << competitionUsage;
}

void TestEvaluator::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    Result result = run(arguments);
    QCOMPARE(result.out, framed(message));
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.normalExit);
    // A wrong number of parameters is still a framed answer on standard output with status 0. A
    // caller has to read the text, because the exit status does not tell.
    QCOMPARE(result.status, 0);
}

// Runs whose whole output was computed independently (tests/data/evaluator/reference.py).
void TestEvaluator::referenceRuns_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");

    // Each line of cases.txt is a name, a tab and the arguments separated by blanks; the expected
    // output is in the file of that name with .out added. Empty lines and lines starting with #
    // are skipped.
    const QList<QByteArray> lines = readFile(dataPath(QStringLiteral("cases.txt"))).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QList<QByteArray> fields = line.split('\t');
        // A line without exactly one tab ends the loading here, before fields[1] is used.
        QCOMPARE(fields.size(), 2);
        QString name = QString::fromLatin1(fields[0]);
        // newRow takes the name as it stands, whereas addRow would read it as a printf format, in
        // which a percent sign has a meaning.
        QTest::newRow(qPrintable(name))
            << words(QString::fromLatin1(fields[1])) << readFile(dataPath(name + QStringLiteral(".out")));
    }
}

void TestEvaluator::referenceRuns() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    Result result = run(arguments);
    QCOMPARE(result.out, expected);
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.normalExit);
    QCOMPARE(result.status, 0);
}

void TestEvaluator::growthRefusals_data() {
    QTest::addColumn<QString>("timeAndStep");
    QTest::addColumn<QByteArray>("message");

    // The first word is the number of time intervals, the second the point step.
    QTest::addRow("zero step") << "10 0"
                               << QByteArray("invalid point step (0.000000), it must be greater than 0.");
    QTest::addRow("negative step") << "10 -1"
                                   << QByteArray(
                                          "invalid point step (-1.000000), it must be greater than 0.");
    // Comparisons with not-a-number are false, so a test for "step <= 0" alone would let it
    // through; it has to be refused with the same message as zero.
    QTest::addRow("step not a number")
        << "10 nan" << QByteArray("invalid point step (nan), it must be greater than 0.");
    QTest::addRow("infinite time")
        << "inf 1" << QByteArray("time intervals / point step (inf / 1.000000) is not a finite number.");
    QTest::addRow("time not a number")
        << "nan 1" << QByteArray("time intervals / point step (nan / 1.000000) is not a finite number.");
    // 1e10 / 1e-300 is 1e310, more than the largest double of about 1.8e308, so the quotient is
    // infinite although both values are finite. The step shows as 0.000000 because the message has
    // six decimals.
    QTest::addRow("quotient overflows")
        << "1e10 1e-300"
        << QByteArray("time intervals / point step (10000000000.000000 / 0.000000) is not a finite number.");
    QTest::addRow("history beyond any address space")
        << "1e300 1" << QByteArray("memory allocation failed for a history of 1e+300 values.");
    // The quotient is finite here, so the allocation itself has to fail: even at one byte a value
    // this would be a petabyte. The setting made in engineEnvironment matters for this row.
    QTest::addRow("history beyond memory")
        << "1e15 1" << QByteArray("memory allocation failed for a history of 1e+15 values.");
}

// A step or a time axis that the history cannot hold: one line naming the value, no rows.
void TestEvaluator::growthRefusals() {
    QFETCH(QString, timeAndStep);
    QFETCH(QByteArray, message);
    // The two words go to separate places, the time intervals first and the step next to last,
    // just before the seed.
    QStringList t = words(timeAndStep);
    Result result =
        run(words(QStringLiteral("0 %1 10 0.1 0 0 1 0 100 0 0 1 0 0 0 0.01 0 %2 1").arg(t[0], t[1])));
    QCOMPARE(result.out, framed("Orvane (PopGrowth) error, " + message + "\n"));
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.normalExit);
    QCOMPARE(result.status, 0);
}

void TestEvaluator::negativeLagRunsAsNoLag() {
    // Logistic, Euler, lag 2.5 and -2.5 and 0; with the difference-equation flag off, no lag means closed
    // form.
    const QString arguments = QStringLiteral("0 12 10 0.7 0 0 %1 %2 200 0 0 1 0 0 1 0.01 0 1 4");
    // arg() fills the lowest numbered place left, so the first call sets the difference-equation
    // flag and the second the lag.
    Result negative = run(words(arguments.arg(0).arg(-2.5)));
    Result none = run(words(arguments.arg(0).arg(0)));
    Result positive = run(words(arguments.arg(1).arg(2.5)));
    // The warning goes to standard error only; standard output must not differ by a single byte.
    QCOMPARE(negative.out, none.out);
    QCOMPARE(none.out, readFile(dataPath(QStringLiteral("growth-logistic-closed-form.out"))));
    // The run with flag 1 and a real lag gives other text, so the equalities above are not
    // something that any choice of flag and lag would produce.
    QVERIFY(positive.out != none.out);
    QCOMPARE(negative.err,
             QByteArray("Orvane (PopGrowth) warning, negative growth time lag (-2.500000) treated as 0.\n"));
    QCOMPARE(none.err, QByteArray());
    QCOMPARE(run(words(arguments.arg(0).arg(-1e300))).err,
             QByteArray("Orvane (PopGrowth) warning, negative growth time lag (-1e+300) treated as 0.\n"));

    // Stepped with Runge-Kutta, where the stages look the lag up again.
    const QString stepped = QStringLiteral("0 6 10 0.8 0 0 1 %1 100 0 0 1 0 0 1 0.01 1 0.25 9");
    // Here the flag is fixed at 1, so the values are stepped. A lag of -0.75 taken literally would
    // ask for the population at t + 0.75, three steps of 0.25 ahead and not yet computed.
    QCOMPARE(run(words(stepped.arg(-0.75))).out, run(words(stepped.arg(0))).out);
}

void TestEvaluator::lifeTableErrors_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QByteArray>("message");

    // The message counts what is missing, so each row checks the arithmetic too. The four leading
    // parameters come first, then three values per row of the table, or five when stochasticity is
    // 1.
    QTest::addRow("no parameters")
        << "3"
        << QByteArray(
               "4 of the 4 leading parameters are missing (number of rows, time periods, stochasticity, "
               "random seed).");
    QTest::addRow("no seed") << "3 2 1 0"
                             << QByteArray("1 of the 4 leading parameters are missing (number of rows, time "
                                           "periods, stochasticity, random seed).");
    QTest::addRow("zero rows") << "3 0 1 0 1" << QByteArray("invalid number of rows parameter (0).");
    QTest::addRow("negative rows") << "3 -2 1 0 1 10 1 0"
                                   << QByteArray("invalid number of rows parameter (-2).");
    QTest::addRow("row values short")
        << "3 2 1 0 1 10 1 0 5"
        << QByteArray("2 of the 6 row values are missing (number of rows 2, 3 values "
                      "per row).");
    // Two rows of five values make 10. Seven follow the four leading parameters, so 3 are missing.
    QTest::addRow("stochastic row values short")
        << "3 2 1 1 1 10 1 0.1 0 0 5 0.5"
        << QByteArray("3 of the 10 row values are missing (number of rows 2, 5 values per row).");
    // Refused before anything is allocated.
    QTest::addRow("huge row count") << "3 2147483647 1 0 1"
                                    << QByteArray(
                                           "6442450941 of the 6442450941 row values are missing (number of "
                                           "rows 2147483647, 3 values per row).");
}

// The life table reports on standard error and writes nothing between the frame words.
void TestEvaluator::lifeTableErrors() {
    QFETCH(QString, arguments);
    QFETCH(QByteArray, message);
    Result result = run(words(arguments));
    QCOMPARE(result.out, framed(""));
    // The frame words go to standard output and the message to standard error, and the status is 0
    // all the same.
    QCOMPARE(result.err, "Orvane (LifeTable) error, " + message + "\n");
    QVERIFY(result.normalExit);
    QCOMPARE(result.status, 0);
}

void TestEvaluator::lifeTableSingleAgeGroup() {
    // T = 0 and r = ln 2 / 0; the population doubles every period.
    Result result = run(words(QStringLiteral("3 1 2 0 1 10 1 2")));
    // The single row has 10 individuals, survivorship 1 and fecundity 2, so the totals are 10, 20
    // and 40. The division by T = 0 has to come out as "inf" in the comment line and must not stop
    // the run. The text is compared whole, including the blanks between the tabs in the Total
    // line.
    QCOMPARE(result.out, framed("Number of Rows: INT 1\nTime Periods: INT 2\nStochasticity: INT 0\n"
                                "Index of oldest age group: INT 0\n\n"
                                "Life Table Matrix: MATRIX\n"
                                "0\t0.00\t1.00\t1.00\t0.00\t1.00\t2.00\t2.00\n"
                                "Total\t \t \t \t \t \t \t2.00\n"
                                "END MATRIX\n\n"
                                "Total Population Comment: T=0.000000, r ~ inf\n\n"
                                "BEGIN DATA\nSurvivorship X\tSurvivorship Y\n0\t1000.000000\nEND DATA\n\n"
                                "Age Structure Matrix: MATRIX\n10.00\t10.00\n20.00\t20.00\n40.00\t40.00\n"
                                "END MATRIX\n\n"
                                "BEGIN DATA\nTime Intervals\tTotal Population Size\n"
                                "0\t10.000000\n1\t20.000000\n2\t40.000000\nEND DATA\n"));
}

void TestEvaluator::lifeTableStochasticWithZeroErrorsIsDeterministic() {
    // With stochasticity 1 a row has five values, and the third and fifth are the error sizes.
    // Leaving them out of "50 0.5 0 1 0" gives "50 0.5 1", the second row of the deterministic run
    // below; the seed is 7 in both.
    Result stochastic = run(words(QStringLiteral("3 3 6 1 7 100 1 0 0 0 50 0.5 0 1 0 25 0.25 0 1.5 0")));
    Result deterministic = run(words(QStringLiteral("3 3 6 0 7 100 1 0 50 0.5 1 25 0.25 1.5")));
    // Checked before the replacement: replace() changes nothing when the line is absent, and the
    // comparison would then not show that the first run was stochastic at all.
    QVERIFY(stochastic.out.contains("Stochasticity: INT 1\n"));
    QCOMPARE(stochastic.out.replace("Stochasticity: INT 1\n", "Stochasticity: INT 0\n"), deterministic.out);
}

void TestEvaluator::notANumberPassesThrough_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("expected");

    // All three fitnesses are 0, so the mean fitness is 0 and the next frequency is 0 / 0. On x86
    // such an operation gives a not-a-number with its sign bit set, hence "-nan" and not "nan".
    QTest::addRow("genetics, zero mean fitness")
        << "2 2 100 0.5 0 0 0 1 0 0 0 1" << QByteArray("0\t") << QByteArray("Fitness-Set")
        << QByteArray("0\t0.500000000000\t0.000000000000\n1\t-nan\t-nan\n2\t-nan\t-nan\n");
    QTest::addRow("Leslie, no prey and no predator")
        << "1 1 0.1 0 0 1 0.5 0.2 0.1 0.5 200 1 10 0.01 0 0.1 1" << QByteArray("0.100000\t")
        << QByteArray("END") << QByteArray("0.100000\t0.000000\t-nan\n");
    // Only the 5 predators differ from the row above. An infinite value can be clamped to 0, but a
    // not-a-number fails every comparison, so it passes a clamp and stays in the output.
    QTest::addRow("Leslie, no prey: predator clamped from minus infinity")
        << "1 1 0.1 0 5 1 0.5 0.2 0.1 0.5 200 1 10 0.01 0 0.1 1" << QByteArray("0.100000\t")
        << QByteArray("END") << QByteArray("0.100000\t0.000000\t0.000000\n");
    QTest::addRow("life table, zero survivorship at age 0")
        << "3 1 0 0 1 10 0 2" << QByteArray("Total Population") << QByteArray("\n\n")
        << QByteArray("Total Population Comment: T=-nan, r ~ -nan");
    // The lag of 5 is longer than the run of 2 intervals, so both steps fall before it.
    QTest::addRow("growth, zero carrying capacity before the lag")
        << "0 2 10 0.5 0 0 1 5 0 0 0 1 0 0 1 0.01 0 1 1" << QByteArray("0.0") << QByteArray("TRIAL")
        << QByteArray("0.000000\t10.000000\n1.000000\t-nan\n2.000000\t-nan\n");
}

// Arithmetic faults are not trapped: not-a-number is written (with its sign, as printf writes it) and kept.
void TestEvaluator::notANumberPassesThrough() {
    QFETCH(QString, arguments);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, expected);
    Result result = run(words(arguments));
    // Only the affected part is compared. `from` has to be text whose first occurrence in the
    // output is the start of that part.
    QCOMPARE(section(result.out, from, to), expected);
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.normalExit);
    QCOMPARE(result.status, 0);
}

void TestEvaluator::populationMaximaSaturate() {
    // Maxima beyond the range of int are written as its limits rather than wrapping.
    Result result = run(words(QStringLiteral("4 0 10 0.5 0.6 1e300 20 0.4 0.7 -1e300 0 1 0.5 1")));
    // The time is 0, so the maxima do not come from stepping: they follow the carrying capacities
    // 1e300 and -1e300. The common maximum is the larger of the two, not their sum.
    QVERIFY(result.out.contains("\nSpecies 1 Population Max: INT 2147483647\n"
                                "Species 2 Population Max: INT -2147483648\n"
                                "Population Max: INT 2147483647\n\n"));
    result = run(words(QStringLiteral("4 0 10 0.5 0.6 nan 20 0.4 0.7 100 0 1 0.5 1")));
    // A capacity that is not a number is written as 0, and the common maximum is then the 100 of
    // species 2.
    QVERIFY(result.out.contains("\nSpecies 1 Population Max: INT 0\nSpecies 2 Population Max: INT 100\n"
                                "Population Max: INT 100\n\n"));
}

void TestEvaluator::stepCounts_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("lastTime");

    // %1 is the number of time intervals and %2 the step. The expected rows are their quotient
    // plus one for the start: 10 / 0.1 gives 101 and 2000 / 5 gives 401. 0.1 has no exact binary
    // form, so a careless count would be one off.
    const QString predatorPrey = QStringLiteral("1 0 %1 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 %2 1");
    QTest::addRow("predator-prey T=10 h=0.1") << predatorPrey.arg(10).arg(0.1) << 101 << 10.0;
    QTest::addRow("predator-prey T=2000 h=5") << predatorPrey.arg(2000).arg(5) << 401 << 2000.0;
    // Unlike the growth model, which refuses such a step with a message, these models write the
    // starting row alone.
    QTest::addRow("predator-prey zero step") << predatorPrey.arg(10).arg(0) << 1 << 0.0;
    QTest::addRow("predator-prey negative step") << predatorPrey.arg(10).arg(-1) << 1 << 0.0;
    const QString competition = QStringLiteral("4 %1 10 0.5 0.6 100 20 0.4 0.7 80 0 1 %2 1");
    QTest::addRow("competition T=50 h=0.1") << competition.arg(50).arg(0.1) << 501 << 50.0;
    QTest::addRow("competition zero step") << competition.arg(50).arg(0) << 1 << 0.0;
}

void TestEvaluator::stepCounts() {
    QFETCH(QString, arguments);
    QFETCH(int, rows);
    QFETCH(double, lastTime);
    Result result = run(words(arguments));
    QList<QList<double>> data = dataRows(result.out);
    // Comes before data.last(), which needs a list that is not empty; the expected count is at
    // least 1 in all rows.
    QCOMPARE(data.size(), rows);
    QVERIFY(std::fabs(data.last().first() - lastTime) < 1e-9);
    QVERIFY(result.out.endsWith("END DATA\n" + done));
}

void TestEvaluator::driftFollowsTheSeed() {
    const QString arguments = QStringLiteral("2 20 50 0.5 1 1 1 1 0 1 0.0001 %1");
    Result first = run(words(arguments.arg(5)));
    QCOMPARE(run(words(arguments.arg(5))).out, first.out);
    // The fitnesses are equal in both runs, so only the part with the frequencies is compared.
    // That the frequency has moved after one generation, checked below, rests on seed 5: a sample
    // may by chance leave it at 0.5.
    Result other = run(words(arguments.arg(6)));
    QVERIFY(section(other.out, "Genetics-Set", "Fitness-Set") !=
            section(first.out, "Genetics-Set", "Fitness-Set"));
    // Neutral fitnesses: only drift moves the frequency away from 0.5.
    QVERIFY(!section(first.out, "\n1\t", "Fitness-Set").startsWith("\n1\t0.500000000000"));
}

void TestEvaluator::orderOfConvergence_data() {
    QTest::addColumn<QString>("arguments"); // the step left as %2
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("minimumOrder");
    QTest::addColumn<double>("maximumOrder");

    // Competition with species 2 absent is the logistic equation; the growth model's own stepping of
    // dN/dt = rN is checked against the exponential.
    const QString logistic = QStringLiteral("4 8 10000 1 0.5 1000000 0 1 0.5 100 0 %1 %2 1");
    // logistic.arg(1) fills only %1, the integrator, and leaves %2 for the test to fill with the
    // step. Order 4 means an error ratio of 16; the limits 3.7 and 4.3 allow ratios from about 13
    // to 20.
    QTest::addRow("competition, Runge-Kutta") << logistic.arg(1) << 0.4 << 3.7 << 4.3;
    QTest::addRow("competition, Euler") << logistic.arg(0) << 0.05 << 0.9 << 1.1;
    // The flag in the sixth place after the type is 1, so the model is stepped. With 0 it would
    // use the closed form, whose error has no order to measure.
    const QString exponential = QStringLiteral("0 4 1 1 0 0 1 0 100 0 0 1 0 0 0 0.01 %1 %2 1");
    QTest::addRow("growth, Runge-Kutta") << exponential.arg(1) << 0.4 << 3.7 << 4.3;
    QTest::addRow("growth, Euler") << exponential.arg(0) << 0.05 << 0.9 << 1.1;
}

// The error against the exact solution shrinks by 2^order when the step is halved.
void TestEvaluator::orderOfConvergence() {
    QFETCH(QString, arguments);
    QFETCH(double, step);
    QFETCH(double, minimumOrder);
    QFETCH(double, maximumOrder);
    // The first character is the experiment type: 0 is growth, and the other rows use 4. The exact
    // solutions have the arguments' numbers built in: N = 1 and r = 1 for the exponential, and
    // 10000, r = 1 and a capacity of 1000000 for the logistic curve. They must be changed
    // together.
    bool growth = arguments.startsWith(QLatin1Char('0'));
    std::function<double(double)> exact;
    if (growth)
        exact = [](double t) { return std::exp(t); };
    else
        exact = [](double t) { return 1e6 / (1 + (1e6 / 1e4 - 1) * std::exp(-t)); };

    // Runs the engine with step h and returns the largest relative error over all rows, with the
    // time in column 0 and the population in column 1.
    auto maximumError = [&](double h) {
        Result result = run(words(arguments.arg(h)));
        QList<QList<double>> rows =
            growth ? rowsAfter(result.out, "TimeIntervals\tPopulation", "TRIAL_DONE") : dataRows(result.out);
        double error = 0;
        for (const QList<double>& row : rows)
            error = std::max(error, std::fabs(row[1] - exact(row[0])) / exact(row[0]));
        // A run without rows would have error 0 and look perfect, so too few rows give -1, which
        // the check below rejects. The shortest run, 4 / 0.4, has 11 rows and just passes.
        return rows.size() > 10 ? error : -1;
    };
    double coarse = maximumError(step);
    double fine = maximumError(step / 2);
    QVERIFY(coarse > 0 && fine > 0);
    // An error ratio of 16 gives order 4, a ratio of 2 gives order 1.
    double order = std::log2(coarse / fine);
    QVERIFY2(order > minimumOrder && order < maximumOrder, qPrintable(QStringLiteral("order %1").arg(order)));
}

void TestEvaluator::lotkaVolterraInvariant_data() {
    QTest::addColumn<int>("integrator");
    QTest::addColumn<double>("minimumDrift");
    QTest::addColumn<double>("maximumDrift");

    QTest::addRow("Runge-Kutta keeps it") << 1 << 0.0 << 1e-7;
    // The lower limit shows that the measurement does see a drift; without it, a run that ignored
    // the integrator argument would pass both rows.
    QTest::addRow("Euler drifts away") << 0 << 1e-3 << 1.0;
}

// V = δx − γ ln x + βy − α ln y is constant along every Lotka-Volterra orbit.
void TestEvaluator::lotkaVolterraInvariant() {
    QFETCH(int, integrator);
    QFETCH(double, minimumDrift);
    QFETCH(double, maximumDrift);
    // These constants repeat the rates in the arguments below, delta being the product of 0.1 and
    // 0.2. If one side is changed alone, V is no longer constant along the computed orbit.
    const double alpha = 1, beta = 0.1, gamma = 0.5, delta = 0.1 * 0.2;
    Result result =
        run(words(QStringLiteral("1 0 20 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 %1 0.01 1").arg(integrator)));
    QList<QList<double>> rows = dataRows(result.out);
    // 20 / 0.01 is 2000 steps plus the starting row. The check also makes sure that rows.first()
    // exists.
    QCOMPARE(rows.size(), 2001);
    // Column 1 is x, column 2 is y. Both have to stay above 0 for the logarithms. At the start,
    // with 40 and 9, V is about -2.34, so dividing by it is possible.
    auto V = [&](const QList<double>& row) {
        return delta * row[1] - gamma * std::log(row[1]) + beta * row[2] - alpha * std::log(row[2]);
    };
    double drift = 0;
    for (const QList<double>& row : rows)
        drift = std::max(drift, std::fabs(V(row) - V(rows.first())) / std::fabs(V(rows.first())));
    QVERIFY2(drift >= minimumDrift && drift <= maximumDrift,
             qPrintable(QStringLiteral("drift %1").arg(drift)));
}

void TestEvaluator::sigtermEndsRunWithoutDoneWord() {
    // run() waits for the end of the process, so this test drives its own. If a check fails on the
    // way, the destructor of QProcess kills the engine and no endless run is left behind.
    QProcess process;
    process.setProcessEnvironment(engineEnvironment());
    // Ten thousand million steps: stopped long before its end.
    process.start(evaluatorPath(),
                  words(QStringLiteral("1 0 1e9 40 9 1 0.5 0.2 0.1 0.5 200 1 10 0.01 1 0.1 1")));
    // The handler is in place before the first byte is written.
    QVERIFY(process.waitForReadyRead(30000));
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    // A process that dies of SIGTERM itself counts as a crash exit. A normal exit with code 0
    // shows that the engine caught the signal and ended by itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QByteArray out = process.readAllStandardOutput();
    // The output written before the signal must have arrived, beginning with the frame word and
    // the first parameter. The closing word is missing, and that alone tells a reader that the run
    // was cut short, since the status is 0 either way.
    QVERIFY(out.startsWith(starting + "\nalpha: 1.000000\n"));
    QVERIFY(!out.contains(done));
}

QTEST_GUILESS_MAIN(TestEvaluator)
#include "tst_evaluator.moc"
