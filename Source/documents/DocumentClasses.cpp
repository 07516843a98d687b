// The one place where experiment classes are bound to their type names. A static library drops object
// files that nothing refers to, so self-registering classes would silently vanish: list them here.
#include "CompetitionDocument.h"
#include "DocumentKind.h"
#include "LifeTableDocument.h"
#include "PopGenDocument.h"
#include "PopGrowthDocument.h"
#include "PredatorPreyDocument.h"

void registerDocumentClasses() {
    // One line per experiment class, for example:
    //   DocumentKinds::registerClass<PopGenDocument>(QStringLiteral("Orvane Genetics"));
    DocumentKinds::registerClass<PopGrowthDocument>(QStringLiteral("Growth"));
    DocumentKinds::registerClass<PopGenDocument>(QStringLiteral("Orvane Genetics"));
    DocumentKinds::registerClass<CompetitionDocument>(QStringLiteral("Competition"));
    DocumentKinds::registerClass<PredatorPreyDocument>(QStringLiteral("PredatorPrey"));
    DocumentKinds::registerClass<LifeTableDocument>(QStringLiteral("LifeTable"));
}
