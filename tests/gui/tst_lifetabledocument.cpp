// The life table document with its window: the input table (columns that keep their cells when moved,
// shown and hidden; rows added, removed and renumbered; edits that modify the document), the keyboard,
// the file through save and open, the scripted sets, calculations through the real engine with the
// plots and the two table views, and the batch mode of the real application.
#include "AgeStructureView.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "GuiTestSupport.h"
#include "LifeTableDocument.h"
#include "PlotWindowController.h"
#include "RecordKeys.h"
#include "SimpleTableView.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

using namespace guitest;
using namespace orvane;

namespace {

using LifeTableUnderTest = WithEngineOfThisBuild<LifeTableDocument>;

// Makes a document without going through the document controller, so its kind is set by hand. The
// lookup is dereferenced at once: the kinds must have been registered, as initTestCase does. The
// window controllers are made too, because the helpers below reach for the table and the buttons.
std::unique_ptr<LifeTableUnderTest> makeDocument() {
    auto d = std::make_unique<LifeTableUnderTest>();
    d->setKind(*DocumentKinds::byTypeName(QStringLiteral("LifeTable")));
    d->makeWindowControllers();
    return d;
}

QAbstractItemModel* model(LifeTableDocument& d) {
    return d.inputTableView()->model();
}

// A cell number is fixed by the meaning of the value, while the column is the model's; the table's
// parent translates between them. Tests go through here rather than assume that the two numbers
// agree.
QModelIndex indexOf(LifeTableDocument& d, int row, int cell) {
    return model(d)->index(row, d.inputTableParent()->columnOfCell(cell));
}

// What the table shows in a row at a visual position.
QString shown(LifeTableDocument& d, int row, int position) {
    // Hidden columns keep their visual positions and count here. In a new document px err is
    // hidden at position 3, so m is read at position 4.
    const int column = d.inputTableView()->horizontalHeader()->logicalIndex(position);
    return model(d)->data(model(d)->index(row, column)).toString();
}

// The visible column titles, left to right.
QStringList visibleTitles(LifeTableDocument& d) {
    QStringList titles;
    const QHeaderView* header = d.inputTableView()->horizontalHeader();
    // Walks visual positions, so a dragged column appears where the user sees it, and hidden ones
    // are left out.
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        if (!header->isSectionHidden(column))
            titles << model(d)->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// Types a text into a cell as a user does: the editor opened on the cell, the text, Return.
void typeInCell(LifeTableDocument& d, int row, int cell, const QString& text) {
    QTableView* table = d.inputTableView();
    const QModelIndex index = indexOf(d, row, cell);
    table->setCurrentIndex(index);
    table->edit(index);
    // The editor is a child of the table's viewport and is deleted after a commit. The guarded
    // pointer turns null then, which lets the wait below test it safely.
    QPointer<QLineEdit> editor = table->viewport()->findChild<QLineEdit*>();
    if (!editor)
        qFatal("no editor for row %d, cell %d", row, cell);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Committed (the editor closes a moment later), or refused (the editor stays, with the hint).
    QTRY_VERIFY(!editor || !editor->isVisible() || d.inputTableParent()->hintLabel()->isVisible());
}

// Fills the table from rows of five values N, l, px err, m, mx err through the window.
void fillTable(LifeTableDocument& d, const QList<QList<double>>& rows) {
    // Rows are only added, never removed. A new document starts with one row, so two rows of
    // values need one click.
    while (d.inputTableParent()->numberOfRows() < rows.size())
        click(child<QAbstractButton>(d, "addRowButton"));
    // The age index is missing from this list because it is the row's position and cannot be
    // edited.
    const int cells[] = {kStartingCountColumn, kSurvivorshipColumn, kSurvivalErrorColumn, kFecundityColumn,
                         kFecundityErrorColumn};
    for (int r = 0; r < rows.size(); ++r)
        for (int i = 0; i < 5; ++i)
            QVERIFY(model(d)->setData(indexOf(d, r, cells[i]), QString::number(rows[r][i])));
}

// Four bytes, lowest first whatever the machine's own order, so that the expected file is the same
// on every host.
void putInt(QByteArray& b, qint32 v) {
    char bytes[4];
    qToLittleEndian<qint32>(v, bytes);
    b.append(bytes, 4);
}

// The bits of the double are copied into an integer of the same size and written lowest byte
// first; the value itself is neither converted nor rounded.
void putDouble(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    b.append(bytes, 8);
}

// A file written by hand from the layout: 20 periods, stochasticity on, two rows of six cells.
QByteArray handWrittenFile() {
    QByteArray b;
    // The header is four integers: periods, stochasticity, row count and cells per row. With 2
    // rows of 6 doubles the file has 16 + 96 = 112 bytes.
    putInt(b, 20);
    putInt(b, 1);
    putInt(b, 2);
    putInt(b, 6);
    // Each row starts with its age index, 0.0 and then 1.0, followed by N, l, px err, m and mx
    // err.
    for (double v : {0.0, 120.0, 1.0, 0.05, 0.5, 0.1, 1.0, 60.0, 0.456, 0.02, 1.75, 0.3})
        putDouble(b, v);
    return b;
}

} // namespace

class TestLifeTableDocument : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. It checks the registered life table class first and only then
    // puts the test class in its place; the order matters, since afterwards the kind no longer
    // makes the real one.
    void initTestCase() {
        // Standard locations now lead to separate test folders, so the user's own settings and
        // data are left alone.
        QStandardPaths::setTestModeEnabled(true);
        registerDocumentClasses();
        const DocumentKind* kind = DocumentKinds::byBatchName("lifetable");
        QVERIFY(kind && kind->isAvailable());
        QCOMPARE(kind->typeName, QString("LifeTable"));
        std::unique_ptr<OrvaneDocument> real(kind->create());
        QVERIFY(qobject_cast<LifeTableDocument*>(real.get()));
        QCOMPARE(real->windowNibName(), QString("LifeTableDocument"));
        // From here on, documents the controller opens as "LifeTable" are of the class under test.
        // The static casts after opening a file rely on this.
        DocumentKinds::setFactory(QStringLiteral("LifeTable"),
                                  [] { return static_cast<OrvaneDocument*>(new LifeTableUnderTest); });
        // A missing engine is reported here, before the tests that calculate.
        QVERIFY(QFileInfo(kEvaluator).isExecutable());
    }

    void readingTheWindow_data() {
        QTest::addColumn<QList<QList<double>>>("rows"); // N, l, px err, m, mx err
        QTest::addColumn<QString>("timePeriods");
        QTest::addColumn<bool>("stochastic");
        QTest::addColumn<QStringList>("arguments"); // after "3" and the seed's place

        // A new document has one row, 10 periods and no stochasticity: the row count, the periods,
        // the flag, then N, l and m. The list ends with an empty string.
        QTest::addRow("new document") << QList<QList<double>>{} << "10" << false
                                      << QStringList{"1", "10", "0", "0", "1.00", "0.00", ""};
        // With stochasticity off the errors 0.3 and 0.2 are left out. N is cut, 50.7 to 50, while
        // l is rounded, 0.456 to 0.46.
        QTest::addRow("three cells a row, two decimals, count cut")
            << QList<QList<double>>{{100, 1, 0.3, 0, 0.2}, {50.7, 0.456, 0, 1.25, 0}} << "25" << false
            << QStringList{"2", "25", "0", "100", "1.00", "0.00", "50", "0.46", "1.25", ""};
        // With stochasticity on, each row gives five arguments, so the first becomes 100, 1.00,
        // 0.30, 0.00, 0.20.
        QTest::addRow("stochastic: N, l, px err, m, mx err")
            << QList<QList<double>>{{100, 1, 0.3, 0, 0.2}, {50, 0.5, 0.05, 1.5, 0.25}} << "7" << true
            << QStringList{"2",    "7",  "1",    "100",  "1.00", "0.30", "0.00",
                           "0.20", "50", "0.50", "0.05", "1.50", "0.25", ""};
        // Text that is no number is read as 0 periods and does not fall back to the 10 of a new
        // document.
        QTest::addRow("time periods not a number") << QList<QList<double>>{} << "many" << false
                                                   << QStringList{"1", "0", "0", "0", "1.00", "0.00", ""};
    }

    void readingTheWindow() {
        QFETCH(QList<QList<double>>, rows);
        QFETCH(QString, timePeriods);
        QFETCH(bool, stochastic);
        QFETCH(QStringList, arguments);

        auto d = makeDocument();
        d->parametersWindow()->show();
        fillTable(*d, rows);
        auto* field = child<QLineEdit>(*d, "timePeriodsField");
        // Selecting the old text makes the typing replace it; otherwise "25" would be added to the
        // "10" already there.
        field->selectAll();
        QTest::keyClicks(field, timePeriods);
        if (stochastic)
            click(child<QAbstractButton>(*d, "stochasticButton"));

        // The calculation reads the window first, then asks for the arguments.
        d->params.randomSeed = 41;
        d->synchronizeParamsToUserInterface();
        const QStringList args = d->argumentsForEvaluator();
        QCOMPARE(args.mid(0, 1), QStringList{"3"});
        QCOMPARE(args.value(4), QString("41"));
        // The leading "3" and the seed at index 4 are checked on their own and cut out here, so
        // the data rows need not mention them.
        QCOMPARE(args.mid(1, 3) + args.mid(5), arguments);
        // Asking for the arguments uses up a seed: 41 was passed on, and the next calculation
        // would get 42. Each extra call moves the seed on.
        QCOMPARE(d->params.randomSeed, 42);
        // Sections count from 0, so these are the third and fourth lines of the report. The
        // periods come from the expected arguments, which makes "many" appear as 0.
        QCOMPARE(d->parametersReport().section('\n', 2, 3),
                 QString("Time periods: %1\nStochasticity: %2").arg(arguments[1], stochastic ? "On" : "Off"));
    }

    void columnsKeepTheirCells() {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("two rows.lifetable"), handWrittenFile()));
        QString message, informative;
        std::unique_ptr<OrvaneDocument> opened(DocumentController::shared()->makeDocumentWithContentsOfFile(
            dir.filePath("two rows.lifetable"), &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        // The cast holds because initTestCase replaced the factory. The pointer only borrows; the
        // document still belongs to "opened".
        auto* d = static_cast<LifeTableUnderTest*>(opened.get());
        // The windows are made after the file is read, so their controls must take up its values
        // rather than those of a new document.
        d->makeWindowControllers();
        d->parametersWindow()->show();

        // The opened file is shown: the error columns too, as its stochasticity is on.
        QCOMPARE(child<QLineEdit>(*d, "timePeriodsField")->text(), QString("20"));
        QVERIFY(child<QCheckBox>(*d, "stochasticButton")->isChecked());
        QCOMPARE(visibleTitles(*d), QStringList({"x", "N", "l", "px err", "m", "mx err"}));
        QCOMPARE(shown(*d, 1, 2), QString("0.456"));
        QCOMPARE(shown(*d, 1, 5), QString("0.3"));
        // Filling the controls from the file must not count as an edit by the user.
        QVERIFY(!d->isModified());

        // The user drags m before px err; then stochasticity goes off and on twice.
        d->inputTableView()->horizontalHeader()->moveSection(4, 3);
        // The engine's order stays l, px err, m, mx err although the window now shows m first.
        const QStringList on{"2",    "20", "1",    "120",  "1.00", "0.05", "0.50",
                             "0.10", "60", "0.46", "0.02", "1.75", "0.30", ""};
        const QStringList off{"2", "20", "0", "120", "1.00", "0.50", "60", "0.46", "1.75", ""};
        auto* box = child<QCheckBox>(*d, "stochasticButton");
        // The second round starts from what the first left behind, so a value or a position lost
        // in hiding and showing would turn up there.
        for (int round = 0; round < 2; ++round) {
            click(box);
            QCOMPARE(visibleTitles(*d), QStringList({"x", "N", "l", "m"}));
            QVERIFY(!d->inputTableStochasticity());
            QCOMPARE(shown(*d, 1, 3), QString("1.75"));
            d->synchronizeParamsToUserInterface();
            // This asks for the arguments twice and so uses up two seeds. The comparison is not
            // disturbed, because both slices leave out index 4.
            QCOMPARE(d->argumentsForEvaluator().mid(1, 3) + d->argumentsForEvaluator().mid(5), off);

            click(box);
            QCOMPARE(visibleTitles(*d), QStringList({"x", "N", "l", "m", "px err", "mx err"}));
            QCOMPARE(shown(*d, 0, 4), QString("0.05"));
            // The two translations must undo each other for every cell, hidden and shown again or
            // not.
            for (int cell = 0; cell < kLifeTableColumnCount; ++cell)
                QCOMPARE(d->inputTableParent()->cellIndexOfColumn(d->inputTableParent()->columnOfCell(cell)),
                         cell);
            d->synchronizeParamsToUserInterface();
            const QStringList args = d->argumentsForEvaluator();
            QCOMPARE(args.mid(1, 3) + args.mid(5), on);
        }
        // The box is stored in the file: its clicks modify the document.
        QVERIFY(d->isModified());
    }

    void saveAndOpen() {
        QTemporaryDir dir;
        const QString path = dir.filePath("cohort.lifetable");
        {
            // This document lives only in this block, so it is gone before the file is opened
            // again and nothing can be carried over in memory.
            auto d = makeDocument();
            d->parametersWindow()->show();
            fillTable(*d, {{120, 1, 0.05, 0.5, 0.1}, {60, 0.456, 0.02, 1.75, 0.3}});
            // Typed and saved without a calculation: the file holds what the window shows.
            auto* field = child<QLineEdit>(*d, "timePeriodsField");
            field->selectAll();
            QTest::keyClicks(field, "20");
            click(child<QAbstractButton>(*d, "stochasticButton"));
            // No synchronizing call comes before this: saving has to read the typed periods and
            // the box from the window by itself.
            QVERIFY(d->saveToFile(path));
            QVERIFY(!d->isModified());
            QCOMPARE(d->plotWindowController()->windowTitle(), QString("LifeTable Graphics: cohort"));
        }
        // The comparison is byte by byte, so layout and values are both covered. The file keeps
        // 0.456 in full, although the engine would be given 0.46.
        QCOMPARE(readFile(path), handWrittenFile());

        QString message, informative;
        std::unique_ptr<OrvaneDocument> opened(
            DocumentController::shared()->makeDocumentWithContentsOfFile(path, &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        auto* d = static_cast<LifeTableUnderTest*>(opened.get());
        d->makeWindowControllers();
        QCOMPARE(d->inputTableParent()->numberOfRows(), 2);
        QCOMPARE(model(*d)->data(indexOf(*d, 1, kSurvivorshipColumn)).toString(), QString("0.456"));
        QCOMPARE(model(*d)->data(indexOf(*d, 1, kFecundityErrorColumn)).toString(), QString("0.3"));
        // Seeds are not stored: a reopened document has one of its own.
        QVERIFY(d->params.randomSeed != 0);
        // Saving the reopened document must give the same bytes again, so reading loses nothing
        // that writing needs.
        QVERIFY(d->saveToFile(dir.filePath("copy.lifetable")));
        QCOMPARE(readFile(dir.filePath("copy.lifetable")), handWrittenFile());

        // Files that cannot be a life table are refused, saying why.
        const QByteArray truncated = handWrittenFile().left(60);
        // The size fits its own header: one row of five cells in 16 + 40 bytes. Only the number of
        // cells is left as a reason to refuse it.
        const QByteArray fiveCells = [] {
            QByteArray b;
            for (qint32 v : {10, 0, 1, 5})
                putInt(b, v);
            for (int i = 0; i < 5; ++i)
                putDouble(b, 1.0);
            return b;
        }();
        // Twelve bytes are less than the header of four integers, so the first file fails before
        // any row count can be read. Each case must name its own reason, not just be refused.
        for (const auto& [name, bytes, reason] :
             {std::tuple{"short.lifetable", QByteArray(12, '\0'), "holds 12 bytes"},
              std::tuple{"truncated.lifetable", truncated, "announces 2 rows of 6 cells"},
              std::tuple{"five.lifetable", fiveCells, "rows have 5 cells"}}) {
            QVERIFY(writeFile(dir.filePath(name), bytes));
            QVERIFY(!DocumentController::shared()->makeDocumentWithContentsOfFile(dir.filePath(name),
                                                                                  &message, &informative));
            QVERIFY2(informative.contains(reason), qPrintable(informative));
        }
    }

    void rowsAddedAndRemoved() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        auto* add = child<QAbstractButton>(*d, "addRowButton");
        auto* remove = child<QAbstractButton>(*d, "removeRowsButton");
        // With nothing selected there is nothing to remove.
        QVERIFY(!remove->isEnabled());
        click(add);
        click(add);
        QVERIFY(d->isModified());
        QCOMPARE(d->inputTableParent()->numberOfRows(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(shown(*d, row, 0), QString::number(row));
        // A new row is ready to be typed into: N is its current cell.
        QCOMPARE(d->inputTableView()->currentIndex(), indexOf(*d, 2, kStartingCountColumn));
        // The 33 marks the last row, so that it can be recognized after the row above it is gone.
        QVERIFY(model(*d)->setData(indexOf(*d, 2, kStartingCountColumn), "33"));

        // The middle row goes; the rest are numbered 0 and 1; the next new row is 2.
        d->inputTableView()->selectionModel()->select(indexOf(*d, 1, kSurvivorshipColumn),
                                                      QItemSelectionModel::ClearAndSelect);
        QVERIFY(remove->isEnabled());
        click(remove);
        QCOMPARE(d->inputTableParent()->numberOfRows(), 2);
        QCOMPARE(shown(*d, 1, 0), QString("1"));
        // The marked row moved up from 2 to 1 and took its N along, while its age index became its
        // new position.
        QCOMPARE(shown(*d, 1, 1), QString("33"));
        // The selection went away with the removed row and did not pass to a neighbour.
        QVERIFY(!remove->isEnabled());
        click(add);
        QCOMPARE(shown(*d, 2, 0), QString("2"));

        // Delete in the table removes the selected rows too; with none left the engine gets 0 rows.
        d->inputTableView()->setFocus();
        // The whole table is selected, and the key is sent to the table itself rather than to the
        // remove button.
        d->inputTableView()->selectAll();
        QTest::keyClick(d->inputTableView(), Qt::Key_Delete);
        QCOMPARE(d->inputTableParent()->numberOfRows(), 0);
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->argumentsForEvaluator().value(1), QString("0"));
        // Adding to an empty table starts the numbering at 0 again.
        click(add);
        QCOMPARE(shown(*d, 0, 0), QString("0"));
    }

    void editingTheTable() {
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        // Cell editors and key presses depend on the focus, which a window has only once it is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(!d->isModified());

        // A number typed in a cell: Return commits it (and does not calculate), and the document is
        // modified.
        typeInCell(*d, 0, kSurvivorshipColumn, "0.75");
        QCOMPARE(shown(*d, 0, 2), QString("0.75"));
        QVERIFY(d->isModified());
        QTest::qWait(250); // a shortcut would click a moment later
        QVERIFY(!d->isCalculationInProgress());
        QVERIFY(!d->evaluator());

        // Not a number: refused in place with a hint, the cell keeping its value.
        typeInCell(*d, 0, kFecundityColumn, "two");
        QVERIFY(d->inputTableParent()->hintLabel()->isVisible());
        QVERIFY2(d->inputTableParent()->hintLabel()->text().contains("“two” is not a number"),
                 qPrintable(d->inputTableParent()->hintLabel()->text()));
        // The refused editor is still open. Escape closes it without committing, so the old value
        // must show again and the next steps find the table free.
        QTest::keyClick(d->inputTableView()->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
        // Position 4 is m, because the hidden px err still takes up position 3.
        QCOMPARE(shown(*d, 0, 4), QString("0"));
        // The age index is the row's position: not to be typed over.
        QVERIFY(!(model(*d)->flags(indexOf(*d, 0, kAgeIndexColumn)) & Qt::ItemIsEditable));

        // Rows pasted from a spreadsheet at the current cell (N, l, m as seen).
        d->inputTableView()->setFocus();
        d->inputTableView()->setCurrentIndex(indexOf(*d, 0, kStartingCountColumn));
        // The third value of each line must land in m, not in the hidden px err beside l. The
        // second line needs a row that the new document does not have, and the line break at the
        // end adds no third row. The 0.75 typed earlier is overwritten.
        d->inputTableParent()->pasteText("100\t1\t0\n50\t0.5\t1.5\n");
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->argumentsForEvaluator().mid(5),
                 QStringList({"100", "1.00", "0.00", "50", "0.50", "1.50", ""}));
    }

    void theKeyboard() {
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));

        // Tab goes through every control once, the table first (the disabled remove button is passed).
        QWidget* first = d->inputTableView();
        first->setFocus();
        QStringList order;
        QWidget* w = first;
        // The limit of 8 ends the loop even if the focus never comes back to the table; the
        // expected round has six stops.
        for (int i = 0; i < 8; ++i) {
            order << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == first)
                break;
        }
        QCOMPARE(order, QStringList({"tableView", "addRowButton", "timePeriodsField", "stochasticButton",
                                     "calculateButton", "helpButton"}));

        // Mnemonics: one letter each, none of the menus' (File, Edit, Window, Help).
        QString letters;
        // Gives the letter after the first "&" in lower case, so "&Go" gives "g". Without an "&",
        // or with one as the last character, the result is a null character, which the loops below
        // skip.
        auto mnemonic = [](const QString& text) {
            const int at = text.indexOf(QLatin1Char('&'));
            return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
        };
        for (QLabel* label : window->findChildren<QLabel*>())
            if (const QChar c = mnemonic(label->text()); !c.isNull()) {
                // A label cannot take the focus itself; its mnemonic works only through a buddy.
                QVERIFY2(label->buddy(), qPrintable(label->objectName()));
                letters += c;
            }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (const QChar c = mnemonic(button->text()); !c.isNull())
                letters += c;
        // Labels and buttons are collected into one string, so a letter used by one of each is
        // found as a duplicate below.
        QCOMPARE(letters.size(), 5);
        for (const QChar c : letters) {
            QVERIFY2(!QStringLiteral("fewh").contains(c), qPrintable(letters));
            QCOMPARE(letters.count(c), 1);
        }
        // The label of the table takes the focus to it.
        child<QAbstractButton>(*d, "addRowButton")->setFocus();
        // The focus was put on the add button just before, so finding it on the table proves that
        // Alt+G moved it.
        QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), d->inputTableView());

        // Every control and every column explains itself.
        for (QWidget* control : window->centralWidget()->findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus && control->parentWidget() != d->inputTableView() &&
                control != d->inputTableView() && !control->inherits("QHeaderView") &&
                !control->inherits("QScrollBar"))
                QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
        // The model is asked directly, so the hidden error columns need a tool tip as well.
        for (int column = 0; column < kLifeTableColumnCount; ++column)
            QVERIFY(!model(*d)->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());

        // Return in the time periods field calculates.
        fillTable(*d, {{10, 1, 0, 2, 0}});
        bool delivered = false;
        // The field is passed as the place to start the calculation from, in place of the usual
        // start. Index 5 of the arguments is N of the first row.
        const QStringList args = calculate(*d, &delivered, child<QLineEdit>(*d, "timePeriodsField"));
        QVERIFY(delivered);
        QCOMPARE(args.value(5), QString("10"));
    }

    void scriptedSets_data() {
        QTest::addColumn<QStringList>("sets"); // name=value, in order
        QTest::addColumn<QString>("error");    // of the last set; empty: all accepted
        QTest::addColumn<QStringList>("arguments");

        // Three values a row are N, l and m. The spaces around the second row must not matter.
        QTest::addRow("rows of three")
            << QStringList{"lifeTable=100,1,0; 50,0.5,1 ;25,0.25,1", "timePeriods=5"} << QString()
            << QStringList{"3",    "5",    "0",  "100",  "1.00", "0.00", "50",
                           "0.50", "1.00", "25", "0.25", "1.00", ""};
        // Five values a row are N, l, px err, m and mx err. The periods are not set and stay at
        // the 10 of a new document.
        QTest::addRow("rows of five, stochastic")
            << QStringList{"stochasticity=1", "lifeTable=10,1,0.1,2,0.5;5,0.4,0,1,0"} << QString()
            << QStringList{"2",    "10", "1",    "10",   "1.00", "0.10", "2.00",
                           "0.50", "5",  "0.40", "0.00", "1.00", "0.00", ""};
        // Messages count rows from 1 and quote the text of the row, so the second row is called
        // "row 2".
        QTest::addRow("a row of another count") << QStringList{"lifeTable=10,1,0;5,0.4"}
                                                << "lifeTable row 2 (\"5,0.4\") has 2 cells" << QStringList{};
        QTest::addRow("a cell not a number")
            << QStringList{"lifeTable=10,1,0;5,x,1"} << "lifeTable row 2: l needs a number, not \"x\""
            << QStringList{};
        QTest::addRow("stochasticity 0 or 1")
            << QStringList{"stochasticity=on"} << "stochasticity needs 0 or 1" << QStringList{};
        QTest::addRow("unknown name") << QStringList{"rows=3"} << "rows" << QStringList{};
    }

    void scriptedSets() {
        QFETCH(QStringList, sets);
        QFETCH(QString, error);
        QFETCH(QStringList, arguments);

        auto d = makeDocument();
        QCOMPARE(d->batchParameterNames(),
                 QStringList({"timePeriods", "stochasticity", "randomSeed", "lifeTable"}));
        // As the batch mode does: each set in order, the record shown, then the calculation's reading.
        QString why;
        bool ok = true;
        // The name ends at the first "=" and the rest is the value, even if it has another "=" in
        // it. Each set overwrites "ok", so the result is that of the last one, which is where the
        // data rows put their error.
        for (const QString& set : sets)
            ok = d->setBatchParameter(set.section('=', 0, 0), set.section('=', 1), &why);
        QCOMPARE(ok, error.isEmpty());
        // A refused set ends the test here; those data rows have no arguments to compare.
        if (!ok) {
            QVERIFY2(why.contains(error), qPrintable(why));
            return;
        }
        // The record goes to the window and is then read back from it, so a value that the window
        // failed to show would be missing from the arguments.
        d->synchronizeUserInterfaceToParams();
        QCOMPARE(d->inputTableParent()->numberOfRows(), arguments.value(0).toInt());
        QCOMPARE(d->inputTableStochasticity(), arguments.value(2) == "1");
        d->synchronizeParamsToUserInterface();
        const QStringList args = d->argumentsForEvaluator();
        QCOMPARE(args.mid(1, 3) + args.mid(5), arguments);
    }

    void calculationsThroughTheEngine() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        // Errors are typed in although stochasticity is off. They must not reach the engine in the
        // first run, and they are there when the box is clicked later.
        fillTable(*d, {{100, 1, 0, 0, 0}, {50, 0.5, 0.1, 1, 0.3}, {25, 0.25, 0, 1, 0.3}});
        auto* field = child<QLineEdit>(*d, "timePeriodsField");
        field->selectAll();
        QTest::keyClicks(field, "5");

        // Deterministic: the four plots, the comment, and the two table views.
        d->params.randomSeed = 7;
        bool delivered = false;
        QStringList args = calculate(*d, &delivered);
        QVERIFY(delivered);
        // The first "3" is fixed and the second is the row count; then come 5 periods,
        // stochasticity 0 and the seed 7.
        QCOMPARE(args, QStringList({"3", "3", "5", "0", "7", "100", "1.00", "0.00", "50", "0.50", "1.00",
                                    "25", "0.25", "1.00", ""}));
        QCOMPARE(d->params.randomSeed, 8);
        PlotWindowController* results = d->plotWindowController();
        QCOMPARE(results->windowTitle(), QString("LifeTable Graphics: Untitled"));
        QStringList titles;
        for (const DictionaryPtr& plot : results->plots())
            titles << QString::fromStdString(*readString(*plot, keys::shortTitle));
        // The order matters as well as the titles: plots are picked by index below, 2 for the life
        // table and 3 for the age structure.
        QCOMPARE(titles,
                 QStringList({"Survivorship", "Total Population v. Time", "Life Table", "Age Structure"}));
        // The sum of l·m is 0.5 + 0.25 = 0.75, and weighted with the age it is 0.5 + 2·0.25 = 1.
        // So T = 1 / 0.75 = 1.333333 and r = ln(0.75) / T = -0.215762.
        QCOMPARE(results->commentTextField()->text(), QString("T=1.333333, r ~ -0.215762"));
        const std::string* report = readString(*results->plots().first(), keys::parametersReport);
        QVERIFY(report &&
                report->find("Life table:\n100 1.00 0.00 50 0.50 1.00 25 0.25 1.00 \n") != std::string::npos);

        results->selectPlotAtIndex(2);
        auto* lifeTable = qobject_cast<SimpleTableView*>(results->shownView());
        QVERIFY(lifeTable);
        QAbstractItemModel* m = lifeTable->tableView()->model();
        // Three ages give four rows; the last one holds R0, the sum of l·m, 0.75 here.
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->data(m->index(0, 4)).toString(), QString("0.75")); // e0
        QCOMPARE(m->data(m->index(3, 7)).toString(), QString("0.75")); // R0

        results->selectPlotAtIndex(3);
        auto* ages = qobject_cast<AgeStructureView*>(results->shownView());
        QVERIFY(ages);
        // Periods 0 to 5 make six rows.
        QCOMPARE(ages->ageStructure().rowCount(), 6);
        // The total after period 5. In each period the newborns are the sum of the two older
        // classes, as their m is 1, and half of the first two classes live on. The totals run 175,
        // 150, 137.5, 118.75, 106.25, 93.75.
        QCOMPARE(ages->ageStructure().cell(5, 3), 93.75);
        QVERIFY(ages->parametersString().startsWith("LIFE TABLE PARAMETERS REPORT"));

        // Stochastic: the rates vary with the seed; the same seed gives the same run.
        click(child<QAbstractButton>(*d, "stochasticButton"));
        // Selects the plot and takes its view anew on each call, so that a view kept from an
        // earlier calculation is not read.
        auto finalTotal = [&] {
            results->selectPlotAtIndex(3);
            return static_cast<AgeStructureView*>(results->shownView())->ageStructure().cell(5, 3);
        };
        QList<double> totals;
        // 11 is run again after 12, so the repeated result cannot come from simply leaving the
        // earlier one in place.
        for (int seed : {11, 12, 11}) {
            // The seed is set before each run because a calculation moves it on by one.
            d->params.randomSeed = seed;
            args = calculate(*d, &delivered);
            QVERIFY(delivered);
            QCOMPARE(args.mid(3, 2), QStringList({"1", QString::number(seed)}));
            // Five leading arguments and five for the first row put the second row at index 10,
            // now with its errors 0.10 and 0.30.
            QCOMPARE(args.mid(10, 5), QStringList({"50", "0.50", "0.10", "1.00", "0.30"}));
            totals << finalTotal();
        }
        // 93.75 is the deterministic total, so a different one shows that the errors took effect.
        QVERIFY(totals[0] != 93.75);
        QVERIFY(totals[0] != totals[1]);
        QCOMPARE(totals[2], totals[0]);
    }

    void batch_data() {
        QTest::addColumn<QStringList>("arguments"); // %1 stands for the temporary folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text"); // on standard output, or the error

        // The format must stay the second argument in the rows that succeed: the test takes the
        // suffix of the expected files from there.
        QTest::addRow("a table set") << QStringList{"--format", "png",
                                                    "--set",    "lifeTable=100,1,0;50,0.5,1;25,0.25,1",
                                                    "--set",    "timePeriods=5",
                                                    "--new",    "lifetable"}
                                     << 0 << "Untitled: Survivorship: T=1.333333, r ~ -0.215762\n";
        // The saved table has a single row of age 0 with l 1 and m 2. The age-weighted sum is 0,
        // so T is 0, and ln(2) / 0 gives inf.
        QTest::addRow("a saved file") << QStringList{"--format", "svg", "%1/saved.lifetable"} << 0
                                      << "saved: Survivorship: T=0.000000, r ~ inf\n";
        QTest::addRow("a row of another count")
            << QStringList{"--set", "lifeTable=100,1,0;50,0.5", "--new", "lifetable"} << 1
            << "Untitled: --set lifeTable=100,1,0;50,0.5: lifeTable row 2 (\"50,0.5\") has 2 cells";
    }

    void batch() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, text);

        QTemporaryDir dir;
        {
            // The file is written for each data row, though only one of them opens it, and the
            // document is gone before the application starts.
            auto d = makeDocument();
            d->params.timePeriods = 5;
            // The periods set in the record are shown in the window first, because saving reads
            // the window and would otherwise store the old number.
            d->synchronizeUserInterfaceToParams();
            QVERIFY(model(*d)->setData(indexOf(*d, 0, kStartingCountColumn), "10"));
            QVERIFY(model(*d)->setData(indexOf(*d, 0, kFecundityColumn), "2"));
            QVERIFY(d->saveToFile(dir.filePath("saved.lifetable")));
        }
        const BatchRun run = runBatch(arguments, dir);
        QVERIFY(run.finished);
        // The application's error output goes into the failure message, since it tells why the
        // status is wrong.
        QVERIFY2(run.exitCode == status, qPrintable(run.err));
        // A failed run is judged by its error text alone; no output files are expected of it.
        if (status != 0) {
            QVERIFY2(run.err.contains(text), qPrintable(run.err));
            return;
        }
        QVERIFY2(run.out.startsWith(text), qPrintable(run.out));
        // The output starts with the document's name up to the first colon, "Untitled" or "saved",
        // and the files carry the same name.
        const QString name = run.out.section(':', 0, 0);
        const QDir out(dir.filePath("out"));
        // The two graphs are written in the chosen format, while the two tables below are text
        // files whatever the format.
        for (const char* suffix : {" - Survivorship.", " - Total Population v. Time."})
            QVERIFY(QFileInfo(out.filePath(name + suffix + arguments.value(1))).size() > 0);
        const QString ages = QString::fromUtf8(readFile(out.filePath(name + " - Age Structure.txt")));
        // Both successful rows run 5 periods, one through its set and the other through the saved
        // file, so one count fits both.
        QCOMPARE(ages.split('\n', Qt::SkipEmptyParts).size(), 6); // periods 0 to 5
        QVERIFY(!readFile(out.filePath(name + " - Life Table.txt")).isEmpty());
    }
};

QTEST_MAIN(TestLifeTableDocument)
#include "tst_lifetabledocument.moc"
