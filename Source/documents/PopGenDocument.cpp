#include "PopGenDocument.h"

#include "Alerts.h"
#include "NumberText.h"
#include "Resources.h"
#include "ShellHooks.h"
#include "ui_PopGenDocument.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace popgen = orvane::popgen;

namespace {

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

// What a field shows for a double: the shortest text that reads back as the same number.
QString fieldText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Fields read like the engine reads its words: the leading number, 0 when there is none.
int intOf(const QLineEdit* field)
{
    return orvane::leadingInt(field->text().toStdString());
}

double realOf(const QLineEdit* field)
{
    return orvane::leadingReal(field->text().toStdString());
}

} // namespace

// The trials table: one row per trial record, the seven columns recognised by title as the core knows them.
class PopGenDocument::TrialsTableModel : public QAbstractTableModel {
public:
    TrialsTableModel(PopGenDocument* document, QObject* parent) : QAbstractTableModel(parent), _document(document) {}

    void reload()
    {
        beginResetModel();
        _rows = _document->trialRecords();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(_rows.size(), INT_MAX));
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(popgen::trialTableColumnTitles().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= columnCount())
            return {};
        const std::string& title = popgen::trialTableColumnTitles()[static_cast<std::size_t>(index.column())];
        if (role == Qt::DisplayRole) {
            // The threshold is read when the outcome is judged, so a changed setting shows at once.
            const orvane::Value cell =
                popgen::trialTableCell(_rows, index.row(), title, _document->settings(), _document->log());
            return fromStd(popgen::cellText(cell));
        }
        if (role == Qt::TextAlignmentRole)
            return index.column() + 1 == columnCount() ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        if (section < 0 || section >= columnCount())
            return {};
        return fromStd(popgen::trialTableColumnTitles()[static_cast<std::size_t>(section)]);
    }

private:
    PopGenDocument* _document;
    std::vector<orvane::DictionaryPtr> _rows;
};

PopGenDocument::PopGenDocument() : params(orvane::PopGenParameters::newDocument()) {}

PopGenDocument::~PopGenDocument()
{
    delete _multipleTrialsWindow;
    delete ui;
}

orvane::popgen::LogSink PopGenDocument::log() const
{
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGenDocument::setupParametersWindow(QWidget* content)
{
    initOrvaneResources();
    ui = new Ui::PopGenDocument;
    ui->setupUi(content);

    // One column of labels and one of fields across the three boxes.
    const QList<QLabel*> labels{ui->generationsLabel,       ui->alleleAFrequencyLabel, ui->genotypeAAFitnessLabel,
                                ui->genotypeAaFitnessLabel, ui->genotypeaaFitnessLabel, ui->populationSizeLabel,
                                ui->numberOfTrialsLabel};
    int labelWidth = 0;
    for (const QLabel* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    const int fieldWidth = content->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000"));
    for (QLineEdit* field : {ui->generationsTextField, ui->alleleAFrequencyTextField, ui->genotypeAAFitnessTextField,
                             ui->genotypeAaFitnessTextField, ui->genotypeaaFitnessTextField,
                             ui->populationSizeTextField, ui->numberOfTrialsTextField})
        field->setFixedWidth(fieldWidth);
    // The busy indicator keeps its place while hidden, so the buttons do not move.
    QSizePolicy busyPolicy = ui->progressIndicator->sizePolicy();
    busyPolicy.setRetainSizeWhenHidden(true);
    ui->progressIndicator->setSizePolicy(busyPolicy);

    connect(ui->selectionCheckBox, &QCheckBox::toggled, this, &PopGenDocument::selectionToggle);
    connect(ui->driftCheckBox, &QCheckBox::toggled, this, &PopGenDocument::driftToggle);

    // The trials window is a window of its own, not a child of the parameters window.
    _multipleTrialsWindow = ui->multipleTrialsWindow;
    addOwnedWindow(_multipleTrialsWindow);
    _multipleTrialsWindow->setParent(nullptr, Qt::Window);
    _multipleTrialsWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    _multipleTrialsWindow->installEventFilter(this);
    _trialsModel = new TrialsTableModel(this, _multipleTrialsWindow);
    QTableView* table = ui->multipleTrialsResultsTable;
    table->setModel(_trialsModel);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* saveMenu = new QMenu(_multipleTrialsWindow);
    saveMenu->addAction(ui->saveMultipleTrialsTableAsTextMenuItem);
    saveMenu->addAction(ui->saveMultipleTrialsTableForLaTeXMenuItem);
    ui->saveMenuPopUpButton->setMenu(saveMenu);
    connect(ui->saveMultipleTrialsTableAsTextMenuItem, &QAction::triggered, this,
            &PopGenDocument::saveMultipleTrialsTableAsText);
    connect(ui->saveMultipleTrialsTableForLaTeXMenuItem, &QAction::triggered, this,
            &PopGenDocument::saveMultipleTrialsTableForLaTeX);
    ShellHooks::installMenus(_multipleTrialsWindow);
    reloadMultipleTrialsTable();
}

void PopGenDocument::synchronizeParamsToUserInterface()
{
    if (!ui)
        return;
    params.generations = intOf(ui->generationsTextField);
    params.populationSize = intOf(ui->populationSizeTextField);
    params.alleleAFrequency = realOf(ui->alleleAFrequencyTextField);
    params.genotypeAAFitness = realOf(ui->genotypeAAFitnessTextField);
    params.genotypeAaFitness = realOf(ui->genotypeAaFitnessTextField);
    params.genotypeaaFitness = realOf(ui->genotypeaaFitnessTextField);
    params.numberOfTrials = intOf(ui->numberOfTrialsTextField);
    params.deriveMultipleTrials();
    params.simulateGeneticSelection = ui->selectionCheckBox->isChecked() ? 1 : 0;
    params.drift = ui->driftCheckBox->isChecked() ? 1 : 0;
}

void PopGenDocument::synchronizeUserInterfaceToParams()
{
    if (!ui)
        return;
    ui->generationsTextField->setText(QString::number(params.generations));
    ui->populationSizeTextField->setText(QString::number(params.populationSize));
    ui->alleleAFrequencyTextField->setText(fieldText(params.alleleAFrequency));
    ui->genotypeAAFitnessTextField->setText(fieldText(params.genotypeAAFitness));
    ui->genotypeAaFitnessTextField->setText(fieldText(params.genotypeAaFitness));
    ui->genotypeaaFitnessTextField->setText(fieldText(params.genotypeaaFitness));
    ui->numberOfTrialsTextField->setText(QString::number(params.numberOfTrials));
    ui->selectionCheckBox->setChecked(params.simulateGeneticSelection != 0);
    ui->driftCheckBox->setChecked(params.drift != 0);
    selectionToggle();
    driftToggle();
}

void PopGenDocument::selectionToggle()
{
    if (!ui)
        return;
    const bool on = ui->selectionCheckBox->isChecked();
    const QList<QWidget*> dependents{ui->genotypeAAFitnessLabel, ui->genotypeAAFitnessTextField,
                                     ui->genotypeAaFitnessLabel, ui->genotypeAaFitnessTextField,
                                     ui->genotypeaaFitnessLabel, ui->genotypeaaFitnessTextField};
    for (QWidget* w : dependents)
        w->setEnabled(on);
}

void PopGenDocument::driftToggle()
{
    if (!ui)
        return;
    const bool on = ui->driftCheckBox->isChecked();
    const QList<QWidget*> dependents{ui->populationSizeLabel, ui->populationSizeTextField, ui->numberOfTrialsLabel,
                                     ui->numberOfTrialsTextField};
    for (QWidget* w : dependents)
        w->setEnabled(on);
}

QStringList PopGenDocument::argumentsForEvaluator()
{
    QStringList args;
    for (const std::string& word : params.argumentsForEvaluator(settings()))
        args << fromStd(word);
    return args;
}

QString PopGenDocument::parametersReport()
{
    return fromStd(params.parametersReport(settings()));
}

QString PopGenDocument::titleForPlotWindow()
{
    return fromStd(popgen::plotWindowTitle(displayName().toStdString()));
}

QString PopGenDocument::titleForMultipleTrialsWindow() const
{
    return fromStd(popgen::multipleTrialsWindowTitle(displayName().toStdString()));
}

void PopGenDocument::helpButton()
{
    openHelp();
}

void PopGenDocument::updateWindowTitles()
{
    OrvaneDocument::updateWindowTitles();
    if (_multipleTrialsWindow)
        _multipleTrialsWindow->setWindowTitle(titleForMultipleTrialsWindow());
}

// --- The document file ----------------------------------------------------------------------------------

QByteArray PopGenDocument::dataOfType(const QString&)
{
    synchronizeParamsToUserInterface();
    const auto bytes = params.toBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool PopGenDocument::readFromData(const QByteArray& data, const QString&, QString* error)
{
    std::string why;
    const auto record = orvane::PopGenParameters::fromBytes(std::string_view(data.constData(), data.size()), &why);
    if (!record) {
        if (error)
            *error = fromStd(why);
        return false;
    }
    params = *record;
    return true;
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PopGenDocument::batchParameterNames() const
{
    QStringList names;
    for (const std::string& name : orvane::PopGenParameters::fieldNames())
        names << fromStd(name);
    return names;
}

bool PopGenDocument::setBatchParameter(const QString& name, const QString& value, QString* error)
{
    std::string why;
    if (params.setField(name.toStdString(), value.toStdString(), &why))
        return true;
    if (error)
        *error = fromStd(why);
    return false;
}

QList<OrvaneDocument::ExportFile> PopGenDocument::batchExports()
{
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    if (rows.empty())
        return {};
    const orvane::Settings s = settings();
    return {{QStringLiteral("Trials.txt"), QByteArray::fromStdString(popgen::trialsAsText(rows, s, log()))},
            {QStringLiteral("Trials.tex"),
             QByteArray::fromStdString(popgen::trialsAsLaTeX(rows, displayName().toStdString(), s, log()))}};
}

// --- Results --------------------------------------------------------------------------------------------

void PopGenDocument::finishCalculation()
{
    // The completion of a result ends the watch on the trials window; this calculation may start it again.
    _watchingMultipleTrialsWindowClose = false;

    const QByteArray output = evaluatorOutput().toLatin1();
    popgen::Calculation c =
        popgen::finishCalculation(std::string_view(output.constData(), output.size()), params, settings());
    for (const orvane::DictionaryPtr& trial : c.newTrials)
        trials().emplace_back(trial);
    if (c.alert) {
        reloadMultipleTrialsTable();
        Alerts::show(documentWindow(), fromStd(c.alert->message), fromStd(c.alert->informativeText));
        return;
    }

    _geneticsResults = c.geneticsResults;
    _meanFitnessResults = c.meanFitnessResults;
    _fitnessResults = c.fitnessResults;
    _parametersReport = fromStd(c.parametersReport);
    _resultsReport = fromStd(c.resultsReport);

    auto plots = orvane::makeList();
    for (const orvane::DictionaryPtr& plot : c.plots())
        plots->emplace_back(plot);
    presentPlots(plots);

    updateWindowTitles();
    if (c.showMultipleTrialsWindow) {
        _watchingMultipleTrialsWindowClose = true;
        showMultipleTrialsWindow();
    }
    reloadMultipleTrialsTable();
}

std::vector<orvane::DictionaryPtr> PopGenDocument::trialRecords()
{
    std::vector<orvane::DictionaryPtr> records;
    const orvane::List& list = trials();
    records.reserve(list.size());
    for (const orvane::Value& v : list)
        records.push_back(v.dictionaryPtr());
    return records;
}

int PopGenDocument::timeToFixOrLossInTrialIndex(int index)
{
    return popgen::timeToFixOrLossInTrialIndex(trialRecords(), index, log());
}

bool PopGenDocument::fixationInTrialIndex(int index)
{
    return popgen::fixationInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold, log());
}

bool PopGenDocument::lossInTrialIndex(int index)
{
    return popgen::lossInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold, log());
}

// --- The multiple-trials window -------------------------------------------------------------------------

QTableView* PopGenDocument::multipleTrialsResultsTable() const
{
    return ui ? ui->multipleTrialsResultsTable : nullptr;
}

void PopGenDocument::showMultipleTrialsWindow()
{
    if (!_multipleTrialsWindow || !ShellHooks::windowsShown())
        return;
    if (!_multipleTrialsWindowPlaced && parametersWindow()) {
        // The first time, below the parameters window, where it covers neither that window nor the plot.
        _multipleTrialsWindowPlaced = true;
        const QRect params = parametersWindow()->frameGeometry();
        QPoint at(params.left(), params.bottom() + 16);
        if (const QScreen* screen = parametersWindow()->screen()) {
            const QRect room = screen->availableGeometry();
            at.setY(std::min(at.y(), room.bottom() - _multipleTrialsWindow->height()));
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - _multipleTrialsWindow->width())));
            at.setY(std::max(at.y(), room.top()));
        }
        _multipleTrialsWindow->move(at);
    }
    _multipleTrialsWindow->show();
    _multipleTrialsWindow->raise();
    _multipleTrialsWindow->activateWindow();
}

void PopGenDocument::reloadMultipleTrialsTable()
{
    if (!_trialsModel)
        return;
    _trialsModel->reload();
    const int n = _trialsModel->rowCount();
    ui->trialCountLabel->setText(n == 0   ? QStringLiteral("No trials")
                                 : n == 1 ? QStringLiteral("1 trial")
                                          : QStringLiteral("%1 trials").arg(n));
}

bool PopGenDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _multipleTrialsWindow && event->type() == QEvent::Close)
        windowWillClose();
    return OrvaneDocument::eventFilter(watched, event);
}

void PopGenDocument::windowWillClose()
{
    if (!_watchingMultipleTrialsWindowClose)
        return;
    trials().clear();
    reloadMultipleTrialsTable();
}

void PopGenDocument::saveMultipleTrialsTableAsText()
{
    const std::string text = popgen::trialsAsText(trialRecords(), settings(), log());
    saveMultipleTrialsTable(fromStd(text), QStringLiteral("txt"), QStringLiteral("Text (*.txt)"));
}

void PopGenDocument::saveMultipleTrialsTableForLaTeX()
{
    const std::string text =
        popgen::trialsAsLaTeX(trialRecords(), displayName().toStdString(), settings(), log());
    saveMultipleTrialsTable(fromStd(text), QStringLiteral("tex"), QStringLiteral("LaTeX (*.tex)"));
}

void PopGenDocument::saveMultipleTrialsTable(const QString& contents, const QString& extension, const QString& filter)
{
    QString folder = isUntitled() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QFileInfo(fileName()).absolutePath();
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString proposed = fromStd(popgen::trialsFileName(displayName().toStdString())) + u'.' + extension;

    QFileDialog dialog(_multipleTrialsWindow, QStringLiteral("Save Table"), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension before it asks about replacing a file.
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    writeMultipleTrialsTable(dialog.selectedFiles().constFirst(), contents.toUtf8());
}

bool PopGenDocument::writeMultipleTrialsTable(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit())
        return true;
    const popgen::Alert alert = popgen::saveErrorAlert(file.errorString().toStdString());
    file.cancelWriting();
    Alerts::show(_multipleTrialsWindow, fromStd(alert.message), fromStd(alert.informativeText));
    return false;
}

void PopGenDocument::close()
{
    if (isClosed())
        return;
    if (_multipleTrialsWindow) {
        _multipleTrialsWindow->removeEventFilter(this);
        _multipleTrialsWindow->hide();
        _multipleTrialsWindow->deleteLater();
    }
    OrvaneDocument::close();
}

