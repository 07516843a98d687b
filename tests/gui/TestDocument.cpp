/*
 * Carries a small record through the whole life of an experiment document: fields to record,
 * record to engine arguments and file bytes, engine output to plots. The text fields and params
 * are two copies of the same values, and the two synchronize methods move them one way or the
 * other. A run sends either the steps in script or one step built from params, and
 * finishCalculation() logs the output before it presents plots. In batch mode setBatchParameter()
 * fills params, script and searchPaths directly, without the fields.
 */
#include "TestDocument.h"

#include "DocumentKind.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>

void TestDocument::registerKind() {
    // Tests may each call this; the lookup keeps the kind from being added twice.
    if (DocumentKinds::byTypeName(QStringLiteral("Test")))
        return;
    DocumentKind k;
    k.typeName = QStringLiteral("Test");
    k.className = QStringLiteral("TestDocument");
    k.extension = QStringLiteral("orvtest");
    k.mimeType = QStringLiteral("application/x-orvane-orvtest");
    k.batchName = QStringLiteral("test");
    k.title = QStringLiteral("Test");
    k.description = QStringLiteral("A document for the tests.");
    k.create = [] { return static_cast<OrvaneDocument*>(new TestDocument); };
    DocumentKinds::add(k);
}

QString TestDocument::fakeEngine() {
    return QStringLiteral(ORVANE_FAKE_EVALUATOR);
}

// Widgets get content as their parent, which owns them. The row layout starts without one and is
// adopted by addRow() at the end. The object names let tests find the widgets with findChild().
void TestDocument::setupParametersWindow(QWidget* content) {
    auto* form = new QFormLayout(content);
    valueTextField = new QLineEdit(content);
    valueTextField->setObjectName(QStringLiteral("valueTextField"));
    countTextField = new QLineEdit(content);
    countTextField->setObjectName(QStringLiteral("countTextField"));
    form->addRow(QStringLiteral("Value:"), valueTextField);
    form->addRow(QStringLiteral("Count:"), countTextField);
    auto* row = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("Help"), content);
    help->setObjectName(QStringLiteral("helpButton"));
    auto* progress = new QProgressBar(content);
    progress->setObjectName(QStringLiteral("progressIndicator"));
    auto* calculate = new QPushButton(content);
    calculate->setObjectName(QStringLiteral("calculateButton"));
    row->addWidget(help);
    row->addWidget(progress);
    row->addWidget(calculate);
    form->addRow(row);
}

// Text that is not a number becomes 0, and so does a fraction in the count field, since toInt()
// rejects "2.5".
void TestDocument::synchronizeParamsToUserInterface() {
    params.value = valueTextField->text().toDouble();
    params.count = countTextField->text().toInt();
}

void TestDocument::synchronizeUserInterfaceToParams() {
    valueTextField->setText(QString::number(params.value));
    countTextField->setText(QString::number(params.count));
}

QStringList TestDocument::argumentsForEvaluator() {
    QStringList args = script;
    // The doubled backslashes reach the fake engine as \n and \t escapes, which it turns into real
    // line breaks and tabs. With the default record the output holds "value: DBL 0.5" and
    // "comment: Reached 3".
    if (args.isEmpty())
        args << QStringLiteral(
                    "w:EXPERIMENT_STARTING\\nvalue: DBL %1\\ncomment: Reached %2\\nmatrix: MATRIX\\n1\\t2\\n"
                    "3\\t4\\nEND MATRIX\\nEXPERIMENT_DONE\\n")
                    .arg(params.value)
                    .arg(params.count);
    // Each request uses up a seed, with a script too, so the default 7 becomes 8 and a later save
    // stores 8.
    params.randomSeed += 1;
    return args;
}

QString TestDocument::parametersReport() {
    return QStringLiteral("Test:\n\nValue: %1\nCount: %2").arg(params.value).arg(params.count);
}

void TestDocument::setPlotCodeStrings() {
    // The generated part is rebuilt on each call so the report follows params; the fixed part is
    // filled once, so fixedTemplate must be changed before that.
    generatedPlotCode =
        QStringLiteral("parameters: VERBATIM\n%1\nEND VERBATIM\n").arg(parametersReport()).toStdString();
    if (fixedPlotCode.empty())
        fixedPlotCode = fixedTemplate.toStdString();
}

void TestDocument::helpButton() {
    ++helpRequests;
    openHelp();
}

void TestDocument::finishCalculation() {
    results << QString::fromStdString(std::string(evaluatorOutput()));
    if (!readyPlots.empty())
        presentPlots(readyPlots);
    else
        OrvaneDocument::finishCalculation();
}

// Copies the fields into params first, so typed values are saved too; setupParametersWindow() must
// have created them. Little-endian layout: count at byte 0, randomSeed at 4, value at 8, 16 bytes
// in all.
QByteArray TestDocument::dataOfType(const QString&) {
    synchronizeParamsToUserInterface();
    QByteArray data(kRecordSize, '\0');
    qToLittleEndian<qint32>(params.count, data.data());
    qToLittleEndian<qint32>(params.randomSeed, data.data() + 4);
    qToLittleEndian<double>(params.value, data.data() + 8);
    return data;
}

// Relies on the 16 bytes that minimumFileSize() asks for. It fills params alone; the fields follow
// through synchronizeUserInterfaceToParams().
bool TestDocument::readFromData(const QByteArray& data, const QString&, QString*) {
    params.count = qFromLittleEndian<qint32>(data.constData());
    params.randomSeed = qFromLittleEndian<qint32>(data.constData() + 4);
    params.value = qFromLittleEndian<double>(data.constData() + 8);
    return true;
}

QStringList TestDocument::batchParameterNames() const {
    return {QStringLiteral("count"), QStringLiteral("value"), QStringLiteral("randomSeed"),
            QStringLiteral("enginePath"), QStringLiteral("script")};
}

bool TestDocument::setBatchParameter(const QString& name, const QString& value, QString* error) {
    bool ok = false;
    if (name == QLatin1String("enginePath")) {
        searchPaths = {value};
        return true;
    }
    if (name == QLatin1String("script")) {
        // Steps are separated by single spaces, so a step cannot contain one: "w:a b" becomes
        // "w:a" and "b".
        script = value.split(u' ');
        return true;
    }
    if (name == QLatin1String("value"))
        params.value = value.toDouble(&ok);
    else if (name == QLatin1String("count"))
        params.count = value.toInt(&ok);
    else if (name == QLatin1String("randomSeed"))
        params.randomSeed = value.toInt(&ok);
    else
        return OrvaneDocument::setBatchParameter(name, value, error);
    // A failed conversion has already stored 0 in the record; the false result tells the caller.
    if (!ok && error)
        *error = QStringLiteral("\"%1\" is not a number").arg(value);
    return ok;
}

// A count of 3 exports "count\n3\n"; a count of 1 or less exports no file.
QList<OrvaneDocument::ExportFile> TestDocument::batchExports() {
    if (params.count > 1)
        return {
            {QStringLiteral("Trials.txt"), QByteArray("count\n") + QByteArray::number(params.count) + '\n'}};
    return {};
}

QStringList TestDocument::evaluatorSearchPaths() const {
    return searchPaths.isEmpty() ? QStringList{fakeEngine()} : searchPaths;
}
