// Plot code: value texts, key-value lines, blocks and their nesting, data tables, references, the trailing
// end word, deep nesting, and colour strings.

#include "ColorString.h"
#include "PlotCodeParser.h"
#include "TreeText.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace orvane;

namespace {

// Parses the text into a fresh root and returns the tree as treetext notation, which the expected
// strings use: 'a' is a text, i5 an integer, d2.5 a double, #ff0000 a colour, C[..] a data column,
// M[..;..] a matrix with its rows split by semicolons, [..] a list and {..} a dictionary. Keys
// come out sorted, so expected strings do not follow the order of the input lines.
std::string parsed(const QByteArray& text) {
    Dictionary root;
    parsePlotCode(text.toStdString(), root);
    return treetext::text(root);
}

// QCOMPARE wants the same type on both sides, and the data rows hold QByteArray. The conversion
// keeps the full length, so a zero byte would not cut the text short.
QByteArray q(const std::string& s) {
    return QByteArray::fromStdString(s);
}

// Counts container levels by recursion: a value that is neither a list nor a dictionary is 0
// (columns and matrices too), an empty list or dictionary is 1, and any other is one more than its
// deepest child. So [[]] gives 2 and ['x'] gives 1.
int depthOf(const Value& v) {
    int deepest = 0;
    if (const List* l = v.list())
        for (const Value& e : *l)
            deepest = std::max(deepest, depthOf(e));
    else if (const Dictionary* d = v.dictionary())
        for (const auto& entry : *d)
            deepest = std::max(deepest, depthOf(entry.second));
    else
        return 0;
    return deepest + 1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot named like another plus _data is not a test
// itself: it fills the table, and its partner then runs once for each row, fetching the columns by
// name. A new pair must keep the names matched, and the addColumn types must agree with those in
// QFETCH.
class TestPlotCode : public QObject {
    Q_OBJECT

private slots:
    void valueText_data();
    void valueText();
    void keyValueLines_data();
    void keyValueLines();
    void blocks_data();
    void blocks();
    void trailingEndWord_data();
    void trailingEndWord();
    void dataTables_data();
    void dataTables();
    void dataCellsReadExactly();
    void columnsKeepNoSpareRoom();
    void threeTextsIntoOneRoot();
    void referencesResolveWhenRead();
    void referencesShareTheObject();
    void secondTableReplacesColumns();
    void parseFunctionsAdvanceTheIndex();
    void deepNestingIsCutButKeepsTheLines();
    void referencesCannotDeepenTheTree();
    void colorStringValue_data();
    void colorStringValue();
    void colorWithString_data();
    void colorWithString();
    void colorRoundTrip();
};

// Type prefixes are exact and upper case, and need at least five characters in the value. The
// character after the three letters is skipped whatever it is, then as much of a number as fits is
// read and the rest is ignored. A prefix without a usable value gives 0, black or an empty text,
// not an error.
void TestPlotCode::valueText_data() {
    QTest::addColumn<QByteArray>("valueText");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("short text") << QByteArray("Prey") << QByteArray("'Prey'");
    QTest::addRow("bare INT") << QByteArray("INT") << QByteArray("'INT'");
    QTest::addRow("empty") << QByteArray("") << QByteArray("''");
    // The length is counted in characters. These are four characters in five bytes, so the value
    // stays a text; a byte count would take it for an integer.
    QTest::addRow("four characters, five bytes") << QByteArray("INT\xc3\xa9") << QByteArray("'INT\xc3\xa9'");
    QTest::addRow("INT") << QByteArray("INT 5") << QByteArray("i5");
    QTest::addRow("INT stops at non-digit") << QByteArray("INT 12abc") << QByteArray("i12");
    QTest::addRow("INT blanks and sign") << QByteArray("INT   -7") << QByteArray("i-7");
    QTest::addRow("INT without digits") << QByteArray("INT x") << QByteArray("i0");
    // Seven characters starting with INT are enough to make it typed: the E is skipped as the
    // fourth character, GER holds no digits, and the result is 0.
    QTest::addRow("INTEGER is typed") << QByteArray("INTEGER") << QByteArray("i0");
    QTest::addRow("INT saturates") << QByteArray("INT 99999999999") << QByteArray("i2147483647");
    QTest::addRow("INT real text") << QByteArray("INT 2.9") << QByteArray("i2");
    QTest::addRow("fourth character skipped") << QByteArray("INT_42") << QByteArray("i42");
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit, 42
    // would become part of the \xa9 escape. The row shows that the skipped fourth character may be
    // more than one byte long.
    QTest::addRow("multibyte fourth character") << QByteArray("INT\xc3\xa9"
                                                              "42")
                                                << QByteArray("i42");
    QTest::addRow("DBL") << QByteArray("DBL 0.25") << QByteArray("d0.25");
    QTest::addRow("DBL exponent") << QByteArray("DBL -2.5E2xyz") << QByteArray("d-250");
    QTest::addRow("DBL leading point") << QByteArray("DBL .5") << QByteArray("d0.5");
    QTest::addRow("DBL dangling exponent") << QByteArray("DBL 2e") << QByteArray("d2");
    QTest::addRow("DBL without digits") << QByteArray("DBL abc") << QByteArray("d0");
    // strtod would accept the word inf here, so the reader must not simply hand the text to it.
    // Infinity comes only from a number that overflows, as in the next row.
    QTest::addRow("DBL no inf word") << QByteArray("DBL inf") << QByteArray("d0");
    QTest::addRow("DBL overflow") << QByteArray("DBL 1e400") << QByteArray("dinf");
    QTest::addRow("DBL as the engine writes it") << QByteArray("DBL 1234.500000") << QByteArray("d1234.5");
    QTest::addRow("CLR") << QByteArray("CLR #ff0000") << QByteArray("#ff0000");
    QTest::addRow("CLR upper case") << QByteArray("CLR #FF0000") << QByteArray("#ff0000");
    QTest::addRow("CLR not a colour") << QByteArray("CLR red") << QByteArray("#000000");
    QTest::addRow("REF missing") << QByteArray("REF Missing") << QByteArray("''");
    QTest::addRow("lower-case prefix") << QByteArray("dbl 0.5") << QByteArray("'dbl 0.5'");
    QTest::addRow("lower-case keyword") << QByteArray("list") << QByteArray("'list'");
    // Block keywords must match the whole value. With a blank or more text after the word no block
    // is opened, so the lines that follow are read as usual.
    QTest::addRow("keyword with a blank") << QByteArray("LIST ") << QByteArray("'LIST '");
    QTest::addRow("keyword in a text") << QByteArray("MATRIX 2") << QByteArray("'MATRIX 2'");
    QTest::addRow("carriage return kept") << QByteArray("Prey\r") << QByteArray("'Prey\\r'");
    QTest::addRow("INT before carriage return") << QByteArray("INT 5\r") << QByteArray("i5");
}

// The value is placed behind a key so that it takes the full route through line splitting and the
// key-value separator. The blank after the colon belongs to the separator; without it the row with
// an empty value would give no entry at all.
void TestPlotCode::valueText() {
    QFETCH(QByteArray, valueText);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(parsed("x: " + valueText)), "{x: " + expected + "}");
}

// A line counts as key and value only if splitting it at colon plus blank gives exactly two parts.
// "a: b: c" gives three and "a:b" one, so both are dropped. Nothing is trimmed, and either part
// may be empty.
void TestPlotCode::keyValueLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("three parts") << QByteArray("a: b: c") << QByteArray("{}");
    QTest::addRow("no blank after colon") << QByteArray("a:b") << QByteArray("{}");
    QTest::addRow("empty value") << QByteArray("a: ") << QByteArray("{a: ''}");
    QTest::addRow("blanks kept") << QByteArray(" a :  b ")
                                 << QByteArray("{ a : ' b '}"); // key " a ", value " b "
    // The separator starts at the second colon, so the first one stays in the key, which is "a:".
    QTest::addRow("double colon") << QByteArray("a:: b") << QByteArray("{a:: 'b'}");
    QTest::addRow("empty key") << QByteArray(": x") << QByteArray("{: 'x'}");
    QTest::addRow("later value wins") << QByteArray("a: 1\na: INT 2") << QByteArray("{a: i2}");
    // End lines with no open block contain no separator, so they are dropped like any other line
    // without one and the next entry is still read.
    QTest::addRow("stray end lines") << QByteArray("END LIST\nEND DATA\nEXPERIMENT_DONE\na: x")
                                     << QByteArray("{a: 'x'}");
    QTest::addRow("keys are case-sensitive") << QByteArray("a: 1\nA: 2") << QByteArray("{A: '2', a: '1'}");
}

void TestPlotCode::keyValueLines() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(parsed(text)), expected);
}

// Each block kind has its own rule for the lines inside it. A closing line ends just the block
// that is being read, and the entry after the block, mostly z, shows that reading resumes at the
// right line.
void TestPlotCode::blocks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // Cells remain texts, even 2.5. An empty line is a row with one empty cell, and two tabs in a
    // row enclose an empty cell, so rows may differ in length.
    QTest::addRow("matrix") << QByteArray("m: MATRIX\na\tb\n\n1\t\t2.5\nEND MATRIX\nz: 1")
                            << QByteArray("{m: M['a', 'b'; ''; '1', '', '2.5'], z: '1'}");
    QTest::addRow("empty matrix") << QByteArray("m: MATRIX\nEND MATRIX") << QByteArray("{m: M[]}");
    // Inside a verbatim block neither key-value lines nor other keywords or end lines have an
    // effect; it runs to END VERBATIM. The lines are joined with newlines and no newline follows
    // the last.
    QTest::addRow("verbatim") << QByteArray(
                                     "v: VERBATIM\nline one\n\nk: v\nLIST\nEND LIST\nEND VERBATIM\nz: 1")
                              << QByteArray("{v: 'line one\\n\\nk: v\\nLIST\\nEND LIST', z: '1'}");
    QTest::addRow("empty verbatim") << QByteArray("v: VERBATIM\nEND VERBATIM") << QByteArray("{v: ''}");
    // Joining one empty line gives the same empty text as joining none, so the two blocks cannot
    // be told apart afterwards.
    QTest::addRow("verbatim of one empty line")
        << QByteArray("v: VERBATIM\n\nEND VERBATIM") << QByteArray("{v: ''}");
    // Each line of a list is one value, including empty lines. A key-value line is kept whole as a
    // text, and BEGIN DATA starts no table here, unlike in a dictionary.
    QTest::addRow("list elements")
        << QByteArray("l: LIST\nplain\n\nINT 3\nk: v\nBEGIN DATA\na\tb\nEND DATA\nEND LIST")
        << QByteArray("{l: ['plain', '', i3, 'k: v', 'BEGIN DATA', 'a\\tb', 'END DATA']}");
    QTest::addRow("empty list") << QByteArray("l: LIST\nEND LIST") << QByteArray("{l: []}");
    QTest::addRow("dictionary lines")
        << QByteArray("d: DICTIONARY\n\nno separator\na: b: c\nk: INT 1\nEND DICTIONARY\nz: 2")
        << QByteArray("{d: {k: i1}, z: '2'}");
    // A table has no key of its own: its columns become entries of the dictionary that contains
    // it, at the root or further down.
    QTest::addRow("table inside a dictionary")
        << QByteArray("d: DICTIONARY\nBEGIN DATA\nt\n1\nEND DATA\nEND DICTIONARY")
        << QByteArray("{d: {t: C[1]}}");
    // In a list a bare keyword line opens a nested block, while in a dictionary the keyword stands
    // behind a key. The expected tree has two plots; the first holds a curves list of a
    // dictionary, a matrix and a list with one verbatim text.
    QTest::addRow("nesting")
        << QByteArray("plots: LIST\nDICTIONARY\ncurves: LIST\nDICTIONARY\nx: INT 1\nEND DICTIONARY\n"
                      "MATRIX\n1\t2\nEND MATRIX\nLIST\nVERBATIM\na\nEND VERBATIM\nEND LIST\nEND LIST\n"
                      "title: T\nEND DICTIONARY\nDICTIONARY\nEND DICTIONARY\nEND LIST\nafter: 1")
        << QByteArray("{after: '1', plots: [{curves: [{x: i1}, M['1', '2'], ['a']], title: 'T'}, {}]}");
    QTest::addRow("keyword lines of a list nest")
        << QByteArray("l: LIST\nLIST\nEND LIST\nEND LIST\nz: 1") << QByteArray("{l: [[]], z: '1'}");

    // A block without its end line ends at the last line and keeps what it read.
    QTest::addRow("open matrix") << QByteArray("m: MATRIX\na\tb") << QByteArray("{m: M['a', 'b']}");
    QTest::addRow("open verbatim") << QByteArray("v: VERBATIM\nx\ny") << QByteArray("{v: 'x\\ny'}");
    QTest::addRow("open list") << QByteArray("l: LIST\na\nDICTIONARY\nk: v")
                               << QByteArray("{l: ['a', {k: 'v'}]}");
    QTest::addRow("open dictionary") << QByteArray("d: DICTIONARY\nk: v\nl: LIST")
                                     << QByteArray("{d: {k: 'v', l: []}}");
    QTest::addRow("keyword on the last line")
        << QByteArray("a: 1\nm: MATRIX") << QByteArray("{a: '1', m: M[]}");
}

void TestPlotCode::blocks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(parsed(text)), expected);
}

// The clean-up has a fixed order: empty lines at the end go first, then one end word if it is now
// the last line, and nothing after that. Swapping the steps would miss an end word that is
// followed by a newline.
void TestPlotCode::trailingEndWord_data() {
    // An open VERBATIM block at the end shows exactly which lines the parser was given.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("end word and empty lines removed")
        << QByteArray("v: VERBATIM\nx\nEXPERIMENT_DONE\n\n\n") << QByteArray("{v: 'x'}");
    // The empty line in front of the end word survives because empty lines are not stripped a
    // second time. The block then holds "x" and "", which join to x and a newline.
    QTest::addRow("empty lines before the end word stay")
        << QByteArray("v: VERBATIM\nx\n\nEXPERIMENT_DONE\n") << QByteArray("{v: 'x\\n'}");
    QTest::addRow("removed once") << QByteArray("v: VERBATIM\nEXPERIMENT_DONE\nEXPERIMENT_DONE")
                                  << QByteArray("{v: 'EXPERIMENT_DONE'}");
    QTest::addRow("elsewhere it is an ordinary line")
        << QByteArray("v: VERBATIM\nEXPERIMENT_DONE\nEND VERBATIM\n") << QByteArray("{v: 'EXPERIMENT_DONE'}");
    QTest::addRow("only whole-line match")
        << QByteArray("v: VERBATIM\nEXPERIMENT_DONE \n") << QByteArray("{v: 'EXPERIMENT_DONE '}");
    QTest::addRow("trailing empty lines of a block")
        << QByteArray("v: VERBATIM\nx\n\n\n") << QByteArray("{v: 'x'}");
    QTest::addRow("empty text") << QByteArray("") << QByteArray("{}");
    QTest::addRow("only the end word") << QByteArray("EXPERIMENT_DONE\n") << QByteArray("{}");
}

void TestPlotCode::trailingEndWord() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(parsed(text)), expected);
}

// The first line after BEGIN DATA names the columns and each later line adds its cells to them, up
// to END DATA. A cell is read as the number it starts with, after leading blanks, and counts as 0
// if there is none.
void TestPlotCode::dataTables_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("engine rows")
        << QByteArray("BEGIN DATA\nTime\tPrey\n0.000000\t10.000000\n0.100000\t-0.000000\nEND DATA\n")
        << QByteArray("{Prey: C[10, -0], Time: C[0, 0.1]}");
    QTest::addRow("cell reading") << QByteArray("BEGIN DATA\na\tb\tc\td\n  3.5\t1e3\tabc\t-.5x\nEND DATA")
                                  << QByteArray("{a: C[3.5], b: C[1000], c: C[0], d: C[-0.5]}");
    // A short row adds only the cells it has; cells past the header are ignored.
    QTest::addRow("short row") << QByteArray("BEGIN DATA\na\tb\tc\n1\t2\n3\t4\t5\t6\nEND DATA")
                               << QByteArray("{a: C[1, 3], b: C[2, 4], c: C[5]}");
    // An empty row still has one empty cell. It reads as 0 and goes into the first column, so a
    // ends up with two values and b with one: columns of a table need not be equally long.
    QTest::addRow("empty row") << QByteArray("BEGIN DATA\na\tb\n\n1\t2\nEND DATA")
                               << QByteArray("{a: C[0, 1], b: C[2]}");
    QTest::addRow("trailing tab") << QByteArray("BEGIN DATA\na\tb\n7\t\nEND DATA")
                                  << QByteArray("{a: C[7], b: C[0]}");
    QTest::addRow("open table keeps its rows")
        << QByteArray("BEGIN DATA\na\n1\n2") << QByteArray("{a: C[1, 2]}");
    QTest::addRow("header only") << QByteArray("BEGIN DATA\na\tb\nEND DATA")
                                 << QByteArray("{a: C[], b: C[]}");
    QTest::addRow("no header") << QByteArray("BEGIN DATA\nEND DATA\nx: INT 1") << QByteArray("{x: i1}");
    QTest::addRow("table at the end of the text") << QByteArray("x: 1\nBEGIN DATA") << QByteArray("{x: '1'}");
    // The carriage return makes the start line differ from BEGIN DATA, so no table opens. The
    // remaining lines have no separator and are dropped, which leaves the root empty.
    QTest::addRow("CRLF start line is no table")
        << QByteArray("BEGIN DATA\r\nt\tv\r\n1\t2\r\nEND DATA\r\n") << QByteArray("{}");
    // The carriage return becomes part of the last column's name, so that column has to be looked
    // up with it. In the cells it follows the number and is ignored.
    QTest::addRow("carriage returns inside the table")
        << QByteArray("BEGIN DATA\nt\tv\r\n1\t2\r\nEND DATA") << QByteArray("{t: C[1], v\r: C[2]}");
    QTest::addRow("rows are not key-value lines")
        << QByteArray("BEGIN DATA\nt\nk: 5\nEND DATA") << QByteArray("{t: C[0]}");
    // The two columns are not merged: the later one takes the name, so the 1 from the first cell
    // is lost.
    QTest::addRow("same name twice") << QByteArray("BEGIN DATA\nt\tt\n1\t2\nEND DATA")
                                     << QByteArray("{t: C[2]}");
    QTest::addRow("keyword row") << QByteArray("BEGIN DATA\nt\nLIST\n4\nEND DATA\nz: 1")
                                 << QByteArray("{t: C[0, 4], z: '1'}");
}

void TestPlotCode::dataTables() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(q(parsed(text)), expected);
}

void TestPlotCode::dataCellsReadExactly() {
    // Cells as the engine writes them and in other notations must read exactly as the C library reads them.
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> exponent(-8.0, 22.0);
    // The six formats alternate with the sign and the column. Even i is positive, ends with a tab
    // and lands in x; odd i is negative, ends the line and lands in y. For example, i = 7 uses
    // "%.17g", is negative and becomes y[3].
    const char* formats[] = {"%lf", "%.17g", "%.3e", "%.0f", "%.12f", "%.20f"};
    std::string text = "BEGIN DATA\nx\ty\n";
    std::vector<std::string> cells;
    // The longest output is "%.20f" of a value near -1e22: a sign, 23 digits, a point and 20
    // decimals, about 45 characters, well within the buffer.
    char buffer[128];
    for (int i = 0; i < 60000; ++i) {
        const double v = (i % 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random));
        std::snprintf(buffer, sizeof buffer, formats[i % 6], v);
        cells.emplace_back(buffer);
        text += buffer;
        text += i % 2 ? "\n" : "\t";
    }
    text += "END DATA\n";
    Dictionary root;
    parsePlotCode(text, root);
    const Column& x = *root.get("x").column();
    const Column& y = *root.get("y").column();
    // A failed QCOMPARE leaves the test, so a wrong number of cells is reported here before the
    // loop pairs them up by index.
    QCOMPARE(x.size() + y.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double expected = std::strtod(cells[i].c_str(), nullptr);
        const double actual = i % 2 ? y[i / 2] : x[i / 2];
        // The bits are compared because QCOMPARE allows doubles a small difference and treats -0
        // and 0 as equal. Small negative values printed with "%.0f" give "-0", so the sign of zero
        // does matter.
        QVERIFY2(std::memcmp(&expected, &actual, sizeof expected) == 0, cells[i].c_str());
    }
}

void TestPlotCode::columnsKeepNoSpareRoom() {
    // Full rows, short rows, and a header far wider than its rows.
    std::string text = "BEGIN DATA\na\tb\tc\n";
    // Every fourth row has one cell, so of 1000 rows 250 are short: a gets 1000 values, b and c
    // get 750 each.
    for (int i = 0; i < 1000; ++i)
        text += i % 4 ? "1\t2\t3\n" : "1\n";
    text += "END DATA\nBEGIN DATA\n";
    // Each of the 500 names is followed by a tab, so the header ends in one more, empty name. That
    // makes 501 columns, of which only w0 receives values.
    for (int i = 0; i < 500; ++i) {
        text += 'w';
        text += std::to_string(i);
        text += '\t';
    }
    text += "\n";
    for (int i = 0; i < 300; ++i)
        text += "5\n";
    Dictionary root;
    parsePlotCode(text, root);
    QCOMPARE(root.size(), std::size_t(3 + 501));
    for (const auto& [name, value] : root) {
        const Column& column = *value.column();
        // Capacity may exceed the size by half at most: 450 for the 300 values of w0, and 0 for an
        // empty column. Room reserved for every column by the number of rows would fail here, as
        // would plain doubling, which ends at 512 for 300 values.
        QVERIFY2(column.capacity() <= column.size() + column.size() / 2, name.c_str());
    }
    QCOMPARE(root.get("b").column()->size(), std::size_t(750));
    QCOMPARE(root.get("w0").column()->size(), std::size_t(300));
}

// Texts parsed one after another into the same root build on each other: the second replaces the
// colour set by the first, and the references in the third find entries from both.
void TestPlotCode::threeTextsIntoOneRoot() {
    Dictionary root;
    parsePlotCode("Prey Color: CLR #00ff00\nalpha: 0.5\n\nBEGIN DATA\nTime\tPrey\tPredator\n"
                  "0.000000\t10.000000\t5.000000\nEND DATA\nEXPERIMENT_DONE",
                  root);
    parsePlotCode("Prey Color: CLR #ff0000\nCurve ID 1: INT 17\n", root);
    parsePlotCode("plots: LIST\nDICTIONARY\nshort-title: Prey\nx-data: REF Time\ncolor: REF Prey Color\n"
                  "curve-id: REF Curve ID 1\nEND DICTIONARY\nEND LIST\n",
                  root);
    QCOMPARE(q(treetext::text(root)),
             "{Curve ID 1: i17, Predator: C[5], Prey: C[10], Prey Color: #ff0000, Time: C[0], alpha: '0.5', "
             "plots: [{color: #ff0000, curve-id: i17, short-title: 'Prey', x-data: C[0]}]}");
    const Dictionary* plot = root.get("plots").list()->front().dictionary();
    // Comparing the pointers proves that the reference shares the column with the root; equal
    // contents would also pass with a copy.
    QCOMPARE(plot->get("x-data").column(), root.get("Time").column());
    const Color red = *plot->get("color").color();
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(red, (Color{1.0, 0.0, 0.0, 1.0}));
}

// A reference is looked up once, when its line is read, starting at the root. So early finds
// nothing, and again keeps 1 although later becomes 3. Inside A, the name B is not searched in A
// itself, and A->B fails because A enters the root only after its end line. Any step that leads
// nowhere gives an empty text.
void TestPlotCode::referencesResolveWhenRead() {
    Dictionary root;
    root.set("given", Value("by the caller"));
    parsePlotCode("early: REF later\n"
                  "later: INT 1\n"
                  "A: DICTIONARY\nB: INT 2\ninner: REF B\nself: REF A->B\nfull: REF given\nEND DICTIONARY\n"
                  "path: REF A->B\n"
                  "through a string: REF later->x\n"
                  "missing step: REF A->C->D\n"
                  "empty step: REF A->->B\n"
                  "trailing arrow: REF A->\n"
                  "again: REF later\n"
                  "later: INT 3\n",
                  root);
    QCOMPARE(q(treetext::text(root)),
             "{A: {B: i2, full: 'by the caller', inner: '', self: ''}, again: i1, early: '', empty step: '', "
             "given: 'by the caller', later: i3, missing step: '', path: i2, through a string: '', "
             "trailing arrow: ''}");
}

// References to lists, matrices and dictionaries give the same object, not a copy. Code that
// changes such an object through one entry therefore changes it for every holder, while setting a
// key to a new object affects that key alone.
void TestPlotCode::referencesShareTheObject() {
    Dictionary root;
    parsePlotCode("l: LIST\na\nEND LIST\nm: MATRIX\nx\nEND MATRIX\nd: DICTIONARY\nEND DICTIONARY\n"
                  "holder: LIST\nREF l\nREF m\nREF d\nREF l\nEND LIST\n",
                  root);
    parsePlotCode("copy: REF l\n", root);
    const List& holder = *root.get("holder").list();
    QCOMPARE(holder[0].list(), root.get("l").list());
    QCOMPARE(holder[3].list(), root.get("l").list());
    QCOMPARE(holder[1].matrix(), root.get("m").matrix());
    QCOMPARE(holder[2].dictionary(), root.get("d").dictionary());
    QCOMPARE(root.get("copy").list(), root.get("l").list());

    // A change made through one place is seen at the others.
    root.get("copy").list()->push_back(Value("b"));
    QCOMPARE(q(treetext::text(holder[0])), "['a', 'b']");

    // Replacing the key later leaves the earlier references with the old object.
    parsePlotCode("l: LIST\nnew\nEND LIST\n", root);
    QCOMPARE(q(treetext::text(holder[3])), "['a', 'b']");
    QCOMPARE(q(treetext::text(root.get("l"))), "['new']");
}

// A table brings new columns instead of appending to those of the same name, and it replaces a
// value of another kind too. Time goes from [1] to [3, 4], to an empty list, to [5]; old still
// holds the first column, and Prey, absent from the later tables, stays.
void TestPlotCode::secondTableReplacesColumns() {
    Dictionary root;
    parsePlotCode("BEGIN DATA\nTime\tPrey\n1\t2\nEND DATA\nold: REF Time\n"
                  "BEGIN DATA\nTime\n3\n4\nEND DATA\nTime: LIST\nEND LIST\nBEGIN DATA\nTime\n5\nEND DATA\n",
                  root);
    QCOMPARE(q(treetext::text(root)), "{Prey: C[2], Time: C[5], old: C[1]}");
}

// Calls the block functions directly, in the order their parts stand in the text. Each starts at
// the first line inside its block, with the opening line already passed, and moves the shared
// index on for the next call. Matrix, verbatim, list and dictionary step over their end line;
// parseData stops on it.
void TestPlotCode::parseFunctionsAdvanceTheIndex() {
    const std::string text = "a\tb\nEND MATRIX\nx\n\ny\nEND VERBATIM\nINT 1\nEND LIST\nk: v\nEND DICTIONARY\n"
                             "h\n1\nEND DATA\n";
    // The lines are string views into text, so text must outlive them. The newline at the end
    // yields a 14th, empty line: this function does not strip trailing lines.
    const PlotCodeLines lines = splitPlotCodeLines(text);
    QCOMPARE(lines.size(), std::size_t(14));
    QCOMPARE(lines.back(), std::string_view(""));
    Dictionary root;
    std::size_t index = 0;
    QCOMPARE(q(treetext::text(Value(parseMatrix(lines, index)))), "M['a', 'b']");
    QCOMPARE(index, std::size_t(2));
    QCOMPARE(q(parseVerbatim(lines, index)), "x\n\ny");
    QCOMPARE(index, std::size_t(6));
    QCOMPARE(q(treetext::text(Value(parseList(lines, index, root)))), "[i1]");
    QCOMPARE(index, std::size_t(8));
    QCOMPARE(q(treetext::text(Value(parseDictionary(lines, index, root)))), "{k: 'v'}");
    QCOMPARE(index, std::size_t(10));
    Dictionary table;
    parseData(lines, index, table);
    QCOMPARE(q(treetext::text(table)), "{h: C[1]}");
    QCOMPARE(index, std::size_t(12)); // at the END DATA line
    // END DATA has no separator, so parseLine adds nothing for it and just moves one line on.
    parseLine(lines, index, table, root);
    QCOMPARE(index, std::size_t(13));
    // A value that opens no block is read from the given text alone, so the index does not move.
    QCOMPARE(q(treetext::text(parseObject(lines, index, "DBL 2", root))), "d2");
    QCOMPARE(index, std::size_t(13));

    // At the end of the lines nothing is read and the index stays.
    index = lines.size();
    QCOMPARE(q(treetext::text(Value(parseList(lines, index, root)))), "[]");
    parseLine(lines, index, table, root);
    parseData(lines, index, table);
    QCOMPARE(index, lines.size());
}

void TestPlotCode::deepNestingIsCutButKeepsTheLines() {
    // Blocks past the nesting limit are skipped line for line as the parser reads them, so the end lines
    // that sit inside their verbatim, matrix and table parts do not close anything.
    const std::string skipped = "DICTIONARY\nv: VERBATIM\nEND LIST\nEND DICTIONARY\nEND VERBATIM\n"
                                "m: MATRIX\nEND LIST\nEND MATRIX\nBEGIN DATA\nEND LIST\nEND LIST\nEND DATA\n"
                                "inner: LIST\nEND DICTIONARY\nEND LIST\nk: DICTIONARY\nEND DICTIONARY\n"
                                "END DICTIONARY\n";
    std::string text = "l: ";
    // Three times the limit makes sure that the skipped part lies deep inside blocks that are
    // themselves being skipped, not just one level past the limit.
    const int wrappers = 3 * kMaxPlotCodeNesting;
    for (int i = 0; i < wrappers; ++i)
        text += "LIST\n";
    text += skipped;
    for (int i = 0; i < wrappers; ++i)
        text += "END LIST\n";
    text += "after: INT 1\n";
    Dictionary root;
    parsePlotCode(text, root);
    // If a misleading end line had closed a block, the END LIST lines would no longer match up,
    // and entries from the skipped part could reach the root or "after" could be missed. Two keys,
    // l and after, mean that every line was counted correctly.
    QCOMPARE(root.size(), std::size_t(2));
    QCOMPARE(*root.get("after").integer(), 1);
    // Although three times as many lists were opened, the tree keeps just one level more than the
    // limit.
    QCOMPARE(depthOf(root.get("l")), kMaxPlotCodeNesting + 1);

    // At the limit itself the block is read.
    text = "l: ";
    for (int i = 0; i < kMaxPlotCodeNesting; ++i)
        text += "LIST\n";
    text += "x\n";
    parsePlotCode(text, root);
    const Value* v = &root.get("l");
    // Starts at 1 because v is already the outermost list; kMaxPlotCodeNesting - 1 steps lead to
    // the innermost one.
    for (int i = 1; i < kMaxPlotCodeNesting; ++i)
        v = &v->list()->front();
    QCOMPARE(q(treetext::text(*v)), "['x']");
}

// The nesting limit also covers what a reference brings along, so repeated texts cannot build a
// tree that is too deep for recursive code such as depthOf. deep1 is half + half and fits. deep2
// would be half + 2 * half, so its reference is refused and its depth falls back to half, which
// lets deep3 refer to it again.
void TestPlotCode::referencesCannotDeepenTheTree() {
    // Each text nests a reference to the previous deep list one level further down.
    const int half = kMaxPlotCodeNesting / 2;
    Dictionary root;
    std::string text = "deep0: ";
    // No end lines are written: blocks still open at the last line keep what they have read.
    for (int i = 0; i < half; ++i)
        text += "LIST\n";
    parsePlotCode(text, root);
    for (int k = 1; k <= 3; ++k) {
        text = "deep" + std::to_string(k) + ": ";
        for (int i = 0; i < half; ++i)
            text += "LIST\n";
        text += "REF deep" + std::to_string(k - 1) + "\n";
        parsePlotCode(text, root);
    }
    QCOMPARE(depthOf(root.get("deep0")), half);
    QCOMPARE(depthOf(root.get("deep1")), 2 * half);
    QCOMPARE(depthOf(root.get("deep2")), half); // the reference would go too deep: it gives ""
    QCOMPARE(depthOf(root.get("deep3")), 2 * half);
}

void TestPlotCode::colorStringValue_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("red") << 1.0 << 0.0 << 0.0 << QByteArray("#ff0000");
    QTest::addRow("lower-case digits") << 0.2 << 0.4 << 0.6 << QByteArray("#336699");
    QTest::addRow("half rounds up") << 0.5 << 0.5 << 0.5 << QByteArray("#808080");
    QTest::addRow("just below half") << 0.498 << 1.0 / 255.0 << 254.0 / 255.0 << QByteArray("#7f01fe");
    QTest::addRow("kept in range") << 1.5 << -0.2 << std::nan("") << QByteArray("#ff0000");
}

void TestPlotCode::colorStringValue() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(QByteArray, expected);
    // Alpha is set to something other than 1 to show that it leaves no trace in the string.
    QCOMPARE(q(stringValue(Color{red, green, blue, 0.25})), expected);
}

// The text must be a hash and six more characters, otherwise the colour is black. Each pair is
// read up to its first character that is not a hex digit: "fg" gives 15 and "g1" gives 0. Blanks
// and signs are not skipped as strtol would do.
void TestPlotCode::colorWithString_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addRow("lower case") << QByteArray("#ff8001") << 255 << 128 << 1;
    QTest::addRow("upper case") << QByteArray("#FF80aB") << 255 << 128 << 171;
    QTest::addRow("pair without a leading digit") << QByteArray("#g1ff00") << 0 << 255 << 0;
    QTest::addRow("pair with one leading digit") << QByteArray("#fgff00") << 15 << 255 << 0;
    QTest::addRow("blank in a pair") << QByteArray("# fff00") << 0 << 255 << 0;
    QTest::addRow("sign in a pair") << QByteArray("#-1ff00") << 0 << 255 << 0;
    // Seven characters long on purpose, so that the missing hash is what rejects it and not the
    // length.
    QTest::addRow("no hash") << QByteArray("ff00000") << 0 << 0 << 0;
    QTest::addRow("too short") << QByteArray("#ff000") << 0 << 0 << 0;
    QTest::addRow("too long") << QByteArray("#ff00000") << 0 << 0 << 0;
    QTest::addRow("word") << QByteArray("red") << 0 << 0 << 0;
    QTest::addRow("empty") << QByteArray("") << 0 << 0 << 0;
    // Both the length and the pairs go by characters. The middle pair is the two-byte character
    // and a 0, which gives 0, and the last is ff. Pairs cut by bytes would read 0f, or 15, for
    // blue. The literal is split so that the hex escape ends before 0ff.
    QTest::addRow("seven characters, eight bytes") << QByteArray("#ff\xc3\xa9"
                                                                 "0ff")
                                                   << 255 << 0 << 255;
}

void TestPlotCode::colorWithString() {
    QFETCH(QByteArray, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // The namespace is needed because the test slot of the same name hides the free function
    // inside this class.
    const Color c = orvane::colorWithString(text.toStdString());
    QCOMPARE(c, (Color{red / 255.0, green / 255.0, blue / 255.0, 1.0}));
}

// Runs all 256 byte values through each channel, from text to colour and back. This holds only
// while reading divides by 255 and writing rounds to nearest; cutting off the fraction could lose
// a step.
void TestPlotCode::colorRoundTrip() {
    static const char hex[] = "0123456789abcdef";
    for (int v = 0; v < 256; ++v) {
        const char pair[2] = {hex[v >> 4], hex[v & 15]};
        for (int channel = 0; channel < 3; ++channel) {
            std::string text = "#000000";
            // The digits of channel 0, 1 and 2 start at positions 1, 3 and 5, after the hash. For
            // v = 171 the pair is "ab", so channel 1 gives #00ab00.
            text[1 + 2 * channel] = pair[0];
            text[2 + 2 * channel] = pair[1];
            QCOMPARE(q(stringValue(orvane::colorWithString(text))), q(text));
        }
    }
}

// Provides a main without an application object, so tests added here cannot rely on an event loop.
// The moc file is included below because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_APPLESS_MAIN(TestPlotCode)
#include "tst_plotcode.moc"
