// What the widget tests share: alerts caught instead of shown, clicks where a user clicks, files read and
// written whole, and the experiment documents driven through their windows with the engine of this build.
#pragma once

#include "Alerts.h"
#include "OrvaneDocument.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace guitest {

inline const QString kEvaluator = QStringLiteral(ORVANE_BIN_DIR "/Evaluator");
inline const QString kOrvane = QStringLiteral(ORVANE_BIN_DIR "/Orvane");

// Every alert shown while it exists, in order, instead of on the screen.
struct AlertCatcher {
    QStringList messages;
    QStringList informatives;
    AlertCatcher() {
        Alerts::setSink([this](const QString& m, const QString& i) {
            messages << m;
            informatives << i;
        });
    }
    ~AlertCatcher() { Alerts::setSink({}); }
};

// Clicks a radio button or check box on its indicator, where a user would.
inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// An experiment document as the application makes it, with the engine of this build.
template <class Document> class WithEngineOfThisBuild : public Document {
public:
    QStringList evaluatorSearchPaths() const override { return {kEvaluator}; }
    // Replaces the argument vector when set (the real one is still asked for, so the seed is used up).
    QStringList forcedArguments;
    QStringList argumentsForEvaluator() override {
        const QStringList real = Document::argumentsForEvaluator();
        return forcedArguments.isEmpty() ? real : forcedArguments;
    }
};

// A widget of the parameters window by its name in the layout; a missing one ends the test program.
template <class W> W* child(OrvaneDocument& d, const char* name) {
    W* w = d.parametersWindow()->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s in the parameters window", name);
    return w;
}

// A cell of the trials table as it shows.
inline QString cell(OrvaneDocument& d, int row, int column) {
    QAbstractItemModel* m = d.multipleTrialsResultsTable()->model();
    return m->data(m->index(row, column)).toString();
}

// Calculates (with Return in a field, or the button's action) and waits for the result; returns the
// engine's arguments.
inline QStringList calculate(OrvaneDocument& d, bool* delivered, QLineEdit* returnIn = nullptr) {
    QSignalSpy ended(&d, &OrvaneDocument::calculationEnded);
    QStringList args;
    if (returnIn) {
        // The shortcut clicks the button the way a click looks: pressed, then released a moment later.
        const auto c = QObject::connect(d.calculateButton(), &QAbstractButton::clicked, &d, [&] {
            if (d.evaluator())
                args = d.evaluator()->arguments();
        });
        QTest::keyClick(returnIn, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return !args.isEmpty() || !ended.isEmpty(); }, 2000))
            qWarning("Return did not start the calculation");
        QObject::disconnect(c);
    } else {
        d.beginCalculation();
        if (d.evaluator())
            args = d.evaluator()->arguments();
    }
    *delivered = (!ended.isEmpty() || ended.wait(20000)) && ended.first().first().toBool();
    return args;
}

// The application of this build in the batch mode, offscreen, with its settings kept in `dir`:
// "--batch --output <dir>/out" and the arguments, each "%1" in them replaced by the folder.
struct BatchRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

inline BatchRun runBatch(const QStringList& arguments, const QTemporaryDir& dir) {
    QStringList args{"--batch", "--output", dir.filePath("out")};
    for (const QString& a : arguments)
        args << QString(a).replace("%1", dir.path());

    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    orvane.setProcessEnvironment(env);
    orvane.start(kOrvane, args);
    BatchRun run;
    run.finished = orvane.waitForFinished(60000);
    run.exitCode = orvane.exitCode();
    run.out = QString::fromUtf8(orvane.readAllStandardOutput());
    run.err = QString::fromUtf8(orvane.readAllStandardError());
    return run;
}

} // namespace guitest
