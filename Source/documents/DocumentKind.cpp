#include "DocumentKind.h"

#include <QFileInfo>

namespace {

QList<DocumentKind> makeBuiltInKinds() {
    auto kind = [](QString typeName, QString className, QString extension, QString batchName, QString title,
                   QString description, QString icon, int page) {
        DocumentKind k;
        k.typeName = std::move(typeName);
        k.className = std::move(className);
        k.extension = extension;
        k.mimeType = QStringLiteral("application/x-orvane-") + extension;
        k.batchName = std::move(batchName);
        k.title = std::move(title);
        k.description = std::move(description);
        k.iconPath = QStringLiteral(":/images/") + icon;
        k.helpPage = page;
        return k;
    };
    return {
        kind("Growth", "PopGrowthDocument", "growth", "growth", "Population Growth",
             "Exponential and logistic growth, with time lags and a changing environment.", "kind-growth.svg",
             1),
        kind("PredatorPrey", "PredatorPreyDocument", "predprey", "predatorprey", "Predator and Prey",
             "A predator and its prey: Lotka\u2013Volterra, Leslie and two Holling models.",
             "kind-predprey.svg", 2),
        kind("Orvane Genetics", "PopGenDocument", "popgen", "genetics", "Population Genetics",
             "One gene with two alleles under selection and random drift.", "kind-genetics.svg", 3),
        kind("LifeTable", "LifeTableDocument", "lifetable", "lifetable", "Life Table",
             "Survival and fecundity by age, and the age structure they lead to.", "kind-lifetable.svg", 4),
        kind("Competition", "CompetitionDocument", "competition", "competition", "Competition",
             "Two species competing for resources: isoclines and who wins.", "kind-competition.svg", 5),
    };
}

QList<DocumentKind>& registry() {
    static QList<DocumentKind> kinds = makeBuiltInKinds();
    return kinds;
}

} // namespace

QString DocumentKind::fileFilter() const {
    return QStringLiteral("%1 (*.%2)").arg(title, extension);
}

const QList<DocumentKind>& DocumentKinds::all() {
    return registry();
}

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

const DocumentKind* DocumentKinds::byBatchName(const QString& batchName) {
    for (const DocumentKind& k : registry())
        if (k.batchName == batchName)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKinds::forFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? nullptr : byExtension(suffix);
}

bool DocumentKinds::setFactory(const QString& typeName, DocumentKind::Factory factory) {
    for (DocumentKind& k : registry()) {
        if (k.typeName == typeName) {
            k.create = std::move(factory);
            return true;
        }
    }
    return false;
}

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
    filters.prepend(QStringLiteral("Orvane documents (%1)").arg(patterns.join(u' ')));
    filters << QStringLiteral("All files (*)");
    return filters;
}
