/*
 * Carries out a command-line batch: the documents named or newly made are calculated once each
 * without windows, and their plots, reports and exports go into one folder. run drives it: parse
 * fills Options, BatchContext switches the process over, all documents are made and named, the
 * --set names are checked, and then each document passes through calculate and writeOutputs. A
 * document's troubles gather in its failures list, so one failing document does not stop the
 * others; they are printed at the end and make the exit status 1. Wrong options end the run with 2
 * before any calculation.
 */
#include "BatchRunner.h"

#include "Alerts.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FileSaving.h"
#include "OrvaneDocument.h"
#include "PlotFileNames.h"
#include "PlotView.h"
#include "PlotWindowController.h"
#include "RecordKeys.h"
#include "ShellHooks.h"
#include "UserSettings.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kLargestSide = 2000; // view units; bitmaps are drawn at several pixels per unit
// Seven days, 604800 seconds. calculate multiplies by 1000 for the timer, and 604800000
// milliseconds still fits a 32-bit int; a limit above 2147483 seconds would overflow there.
constexpr int kLongestTimeout = 7 * 24 * 3600;

// The initial values are the defaults of a run that names nothing but documents. The usage text
// states the same defaults in words, so change both together.
struct Options {
    QString output = QStringLiteral(".");
    QStringList formats = {QStringLiteral("pdf"), QStringLiteral("png")};
    QSize size{640, 480};
    bool plotCode = false;
    int timeoutSeconds = 0; // 0: no limit
    // A list, not a map: values keep the command line's order, and of two values for one name
    // calculate sets the later one last.
    QList<QPair<QString, QString>> sets;
    QList<QPair<QString, QString>> settings;
    // isNew decides how value is read and which of the controller's two ways of making a document
    // is taken.
    struct Source {
        bool isNew = false;
        QString value; // a file path, or a kind's batch name
    };
    QList<Source> sources;
};

// How each picture format is written.
using PictureWriter = PlotView::SaveResult (PlotView::*)(const QString&);
// This table both decides which names --format accepts and supplies the function that writes each
// format. The names double as file extensions. The usage text lists the formats separately, so a
// new entry has to be added there too.
const QList<QPair<QString, PictureWriter>>& pictureWriters() {
    static const QList<QPair<QString, PictureWriter>> writers{
        {QStringLiteral("pdf"), qOverload<const QString&>(&PlotView::savePlotAsPDF)},
        {QStringLiteral("png"), qOverload<const QString&>(&PlotView::savePlotAsPNG)},
        {QStringLiteral("svg"), qOverload<const QString&>(&PlotView::savePlotAsSVG)},
        {QStringLiteral("tif"), qOverload<const QString&>(&PlotView::savePlotAsTIFF)},
    };
    return writers;
}

// Matches the exact lower-case name. parse uses the null result to refuse a format; writeOutputs
// calls the result unchecked, which holds because the formats in Options are the defaults or have
// passed parse.
PictureWriter pictureWriter(const QString& format) {
    for (const auto& [name, writer] : pictureWriters())
        if (name == format)
            return writer;
    return nullptr;
}

bool splitAssignment(const QString& text, QPair<QString, QString>* out) {
    // Splits at the first equals sign, so "a=b=c" gives "a" and "b=c". The position is -1 without
    // a sign and 0 without a name, and both are refused; "a=" passes with an empty value.
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return false;
    *out = {text.left(eq), text.mid(eq + 1)};
    return true;
}

QStringList availableKindNames() {
    QStringList names;
    for (const DocumentKind& k : DocumentKinds::all())
        if (k.isAvailable())
            names << k.batchName;
    return names;
}

// Parses the options; on a wrong option returns false with the message.
bool parse(const QStringList& args, Options* o, QString* error) {
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option or a file. After the last argument it gives an empty string, which --output and
    // --timeout, for example, refuse with their own message.
    auto value = [&](qsizetype& i) -> QString { return i + 1 < args.size() ? args.at(++i) : QString(); };
    const QStringList kindNames = availableKindNames();
    QStringList formatNames;
    for (const auto& w : pictureWriters())
        formatNames << w.first;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--output")) {
            o->output = value(i);
            if (o->output.isEmpty()) {
                *error = QStringLiteral("--output needs a folder");
                return false;
            }
        } else if (a == QLatin1String("--format")) {
            // A given list replaces the default pair, and a second --format replaces the first.
            o->formats.clear();
            for (const QString& f : value(i).split(u',', Qt::SkipEmptyParts)) {
                // "PDF, png,pdf" ends as pdf and png: blanks and case do not matter, and a
                // repeated format is dropped so that no picture is written twice.
                const QString name = f.trimmed().toLower();
                if (!pictureWriter(name)) {
                    *error = QStringLiteral("unknown format \"%1\"; the formats are %2")
                                 .arg(f, formatNames.join(", "));
                    return false;
                }
                if (!o->formats.contains(name))
                    o->formats << name;
            }
            // Reached when the list is missing or holds nothing but commas, since empty parts are
            // skipped above.
            if (o->formats.isEmpty()) {
                *error = QStringLiteral("--format needs a list such as pdf,png");
                return false;
            }
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = value(i).split(u'x');
            bool okW = false, okH = false;
            // "640x480" splits into 640 and 480. With any other number of parts, as in "640" or
            // "640x480x2", both flags stay false and the check below refuses the value.
            const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
            const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
            if (!okW || !okH || w < 16 || h < 16 || w > kLargestSide || h > kLargestSide) {
                *error = QStringLiteral("--size takes WIDTHxHEIGHT, each from 16 to %1, such as 640x480")
                             .arg(kLargestSide);
                return false;
            }
            o->size = {w, h};
        } else if (a == QLatin1String("--plot-code")) {
            o->plotCode = true;
        } else if (a == QLatin1String("--timeout")) {
            bool ok = false;
            const int seconds = value(i).toInt(&ok);
            // The lowest value is 1 because 0 stands for no limit in Options.
            if (!ok || seconds < 1 || seconds > kLongestTimeout) {
                *error =
                    QStringLiteral("--timeout takes a number of seconds from 1 to %1").arg(kLongestTimeout);
                return false;
            }
            o->timeoutSeconds = seconds;
        } else if (a == QLatin1String("--set") || a == QLatin1String("--setting")) {
            // Only the form NAME=VALUE is checked here. Whether the name exists is found out
            // later: for settings in applySettings, for parameters in checkSetNames, which needs
            // the documents.
            QPair<QString, QString> assignment;
            if (!splitAssignment(value(i), &assignment)) {
                *error = QStringLiteral("%1 takes NAME=VALUE").arg(a);
                return false;
            }
            (a == QLatin1String("--set") ? o->sets : o->settings) << assignment;
        } else if (a == QLatin1String("--new")) {
            const QString kind = value(i);
            // makeDocuments uses the kind it looks up without a null check, so an unknown name has
            // to be stopped here.
            if (!kindNames.contains(kind)) {
                *error =
                    QStringLiteral("unknown kind \"%1\"; the kinds are %2").arg(kind, kindNames.join(", "));
                return false;
            }
            o->sources << Options::Source{true, kind};
        } else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option \"%1\"").arg(a);
            return false;
        } else {
            // Whatever does not begin with two dashes is taken as a file path. The file is not
            // looked at yet; if it cannot be opened, that becomes a failure of its document, not a
            // wrong option.
            o->sources << Options::Source{false, a};
        }
    }
    if (o->sources.isEmpty()) {
        *error = QStringLiteral("no documents: give files or --new KIND");
        return false;
    }
    return true;
}

// The process-wide switches of a batch run: no windows, alerts collected instead of shown, the
// settings of --setting. Whatever way the run ends, they are back as they were, and its documents closed.
class BatchContext {
public:
    // Overrides are cleared at the start as well, so the run sees only those of its own --setting
    // options. The sink captures this object, which therefore has to outlive it.
    BatchContext() {
        ShellHooks::setWindowsShown(false);
        UserSettings::registerDefaults();
        UserSettings::clearOverrides();
        // One line per failure: the alert's own line breaks become blanks.
        Alerts::setSink([this](const QString& message, const QString& informative) {
            alerts << (informative.isEmpty() ? message : message + u' ' + informative).simplified();
        });
    }
    // The sink goes first, because it writes into this object. The documents are closed while
    // windows are still switched off, and the overrides go last, so they hold until the documents
    // are gone.
    ~BatchContext() {
        Alerts::setSink({});
        DocumentController::shared()->closeAllDocuments();
        ShellHooks::setWindowsShown(true);
        UserSettings::clearOverrides();
    }
    // A copy would run the destructor a second time, ending the batch's state early, while the
    // sink still pointed at the first object.
    BatchContext(const BatchContext&) = delete;
    BatchContext& operator=(const BatchContext&) = delete;

    // Stops at the first setting that is refused, with the reason in error. Those already applied
    // stay in force until the destructor clears them.
    bool applySettings(const QList<QPair<QString, QString>>& settings, QString* error) {
        for (const auto& [key, value] : settings)
            if (!UserSettings::setOverride(key, value, error))
                return false;
        return true;
    }

    // What the sink has collected since calculate last emptied it.
    QStringList alerts;
};

// One document of the run, from its making to its files.
struct BatchDocument {
    // Begins the name of each file written for the document; makeNamesUnique may change it.
    QString name;
    // Null when the document could not be made, in which case failures says why. The shared
    // controller closes it at the end of the run.
    OrvaneDocument* document = nullptr;
    // One entry stops the document from going further: run skips it, or calculate returns before
    // its output is written.
    QStringList failures;
};

// Gives one entry per source in command-line order, including those that failed, so that their
// failures can be printed under a name.
QList<BatchDocument> makeDocuments(const Options& options) {
    auto* controller = DocumentController::shared();
    QList<BatchDocument> run;
    for (const Options::Source& source : options.sources) {
        BatchDocument b;
        if (source.isNew) {
            const DocumentKind* kind = DocumentKinds::byBatchName(source.value);
            QString why;
            b.document = controller->makeUntitledDocumentOfType(kind->typeName, &why);
            // A document that could not be made goes by its kind's title, or below by its file
            // name.
            b.name = b.document ? b.document->displayName() : kind->title;
            if (!b.document)
                b.failures << why;
        } else {
            QString message, informative;
            b.document = controller->makeDocumentWithContentsOfFile(source.value, &message, &informative);
            b.name = b.document ? b.document->displayName() : QFileInfo(source.value).fileName();
            if (!b.document)
                b.failures << informative;
        }
        // The window controllers are made although no window is shown, because calculate and
        // writeOutputs get the plots from plotWindowController. Adding the document to the shared
        // controller lets closeAllDocuments reach it later.
        if (b.document) {
            controller->addDocument(b.document);
            b.document->makeWindowControllers();
        }
        run << b;
    }
    return run;
}

// Two documents of one name would write over each other's files: the later ones become "name 2",
// "name 3", ..., said on standard output.
void makeNamesUnique(QList<BatchDocument>& run, QTextStream& out) {
    // Names are compared without regard to case, because on some file systems "Rates" and "rates"
    // are the same file.
    QSet<QString> taken;
    for (BatchDocument& b : run) {
        // Each candidate is tested against all names taken so far. With documents "A", "A 2" and
        // "A", the third tries "A 2", finds it taken and becomes "A 3".
        QString name = b.name;
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = QStringLiteral("%1 %2").arg(b.name).arg(n);
        if (name != b.name) {
            out << "Orvane: " << b.name << " is named " << name << " in this run\n";
            b.name = name;
        }
        taken.insert(name.toCaseFolded());
    }
}

// Every --set name must belong to some document of the run.
bool checkSetNames(const QList<BatchDocument>& run, const Options& options, QTextStream& err) {
    // The union of the parameter names of all documents that could be made, without repeats, in
    // the order met; the message below lists them.
    QStringList known;
    for (const BatchDocument& b : run)
        if (b.document)
            for (const QString& n : b.document->batchParameterNames())
                if (!known.contains(n))
                    known << n;
    // The loop goes on after a wrong name, so one run reports all of them.
    bool ok = true;
    for (const auto& set : options.sets) {
        if (known.contains(set.first))
            continue;
        err << "Orvane: --set " << set.first << ": no document of this run has a parameter \"" << set.first
            << "\"; "
            << (known.isEmpty() ? QStringLiteral("they have none") : "the names are " + known.join(", "))
            << "\n";
        ok = false;
    }
    return ok;
}

// Sets the --set values the document has, and runs one calculation to its end (or the timeout).
void calculate(BatchDocument& b, const Options& options, BatchContext& context) {
    // The result is told through b.failures alone: if it is still empty on return, the document
    // has at least one plot and writeOutputs may run.
    OrvaneDocument* d = b.document;
    for (const auto& [name, value] : options.sets) {
        // Not an error: the value is meant for another document, as checkSetNames has made sure
        // that at least one has the name.
        if (!d->batchParameterNames().contains(name))
            continue;
        QString why;
        if (!d->setBatchParameter(name, value, &why))
            b.failures << QStringLiteral("--set %1=%2: %3").arg(name, value, why);
    }
    // All refused values are collected before giving up, and nothing is calculated with only part
    // of them set.
    if (!b.failures.isEmpty())
        return;
    d->synchronizeUserInterfaceToParams();

    // Alerts left from making the documents or from an earlier calculation must not count against
    // this one.
    context.alerts.clear();
    // Two flags, because the end of a calculation and its success are different things: ended says
    // that calculationEnded came, delivered whether it came with true.
    bool delivered = false;
    bool ended = false;
    bool timedOut = false;
    QEventLoop loop;
    // Connected before beginCalculation, as the signal may come during that call. The loop is the
    // context object, so the connection ends with it and the document, which lives on, cannot call
    // a lambda whose local variables are gone.
    QObject::connect(d, &OrvaneDocument::calculationEnded, &loop, [&](bool ok) {
        delivered = ok;
        ended = true;
        loop.quit();
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // beginCalculation works as a toggle, so calling it with nothing in progress would start a
        // new calculation. The loop is quit below whether or not the stop brings a
        // calculationEnded.
        if (d->isCalculationInProgress())
            d->beginCalculation(); // stops it
        loop.quit();
    });
    d->beginCalculation();
    // If the calculation ended inside beginCalculation, quit was called before the loop ran and
    // had no effect; entering exec now could wait forever.
    if (!ended) {
        // Without a limit the timer is never started and the loop waits for the signal alone. A
        // --timeout of 30 becomes 30000 milliseconds, counted from here and not from the call of
        // beginCalculation.
        if (options.timeoutSeconds > 0)
            timeout.start(options.timeoutSeconds * 1000);
        loop.exec();
    }
    // Counts as timed out only if no end was reported; once calculationEnded has come, the checks
    // below decide.
    if (timedOut && !ended) {
        b.failures << QStringLiteral("no result within %1 seconds (--timeout): the calculation was stopped")
                          .arg(options.timeoutSeconds);
        return;
    }
    // An alert fails the document even if plots were delivered. It is tested before the missing
    // plots because its text tells more than the general message.
    if (!context.alerts.isEmpty()) {
        b.failures << context.alerts;
        return;
    }
    // Testing for plots here is what allows writeOutputs to take the first plot without asking.
    if (!delivered || d->plotWindowController()->plots().isEmpty())
        b.failures << QStringLiteral("no result: the calculation ended without plots");
}

// A key that readString finds no string for gives an empty one, so a missing comment simply prints
// as nothing.
QString stringOf(const orvane::Dictionary& d, const char* key) {
    const std::string* s = orvane::readString(d, key);
    return s ? QString::fromStdString(*s) : QString();
}

// Cells are parted by tabs and each row ends with a line break: rows (a, b) and (1, 2) give
// "a\tb\n1\t2\n". A null matrix gives empty text, and the caller still writes the file.
QByteArray matrixText(const orvane::Matrix* matrix) {
    QByteArray text;
    if (!matrix)
        return text;
    for (const auto& row : *matrix) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                text += '\t';
            text += QByteArray::fromStdString(row[c]);
        }
        text += '\n';
    }
    return text;
}

// One line per plot: a line break or tab inside a name or comment is written as \n or \t (and a
// backslash as \\), so that scripts can read the lines.
QString oneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    // Going character by character escapes each one once; replacing in several passes could double
    // the backslashes just added. Since backslashes are escaped too, a real line break becomes \n,
    // while a backslash followed by n in the text becomes \\n.
    for (const QChar c : text) {
        if (c == u'\\')
            line += QStringLiteral("\\\\");
        else if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (c == u'\t')
            line += QStringLiteral("\\t");
        else
            line += c;
    }
    return line;
}

QString fileSafe(const QString& title) {
    return QString::fromStdString(orvane::fileNameSafe(title.toStdString()));
}

// Needs a document that calculate finished without failures. A file that cannot be written adds a
// failure, and the remaining files are still tried.
void writeOutputs(BatchDocument& b, const QDir& dir, const Options& options, QTextStream& out) {
    OrvaneDocument* d = b.document;
    const QList<orvane::DictionaryPtr> plots = d->plotWindowController()->plots();
    auto write = [&](const QString& fileName, const QByteArray& data) {
        const QString path = dir.filePath(fileName);
        const FileSaving::Result saved = FileSaving::saveAtomically(path, data);
        if (!saved.ok)
            b.failures << QStringLiteral("cannot write \"%1\": %2").arg(path, saved.error);
    };
    // A view of its own that is never shown, so --size alone sets the picture's size. It is used
    // again for each plot in turn.
    PlotView view;
    view.resize(options.size);
    for (const orvane::DictionaryPtr& plot : plots) {
        const QString title = stringOf(*plot, orvane::keys::shortTitle);
        // Document "Rates" with a plot titled "Speed" gives "Rates - Speed.pdf" and "Rates -
        // Speed.png" in the default formats.
        const QString base = QStringLiteral("%1 - %2").arg(b.name, fileSafe(title));
        // Plots with this key are written as the text of their data matrix, once, whatever the
        // formats are; they are not drawn.
        if (plot->has(orvane::keys::customView)) {
            write(base + QStringLiteral(".txt"), matrixText(plot->get(orvane::keys::dataMatrix).matrix()));
        } else {
            view.displayPlot(plot);
            for (const QString& format : options.formats) {
                const QString path = dir.filePath(base + u'.' + format);
                const PlotView::SaveResult r = (view.*pictureWriter(format))(path);
                if (!r.ok)
                    b.failures << QStringLiteral("cannot write \"%1\": %2").arg(path, r.error);
            }
        }
        // Printed even if one of the plot's files failed; the failure itself goes to the error
        // stream at the end of the run.
        out << oneLine(b.name) << ": " << oneLine(title) << ": "
            << oneLine(stringOf(*plot, orvane::keys::comment)) << "\n";
    }
    // The parameters and results reports are read from the first plot alone. calculate has made
    // sure that there is one.
    const orvane::Dictionary& first = *plots.first();
    write(b.name + QStringLiteral(" Parameters.txt"),
          stringOf(first, orvane::keys::parametersReport).toUtf8());
    // The results report may run to hundreds of megabytes: streamed as it is made, never copied.
    const QString resultsPath = dir.filePath(b.name + QStringLiteral(" Results.txt"));
    const FileSaving::Result saved =
        FileSaving::saveText(resultsPath, first.get(orvane::keys::resultsReport));
    if (!saved.ok)
        b.failures << QStringLiteral("cannot write \"%1\": %2").arg(resultsPath, saved.error);
    // What the results window's analysis pane shows, line for line.
    write(b.name + QStringLiteral(" Analysis.txt"),
          QByteArray::fromStdString(orvane::analysisText(d->plotWindowController()->analysis())));
    for (const OrvaneDocument::ExportFile& f : d->batchExports())
        write(b.name + u' ' + f.suffix, f.contents);
    if (options.plotCode) {
        const std::vector<std::string>& texts = d->plotWindowController()->plotCodeStrings();
        // The generated plot code, the second of the three texts; experiments that build their plots
        // from the numbers generate none.
        if (texts.size() >= 2)
            write(b.name + QStringLiteral(" Plot Code.txt"), QByteArray::fromStdString(texts[1]));
    }
}

// The folder, made if missing; false with the system's reason.
bool makeOutputFolder(const QString& folder, QString* reason) {
    // mkpath also succeeds when the folder is there already.
    if (QDir().mkpath(folder))
        return true;
    // mkpath gives no reason: ask the system for the one of the first part that cannot be made.
    QString path;
    // For "/a/b" the parts are an empty one, "a" and "b", so path grows from "/" to "/a/" to
    // "/a/b/". The absolute path is used so that the walk starts at the root.
    for (const QString& part : QDir::cleanPath(QDir(folder).absolutePath()).split(u'/')) {
        path += part + u'/';
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                *reason = QStringLiteral("%1 is not a folder").arg(QDir::cleanPath(path));
                return false;
            }
            continue;
        }
        // A real attempt, so that errno holds the system's reason; it has to be read before
        // another call can change it. Folders made on the way stay.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            *reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    *reason = QStringLiteral("unknown reason");
    return false;
}

} // namespace

// The setting keys and the kinds are filled in when the text is asked for, so they follow the
// program; options, formats and defaults are fixed words to be kept in step with parse.
QString BatchRunner::usage() {
    QStringList later;
    for (const DocumentKind& k : DocumentKinds::all())
        if (!k.isAvailable())
            later << k.batchName;
    // Kinds that are not available are named in brackets after those that --new accepts.
    QString kinds = availableKindNames().join(QStringLiteral(", "));
    if (!later.isEmpty())
        kinds += QStringLiteral(" (not in this version: %1)").arg(later.join(", "));
    return QStringLiteral(
               "Usage: Orvane --batch [--output DIR] [--format LIST] [--size WxH] [--plot-code]\n"
               "                      [--timeout SECONDS] [--set NAME=VALUE]... [--setting KEY=VALUE]...\n"
               "                      (FILE | --new KIND)...\n"
               "       Orvane --batch --kinds\n"
               "\n"
               "Calculates each document once, without windows, and writes into DIR (default: the current\n"
               "folder) \"D - S.F\" for each plot S of document D and format F (\"D - S.txt\" with the data "
               "of\n"
               "a table), \"D Parameters.txt\", \"D Results.txt\", \"D Analysis.txt\" (what theory "
               "predicts\n"
               "beside the run) and, where the run filled one, \"D Trials.txt\".\n"
               "One line per plot goes to standard output: \"D: S: comment\" (a line break in them written "
               "as\n"
               "\\n). Documents of the same name are written as \"D 2\", \"D 3\", ..., which is said first.\n"
               "\n"
               "  --output DIR         folder for the files (created if missing)\n"
               "  --format LIST        comma-separated, from pdf, png, svg, tif (default pdf,png)\n"
               "  --size WxH           the plot's size in view units (default 640x480)\n"
               "  --plot-code          also write \"D Plot Code.txt\", the plot code generated for the run\n"
               "  --timeout SECONDS    stop a calculation that has no result after this long\n"
               "  --set NAME=VALUE     set a parameter in every document that has it\n"
               "  --setting KEY=VALUE  use this value of a setting for this run only; KEY is one of\n"
               "                       %1\n"
               "  --new KIND           a new document with its defaults; KIND is one of\n"
               "                       %2\n"
               "  --kinds              print the kinds --new accepts, one per line\n"
               "  FILE                 an Orvane document; its kind follows its extension\n"
               "\n"
               "Exit status: 0 when everything was written, 1 after failures, 2 for wrong options.\n")
        .arg(UserSettings::keys().join(QStringLiteral(",\n                       ")), kinds);
}

int BatchRunner::run(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Answered only as the sole argument, and before any process-wide switch is touched.
    if (args.size() == 1 &&
        (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << usage();
        out.flush();
        return 0;
    }
    // One bare name per line and nothing else, so that scripts can read the list.
    if (args.size() == 1 && args.first() == QLatin1String("--kinds")) {
        for (const QString& name : availableKindNames())
            out << name << "\n";
        out.flush();
        return 0;
    }
    Options options;
    QString error;
    if (!parse(args, &options, &error)) {
        err << "Orvane: " << error << "\n\n" << usage();
        err.flush();
        return 2;
    }

    // Made once the options are known to be good. From here on, each return runs its destructor,
    // which closes the documents and ends the batch settings.
    BatchContext context;
    // Comes before the documents are made, so that the overrides are in force while they are built
    // as well as when they calculate.
    if (!context.applySettings(options.settings, &error)) {
        err << "Orvane: --setting: " << error << "\n\n" << usage();
        err.flush();
        return 2;
    }

    // Every document is made first: --set names are checked against the whole run.
    QList<BatchDocument> run = makeDocuments(options);
    makeNamesUnique(run, out);
    // Ends the run before the output folder is made, so a mistyped parameter name leaves nothing
    // on disk.
    if (!checkSetNames(run, options, err)) {
        err.flush();
        return 2;
    }

    int status = 0;
    QString why;
    // Without a folder no time is spent on calculating, but the loop at the end still reports the
    // documents that could not be made.
    if (!makeOutputFolder(options.output, &why)) {
        err << "Orvane: cannot create the output folder \"" << options.output << "\": " << why << "\n";
        status = 1;
    } else {
        const QDir dir(options.output);
        for (BatchDocument& b : run) {
            // Passes over documents that could not be made; their failures wait for the loop
            // below.
            if (!b.document || !b.failures.isEmpty())
                continue;
            // Documents are taken strictly one after another: they share the context's alert list,
            // which could not tell two running calculations apart.
            calculate(b, options, context);
            if (b.failures.isEmpty())
                writeOutputs(b, dir, options, out);
        }
    }
    // Failures are printed together after the last document, in command-line order. A single one
    // makes the status 1, even if other documents were written in full.
    for (const BatchDocument& b : run) {
        for (const QString& failure : b.failures) {
            err << oneLine(b.name) << ": " << failure << "\n";
            status = 1;
        }
    }
    out.flush();
    err.flush();
    return status;
}
