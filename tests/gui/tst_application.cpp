// The application as a user starts it: the welcome window offers every experiment and makes a document
// of the chosen kind, quitting asks about unsaved documents, and the settings are written once with
// their defaults and never overwritten.

#include "DocumentController.h"
#include "DocumentKind.h"
#include "GuiTestSupport.h"
#include "OrvaneController.h"
#include "Settings.h"
#include "StartupWindow.h"
#include "UserSettings.h"

#include <QSettings>
#include <QtTest>

using namespace guitest;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("OrvaneTest");
        QCoreApplication::setApplicationName("OrvaneTest");
        QSettings().clear();
        registerDocumentClasses();
    }

    void cleanup() {
        Questions::setAnswerer({});
        DocumentController::shared()->closeAllDocuments();
        QCoreApplication::processEvents();
    }

    void theWelcomeWindowMakesEachKind_data() {
        QTest::addColumn<QString>("typeName");
        for (const DocumentKind& k : DocumentKinds::all())
            QTest::newRow(qPrintable(k.batchName)) << k.typeName;
    }

    void theWelcomeWindowMakesEachKind() {
        QFETCH(QString, typeName);
        OrvaneController controller;
        controller.applicationDidFinishLaunching();
        controller.applicationOpenUntitledFile();
        StartupWindow* welcome = controller.startupWindow();
        QVERIFY(welcome->isVisible());
        ExperimentButton* choice = welcome->choiceFor(typeName);
        QVERIFY(choice && choice->isEnabled());
        choice->click();
        const QList<Document*> documents = DocumentController::shared()->documents();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->typeName(), typeName);
        auto* d = qobject_cast<OrvaneDocument*>(documents.first());
        QVERIFY(d && d->parametersWindow()->isVisible());
        QCOMPARE(d->displayName(), QString("Untitled"));
    }

    void quittingAsksAboutUnsavedDocuments() {
        OrvaneController controller;
        controller.applicationDidFinishLaunching();
        controller.newCompetition();
        controller.newPopGenetics();
        QList<Document*> documents = DocumentController::shared()->documents();
        QCOMPARE(documents.size(), 2);
        documents.last()->setModified(true);

        QStringList asked;
        Questions::setAnswerer([&asked](const QString& message) {
            asked << message;
            return int(Questions::Cancel);
        });
        controller.quit();
        QCOMPARE(asked,
                 QStringList{"Do you want to save the changes made to the document \u201CUntitled 2\u201D?"});
        QCOMPARE(DocumentController::shared()->documents().size(), 2);

        Questions::setAnswerer([](const QString&) { return int(Questions::DontSave); });
        controller.quit();
        QCoreApplication::processEvents();
        QVERIFY(DocumentController::shared()->documents().isEmpty());
    }

    void settingsAreWrittenOnceAndNeverOverwritten() {
        QSettings stored;
        stored.clear();
        UserSettings::registerDefaults();
        using S = orvane::Settings;
        QCOMPARE(stored.value(S::kPopGeneticsFixationLossThreshold).toDouble(), 0.0001);
        QCOMPARE(stored.value(S::kPopGeneticsStopOnFixationOrLoss).toBool(), true);
        QCOMPARE(stored.value(S::kVerifyClosingAccumulator).toBool(), true);
        QCOMPARE(stored.value(S::kPopGrowthCapacityOrExtinctionThreshold).toDouble(), 0.01);
        QCOMPARE(stored.value(S::kCompetitionStabilityThreshold).toDouble(), 0.01);

        stored.setValue(S::kCompetitionStabilityThreshold, 0.25);
        stored.setValue(S::kVerifyClosingAccumulator, false);
        UserSettings::registerDefaults();
        QCOMPARE(stored.value(S::kCompetitionStabilityThreshold).toDouble(), 0.25);
        QCOMPARE(stored.value(S::kVerifyClosingAccumulator).toBool(), false);
        QCOMPARE(UserSettings::current().competitionStabilityThreshold, 0.25);
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
