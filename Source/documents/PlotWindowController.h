// The results window of a document: turns the plot-code texts of one calculation into a list of plot
// records (or takes a ready-made list), offers them in its plot menu, shows the chosen one in the plot
// view or in the custom view it names, shows its comment and, under it, the run's analysis (a pane that
// folds away, open or closed as it was last left), and saves its reports, the analysis and pictures.
#pragma once

#include "Analysis.h"
#include "FileSaving.h"
#include "Value.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class PlotView;
class PlotViewZoomTool;
class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class AskForNamePanel;
class Plot;
} // namespace Ui

class PlotWindowController : public QMainWindow {
    Q_OBJECT

public:
    explicit PlotWindowController(QWidget* parent = nullptr);
    ~PlotWindowController() override;

    // Parses the texts, in order, into one root and shows its "plots". A plot without a results report
    // gets the first text (the engine's framed output) as its report.
    void setPlotCode(std::vector<std::string> texts);
    // Shows a ready-made list of plots, keeping the selected position in the plot menu.
    void setPlots(const std::vector<orvane::DictionaryPtr>& plots);
    // Shows the plot chosen in the plot menu.
    void selectPlot();

    const std::vector<std::string>& plotCodeStrings() const { return _plotCodeStrings; }
    const QList<orvane::DictionaryPtr>& plots() const { return _plots; }
    orvane::DictionaryPtr selectedPlot() const { return _selectedPlot; }
    int selectedIndex() const;
    void selectPlotAtIndex(int index);

    PlotView* plotView() const;
    PlotViewZoomTool* zoomTool() const { return _zoomTool; }
    // The view that shows the selected plot: the plot view, a custom view, or none.
    QWidget* shownView() const { return _shownView; }
    QComboBox* plotsPopUpButton() const;
    QToolButton* saveOptionsPopUpButton() const;
    QLabel* commentTextField() const;
    // The eight tools that follow the shown plot.
    QList<QWidget*> plotTools() const;

    // The run's analysis: shown in the pane (hidden when there is none) and saved by "Analysis as Text".
    void setAnalysis(orvane::AnalysisLines lines);
    const orvane::AnalysisLines& analysis() const { return _analysis; }
    QWidget* analysisPane() const;
    QToolButton* analysisToggleButton() const;
    QLabel* analysisTextField() const;
    // Opens or folds the pane and remembers the choice for the next results window.
    void setAnalysisShown(bool shown);
    static constexpr const char* kAnalysisShownKey = "analysisPaneShown";

    // Writes text to path atomically in UTF-8; on failure the alert of the report saves ("parameters" or
    // "results" names the report). Returns whether the file was written.
    bool writeReport(const QString& text, const QString& path, const QString& report);

    void printPlot();

    // A view that shows plots naming it in their "custom-view": made on first use inside the plot area,
    // and given the plot's "data-matrix" and then, if it asks, the plot itself (for its reports). The
    // life table's "Age Structure View" and "Simple Table View" are there from the start.
    struct CustomViewType {
        std::function<QWidget*(QWidget* parent)> create;
        std::function<void(QWidget* view, const orvane::MatrixPtr& matrix)> setMatrix;
        std::function<void(QWidget* view, const orvane::Dictionary& plot)> setPlot;
    };
    static void registerCustomView(const QString& name, CustomViewType type);

    void saveParametersAsText();
    void saveResultsAsText();
    void saveAnalysisAsText();

    // Sends the shown plot's curves to the accumulator (PlotWindowAccumulator.cpp): the first plot sent
    // gives the accumulator its frame; each curve not yet collected is named in the name sheet, one after
    // the other; then the accumulator is shown.
    void addSelectedPlotToAccumulator();
    // The name sheet's two buttons: add the curve under the name, or leave it out; either way the next
    // curve is asked for.
    void confirmNameAndCloseDialog();
    void cancelAndCloseDialog();
    // The name sheet (made on first use) and its field.
    QDialog* askForNamePanel();
    QLineEdit* nameTextField();
    // The curve being named, while the sheet is open.
    orvane::DictionaryPtr selectedCurve() const { return _selectedCurve; }

private:
    void askForNextCurveName();
    void nameSheetEnded(int result);

    void synchronizeWindow();
    void showAnalysisState(bool shown);
    void fitPlotMenuToTitles();
    void saveString(const QString& text, const QString& defaultName, const QString& report);
    QString askForTextLocation(const QString& defaultName);
    // Alerts a failed save of the report named; whether it was saved.
    bool reportSaved(const FileSaving::Result& saved, const QString& report);
    QWidget* customView(const QString& name);

    Ui::Plot* ui;
    std::vector<std::string> _plotCodeStrings;
    QList<orvane::DictionaryPtr> _plots;
    orvane::AnalysisLines _analysis;
    orvane::DictionaryPtr _selectedPlot;
    orvane::DictionaryPtr _selectedCurve;
    QPointer<QWidget> _shownView;
    QHash<QString, QWidget*> _customViews;
    PlotViewZoomTool* _zoomTool = nullptr;
    // Sending curves to the accumulator: the plot they come from and those still to be named.
    orvane::DictionaryPtr _namingPlot;
    QList<orvane::DictionaryPtr> _curvesToName;
    QDialog* _askForNamePanel = nullptr;
    std::unique_ptr<Ui::AskForNamePanel> _askForNameUi;
};
