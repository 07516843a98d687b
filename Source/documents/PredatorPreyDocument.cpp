#include "PredatorPreyDocument.h"

#include "PredatorPreyAnalysis.h"

#include "ColorWell.h"
#include "Curve.h"
#include "FineTunePanel.h"
#include "NumberFieldValidator.h"
#include "NumberText.h"
#include "PredatorPreyModelInfo.h"
#include "PredatorPreyPlots.h"
#include "Resources.h"
#include "ui_PredatorPreyDocument.h"

#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace k = orvane::predatorPreyKeys;

namespace {

constexpr int kHeightAnimationMs = 200;

// Our own pair, far apart in hue and lightness so that they stay apart for colour-blind eyes too.
const QColor kDefaultPreyColor(0x1f, 0x6f, 0xb4);     // a clear blue
const QColor kDefaultPredatorColor(0xd9, 0x5f, 0x02); // a warm orange

const orvane::PredatorPreyModelInfo& infoOf(int model) {
    const orvane::PredatorPreyModelInfo* info = orvane::predatorPreyModelInfo(model);
    return info ? *info : *orvane::predatorPreyModelInfo(orvane::kLotkaVolterra);
}

QString text(double value) {
    return QString::fromStdString(orvane::fieldText(value));
}

double number(const QLineEdit* field) {
    return NumberFieldValidator::read(field);
}

} // namespace

PredatorPreyDocument::PredatorPreyDocument() : _data(orvane::PredatorPreyData::newDocument()) {
}

PredatorPreyDocument::~PredatorPreyDocument() = default;

// --- The parameters window ------------------------------------------------------------------------------

void PredatorPreyDocument::setupParametersWindow(QWidget* content) {
    initOrvaneResources();
    ui = std::make_unique<Ui::PredatorPreyDocument>();
    ui->setupUi(content);

    for (int m = 0; m < orvane::kPredatorPreyModelCount; ++m) {
        const orvane::PredatorPreyModelInfo& info = infoOf(m);
        const QString prefix = QString::fromUtf8(info.prefix);
        // Each model has its own sheet; what counts is what its OK confirms.
        auto* panel = new FineTunePanel(content->window());
        panel->setObjectName(QString::fromStdString(orvane::predatorPreyFineTunePanelName(info)));
        panel->setWindowTitle(
            QStringLiteral("Integrator Settings: %1").arg(QString::fromUtf8(info.longLabel)));
        connect(panel, &FineTunePanel::settingsChanged, this, [this] { setModified(true); });
        if (auto* button =
                content->findChild<QPushButton*>(prefix + QStringLiteral("IntegratorSettingsButton")))
            connect(button, &QPushButton::clicked, panel, &FineTunePanel::showFineTunePanel);
        _fineTunePanels[std::size_t(m)] = panel;

        // The model's own fields, by their prefixed names; the integrator and point step go to its sheet.
        // The shared populations and the fields the model does not show are not bound, so they keep
        // their record values.
        QList<RecordForm::Field> fields;
        for (RecordForm::Field f :
             RecordForm::fieldsOf(orvane::PredatorPreyParameters::layout, _data.params[std::size_t(m)])) {
            const std::string name = f.name.toStdString();
            if (name != k::integratorType && name != k::pointStep) {
                if (std::find(info.fields.begin(), info.fields.end(), name) == info.fields.end())
                    continue;
                f.outlet = QString::fromStdString(orvane::predatorPreyTextFieldName(info, name));
            }
            fields << f;
        }
        _forms[std::size_t(m)].attach(content, fields, panel);
    }

    ui->preyColorWell->setColor(kDefaultPreyColor);
    ui->predatorColorWell->setColor(kDefaultPredatorColor);

    // Fields wide enough for "0000000.0000", all of one width so the columns line up.
    const int fieldWidth = numberFieldWidth(*ui->initialPreyPopulationTextField);
    for (QLineEdit* field : content->findChildren<QLineEdit*>())
        field->setFixedWidth(fieldWidth);

    connect(ui->tabView, &QTabWidget::currentChanged, this,
            &PredatorPreyDocument::tabViewDidSelectTabViewItem);
    // The next and previous tab from anywhere in the window, not only from inside the tab view.
    const QList<std::pair<QKeySequence, int>> tabKeys{
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& tabKey : tabKeys)
        connect(new QShortcut(tabKey.first, content), &QShortcut::activated, this,
                [this, step = tabKey.second] { selectNextTab(step); });
}

void PredatorPreyDocument::windowControllerDidLoadNib() {
    QMainWindow* window = parametersWindow();
    if (ui && window) {
        // What each model needs with our fonts, measured before the window is sized for one model, while
        // every page still counts: the window's minimum with the tallest page, less that page, plus the
        // model's own page.
        int tallestPage = 0;
        std::array<int, orvane::kPredatorPreyModelCount> pageHeights{};
        for (int m = 0; m < orvane::kPredatorPreyModelCount; ++m) {
            pageHeights[std::size_t(m)] = ui->tabView->widget(m)->minimumSizeHint().height();
            tallestPage = std::max(tallestPage, pageHeights[std::size_t(m)]);
        }
        const int withTallest = window->minimumSizeHint().height();
        // The model table's heights, scaled alike where our fonts need more room, keep their proportions.
        _heightScale = 1.0;
        for (int m = 0; m < orvane::kPredatorPreyModelCount; ++m) {
            const double needed = withTallest - tallestPage + pageHeights[std::size_t(m)];
            _heightScale = std::max(_heightScale, needed / infoOf(m).windowHeight);
        }
        window->resize(window->sizeHint().width(), window->height());
    }
    // Shows the records, which selects the current model's tab and sizes the window for it.
    OrvaneDocument::windowControllerDidLoadNib();
}

QTabWidget* PredatorPreyDocument::tabView() const {
    return ui ? ui->tabView : nullptr;
}

FineTunePanel* PredatorPreyDocument::fineTunePanel(int model) const {
    return model >= 0 && model < orvane::kPredatorPreyModelCount ? _fineTunePanels[std::size_t(model)].data()
                                                                 : nullptr;
}

ColorWell* PredatorPreyDocument::preyColorWell() const {
    return ui ? ui->preyColorWell : nullptr;
}

ColorWell* PredatorPreyDocument::predatorColorWell() const {
    return ui ? ui->predatorColorWell : nullptr;
}

void PredatorPreyDocument::synchronizeParamsToUserInterface() {
    if (!ui)
        return;
    endBatchSets();
    bool ok = false;
    const int model = ui->tabView->currentWidget()->property("identifier").toString().toInt(&ok);
    if (ok && orvane::predatorPreyModelInfo(model))
        _data.currentModel = model;
    for (RecordForm& form : _forms)
        form.read();
    _data.setInitialPopulations(number(ui->initialPreyPopulationTextField),
                                number(ui->initialPredatorPopulationTextField));
}

void PredatorPreyDocument::synchronizeUserInterfaceToParams() {
    if (!ui)
        return;
    endBatchSets();
    for (RecordForm& form : _forms)
        form.show();
    const orvane::PredatorPreyParameters& lv = _data.params[orvane::kLotkaVolterra];
    ui->initialPreyPopulationTextField->setText(text(lv.initialPreyPopulation));
    ui->initialPredatorPopulationTextField->setText(text(lv.initialPredatorPopulation));
    _showingRecords = true;
    ui->tabView->setCurrentIndex(_data.currentModel);
    _showingRecords = false;
    updateTabs();
}

void PredatorPreyDocument::tabViewDidSelectTabViewItem(int index) {
    if (_showingRecords || index < 0)
        return;
    const int before = _data.currentModel;
    synchronizeParametersAndUserInterface();
    // The file keeps the chosen model.
    if (_data.currentModel != before)
        setModified(true);
}

void PredatorPreyDocument::selectNextTab(int step) {
    if (!ui)
        return;
    const int count = ui->tabView->count();
    ui->tabView->setCurrentIndex((ui->tabView->currentIndex() + step + count) % count);
}

void PredatorPreyDocument::updateTabs() {
    if (!ui)
        return;
    for (int m = 0; m < ui->tabView->count(); ++m) {
        const orvane::PredatorPreyModelInfo& info = infoOf(m);
        ui->tabView->setTabText(
            m, QString::fromUtf8(m == _data.currentModel ? info.longLabel : info.shortLabel));
    }
    sizePagesForModel(_data.currentModel);

    QMainWindow* window = parametersWindow();
    if (!window)
        return;
    finishWindowAnimation();
    const QRect from = window->geometry();
    const QRect to(from.x(), from.y(), from.width(), windowHeightForModel(_data.currentModel));
    if (from == to)
        return;
    if (!window->isVisible()) {
        window->setMinimumHeight(0);
        window->resize(to.size());
        return;
    }
    // While it moves, the window may be smaller than the model it grows to; its own minimum returns at
    // the end. The top edge stays, the bottom moves.
    window->setMinimumHeight(std::min(from.height(), to.height()));
    auto* animation = new QPropertyAnimation(window, "geometry", window);
    animation->setDuration(kHeightAnimationMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, window, [window] { window->setMinimumHeight(0); });
    _heightAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PredatorPreyDocument::finishWindowAnimation() {
    if (_heightAnimation && _heightAnimation->state() == QAbstractAnimation::Running)
        _heightAnimation->setCurrentTime(_heightAnimation->duration());
}

int PredatorPreyDocument::windowHeightForModel(int model) const {
    // Rounded up, and a hair below, so that the model that set the scale gets exactly what it needs.
    return static_cast<int>(std::ceil(_heightScale * infoOf(model).windowHeight - 1e-6));
}

void PredatorPreyDocument::sizePagesForModel(int model) {
    // A page that is not shown does not make the window taller; all count for its width.
    for (int m = 0; m < ui->tabView->count(); ++m) {
        QWidget* page = ui->tabView->widget(m);
        QSizePolicy policy = page->sizePolicy();
        policy.setVerticalPolicy(m == model ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
}

// --- The calculation ------------------------------------------------------------------------------------

double PredatorPreyDocument::epsilonSetting() const {
    return QSettings().value(QLatin1String(orvane::kPredatorPreyEpsilonSettingKey)).toDouble();
}

QStringList PredatorPreyDocument::argumentsForEvaluator() {
    _calculatedRecord = _data.current();
    return stringList(_data.current().argumentsForEvaluator(epsilonSetting()));
}

QString PredatorPreyDocument::parametersReport() {
    return QString::fromStdString(_data.current().parametersReport(epsilonSetting()));
}

orvane::AnalysisLines PredatorPreyDocument::analysisLines(const orvane::TrialCalculation*) {
    // Asked before the plot code, while the record the run was sent with is still kept.
    return orvane::predatorprey::analysis(_calculatedRecord.value_or(_data.current()), evaluatorOutput());
}

std::string PredatorPreyDocument::generatePlotCode() {
    const orvane::PredatorPreyParameters record = _calculatedRecord.value_or(_data.current());
    _calculatedRecord.reset();
    const orvane::Color prey = ui ? ui->preyColorWell->plotColor() : orvane::Color{};
    const orvane::Color predator = ui ? ui->predatorColorWell->plotColor() : orvane::Color{};
    return orvane::predatorprey::generatedPlotCode(
        record, prey, predator, [] { return orvane::nextCurveID(); }, epsilonSetting());
}

// --- The file -------------------------------------------------------------------------------------------

QByteArray PredatorPreyDocument::dataOfType(const QString&) {
    synchronizeParamsToUserInterface();
    return byteArray(_data.toBytes());
}

bool PredatorPreyDocument::readFromData(const QByteArray& data, const QString&, QString* error) {
    std::string why, warning;
    const auto read = orvane::PredatorPreyData::fromBytes(
        std::string_view(data.constData(), std::size_t(data.size())), &why, &warning);
    if (!read) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    if (!warning.empty())
        qWarning("%s", warning.c_str());
    _data = *read;
    synchronizeUserInterfaceToParams();
    return true;
}

qsizetype PredatorPreyDocument::minimumFileSize() const {
    return qsizetype(orvane::PredatorPreyData::kByteSize);
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PredatorPreyDocument::batchParameterNames() const {
    return stringList(orvane::PredatorPreyData::fieldNames());
}

bool PredatorPreyDocument::setBatchParameter(const QString& name, const QString& value, QString* error) {
    if (!_recordsBeforeSets)
        _recordsBeforeSets = _data;
    std::vector<std::pair<std::string, std::string>> sets = _sets;
    sets.emplace_back(name.toStdString(), value.toStdString());
    orvane::PredatorPreyData changed = *_recordsBeforeSets;
    const std::vector<orvane::PredatorPreyData::SetFailure> failures = changed.setFields(sets);
    if (!failures.empty()) {
        // The sets before this one were accepted, and whether a text fits does not depend on the model.
        if (error)
            *error = QString::fromStdString(failures.back().message);
        return false;
    }
    _sets = std::move(sets);
    _data = changed;
    return true;
}

void PredatorPreyDocument::endBatchSets() {
    _recordsBeforeSets.reset();
    _sets.clear();
}
