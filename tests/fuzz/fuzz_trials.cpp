// The readers of the engine's framed output: trials, data sets, reports, comments and plots, for each
// experiment, from text that may be cut anywhere or hold anything.
#include "CompetitionParameters.h"
#include "CompetitionPlots.h"
#include "FuzzInput.h"
#include "LifeTableParameters.h"
#include "PopGenParameters.h"
#include "PopGenResults.h"
#include "PopGrowthParameters.h"
#include "PopGrowthResults.h"
#include "Settings.h"

// The first byte picks the experiment, the second shapes its parameters, and the rest is the
// engine's text. Empty input reads both bytes as 0: case 0 with drift off, one trial and no
// output.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto kind = input.take<std::uint8_t>();
    const auto trials = input.take<std::uint8_t>();
    const std::string_view output = input.rest();
    const orvane::Settings settings;
    switch (kind % 3) {
    case 0: {
        orvane::PopGenParameters params = orvane::PopGenParameters::newDocument();
        // One byte sets both fields: 7 turns drift on and asks for 1 + 7 % 5 = 3 trials.
        params.drift = trials % 2;
        params.numberOfTrials = 1 + trials % 5;
        params.deriveMultipleTrials();
        const auto result = orvane::popgen::finishCalculation(output, params, settings);
        // The bound is the number of trials read from the text, which need not match
        // numberOfTrials.
        for (int i = 0; i < int(result.newTrials.size()); ++i)
            (void)orvane::popgen::timeToFixOrLossInTrialIndex(result.newTrials, i);
        break;
    }
    case 1: {
        orvane::PopGrowthParameters params;
        params.numberOfTrials = 1 + trials % 5;
        const auto result = orvane::popgrowth::finishCalculation(output, params, settings);
        // The table text is asked for when at least one trial was read.
        if (!result.newTrials.empty())
            (void)orvane::popgrowth::multipleTrialsText(result.newTrials);
        break;
    }
    case 2: {
        const orvane::LifeTableParameters params = orvane::LifeTableParameters::newDocument(0);
        (void)params.generatedPlotCode(output);
        break;
    }
    }
    return 0;
}
