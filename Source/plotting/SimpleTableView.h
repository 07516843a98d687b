// A table of cells and the data behind it: the life table's editable input table, and the results table
// the plot window shows for a plot whose custom view is "Simple Table View".
//
// The data matrix is a list of rows of cells (numbers, or texts from plot code). Each table column shows
// one cell index, fixed when the columns are remembered: moving, hiding or showing columns later changes
// where a cell shows, never which cell a column shows. Editing and pasting accept numbers only; a text
// that is not a number is refused in place, with a hint under the table. In an editable table Delete
// removes the selected rows, the paste key pastes, and Return and Esc in a cell's editor commit or
// cancel the edit before any button of the window that answers to them.
#pragma once

#include "TableMatrix.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTableView;
class SimpleTableModel;
class SimpleTableView;

// What the owner of an editable table supplies; both members are optional.
class SimpleTableViewDelegate {
public:
    virtual ~SimpleTableViewDelegate() = default;
    // The row addRow appends (and pasting past the last row); nothing adds no row.
    virtual std::optional<orvane::TableRow> newRowForTable(SimpleTableView& table) {
        Q_UNUSED(table);
        return std::nullopt;
    }
    // Rows were removed; the remaining ones are in table.dataMatrix().
    virtual void didRemoveRowsFromTable(SimpleTableView& table) { Q_UNUSED(table); }
};

class SimpleTableView : public QWidget {
    Q_OBJECT

public:
    using MatrixPtr = std::shared_ptr<orvane::TableMatrix>;

    explicit SimpleTableView(QWidget* parent = nullptr);
    ~SimpleTableView() override;

    QTableView* tableView() const { return _tableView; }
    // Shown when an edit or a paste was refused; hidden again by the next accepted edit.
    QLabel* hintLabel() const { return _hintLabel; }

    void setDelegate(SimpleTableViewDelegate* delegate) { _delegate = delegate; }
    SimpleTableViewDelegate* delegate() const { return _delegate; }

    // ---- Columns ----
    // The table's columns and their titles; column i shows cell i until the columns are remembered.
    // Without titles the table has as many columns as the first row has cells, titled 1, 2, ...
    void setColumnTitles(const QStringList& titles);
    // What each column's header explains when pointed at, in the order of the titles.
    void setColumnToolTips(const QStringList& toolTips);
    // Fixes the cell each column shows: the visible columns in their current order show cells 0, 1, ...;
    // a hidden column shows nothing. Without a call, the first data request remembers them.
    void rememberColumns();
    // The cell a column (the model's column, Qt's logical index) shows; -1 for none.
    int cellIndexOfColumn(int column) const;
    // The column that shows a cell; -1 for none.
    int columnOfCell(int cell) const;
    // Hides or shows the column of a cell; its cells stay in the matrix.
    void setCellColumnHidden(int cell, bool hidden);
    // Moves the column shown at one position to another (visual positions, hidden columns counted).
    void moveColumn(int fromPosition, int toPosition);
    // Columns as wide as their contents.
    void sizeToFit();

    // ---- The data ----
    // The matrix itself becomes the table's data (shared); the one already shown changes nothing; none
    // clears the data.
    void setDataMatrix(const MatrixPtr& matrix);
    // A plot-code matrix, as text cells (copied); the matrix already shown changes nothing.
    void setDataMatrix(const orvane::MatrixPtr& matrix);
    // A copy of rows becomes the data.
    void setDataMatrix(orvane::TableMatrix rows);
    const MatrixPtr& dataMatrix() const { return _dataMatrix; }
    int numberOfRows() const;
    // Redisplays the matrix after a change made to it directly.
    void reloadData();

    // The matrix in the table's binary format; empty (with `error` saying why) when a row is shorter than
    // the first.
    QByteArray getData(QString* error = nullptr) const;
    // Replaces the rows of the matrix (creating it if there is none) with binary data, every cell a
    // double. Data that cannot be read is refused: false, `error` saying why, the matrix unchanged.
    bool setData(const QByteArray& bytes, QString* error = nullptr);

    // ---- Editing ----
    void setEditable(bool editable);
    bool isEditable() const { return _editable; }
    // A cell of every row that the user may not change (an editable table's row label). A paste passes
    // over its column.
    void setCellReadOnly(int cell, bool readOnly);
    bool isCellReadOnly(int cell) const { return _readOnlyCells.contains(cell); }
    // Appends the delegate's new row.
    void addRow();
    // Removes the selected rows, all at once, then tells the delegate.
    void removeSelectedRows();
    // Pastes the clipboard's text: see pasteText.
    void paste();
    // Tab-separated lines fill the cells from the current cell rightwards and downwards (visible columns
    // only), rows being added through the delegate as needed. A value that is not a number leaves its
    // cell alone and is named in the hint. Returns the number of cells set.
    int pasteText(const QString& text);

signals:
    // A cell was changed by an edit or a paste, or rows were added or removed by the user.
    void dataEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SimpleTableModel;
    void ensureColumnsRemembered() const;
    void rememberColumnsQuietly() const;
    void cellRefused(const QString& text, int row, int column);
    void showHint(const QString& text);
    void clearHint();
    bool appendNewRow();

    QTableView* _tableView = nullptr;
    QLabel* _hintLabel = nullptr;
    SimpleTableModel* _model = nullptr;
    SimpleTableViewDelegate* _delegate = nullptr;
    MatrixPtr _dataMatrix;
    std::weak_ptr<const orvane::Matrix> _shownPlotCodeMatrix;
    QStringList _titles;
    QStringList _toolTips;
    QList<int> _readOnlyCells;
    mutable std::optional<std::vector<int>> _cellOfColumn;
    bool _editable = true;
};
