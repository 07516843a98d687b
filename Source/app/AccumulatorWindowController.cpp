/*
 * Runs a window that gathers curves into one plot: a list model mirrors the accumulator's entries,
 * the plot view draws them, and the list's selection decides which are drawn in red. Changes to
 * the entries go through the model's appending or resetting wrapper and then curvesChanged, which
 * brings the plot view, the text-saving action and the remove controls up to date. A curve's index
 * in the plot is used as its row in the list, so both must keep the same order. Closing passes
 * through windowShouldClose, which may ask first and empties the accumulator before
 * windowWillClose is emitted.
 */
#include "AccumulatorWindowController.h"

#include <QComboBox> // before PlotView.h, which holds a QPointer to one

#include "Alerts.h"
#include "PlotFileNames.h"
#include "PlotView.h"
#include "PlotViewZoomTool.h"
#include "Resources.h"
#include "UserSettings.h"
#include "ui_Accumulator.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

// The list's rows are the accumulator's entries, by name; names cannot be edited there.
class AccumulatorWindowController::CurvesModel : public QAbstractListModel {
public:
    CurvesModel(const orvane::Accumulator& accumulator, QObject* parent)
        : QAbstractListModel(parent), _accumulator(accumulator) {}

    // A flat list has no children, so a valid parent gets zero rows, as Qt expects of list models.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _accumulator.count();
    }

    // The row is checked against the live count, so an index that outlived a removal gives an
    // empty value and does not read past the entries.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= _accumulator.count())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QString::fromStdString(_accumulator.entries()[index.row()].name);
        return {};
    }

    // Leaving out Qt::ItemIsEditable is what keeps the names read-only.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // A change that appends one row keeps the selection of the others.
    template <class Change> void appending(Change change) {
        // The new row's number is the current count: with 3 entries, row 3 is announced as both
        // first and last. The change must add exactly one entry at the end, or the view and the
        // accumulator disagree about the rows.
        beginInsertRows({}, _accumulator.count(), _accumulator.count());
        change();
        endInsertRows();
    }

    // For changes that may take away any number of rows. A reset makes the attached views drop
    // their indexes and their selection, so row numbers must be read before it.
    template <class Change> void resetting(Change change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    // A reference to the window's own accumulator, not a copy: rows change the moment it does,
    // which is why each change has to be wrapped in appending or resetting.
    const orvane::Accumulator& _accumulator;
};

// The comma operator runs initOrvaneResources before the ui object is made, so it is done by the
// time setupUi builds the widgets.
AccumulatorWindowController::AccumulatorWindowController(QWidget* parent)
    : QMainWindow(parent), ui((initOrvaneResources(), std::make_unique<Ui::Accumulator>())) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("accumulatorWindow"));
    // When the window grows, the first pane takes the extra space and the second keeps its size;
    // 680 and 220 are the starting shares.
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 0);
    ui->splitter->setSizes({680, 220});

    // setModel gives the table a new selection model, so the connection to selectionChanged has to
    // come after it, and would have to be made again if the model were ever replaced.
    _model = new CurvesModel(_accumulator, this);
    ui->plotTable->setModel(_model);
    connect(ui->plotTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AccumulatorWindowController::updatePlotHiliting);

    PlotView* view = ui->plotView;
    view->setColorDelegate(this);
    _zoomTool = new PlotViewZoomTool(this);
    _zoomTool->setPlotView(view);
    _zoomTool->setZoomOutButton(ui->zoomOutButton);
    _zoomTool->setUnzoomButton(ui->zoomAllTheWayOutButton);
    connect(ui->gridToggleButton, &QToolButton::clicked, view, &PlotView::toggleDisplayGrid);
    connect(ui->logLinearButton, &QToolButton::clicked, view, &PlotView::toggleLogLinearYAxis);
    connect(ui->plotEditButton, &QToolButton::clicked, view, &PlotView::editDrawingParameters);

    // The window is the menu's parent because QToolButton::setMenu does not take ownership.
    auto* saveMenu = new QMenu(this);
    saveMenu->addAction(ui->savePlotAsTIFFMenuItem);
    saveMenu->addAction(ui->savePlotAsPDFMenuItem);
    saveMenu->addAction(ui->savePlotAsSVGMenuItem);
    saveMenu->addAction(ui->savePlotAsPNGMenuItem);
    saveMenu->addSeparator();
    saveMenu->addAction(ui->saveCurvesAsTextMenuItem);
    ui->saveOptionsPopUpButton->setMenu(saveMenu);
    // The empty qOverload picks the versions without arguments; versions that take a path share
    // these names, and a bare member pointer would be ambiguous.
    connect(ui->savePlotAsTIFFMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsTIFF));
    connect(ui->savePlotAsPDFMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsPDF));
    connect(ui->savePlotAsSVGMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsSVG));
    connect(ui->savePlotAsPNGMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsPNG));
    connect(ui->saveCurvesAsTextMenuItem, &QAction::triggered, this,
            qOverload<>(&AccumulatorWindowController::saveCurvesAsText));

    connect(ui->plotShowHideButton, &QPushButton::clicked, this,
            &AccumulatorWindowController::toggleShowPlotTable);
    // Not the button's own shortcut, which every change of its title would drop.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this, [this] { ui->plotShowHideButton->click(); });
    connect(ui->removeSelectedCurvesButton, &QPushButton::clicked, this,
            &AccumulatorWindowController::removeSelectedCurves);
    ui->removeSelectedCurvesMenuItem->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    // An action's shortcuts work only while it belongs to a widget; adding it to the window makes
    // Delete and Backspace work here.
    addAction(ui->removeSelectedCurvesMenuItem);
    connect(ui->removeSelectedCurvesMenuItem, &QAction::triggered, this,
            &AccumulatorWindowController::removeSelectedCurves);

    // Puts the save and remove controls in the right state before the first curve arrives.
    curvesChanged();
}

// Defined here because the unique_ptr needs the complete Ui::Accumulator to delete it, and the
// header only declares that class.
AccumulatorWindowController::~AccumulatorWindowController() = default;

PlotView* AccumulatorWindowController::plotView() const {
    return ui->plotView;
}

QTableView* AccumulatorWindowController::plotTable() const {
    return ui->plotTable;
}

QWidget* AccumulatorWindowController::plotDrawer() const {
    return ui->plotDrawer;
}

QPushButton* AccumulatorWindowController::plotShowHideButton() const {
    return ui->plotShowHideButton;
}

QPushButton* AccumulatorWindowController::removeSelectedCurvesButton() const {
    return ui->removeSelectedCurvesButton;
}

QToolButton* AccumulatorWindowController::saveOptionsPopUpButton() const {
    return ui->saveOptionsPopUpButton;
}

// --- The curves -----------------------------------------------------------------------------------------

void AccumulatorWindowController::setPlot(const orvane::DictionaryPtr& plot) {
    // A null plot leaves the present frame in place.
    if (!plot)
        return;
    _accumulator.setPlot(*plot);
    // The view gets the accumulator's own plot, not the caller's, so that it shows the curves
    // collected there.
    ui->plotView->displayPlot(_accumulator.plot());
}

void AccumulatorWindowController::addCurve(const orvane::DictionaryPtr& curve, const QString& name) {
    // This must come before appending: a row announced without an entry added would leave the list
    // one row ahead.
    if (!curve)
        return;
    _model->appending([&] { _accumulator.addCurve(*curve, name.toStdString()); });
    curvesChanged();
}

void AccumulatorWindowController::removeCurve(const orvane::DictionaryPtr& curve) {
    // A reset is right whether or not the record is found; announcing a row's removal would need
    // its number beforehand. The cost is the list's selection.
    _model->resetting([&] { _accumulator.removeCurve(curve.get()); });
    curvesChanged();
}

void AccumulatorWindowController::removeSelectedCurves() {
    // The row numbers are copied out first, because the reset below clears the selection they come
    // from. They follow the selection's order, which need not be ascending.
    std::vector<int> rows;
    for (const QModelIndex& index : ui->plotTable->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    _model->resetting([&] { _accumulator.removeCurvesAt(rows); });
    curvesChanged();
}

void AccumulatorWindowController::clearTheAccumulator() {
    _model->resetting([&] { _accumulator.clear(); });
    curvesChanged();
}

// The accumulator keeps its frame's curves itself; the view recomputes its ranges from them.
void AccumulatorWindowController::curvesChanged() {
    ui->plotView->makePlotValuesAgree();
    ui->saveCurvesAsTextMenuItem->setEnabled(_accumulator.count() > 0);
    // Needed although selectionChanged is connected: a model reset clears the selection without
    // sending that signal, so the remove controls would stay enabled after a removal.
    updatePlotHiliting();
}

// Disabling the menu action also turns off its Delete and Backspace shortcuts. The view is asked
// to repaint because a changed selection changes curve colours, not the plot's data.
void AccumulatorWindowController::updatePlotHiliting() {
    const bool anySelected = ui->plotTable->selectionModel()->hasSelection();
    ui->removeSelectedCurvesButton->setEnabled(anySelected);
    ui->removeSelectedCurvesMenuItem->setEnabled(anySelected);
    ui->plotView->update();
}

std::optional<QColor> AccumulatorWindowController::overrideColorForCurveAtIndex(int index) {
    // No value means that the curve keeps its own colour.
    if (ui->plotTable->selectionModel()->isRowSelected(index))
        return QColor(Qt::red);
    return std::nullopt;
}

void AccumulatorWindowController::toggleShowPlotTable() {
    // isHidden looks at the drawer's own state; isVisible would also be false while the window
    // itself is not shown, and the toggle would then go the wrong way.
    const bool open = !ui->plotDrawer->isHidden();
    ui->plotShowHideButton->setText(open ? QStringLiteral("Show Curves List")
                                         : QStringLiteral("Hide Curves List"));
    ui->plotDrawer->setVisible(!open);
    if (!open)
        ui->plotTable->setFocus();
}

// --- Saving the curves' data ----------------------------------------------------------------------------

FileSaving::Result AccumulatorWindowController::saveCurvesAsText(const QString& path) {
    return FileSaving::saveAtomically(path, QByteArray::fromStdString(orvane::curvesDataText(_accumulator)));
}

void AccumulatorWindowController::saveCurvesAsText() {
    FileSaving::Request request;
    const std::string title = orvane::fileNameSafe(ui->plotView->plotTitle().toStdString());
    // A plot titled "Rates" is offered as "Rates Curves.txt", if fileNameSafe leaves the title
    // unchanged.
    request.proposedName = QString::fromStdString(title) + QStringLiteral(" Curves.txt");
    request.filter = QStringLiteral("Text (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    const QString path = FileSaving::askForSaveLocation(this, request);
    // Without a chosen path the save ends quietly, with no alert.
    if (path.isEmpty())
        return;
    const FileSaving::Result saved = saveCurvesAsText(path);
    if (!saved.ok)
        Alerts::show(
            this, QStringLiteral("An error occurred while saving."),
            QStringLiteral("An error occurred while attempting to save the curves: %1").arg(saved.error));
}

// --- Closing --------------------------------------------------------------------------------------------

bool AccumulatorWindowController::windowShouldClose() {
    // With the setting off the second operand is not evaluated, so no question appears. Answering
    // "Don't close" returns before the accumulator is touched.
    if (UserSettings::current().verifyClosingAccumulator &&
        !Questions::chooseAlternate(
            this, QStringLiteral("Are you sure that you want to close the accumulator window?"),
            QStringLiteral("Closing the accumulator will remove all plots from the "
                           "accumulator."),
            QStringLiteral("Don't close"), QStringLiteral("Close")))
        return false;
    clearTheAccumulator();
    return true;
}

void AccumulatorWindowController::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open with its curves. The signal comes last, so its
    // receivers find the accumulator already emptied.
    if (!windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit windowWillClose();
}
