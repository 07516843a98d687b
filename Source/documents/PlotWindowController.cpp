#include "PlotWindowController.h"

#include <QComboBox> // before PlotView.h, which holds a QPointer to one

#include "AgeStructureView.h"
#include "Alerts.h"
#include "FileSaving.h"
#include "PlotCodeResults.h"
#include "PlotView.h"
#include "PlotViewZoomTool.h"
#include "RecordKeys.h"
#include "Resources.h"
#include "SimpleTableView.h"
#include "ui_AskForNamePanel.h"
#include "ui_Plot.h"

#include <QDir>

#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>

namespace {

QString textOf(const orvane::Dictionary& d, const char* key) {
    const std::string* s = orvane::readString(d, key);
    return s ? QString::fromStdString(*s) : QString();
}

// The window's own custom views: the life table's projected age structure and its results table.
QHash<QString, PlotWindowController::CustomViewType> lifeTableViews() {
    QHash<QString, PlotWindowController::CustomViewType> types;
    types.insert(QStringLiteral("Age Structure View"),
                 {[](QWidget* parent) -> QWidget* {
                      auto* view = new AgeStructureView(parent);
                      view->setObjectName(QStringLiteral("ageStructureView"));
                      view->setAlertHandler(&Alerts::show);
                      return view;
                  },
                  [](QWidget* view, const orvane::MatrixPtr& matrix) {
                      static_cast<AgeStructureView*>(view)->setResultsMatrix(matrix);
                  },
                  [](QWidget* view, const orvane::Dictionary& plot) {
                      auto* ages = static_cast<AgeStructureView*>(view);
                      ages->setParametersString(textOf(plot, orvane::keys::parametersReport));
                      ages->setResultsString(textOf(plot, orvane::keys::resultsReport));
                  }});
    types.insert(QStringLiteral("Simple Table View"),
                 {[](QWidget* parent) -> QWidget* {
                      auto* view = new SimpleTableView(parent);
                      view->setObjectName(QStringLiteral("lifeTableResultsView"));
                      view->setEditable(false);
                      view->setColumnTitles({QStringLiteral("x"), QStringLiteral("px"), QStringLiteral("qx"),
                                             QStringLiteral("dx"), QStringLiteral("ex"), QStringLiteral("lx"),
                                             QStringLiteral("mx"), QStringLiteral("lx·mx")});
                      return view;
                  },
                  [](QWidget* view, const orvane::MatrixPtr& matrix) {
                      static_cast<SimpleTableView*>(view)->setDataMatrix(matrix);
                  },
                  {}});
    return types;
}

QHash<QString, PlotWindowController::CustomViewType>& customViewTypes() {
    static QHash<QString, PlotWindowController::CustomViewType> types = lifeTableViews();
    return types;
}

} // namespace

PlotWindowController::PlotWindowController(QWidget* parent)
    : QMainWindow(parent), ui((initOrvaneResources(), new Ui::Plot)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* saveMenu = new QMenu(this);
    saveMenu->addAction(ui->saveParametersAsTextMenuItem);
    saveMenu->addAction(ui->saveResultsAsTextMenuItem);
    saveMenu->addAction(ui->saveAnalysisAsTextMenuItem);
    saveMenu->addSeparator();
    saveMenu->addAction(ui->savePlotAsTIFFMenuItem);
    saveMenu->addAction(ui->savePlotAsPDFMenuItem);
    saveMenu->addAction(ui->savePlotAsSVGMenuItem);
    saveMenu->addAction(ui->savePlotAsPNGMenuItem);
    ui->saveOptionsPopUpButton->setMenu(saveMenu);

    connect(ui->plotsPopUpButton, &QComboBox::activated, this, &PlotWindowController::selectPlot);
    connect(ui->saveParametersAsTextMenuItem, &QAction::triggered, this,
            &PlotWindowController::saveParametersAsText);
    connect(ui->saveResultsAsTextMenuItem, &QAction::triggered, this,
            &PlotWindowController::saveResultsAsText);
    connect(ui->saveAnalysisAsTextMenuItem, &QAction::triggered, this,
            &PlotWindowController::saveAnalysisAsText);
    connect(ui->analysisToggleButton, &QToolButton::clicked, this,
            [this] { setAnalysisShown(ui->analysisTextField->isHidden()); });

    // The view's own actions: grid, logarithmic axis, drawing parameters, pictures.
    PlotView* view = ui->plotView;
    connect(ui->gridToggleButton, &QToolButton::clicked, view, &PlotView::toggleDisplayGrid);
    connect(ui->logLinearButton, &QToolButton::clicked, view, &PlotView::toggleLogLinearYAxis);
    connect(ui->plotEditButton, &QToolButton::clicked, view, &PlotView::editDrawingParameters);
    connect(ui->savePlotAsTIFFMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsTIFF));
    connect(ui->savePlotAsPDFMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsPDF));
    connect(ui->savePlotAsSVGMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsSVG));
    connect(ui->savePlotAsPNGMenuItem, &QAction::triggered, view, qOverload<>(&PlotView::savePlotAsPNG));

    // The zoom tool drives the view: drags zoom in, the buttons step back, reset or scale an axis.
    _zoomTool = new PlotViewZoomTool(this);
    _zoomTool->setPlotView(view);
    _zoomTool->setZoomOutButton(ui->zoomOutButton);
    _zoomTool->setUnzoomButton(ui->zoomAllTheWayOutButton);
    connect(ui->twoXButton, &QToolButton::clicked, _zoomTool, &PlotViewZoomTool::doubleXAxis);
    connect(ui->halfXButton, &QToolButton::clicked, _zoomTool, &PlotViewZoomTool::halfXAxis);
    connect(ui->twoYButton, &QToolButton::clicked, _zoomTool, &PlotViewZoomTool::doubleYAxis);
    connect(ui->halfYButton, &QToolButton::clicked, _zoomTool, &PlotViewZoomTool::halfYAxis);

    connect(ui->addToAccumulatorButton, &QToolButton::clicked, this,
            &PlotWindowController::addSelectedPlotToAccumulator);

    setPlots({});
    setAnalysis({});
    showAnalysisState(QSettings().value(QLatin1String(kAnalysisShownKey), true).toBool());
}

PlotWindowController::~PlotWindowController() {
    delete ui;
}

PlotView* PlotWindowController::plotView() const {
    return ui->plotView;
}

QComboBox* PlotWindowController::plotsPopUpButton() const {
    return ui->plotsPopUpButton;
}

QToolButton* PlotWindowController::saveOptionsPopUpButton() const {
    return ui->saveOptionsPopUpButton;
}

QLabel* PlotWindowController::commentTextField() const {
    return ui->commentTextField;
}

QList<QWidget*> PlotWindowController::plotTools() const {
    return {ui->gridToggleButton, ui->plotEditButton, ui->twoXButton,      ui->halfXButton,
            ui->twoYButton,       ui->halfYButton,    ui->logLinearButton, ui->addToAccumulatorButton};
}

void PlotWindowController::registerCustomView(const QString& name, CustomViewType type) {
    customViewTypes().insert(name, std::move(type));
}

void PlotWindowController::setPlotCode(std::vector<std::string> texts) {
    _plotCodeStrings = std::move(texts);
    const std::vector<std::string_view> views(_plotCodeStrings.begin(), _plotCodeStrings.end());
    setPlots(orvane::plotsFromPlotCode(views));
}

void PlotWindowController::setPlots(const std::vector<orvane::DictionaryPtr>& plots) {
    const int remembered = ui->plotsPopUpButton->currentIndex();
    _plots.clear();
    ui->plotsPopUpButton->clear();
    for (const orvane::DictionaryPtr& plot : plots) {
        if (!plot)
            continue;
        ui->plotsPopUpButton->addItem(
            QString::fromStdString(orvane::plotMenuTitle(*plot, static_cast<std::size_t>(_plots.size()))));
        _plots.append(plot);
    }
    // A recalculation keeps showing the same position; a shorter list falls back to its first plot.
    if (!_plots.isEmpty())
        ui->plotsPopUpButton->setCurrentIndex(remembered >= 0 && remembered < _plots.size() ? remembered : 0);
    fitPlotMenuToTitles();
    synchronizeWindow();
}

// The plot menu grows with the window up to the width of its longest title, and shrinks below that
// when the window is narrow, so the tools never overlap it.
void PlotWindowController::fitPlotMenuToTitles() {
    QComboBox* menu = ui->plotsPopUpButton;
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int full = menu->sizeHint().width();
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setMaximumWidth(std::max(full, menu->minimumSizeHint().width()));
}

void PlotWindowController::selectPlot() {
    synchronizeWindow();
}

int PlotWindowController::selectedIndex() const {
    return ui->plotsPopUpButton->currentIndex();
}

void PlotWindowController::selectPlotAtIndex(int index) {
    ui->plotsPopUpButton->setCurrentIndex(index);
    selectPlot();
}

QWidget* PlotWindowController::customView(const QString& name) {
    if (QWidget* view = _customViews.value(name))
        return view;
    auto it = customViewTypes().constFind(name);
    if (it == customViewTypes().cend() || !it->create)
        return nullptr;
    QWidget* view = it->create(ui->plotArea);
    ui->plotAreaLayout->addWidget(view);
    view->hide();
    _customViews.insert(name, view);
    return view;
}

void PlotWindowController::synchronizeWindow() {
    for (QWidget* view : std::as_const(_customViews))
        view->hide();

    const QList<QWidget*> tools = plotTools();
    auto enableTools = [&](bool enabled) {
        for (QWidget* tool : tools)
            tool->setEnabled(enabled);
        ui->savePlotAsTIFFMenuItem->setEnabled(enabled);
        ui->savePlotAsPDFMenuItem->setEnabled(enabled);
        ui->savePlotAsSVGMenuItem->setEnabled(enabled);
        ui->savePlotAsPNGMenuItem->setEnabled(enabled);
    };

    const int index = ui->plotsPopUpButton->currentIndex();
    if (_plots.isEmpty() || index < 0 || index >= _plots.size()) {
        _selectedPlot = nullptr;
        ui->plotView->show();
        ui->plotView->displayPlot(nullptr);
        ui->commentTextField->clear();
        _shownView = nullptr;
        enableTools(false);
        ui->saveParametersAsTextMenuItem->setEnabled(false);
        ui->saveResultsAsTextMenuItem->setEnabled(false);
        return;
    }

    _selectedPlot = _plots.at(index);
    const orvane::Dictionary& plot = *_selectedPlot;
    if (plot.has(orvane::keys::customView)) {
        const QString name = textOf(plot, orvane::keys::customView);
        ui->plotView->hide();
        _shownView = customView(name);
        if (_shownView) {
            const CustomViewType type = customViewTypes().value(name);
            type.setMatrix(_shownView, plot.get(orvane::keys::dataMatrix).matrixPtr());
            if (type.setPlot)
                type.setPlot(_shownView, plot);
            _shownView->show();
        }
        enableTools(false);
    } else {
        ui->plotView->show();
        ui->plotView->displayPlot(_selectedPlot);
        ui->logLinearButton->setChecked(ui->plotView->yAxisIsLogarithmic());
        _shownView = ui->plotView;
        enableTools(true);
    }
    ui->commentTextField->setText(textOf(plot, orvane::keys::comment));
    ui->saveParametersAsTextMenuItem->setEnabled(true);
    ui->saveResultsAsTextMenuItem->setEnabled(true);
    ui->plotArea->update();
}

// --- The analysis ---------------------------------------------------------------------------------------

QWidget* PlotWindowController::analysisPane() const {
    return ui->analysisPane;
}

QToolButton* PlotWindowController::analysisToggleButton() const {
    return ui->analysisToggleButton;
}

QLabel* PlotWindowController::analysisTextField() const {
    return ui->analysisTextField;
}

void PlotWindowController::setAnalysis(orvane::AnalysisLines lines) {
    _analysis = std::move(lines);
    QStringList text;
    for (const std::string& line : _analysis)
        text << QString::fromStdString(line);
    ui->analysisTextField->setText(text.join(u'\n'));
    ui->analysisPane->setVisible(!_analysis.empty());
    ui->saveAnalysisAsTextMenuItem->setEnabled(!_analysis.empty());
}

void PlotWindowController::setAnalysisShown(bool shown) {
    showAnalysisState(shown);
    QSettings().setValue(QLatin1String(kAnalysisShownKey), shown);
}

void PlotWindowController::showAnalysisState(bool shown) {
    ui->analysisToggleButton->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    ui->analysisTextField->setVisible(shown);
}

void PlotWindowController::saveAnalysisAsText() {
    if (!_analysis.empty())
        saveString(QString::fromStdString(orvane::analysisText(_analysis)),
                   QStringLiteral("Untitled Analysis"), QStringLiteral("analysis"));
}

// --- Saving the reports ---------------------------------------------------------------------------------

void PlotWindowController::saveParametersAsText() {
    if (_selectedPlot && _selectedPlot->has(orvane::keys::parametersReport))
        saveString(textOf(*_selectedPlot, orvane::keys::parametersReport),
                   QStringLiteral("Untitled Parameters"), QStringLiteral("parameters"));
}

void PlotWindowController::saveResultsAsText() {
    if (!_selectedPlot || !_selectedPlot->has(orvane::keys::resultsReport))
        return;
    // A long report is streamed to the file as it is made, not built whole first.
    const QString path = askForTextLocation(QStringLiteral("Untitled Results"));
    if (!path.isEmpty())
        reportSaved(FileSaving::saveText(path, _selectedPlot->get(orvane::keys::resultsReport)),
                    QStringLiteral("results"));
}

QString PlotWindowController::askForTextLocation(const QString& defaultName) {
    FileSaving::Request request;
    request.proposedName = defaultName + QStringLiteral(".txt");
    request.filter = QStringLiteral("Text (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    return FileSaving::askForSaveLocation(this, request);
}

void PlotWindowController::saveString(const QString& text, const QString& defaultName,
                                      const QString& report) {
    const QString path = askForTextLocation(defaultName);
    if (!path.isEmpty())
        writeReport(text, path, report);
}

bool PlotWindowController::writeReport(const QString& text, const QString& path, const QString& report) {
    return reportSaved(FileSaving::saveAtomically(path, text.toUtf8()), report);
}

bool PlotWindowController::reportSaved(const FileSaving::Result& saved, const QString& report) {
    if (!saved.ok)
        Alerts::show(
            this, QStringLiteral("An error occurred while saving."),
            QStringLiteral("An error occurred while attempting to save the %1: %2").arg(report, saved.error));
    return saved.ok;
}

void PlotWindowController::printPlot() {
    ui->plotView->printPlot();
}
