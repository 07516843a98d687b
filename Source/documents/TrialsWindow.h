// The multiple-trials window of an experiment that runs several trials: a window of its own (built in the
// document's layout) with a table of the document's trial records, the count of trials and a Save pop-up.
// Closing it after a calculation that showed it empties the table, until the next completed calculation.
// The document supplies the columns, the cells and the exports; the window's part is the same for all.
#pragma once

#include "Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <span>
#include <string>
#include <vector>

class OrvaneDocument;
class QToolButton;
class QAction;
class QLabel;
class QMainWindow;
class QTableView;
class QWidget;

class TrialsWindow : public QObject {
    Q_OBJECT

public:
    // The window's widgets, by their names in the layout.
    struct Outlets {
        QMainWindow* multipleTrialsWindow = nullptr;
        QTableView* multipleTrialsResultsTable = nullptr;
        QLabel* trialCountLabel = nullptr;
        QToolButton* saveMenuPopUpButton = nullptr;
    };
    // The text of rows[row] under the column titled `title`.
    using CellText = std::function<QString(std::span<const orvane::DictionaryPtr> rows, int row,
                                           const std::string& title)>;

    // Takes the window out of the parameters window's layout, registers it with the document (so the menus
    // act on the document there), gives it the menus and fills the table.
    TrialsWindow(OrvaneDocument* document, const Outlets& outlets,
                 const std::vector<std::string>& columnTitles, CellText cellText);
    ~TrialsWindow() override;

    QMainWindow* window() const;
    QTableView* table() const;

    // Cells are right-aligned unless set otherwise.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The Save pop-up is enabled only while there are rows. (The first time it is shown, the window goes
    // below the parameters window, within the screen.)
    void setSaveNeedsRows(bool needsRows);
    // An item of the Save pop-up.
    void addSaveAction(QAction* action, std::function<void()> save);

    // Brings the window to the front (never in the batch mode).
    void show();
    // Reads the document's trials again.
    void reload();
    // A completed result ends the watch on closing; one that asks for the window shows it and starts the
    // watch again. The table is read again either way.
    void calculationFinished(bool showWindow);
    // Hides the window for good (the document closes).
    void close();

    // Asks for a file for an export: in the document's folder (Documents for an untitled one), proposed as
    // "<name> Trials.<extension>". Empty when cancelled.
    QString askForTablePath(const QString& extension, const QString& filter);
    // Writes atomically; a failure is an alert on `window` (the trials window) and answers false.
    static bool writeTable(QWidget* window, const QString& path, const QByteArray& contents);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TableModel;

    void placeBelowParametersWindow();

    OrvaneDocument* _document;
    QPointer<QMainWindow> _window;
    QPointer<QTableView> _table;
    QPointer<QLabel> _countLabel;
    QPointer<QToolButton> _saveButton;
    TableModel* _model = nullptr;
    bool _watchingClose = false;
    bool _placed = false;
    bool _saveNeedsRows = false;
};
