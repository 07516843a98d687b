// The interspecific competition document: two species in Lotka–Volterra competition. The record's nine
// numbers are shown side by side for the two species, the integrator in its settings sheet; two colour
// wells give each species its colour in every plot. A panel at the window's side (the initial population
// selector) plots both zero-growth isoclines over 0..K1 by 0..K2 with a crosshair on the starting point:
// a click or drag there sets both initial population fields. Each run's plot code (the report, the
// colours and five curve identifiers) goes with the engine's output to the template "competitionPlotCode".
#pragma once

#include "CompetitionParameters.h"
#include "PlotViewPointSelectorTool.h"
#include "RecordDocument.h"
#include "Value.h"
#include "ui_CompetitionDocument.h"

#include <memory>

class ColorWell;
class PlotView;
class QPushButton;
class QWidget;

class CompetitionDocument : public RecordDocument<orvane::CompetitionParameters, Ui::CompetitionDocument>,
                            public PlotViewPointSelectorParent {
    Q_OBJECT

public:
    CompetitionDocument();
    ~CompetitionDocument() override;

    // Uses up the record's seed: the next calculation (and the next save) gets the following one.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    // The report, the two wells' colours and five fresh curve identifiers.
    std::string generatePlotCode() override;
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* calculation) override;

    // --- The parameters window ----------------------------------------------------------------------
    ColorWell* colorWell1() const;
    ColorWell* colorWell2() const;
    QWidget* initialPopulationPanelDrawer() const;
    QPushButton* initialPopulationPanelButton() const;
    PlotView* initialPopulationPanelPlotView() const;
    PlotViewPointSelectorTool* initialPopulationPanelPointSelector() const { return _pointSelector.get(); }
    // The crosshair that marks the starting point (the cursor picture).
    const orvane::PicturePtr& crosshairImage() const { return _crosshairImage; }

    // --- The initial population selector ------------------------------------------------------------
    bool isInitialPopulationPanelDrawerOpen() const;
    // Opens the closed panel, closes the open one; the window grows or shrinks at its side.
    void toggleInitialPopulationPanelDrawer();
    void drawerDidClose();
    // Rebuilds the selector plot from what the fields and wells show now (not from the record).
    void updateInitialPopulationPanelPlotView();
    // From the selector: both initial population fields take the point; the record follows at the next
    // calculation or save.
    void mouseDownAtDataPoint(const orvane::Point& point) override;
    void controlTextDidEndEditing();

protected:
    void setupControls() override;
    void showControls() override;
    void registerForNotifications() override;

private:
    void fitWindowToContent();

    orvane::PicturePtr _crosshairImage;
    std::unique_ptr<PlotViewPointSelectorTool> _pointSelector;
};
