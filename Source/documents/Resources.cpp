/*
 * Registers the orvane resources once, on the first call.
 */
#include "Resources.h"

#include <QtGlobal>

void initOrvaneResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(orvane);
        return true;
    }();
    Q_UNUSED(done);
}
