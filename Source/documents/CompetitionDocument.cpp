/*
 * Ties the document's number fields and colour wells to the selector plot, and hands the record to
 * the calculation. Setup wires the controls; afterwards an ended edit, a new well colour, a picked
 * point or a fresh showing of the controls leads to updateInitialPopulationPanelPlotView, which
 * reads the widgets anew and replaces the plot. A picked point also travels the other way, from
 * the plot into the two initial population fields. The calculation side works from params and
 * settings() instead, with the wells supplying the plot code's colours.
 */
#include "CompetitionDocument.h"

#include "ColorWell.h"
#include "CompetitionAnalysis.h"
#include "CompetitionPlots.h"
#include "NumberFieldValidator.h"
#include "NumberText.h"
#include "PlotView.h"
#include "QtPicture.h"
#include "Resources.h"
#include "TextEditingNotifier.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace competition = orvane::competition;

namespace {

const QString kShowSelector = QStringLiteral("Show Initial Population Selector");
const QString kHideSelector = QStringLiteral("Hide Initial Population Selector");

// Blue and vermilion: told apart in colour-blind vision too, and both clear of the black trajectory.
const QColor kSpecies1Color(0x00, 0x72, 0xb2);
const QColor kSpecies2Color(0xd5, 0x5e, 0x00);

double numberIn(const QLineEdit* field) {
    return NumberFieldValidator::read(field);
}

} // namespace

CompetitionDocument::CompetitionDocument() {
    // A ":/" path is found only once its resource is registered, so this call stays ahead of the
    // image load.
    initOrvaneResources();
    _crosshairImage = QtPicture::fromImage(QImage(QStringLiteral(":/images/targetCursor.png")));
}

CompetitionDocument::~CompetitionDocument() = default;

// --- The parameters window ------------------------------------------------------------------------------

void CompetitionDocument::setupControls() {
    // Fields wide enough for "0000000.0000", all of one width so that the columns line up.
    const int fieldWidth = numberFieldWidth(*ui->timeIntervalsTextField);
    for (QLineEdit* field : ui->timeIntervalsTextField->window()->findChildren<QLineEdit*>())
        field->setFixedWidth(fieldWidth);
    for (ColorWell* well : {ui->colorWell1, ui->colorWell2})
        well->setFixedWidth(fieldWidth);
    labelsExplainAsTheirFields(ui->timeIntervalsTextField->window());

    // setColor emits no colorChanged, so these starting colours draw no plot.
    ui->colorWell1->setColor(kSpecies1Color);
    ui->colorWell2->setColor(kSpecies2Color);
    for (ColorWell* well : {ui->colorWell1, ui->colorWell2})
        connect(well, &ColorWell::colorChanged, this,
                &CompetitionDocument::updateInitialPopulationPanelPlotView);

    _pointSelector = std::make_unique<PlotViewPointSelectorTool>();
    _pointSelector->setParent(this);
    _pointSelector->setPlotView(ui->initialPopulationPanelPlotView);

    ui->initialPopulationPanelDrawer->hide();
    // Wide enough for either title, so that the button keeps its size when it flips.
    QPushButton* button = ui->initialPopulationPanelButton;
    // The title must be in place before sizeHint() is read: the minimum is that hint plus whatever
    // the Hide title needs beyond the Show title. If Hide came out 10 pixels wider, 10 would be
    // added; if narrower, max() adds 0.
    button->setText(kShowSelector);
    const QFontMetrics metrics = button->fontMetrics();
    button->setMinimumWidth(
        button->sizeHint().width() +
        std::max(0, metrics.horizontalAdvance(kHideSelector) - metrics.horizontalAdvance(kShowSelector)));
    connect(ui->initialPopulationPanelButton, &QPushButton::clicked, this,
            &CompetitionDocument::toggleInitialPopulationPanelDrawer);
    registerForNotifications();
}

void CompetitionDocument::registerForNotifications() {
    // With no notifier there is nothing to connect. The unique connection keeps a repeated call
    // from redrawing the plot twice for one edit.
    if (TextEditingNotifier* notifier = TextEditingNotifier::instance())
        connect(notifier, &TextEditingNotifier::controlTextDidEndEditing, this,
                &CompetitionDocument::controlTextDidEndEditing, Qt::UniqueConnection);
}

void CompetitionDocument::showControls() {
    // The fields changed without an edit: the selector follows them here.
    updateInitialPopulationPanelPlotView();
}

// Null while the document has no ui, as with the four accessors below; callers must allow for it.
ColorWell* CompetitionDocument::colorWell1() const {
    return ui ? ui->colorWell1 : nullptr;
}

ColorWell* CompetitionDocument::colorWell2() const {
    return ui ? ui->colorWell2 : nullptr;
}

QWidget* CompetitionDocument::initialPopulationPanelDrawer() const {
    return ui ? ui->initialPopulationPanelDrawer : nullptr;
}

QPushButton* CompetitionDocument::initialPopulationPanelButton() const {
    return ui ? ui->initialPopulationPanelButton : nullptr;
}

PlotView* CompetitionDocument::initialPopulationPanelPlotView() const {
    return ui ? ui->initialPopulationPanelPlotView : nullptr;
}

// --- The initial population selector --------------------------------------------------------------------

bool CompetitionDocument::isInitialPopulationPanelDrawerOpen() const {
    // isHidden() tells whether the panel itself was hidden, so an open panel still counts as open
    // while its window is not on screen.
    return ui && !ui->initialPopulationPanelDrawer->isHidden();
}

void CompetitionDocument::toggleInitialPopulationPanelDrawer() {
    if (!ui)
        return;
    if (isInitialPopulationPanelDrawerOpen()) {
        ui->initialPopulationPanelDrawer->hide();
        fitWindowToContent();
        drawerDidClose();
        return;
    }
    ui->initialPopulationPanelDrawer->show();
    fitWindowToContent();
    ui->initialPopulationPanelButton->setText(kHideSelector);
    ui->initialPopulationPanelButton->update();
}

void CompetitionDocument::drawerDidClose() {
    if (!ui)
        return;
    ui->initialPopulationPanelButton->setText(kShowSelector);
    ui->initialPopulationPanelButton->update();
}

void CompetitionDocument::fitWindowToContent() {
    // The content's layout fixes its size; the window takes it, keeping its position, so the panel opens
    // at the window's side.
    if (QMainWindow* window = parametersWindow()) {
        window->centralWidget()->adjustSize();
        window->adjustSize();
    }
}

void CompetitionDocument::updateInitialPopulationPanelPlotView() {
    // A closed document's window goes before the document does; an edit elsewhere may come in between.
    if (!ui || isClosed() || !parametersWindow())
        return;
    // The values go in by position and all of them are doubles, so a swapped pair would compile
    // without complaint.
    const competition::SelectorValues values{
        numberIn(ui->initialPopulation1TextField),      numberIn(ui->initialPopulation2TextField),
        numberIn(ui->carryingCapacity1TextField),       numberIn(ui->carryingCapacity2TextField),
        numberIn(ui->competitionCoefficient1TextField), numberIn(ui->competitionCoefficient2TextField)};
    ui->initialPopulationPanelPlotView->displayPlot(competition::selectorPlot(
        values, ui->colorWell1->plotColor(), ui->colorWell2->plotColor(), _crosshairImage));
}

void CompetitionDocument::mouseDownAtDataPoint(const orvane::Point& point) {
    if (!ui)
        return;
    // Shown as precisely as a pixel can choose, within the range shown.
    const PlotView* view = ui->initialPopulationPanelPlotView;
    // The scale is read once, before the redraw below. Each axis divides its range by its pixel
    // count to get the size of one pixel: a range of 500 over 250 pixels makes a step of 2. A plot
    // without pixels passes a step of 0 instead of dividing by zero.
    const orvane::Rect shown = view->viewRect();
    const orvane::Rect pixels = view->geometry().plotRect();
    const auto picked = [](double v, double units, double pixelCount, double low, double high) {
        return QString::fromStdString(orvane::fieldText(
            competition::pickedStartingSize(v, pixelCount > 0.0 ? units / pixelCount : 0.0, low, high)));
    };
    ui->initialPopulation1TextField->setText(
        picked(point.x, shown.width(), pixels.width(), shown.minX(), shown.maxX()));
    ui->initialPopulation2TextField->setText(
        picked(point.y, shown.height(), pixels.height(), shown.minY(), shown.maxY()));
    // A choice of the user's like a typed one: the document now differs from its file.
    setModified(true);
    // QLineEdit emits no editingFinished for setText(), so the plot is redrawn by this direct
    // call.
    updateInitialPopulationPanelPlotView();
}

// Nothing here tells which field was edited, so the plot is redrawn after every edit the notifier
// reports; the update's own check turns away a closed document.
void CompetitionDocument::controlTextDidEndEditing() {
    updateInitialPopulationPanelPlotView();
}

// --- The calculation ------------------------------------------------------------------------------------

QStringList CompetitionDocument::argumentsForEvaluator() {
    return stringList(params.argumentsForEvaluator(settings()));
}

QString CompetitionDocument::parametersReport() {
    return QString::fromStdString(params.parametersReport(settings()));
}

// The calculation handed in is not used: the lines come from the record, evaluatorOutput() and
// settings().
orvane::AnalysisLines CompetitionDocument::analysisLines(const orvane::TrialCalculation*) {
    return competition::analysis(params, evaluatorOutput(), settings());
}

std::string CompetitionDocument::generatePlotCode() {
    // Without a ui the colours fall back to a default-constructed Color, so the code can be
    // generated with no window.
    const orvane::Color color1 = ui ? ui->colorWell1->plotColor() : orvane::Color{};
    const orvane::Color color2 = ui ? ui->colorWell2->plotColor() : orvane::Color{};
    return competition::generatedPlotCode(params.parametersReport(settings()), color1, color2,
                                          competition::nextCurveIDs());
}
