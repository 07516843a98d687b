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
#include <QTextStream>

namespace {

constexpr int kLargestSide = 2000; // view units; bitmaps are drawn at several pixels per unit

struct Options {
    QString output = QStringLiteral(".");
    QStringList formats = {QStringLiteral("pdf"), QStringLiteral("png")};
    QSize size{640, 480};
    QList<QPair<QString, QString>> sets;
    QList<QPair<QString, QString>> settings;
    struct Source {
        bool isNew = false;
        QString value; // a file path, or a kind's batch name
    };
    QList<Source> sources;
};

struct UsageError {
    QString message;
};

bool splitAssignment(const QString& text, QPair<QString, QString>* out) {
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return false;
    *out = {text.left(eq), text.mid(eq + 1)};
    return true;
}

// Parses the options; on a wrong option returns false with the message.
bool parse(const QStringList& args, Options* o, QString* error) {
    auto value = [&](qsizetype& i) -> QString {
        if (i + 1 >= args.size())
            return QString();
        return args.at(++i);
    };
    QStringList kindNames;
    for (const DocumentKind& k : DocumentKinds::all())
        kindNames << k.batchName;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--output")) {
            o->output = value(i);
            if (o->output.isEmpty()) {
                *error = QStringLiteral("--output needs a folder");
                return false;
            }
        } else if (a == QLatin1String("--format")) {
            const QString list = value(i);
            o->formats.clear();
            for (const QString& f : list.split(u',', Qt::SkipEmptyParts)) {
                const QString name = f.trimmed().toLower();
                if (!QStringList{"pdf", "png", "svg", "tif"}.contains(name)) {
                    *error =
                        QStringLiteral("unknown format \"%1\"; the formats are pdf, png, svg and tif").arg(f);
                    return false;
                }
                if (!o->formats.contains(name))
                    o->formats << name;
            }
            if (o->formats.isEmpty()) {
                *error = QStringLiteral("--format needs a list such as pdf,png");
                return false;
            }
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = value(i).split(u'x');
            bool okW = false, okH = false;
            const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
            const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
            if (!okW || !okH || w < 16 || h < 16 || w > kLargestSide || h > kLargestSide) {
                *error = QStringLiteral("--size takes WIDTHxHEIGHT, each from 16 to %1, such as 640x480")
                             .arg(kLargestSide);
                return false;
            }
            o->size = {w, h};
        } else if (a == QLatin1String("--set") || a == QLatin1String("--setting")) {
            QPair<QString, QString> assignment;
            if (!splitAssignment(value(i), &assignment)) {
                *error = QStringLiteral("%1 takes NAME=VALUE").arg(a);
                return false;
            }
            (a == QLatin1String("--set") ? o->sets : o->settings) << assignment;
        } else if (a == QLatin1String("--new")) {
            const QString kind = value(i);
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
            o->sources << Options::Source{false, a};
        }
    }
    if (o->sources.isEmpty()) {
        *error = QStringLiteral("no documents: give files or --new KIND");
        return false;
    }
    return true;
}

QString fileSafe(const QString& title) {
    return QString::fromStdString(orvane::fileNameSafe(title.toStdString()));
}

bool writeFile(const QString& path, const QByteArray& data, QString* error) {
    const FileSaving::Result saved = FileSaving::saveAtomically(path, data);
    *error = saved.error;
    return saved.ok;
}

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

QString stringOf(const orvane::Dictionary& d, const char* key) {
    const std::string* s = orvane::readString(d, key);
    return s ? QString::fromStdString(*s) : QString();
}

// One document of the run, from its making to its files.
class BatchDocument {
public:
    QString name;
    OrvaneDocument* document = nullptr;
    QStringList failures;
};

} // namespace

QString BatchRunner::usage() {
    QStringList kinds;
    QStringList later;
    for (const DocumentKind& k : DocumentKinds::all())
        (k.isAvailable() ? kinds : later) << k.batchName;
    if (!later.isEmpty())
        kinds << QStringLiteral("(not in this version: %1)").arg(later.join(", "));
    return QStringLiteral(
               "Usage: Orvane --batch [--output DIR] [--format LIST] [--size WxH] [--set NAME=VALUE]...\n"
               "                      [--setting KEY=VALUE]... (FILE | --new KIND)...\n"
               "\n"
               "Calculates each document once, without windows, and writes into DIR (default: the current\n"
               "folder) \"D - S.F\" for each plot S of document D and format F, \"D Parameters.txt\",\n"
               "\"D Results.txt\" and, where the run filled one, \"D Trials.txt\". One line per plot goes "
               "to\n"
               "standard output: \"D: S: comment\".\n"
               "\n"
               "  --output DIR         folder for the files (created if missing)\n"
               "  --format LIST        comma-separated, from pdf, png, svg, tif (default pdf,png)\n"
               "  --size WxH           the plot's size in view units (default 640x480)\n"
               "  --set NAME=VALUE     set a parameter in every document that has it\n"
               "  --setting KEY=VALUE  use this value of a setting for this run only; KEY is one of\n"
               "                       %1\n"
               "  --new KIND           a new document with its defaults; KIND is one of\n"
               "                       %2\n"
               "  FILE                 an Orvane document; its kind follows its extension\n"
               "\n"
               "Exit status: 0 when everything was written, 1 after failures, 2 for wrong options.\n")
        .arg(UserSettings::keys().join(QStringLiteral(",\n                       ")),
             kinds.join(QStringLiteral(", ")));
}

int BatchRunner::run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() == 1 &&
        (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << usage();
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
    UserSettings::registerDefaults();
    UserSettings::clearOverrides();
    for (const auto& [key, value] : options.settings) {
        if (!UserSettings::setOverride(key, value, &error)) {
            err << "Orvane: --setting: " << error << "\n\n" << usage();
            err.flush();
            return 2;
        }
    }

    ShellHooks::setWindowsShown(false);
    // Alerts become failure reasons of the document being worked on.
    QStringList alerts;
    Alerts::setSink([&alerts](const QString& message, const QString& informative) {
        // One line per failure: the alert's own line breaks become blanks.
        alerts << (informative.isEmpty() ? message : message + u' ' + informative).simplified();
    });
    auto* controller = DocumentController::shared();

    // Make every document first: --set names are checked against the whole run.
    QList<BatchDocument> run;
    for (const Options::Source& source : options.sources) {
        BatchDocument b;
        if (source.isNew) {
            const DocumentKind* kind = DocumentKinds::byBatchName(source.value);
            QString why;
            b.document = controller->makeUntitledDocumentOfType(kind->typeName, &why);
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
        if (b.document) {
            controller->addDocument(b.document);
            b.document->makeWindowControllers();
        }
        run << b;
    }

    int status = 0;
    // Every --set name must belong to some document of the run.
    QStringList known;
    for (const BatchDocument& b : run)
        if (b.document)
            for (const QString& n : b.document->batchParameterNames())
                if (!known.contains(n))
                    known << n;
    for (const auto& [name, value] : options.sets) {
        if (!known.contains(name)) {
            err << "Orvane: --set " << name << ": no document of this run has a parameter \"" << name
                << "\"; "
                << (known.isEmpty() ? QStringLiteral("they have none") : "the names are " + known.join(", "))
                << "\n";
            status = 2;
        }
    }

    if (status == 0) {
        QDir dir(options.output);
        const bool haveFolder = dir.mkpath(QStringLiteral("."));
        if (!haveFolder) {
            err << "Orvane: cannot create the output folder \"" << options.output << "\"\n";
            status = 1;
        }
        for (BatchDocument& b : run) {
            if (!haveFolder)
                break;
            if (!b.document)
                continue;
            OrvaneDocument* d = b.document;
            for (const auto& [name, value] : options.sets) {
                if (!d->batchParameterNames().contains(name))
                    continue;
                QString why;
                if (!d->setBatchParameter(name, value, &why))
                    b.failures << QStringLiteral("--set %1=%2: %3").arg(name, value, why);
            }
            if (!b.failures.isEmpty())
                continue;
            d->synchronizeUserInterfaceToParams();

            alerts.clear();
            bool delivered = false;
            bool ended = false;
            QEventLoop loop;
            QObject::connect(d, &OrvaneDocument::calculationEnded, &loop, [&](bool ok) {
                delivered = ok;
                ended = true;
                loop.quit();
            });
            d->beginCalculation();
            if (!ended)
                loop.exec();
            const QList<orvane::DictionaryPtr> plots = d->plotWindowController()->plots();
            if (!alerts.isEmpty()) {
                b.failures << alerts;
                continue;
            }
            if (!delivered || plots.isEmpty()) {
                b.failures << QStringLiteral("no result: the calculation ended without plots");
                continue;
            }

            auto write = [&](const QString& fileName, const QByteArray& data) {
                QString why;
                if (!writeFile(dir.filePath(fileName), data, &why))
                    b.failures << QStringLiteral("cannot write \"%1\": %2").arg(dir.filePath(fileName), why);
            };
            PlotView view;
            view.resize(options.size);
            for (const orvane::DictionaryPtr& plot : plots) {
                const QString title = fileSafe(stringOf(*plot, orvane::keys::shortTitle));
                const QString base = QStringLiteral("%1 - %2").arg(b.name, title);
                if (plot->has(orvane::keys::customView)) {
                    write(base + QStringLiteral(".txt"),
                          matrixText(plot->get(orvane::keys::dataMatrix).matrix()));
                } else {
                    view.displayPlot(plot);
                    for (const QString& format : options.formats) {
                        const QString path = dir.filePath(base + u'.' + format);
                        PlotView::SaveResult r = format == QLatin1String("pdf")   ? view.savePlotAsPDF(path)
                                                 : format == QLatin1String("png") ? view.savePlotAsPNG(path)
                                                 : format == QLatin1String("svg") ? view.savePlotAsSVG(path)
                                                                                  : view.savePlotAsTIFF(path);
                        if (!r.ok)
                            b.failures << QStringLiteral("cannot write \"%1\": %2").arg(path, r.error);
                    }
                }
                out << b.name << ": " << stringOf(*plot, orvane::keys::shortTitle) << ": "
                    << stringOf(*plot, orvane::keys::comment) << "\n";
            }
            const orvane::Dictionary& first = *plots.first();
            write(b.name + QStringLiteral(" Parameters.txt"),
                  stringOf(first, orvane::keys::parametersReport).toUtf8());
            write(b.name + QStringLiteral(" Results.txt"),
                  stringOf(first, orvane::keys::resultsReport).toUtf8());
            for (const OrvaneDocument::ExportFile& f : d->batchExports())
                write(b.name + u' ' + f.suffix, f.contents);
        }
        for (const BatchDocument& b : run) {
            for (const QString& failure : b.failures) {
                err << b.name << ": " << failure << "\n";
                status = 1;
            }
        }
    }

    out.flush();
    err.flush();
    Alerts::setSink({});
    controller->closeAllDocuments();
    ShellHooks::setWindowsShown(true);
    UserSettings::clearOverrides();
    return status;
}
