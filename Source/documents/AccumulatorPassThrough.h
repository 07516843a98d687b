// What a results window asks of the accumulator. The accumulator belongs to the application shell, which
// sits above the documents: the shell installs itself here, and the results windows reach it only
// through this interface. With nothing installed (the batch mode, tests of a lone window) nothing is
// collected.
#pragma once

#include "Value.h"

#include <QString>

class AccumulatorPassThrough {
public:
    virtual ~AccumulatorPassThrough() = default;

    // False while no accumulator exists.
    virtual bool accumulatorHasPlot() = 0;
    virtual bool accumulatorHasCurve(const orvane::Dictionary& curve) = 0;
    // Both create and show the accumulator when there is none yet.
    virtual void setAccumulatorPlot(const orvane::DictionaryPtr& plot) = 0;
    virtual void addCurveToAccumulator(const orvane::DictionaryPtr& curve, const QString& name) = 0;
    virtual void showAccumulator() = 0;

    // The one installed, or nullptr. Installing nullptr removes it.
    static void install(AccumulatorPassThrough* passThrough);
    static AccumulatorPassThrough* installed();
};
