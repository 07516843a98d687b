/*
 * Keeps one process-wide pointer that is not owned: whoever installs an object must remove it
 * before destroying it.
 */
#include "AccumulatorPassThrough.h"

namespace {
AccumulatorPassThrough*& current() {
    static AccumulatorPassThrough* p = nullptr;
    return p;
}
} // namespace

void AccumulatorPassThrough::install(AccumulatorPassThrough* passThrough) {
    current() = passThrough;
}

AccumulatorPassThrough* AccumulatorPassThrough::installed() {
    return current();
}
