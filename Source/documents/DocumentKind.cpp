/*
 * Keeps one table of experiment kinds for the whole process and answers lookups on it by type
 * name, file extension or batch name. The table is filled from built-in rows on first use, and
 * every lookup then walks the same list in order and returns a pointer to the first match, or
 * null. The built-in kinds start without a factory, so they are listed but make nothing until
 * setFactory() binds one. Kinds passed to add() join the same list, so lookups and file filters
 * include them too.
 */
#include "DocumentKind.h"

#include "OrvaneDocument.h"

#include <QFileInfo>

namespace {

// The order of the rows is the order in which all() and the file filters give the kinds.
QList<DocumentKind> makeBuiltInKinds() {
    struct Row {
        const char *typeName, *className, *extension, *batchName, *title, *description, *icon;
        int page;
        const char *plotWindowTitle, *plotTemplate;
        bool integratorSheet;
    };
    const Row rows[] = {
        {"Growth", "PopGrowthDocument", "growth", "growth", "Population Growth",
         "Exponential and logistic growth, with time lags and a changing environment.", "kind-growth.svg", 1,
         "Growth Graphics: %1", "", true},
        {"PredatorPrey", "PredatorPreyDocument", "predprey", "predatorprey", "Predator and Prey",
         "A predator and its prey: Lotka\u2013Volterra, Leslie and two Holling models.", "kind-predprey.svg",
         2, "Predator-Prey Graphics: %1", ":/plotcode/predatorPreyPlotCode.txt", false},
        {"Orvane Genetics", "PopGenDocument", "popgen", "genetics", "Population Genetics",
         "One gene with two alleles under selection and random drift.", "kind-genetics.svg", 3,
         "Genetics Graphics: %1", "", false},
        {"LifeTable", "LifeTableDocument", "lifetable", "lifetable", "Life Table",
         "Survival and fecundity by age, and the age structure they lead to.", "kind-lifetable.svg", 4,
         "LifeTable Graphics: %1", ":/plotcode/lifeTablePlotCode.txt", false},
        {"Competition", "CompetitionDocument", "competition", "competition", "Competition",
         "Two species competing for resources: isoclines and who wins.", "kind-competition.svg", 5,
         "Competition Graphics: %1", ":/plotcode/competitionPlotCode.txt", true},
    };
    QList<DocumentKind> kinds;
    for (const Row& r : rows) {
        DocumentKind k;
        k.typeName = QString::fromUtf8(r.typeName);
        k.className = QString::fromUtf8(r.className);
        k.extension = QString::fromUtf8(r.extension);
        // The MIME type follows from the extension: "popgen" gives "application/x-orvane-popgen".
        k.mimeType = QStringLiteral("application/x-orvane-") + k.extension;
        k.batchName = QString::fromUtf8(r.batchName);
        k.title = QString::fromUtf8(r.title);
        k.description = QString::fromUtf8(r.description);
        k.iconPath = QStringLiteral(":/images/") + QString::fromUtf8(r.icon);
        k.helpPage = r.page;
        k.layoutName = k.className;
        k.plotWindowTitle = QString::fromUtf8(r.plotWindowTitle);
        k.plotTemplate = QString::fromUtf8(r.plotTemplate);
        k.usesIntegratorSheet = r.integratorSheet;
        kinds << k;
    }
    return kinds;
}

QList<DocumentKind>& registry() {
    // Built on the first call, so a caller running during static initialisation still finds the
    // rows in place.
    static QList<DocumentKind> kinds = makeBuiltInKinds();
    return kinds;
}

} // namespace

QString DocumentKind::fileFilter() const {
    return QStringLiteral("%1 (*.%2)").arg(title, extension);
}

QString DocumentKind::notAvailableText() const {
    return QStringLiteral("%1 experiments are not available in this version of Orvane yet.").arg(title);
}

QString DocumentKind::newDocumentToolTip() const {
    return isAvailable() ? QStringLiteral("Start a new %1 experiment").arg(title) : notAvailableText();
}

const QList<DocumentKind>& DocumentKinds::all() {
    return registry();
}

// The pointer leads into the registry's own list: add() may move the elements when it appends, so
// look the kind up again rather than keep the pointer.
const DocumentKind* DocumentKinds::byTypeName(const QString& typeName) {
    for (const DocumentKind& k : registry())
        if (k.typeName == typeName)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKinds::byExtension(const QString& extension) {
    QString e = extension.startsWith(u'.') ? extension.mid(1) : extension;
    for (const DocumentKind& k : registry())
        if (k.extension.compare(e, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Unlike extensions, batch names must match in case.
const DocumentKind* DocumentKinds::byBatchName(const QString& batchName) {
    for (const DocumentKind& k : registry())
        if (k.batchName == batchName)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKinds::forFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // Without the check, a file with no suffix would match a kind added with an empty extension.
    return suffix.isEmpty() ? nullptr : byExtension(suffix);
}

bool DocumentKinds::setFactory(const QString& typeName, DocumentKind::Factory factory) {
    for (DocumentKind& k : registry()) {
        if (k.typeName == typeName) {
            // A document knows its kind from the start: its layout, titles and template come from it.
            k.create = [factory = std::move(factory), typeName] {
                // The lookup by name runs at each creation, so the document gets the entry as it
                // is then, even if the list has moved since the binding.
                OrvaneDocument* d = factory();
                if (d)
                    d->setKind(*DocumentKinds::byTypeName(typeName));
                return d;
            };
            return true;
        }
    }
    return false;
}

// A replaced kind keeps its place in the order but loses the factory bound before, since the whole
// entry is overwritten. The create given here is stored as it is, without the setKind() call that
// setFactory() wraps around a factory.
void DocumentKinds::add(const DocumentKind& kind) {
    for (DocumentKind& k : registry()) {
        if (k.typeName == kind.typeName) {
            k = kind;
            return;
        }
    }
    registry().append(kind);
}

QStringList DocumentKinds::openFileFilters() {
    QStringList patterns;
    QStringList filters;
    for (const DocumentKind& k : registry()) {
        patterns << QStringLiteral("*.") + k.extension;
        filters << k.fileFilter();
    }
    // The combined filter needs every pattern, so it is built after the loop and put in front: the
    // five built-in kinds give seven filters.
    filters.prepend(QStringLiteral("Orvane documents (%1)").arg(patterns.join(u' ')));
    filters << QStringLiteral("All files (*)");
    return filters;
}
