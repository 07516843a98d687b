// The accumulator: one window of the application in which the user collects curves from any number of
// calculations and documents, to compare them in one plot. A thin window over orvane::Accumulator: the
// plot view shows the accumulator's frame, the side panel lists the curves by name, and the curves
// selected there are drawn in red. Closing the window empties it (after asking, when the setting
// "verifyClosingAccumulator" is on); hiding it does not.
#pragma once

#include "Accumulator.h"
#include "FileSaving.h"
#include "PlotViewMouseDelegate.h"

#include <QMainWindow>

#include <memory>

class PlotView;
class PlotViewZoomTool;
class QPushButton;
class QTableView;
class QToolButton;

namespace Ui {
class Accumulator;
}

class AccumulatorWindowController : public QMainWindow, public PlotViewColorDelegate {
    Q_OBJECT

public:
    explicit AccumulatorWindowController(QWidget* parent = nullptr);
    ~AccumulatorWindowController() override;

    // The frame of the plot, from a copy of the plot (titles, captions, limits, ticks).
    void setPlot(const orvane::DictionaryPtr& plot);
    bool hasPlot() const { return _accumulator.hasPlot(); }
    // Collects a copy of the curve under the name.
    void addCurve(const orvane::DictionaryPtr& curve, const QString& name);
    // Whether an equal curve is collected already.
    bool hasCurve(const orvane::Dictionary& curve) const { return _accumulator.hasCurve(curve); }
    // Removes the collected record itself (as entries() holds it); an equal record removes nothing.
    void removeCurve(const orvane::DictionaryPtr& curve);
    void removeSelectedCurves();
    // Removes every curve; the frame stays.
    void clearTheAccumulator();
    void toggleShowPlotTable();
    void updatePlotHiliting();

    const std::vector<orvane::Accumulator::Entry>& entries() const { return _accumulator.entries(); }
    const orvane::DictionaryPtr& plot() const { return _accumulator.plot(); }

    // PlotViewColorDelegate: red for the curves selected in the list.
    std::optional<QColor> overrideColorForCurveAtIndex(int index) override;

    // The collected curves' data as text (one block per curve), written atomically.
    FileSaving::Result saveCurvesAsText(const QString& path);
    // Asks where, then writes; an alert on failure.
    void saveCurvesAsText();

    PlotView* plotView() const;
    PlotViewZoomTool* zoomTool() const { return _zoomTool; }
    QTableView* plotTable() const;
    QWidget* plotDrawer() const;
    QPushButton* plotShowHideButton() const;
    QPushButton* removeSelectedCurvesButton() const;
    QToolButton* saveOptionsPopUpButton() const;

signals:
    // The window closed (and was emptied); hiding it does not send this.
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void curvesChanged();
    bool windowShouldClose();

    std::unique_ptr<Ui::Accumulator> ui;
    class CurvesModel;
    CurvesModel* _model = nullptr;
    orvane::Accumulator _accumulator;
    PlotViewZoomTool* _zoomTool = nullptr;
};
