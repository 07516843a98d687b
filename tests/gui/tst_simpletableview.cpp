// The simple table view: cell indexes that stay with their columns, rows added and removed through the
// delegate, pasting from a spreadsheet, numbers-only editing, and the binary data.
#include "LifeTableParameters.h"
#include "SimpleTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace orvane;

namespace {

// The life table's delegate: new rows numbered after the last, renumbering after removals. It notes
// how many rows it saw when told of a removal.
struct LifeTableDelegate : SimpleTableViewDelegate {
    std::optional<TableRow> newRowForTable(SimpleTableView& table) override {
        return LifeTableParameters::newRowForTable(*table.dataMatrix());
    }
    void didRemoveRowsFromTable(SimpleTableView& table) override {
        rowsSeen = table.numberOfRows();
        LifeTableParameters::didRemoveRowsFromTable(*table.dataMatrix());
    }
    int rowsSeen = -1;
};

const QStringList kTitles{"x", "N", "l", "px err", "m", "mx err"};

// A shown table of the life table's six columns, with rows 0 ... rows - 1 whose N is 10·x.
struct InputTable {
    SimpleTableView view;
    LifeTableDelegate delegate;
    explicit InputTable(int rows) {
        view.setColumnTitles(kTitles);
        view.setDelegate(&delegate);
        view.rememberColumns();
        for (int i = 0; i < rows; ++i) {
            view.addRow();
            (*view.dataMatrix())[i][kStartingCountColumn] = Value(std::int32_t(10 * i));
        }
        view.resize(600, 300);
        view.show();
    }
    QAbstractItemModel* model() const { return view.tableView()->model(); }
    QString shown(int row, int visualPosition) const {
        const int column = view.tableView()->horizontalHeader()->logicalIndex(visualPosition);
        return model()->data(model()->index(row, column)).toString();
    }
    double cell(int row, int cell) const { return (*view.dataMatrix())[row][cell].toReal(); }
};

} // namespace

class TestSimpleTableView : public QObject {
    Q_OBJECT

private slots:
    void cellIndexesStayWithTheirColumns() {
        InputTable t(2);
        (*t.view.dataMatrix())[1][kFecundityColumn] = Value(2.5);
        (*t.view.dataMatrix())[1][kFecundityErrorColumn] = Value(0.75);
        const QByteArray before = t.view.getData();

        // Moving the column at position 4 to position 3 changes where cells show, not which.
        t.view.moveColumn(4, 3);
        QCOMPARE(t.shown(1, 3), QString("2.5"));
        QCOMPARE(t.shown(1, 4), QString("0"));
        for (int cell = 0; cell < 6; ++cell)
            QCOMPARE(t.view.cellIndexOfColumn(t.view.columnOfCell(cell)), cell);

        // Hiding and showing the error columns twice keeps every cell where it was.
        for (int round = 0; round < 2; ++round) {
            t.view.setCellColumnHidden(kSurvivalErrorColumn, true);
            t.view.setCellColumnHidden(kFecundityErrorColumn, true);
            QVERIFY(t.view.tableView()->isColumnHidden(t.view.columnOfCell(kFecundityErrorColumn)));
            t.view.setCellColumnHidden(kSurvivalErrorColumn, false);
            t.view.setCellColumnHidden(kFecundityErrorColumn, false);
        }
        QCOMPARE(t.model()->data(t.model()->index(1, t.view.columnOfCell(kFecundityErrorColumn))).toString(),
                 QString("0.75"));
        QCOMPARE(t.view.getData(), before);

        // Reloading the data keeps the columns where the user put them, hidden ones hidden.
        t.view.setCellColumnHidden(kFecundityErrorColumn, true);
        t.view.addRow();
        QCOMPARE(t.shown(1, 3), QString("2.5"));
        QVERIFY(t.view.tableView()->isColumnHidden(t.view.columnOfCell(kFecundityErrorColumn)));
    }

    void theFirstRequestRemembersTheColumns() {
        // Columns remembered with one hidden: the visible ones in their order show cells 0, 1, 2.
        SimpleTableView view;
        view.setColumnTitles({"a", "b", "c", "d"});
        view.tableView()->setColumnHidden(1, true);
        view.rememberColumns();
        QCOMPARE(view.cellIndexOfColumn(0), 0);
        QCOMPARE(view.cellIndexOfColumn(1), -1);
        QCOMPARE(view.cellIndexOfColumn(2), 1);
        QCOMPARE(view.cellIndexOfColumn(3), 2);
        // Without a call the first request remembers them as they are then, moves included.
        SimpleTableView lazy;
        lazy.setColumnTitles({"a", "b"});
        lazy.tableView()->horizontalHeader()->moveSection(1, 0);
        QCOMPARE(lazy.cellIndexOfColumn(1), 0);
        QCOMPARE(lazy.cellIndexOfColumn(0), 1);
    }

    void rowsThroughTheDelegate() {
        InputTable t(4);
        QSignalSpy edited(&t.view, &SimpleTableView::dataEdited);
        QCOMPARE(t.cell(3, kAgeIndexColumn), 3.0);

        // Rows 0 and 2 go at once; the delegate then sees the two that remain and renumbers them.
        QItemSelectionModel* selection = t.view.tableView()->selectionModel();
        selection->select(t.model()->index(0, 1), QItemSelectionModel::Select);
        selection->select(t.model()->index(2, 4), QItemSelectionModel::Select);
        t.view.removeSelectedRows();
        QCOMPARE(t.delegate.rowsSeen, 2);
        QCOMPARE(t.view.numberOfRows(), 2);
        QCOMPARE(t.cell(0, kStartingCountColumn), 10.0);
        QCOMPARE(t.cell(1, kStartingCountColumn), 30.0);
        QCOMPARE(t.cell(1, kAgeIndexColumn), 1.0);
        QCOMPARE(t.model()->rowCount(), 2);

        t.view.addRow();
        QCOMPARE(t.cell(2, kAgeIndexColumn), 2.0);
        QCOMPARE(t.shown(2, 2), QString("1"));
        QCOMPARE(edited.count(), 2);
    }

    void pastingFromASpreadsheet() {
        InputTable t(1);
        t.view.setCellColumnHidden(kSurvivalErrorColumn, true);
        t.view.setCellColumnHidden(kFecundityErrorColumn, true);
        t.view.tableView()->setCurrentIndex(t.model()->index(0, t.view.columnOfCell(kStartingCountColumn)));

        // N, l, m as seen: the hidden error columns are passed over; rows are added as needed; a value
        // that is not a number leaves its cell and is named; cells past the last column are dropped.
        const int set = t.view.pasteText("10\t0.5\t2\r\n20\t0.25\tx\n30\t0.1\t1\t99\n");
        QCOMPARE(set, 8);
        QCOMPARE(t.view.numberOfRows(), 3);
        QCOMPARE(t.cell(0, kSurvivorshipColumn), 0.5);
        QCOMPARE(t.cell(0, kFecundityColumn), 2.0);
        QCOMPARE(t.cell(0, kSurvivalErrorColumn), 0.0);
        QCOMPARE(t.cell(1, kStartingCountColumn), 20.0);
        QCOMPARE(t.cell(1, kFecundityColumn), 0.0);
        QCOMPARE(t.cell(2, kAgeIndexColumn), 2.0);
        QCOMPARE(t.cell(2, kFecundityColumn), 1.0);
        QVERIFY(t.view.hintLabel()->isVisible());
        QVERIFY2(t.view.hintLabel()->text().contains("“x” (row 2, m)"),
                 qPrintable(t.view.hintLabel()->text()));

        // The paste key pastes the clipboard at the current cell.
        QApplication::clipboard()->setText("0.125\n");
        t.view.tableView()->setCurrentIndex(t.model()->index(2, t.view.columnOfCell(kSurvivorshipColumn)));
        QTest::keyClick(t.view.tableView(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.cell(2, kSurvivorshipColumn), 0.125);
        QVERIFY(!t.view.hintLabel()->isVisible());
    }

    void onlyNumbersAreEntered() {
        InputTable t(1);
        const QModelIndex l = t.model()->index(0, t.view.columnOfCell(kSurvivorshipColumn));
        QVERIFY(!t.model()->setData(l, "abc"));
        QCOMPARE(t.cell(0, kSurvivorshipColumn), 1.0);
        QVERIFY(t.view.hintLabel()->isVisible());

        // Typed in the cell: Return on a text that is not a number keeps the editor open.
        t.view.tableView()->setCurrentIndex(l);
        t.view.tableView()->edit(l);
        QPointer<QLineEdit> editor = t.view.tableView()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("0.5x");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->toolTip().isEmpty());
        QCOMPARE(t.cell(0, kSurvivorshipColumn), 1.0);
        editor->setText(" 0.456 ");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editor || !editor->isVisible());
        QCOMPARE(t.cell(0, kSurvivorshipColumn), 0.456);
        QVERIFY(!t.view.hintLabel()->isVisible());

        // A whole number in an integer cell stays an integer.
        QVERIFY(t.model()->setData(t.model()->index(0, t.view.columnOfCell(kStartingCountColumn)), "12"));
        QVERIFY((*t.view.dataMatrix())[0][kStartingCountColumn].integer());
    }

    void keysOfAnEditableTable() {
        // In a window whose button answers to Return (as Calculate does) and with the age index read-only.
        QWidget window;
        auto* t = new InputTable(3);
        t->view.setParent(&window);
        t->view.show();
        t->view.setCellReadOnly(kAgeIndexColumn, true);
        auto* button = new QPushButton("Calculate", &window);
        button->setShortcut(Qt::Key_Return);
        QSignalSpy clicked(button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* table = t->view.tableView();
        table->setFocus();

        // Return in a cell's editor commits the cell; the window's button does not take it.
        const QModelIndex m = t->model()->index(1, t->view.columnOfCell(kFecundityColumn));
        table->setCurrentIndex(m);
        table->edit(m);
        QLineEdit* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("2.5");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(t->cell(1, kFecundityColumn), 2.5);
        QTRY_VERIFY(table->hasFocus());
        QTest::qWait(250); // a shortcut clicks its button a moment later
        QCOMPARE(clicked.count(), 0);
        // Outside an editor Return is the button's.
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_COMPARE(clicked.count(), 1);

        // The read-only cell takes no edit and no paste; the paste's columns still line up.
        const QModelIndex x = t->model()->index(0, t->view.columnOfCell(kAgeIndexColumn));
        QVERIFY(!(t->model()->flags(x) & Qt::ItemIsEditable));
        QVERIFY(!t->model()->setData(x, "7"));
        table->setCurrentIndex(x);
        QCOMPARE(t->view.pasteText("9\t50"), 1);
        QCOMPARE(t->cell(0, kAgeIndexColumn), 0.0);
        QCOMPARE(t->cell(0, kStartingCountColumn), 50.0);

        // Delete removes the rows of the selected cells; the delegate renumbers the rest.
        table->selectionModel()->select(t->model()->index(0, 2), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(t->view.numberOfRows(), 2);
        QCOMPARE(t->cell(0, kFecundityColumn), 2.5);
        QCOMPARE(t->cell(0, kAgeIndexColumn), 0.0);

        // Headers explain their columns.
        t->view.setColumnToolTips({"age", "count"});
        QCOMPARE(t->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("count"));
        QVERIFY(t->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).isNull());
        delete t;
    }

    void binaryData() {
        InputTable t(2);
        const QByteArray data = t.view.getData();
        QCOMPARE(data.size(), 8 + 2 * 6 * 8);
        const auto shared = t.view.dataMatrix();

        QString why;
        QVERIFY(!t.view.setData(data.left(50), &why));
        QVERIFY(why.contains("announces 2 rows of 6 cells"));
        QCOMPARE(t.view.numberOfRows(), 2);

        SimpleTableView other;
        QVERIFY(other.setData(data));
        QCOMPARE(other.getData(), data);
        QVERIFY(t.view.setData(QByteArray(8, '\0')));
        QCOMPARE(shared->size(), std::size_t{0}); // the matrix itself is refilled
    }

    void aResultsTableFromPlotCode() {
        SimpleTableView view;
        view.setEditable(false);
        auto matrix = std::make_shared<Matrix>(Matrix{{"0", "0.50"}, {"Total", " "}});
        view.setDataMatrix(matrix);
        QAbstractItemModel* model = view.tableView()->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->data(model->index(1, 0)).toString(), QString("Total"));
        QCOMPARE(model->data(model->index(0, 1)).toString(), QString("0.50"));
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!view.pasteText("1\t2"));
        // The same matrix again changes nothing; none clears the table.
        const auto shown = view.dataMatrix();
        view.setDataMatrix(matrix);
        QCOMPARE(view.dataMatrix(), shown);
        view.setDataMatrix(MatrixPtr());
        QCOMPARE(view.numberOfRows(), 0);
        QCOMPARE(model->rowCount(), 0);
    }
};

QTEST_MAIN(TestSimpleTableView)
#include "tst_simpletableview.moc"
