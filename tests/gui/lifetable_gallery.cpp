// Runs the engine of this build for a life table, reads its output with the generated plot code and the
// template, and renders what the results window shows to PNG files for a person to look at: the plots
// through the plot view, the two table views grabbed as widgets, and the results window showing each.
// Also the document's parameters window: new, with a typed table, and stochastic.
// Usage: lifetable_gallery OUTPUT_FOLDER
#include "AgeStructureView.h"
#include "DocumentKind.h"
#include "LifeTableDocument.h"
#include "LifeTableParameters.h"
#include "PlotCodeParser.h"
#include "PlotView.h"
#include "PlotWindowController.h"
#include "RecordKeys.h"
#include "SimpleTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSlider>

#include <cstdio>

using namespace orvane;

namespace {

std::string framedOutput(const std::vector<std::string>& args) {
    QStringList words;
    for (const auto& a : args)
        words << QString::fromStdString(a);
    QProcess engine;
    engine.start(QStringLiteral(ORVANE_BIN_DIR "/Evaluator"), words);
    engine.waitForFinished(60000);
    const std::string out = engine.readAllStandardOutput().toStdString();
    const std::string start = "EXPERIMENT_STARTING\n", done = "EXPERIMENT_DONE";
    const std::size_t from = out.find(start), to = out.find(done);
    if (from == std::string::npos || to == std::string::npos)
        return {};
    return out.substr(from + start.size(), to + done.size() - from - start.size());
}

void render(const QString& folder, const QString& prefix, LifeTableParameters p) {
    const std::string output = framedOutput(p.argumentsForEvaluator());
    QFile templateFile(QStringLiteral(ORVANE_SOURCE_DIR "/resources/plotcode/lifeTablePlotCode.txt"));
    templateFile.open(QIODevice::ReadOnly);
    Dictionary root;
    parsePlotCode(output, root);
    parsePlotCode(p.generatedPlotCode(output), root);
    parsePlotCode(templateFile.readAll().toStdString(), root);
    templateFile.seek(0);
    // The results window as the document fills it, showing each plot in turn.
    PlotWindowController window;
    window.resize(760, 520);
    window.show();
    window.setPlotCode({output, p.generatedPlotCode(output), templateFile.readAll().toStdString()});
    for (int i = 0; i < window.plotsPopUpButton()->count(); ++i) {
        window.selectPlotAtIndex(i);
        QApplication::processEvents();
        window.grab().save(folder + "/" + prefix + " window " + QString::number(i) + ".png");
    }

    const List* plots = root.get("plots").list();
    if (!plots)
        return;
    for (const Value& v : *plots) {
        const DictionaryPtr plot = v.dictionaryPtr();
        const QString title = QString::fromStdString(*readString(*plot, keys::shortTitle));
        const QString file = folder + "/" + prefix + " - " + title + ".png";
        const std::string* custom = readString(*plot, keys::customView);
        if (!custom) {
            PlotView view;
            view.resize(640, 480);
            view.displayPlot(plot);
            view.renderImage(1.0).save(file);
        } else if (*custom == "Simple Table View") {
            SimpleTableView view;
            view.setEditable(false);
            view.setColumnTitles({"x", "px", "qx", "dx", "ex", "lx", "mx", "lx·mx"});
            view.setDataMatrix(plot->get(keys::dataMatrix).matrixPtr());
            view.resize(640, 300);
            view.sizeToFit();
            view.grab().save(file);
        } else {
            AgeStructureView view;
            view.setResultsMatrix(plot->get(keys::dataMatrix).matrixPtr());
            view.resize(640, 300);
            view.slider()->setValue(view.sliderPositionForTime(4.5));
            view.grab().save(file);
        }
        std::printf("%s\n", qPrintable(file));
    }
}

// The parameters window as it is first shown, after a table was typed, and with stochasticity on.
void renderWindow(const QString& folder) {
    LifeTableDocument d;
    d.setKind(*DocumentKinds::byTypeName(QStringLiteral("LifeTable")));
    d.makeWindowControllers();
    QMainWindow* window = d.parametersWindow();
    window->show();
    QApplication::processEvents();
    window->grab().save(folder + "/Window new.png");

    std::string why;
    d.params.setField("lifeTable", "500,1,0;300,0.6,0.5;150,0.3,1.8;50,0.1,1.2;0,0.02,0.4", &why);
    d.params.timePeriods = 30;
    d.synchronizeUserInterfaceToParams();
    QApplication::processEvents();
    window->grab().save(folder + "/Window typed.png");

    d.params.stochasticity = 1;
    d.synchronizeUserInterfaceToParams();
    window->resize(window->width(), window->height() + 120); // the table takes the room
    QApplication::processEvents();
    window->grab().save(folder + "/Window stochastic.png");
    std::printf("%s\n", qPrintable(folder + "/Window *.png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: lifetable_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    render(folder, "New", LifeTableParameters::newDocument());

    LifeTableParameters cohort = LifeTableParameters::newDocument();
    std::string why;
    cohort.setField(
        "lifeTable",
        "500,1,0,0,0;300,0.6,0.05,0.5,0.2;150,0.3,0.05,1.8,0.4;50,0.1,0.02,1.2,0.3;0,0.02,0,0.4,0.1", &why);
    cohort.setField("stochasticity", "1", &why);
    cohort.setField("timePeriods", "30", &why);
    render(folder, "Stochastic", cohort);
    renderWindow(folder);
    return 0;
}
