/*
 * Turns the selected cells of a table view into tab-separated text and puts it on the clipboard.
 * The selection is first reduced to the visible rows and columns it touches, then read back from
 * the model as a full grid under the column titles. An empty string means nothing to copy, and the
 * clipboard is then left alone.
 */
#include "TableCopy.h"

#include "TableText.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <set>

namespace {

std::string text(const QVariant& value) {
    return value.toString().toStdString();
}

} // namespace

QString TableCopy::selectionText(const QTableView* table) {
    const QItemSelectionModel* selection = table ? table->selectionModel() : nullptr;
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!selection || !model || !selection->hasSelection())
        return {};
    const QHeaderView* columnsShown = table->horizontalHeader();
    const QHeaderView* rowsShown = table->verticalHeader();
    // Sections as shown: a column dragged elsewhere is copied where it stands.
    std::set<std::pair<int, int>> columns; // visual index, logical index
    // Pairs sort by visual index first and drop repeats: with logical column 2 dragged to the
    // front, the columns run {0,2}, {1,0}, {2,1}.
    std::set<std::pair<int, int>> rows;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (table->isColumnHidden(index.column()) || table->isRowHidden(index.row()))
            continue;
        columns.insert({columnsShown->visualIndex(index.column()), index.column()});
        rows.insert({rowsShown->visualIndex(index.row()), index.row()});
    }
    // Reached when every selected cell is hidden; rows is then empty too, since both sets are
    // filled together.
    if (columns.empty())
        return {};
    std::vector<std::string> header;
    for (const auto& [visual, column] : columns)
        header.push_back(text(model->headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    std::vector<std::vector<std::string>> cells;
    for (const auto& [visualRow, row] : rows) {
        // The reference stays valid because cells grows only at the next row.
        std::vector<std::string>& line = cells.emplace_back();
        for (const auto& [visualColumn, column] : columns) {
            const QModelIndex index = model->index(row, column);
            // A cell outside a ragged selection stays empty, so the others keep their columns.
            line.push_back(selection->isSelected(index) ? text(index.data(Qt::DisplayRole)) : std::string());
        }
    }
    return QString::fromStdString(orvane::tabSeparatedTable(header, cells));
}

bool TableCopy::copySelection(const QTableView* table) {
    const QString copied = selectionText(table);
    if (copied.isEmpty())
        return false;
    QApplication::clipboard()->setText(copied);
    return true;
}
