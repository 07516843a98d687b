// Edit > Copy in a table: the selected cells as tab-separated text with their column titles, ready to
// paste into a spreadsheet.
#pragma once

#include <QString>

class QTableView;

class TableCopy {
public:
    // The columns that hold a selected cell, in the order shown, under a line of their titles; one line
    // per row that holds one, in the order shown. Empty without a selection.
    static QString selectionText(const QTableView* table);
    // Puts that text on the clipboard; false (nothing copied) without a selection.
    static bool copySelection(const QTableView* table);
};
