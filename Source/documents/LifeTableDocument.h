// The life table document: a cohort's survival and fecundity by age in an editable table, the number of
// periods to project and whether the projection is stochastic. Its record (LifeTableParameters) keeps
// the table as last read from the window; the window's table shares nothing with it, so an edit reaches
// the record at the next synchronisation, as the fields' edits do. The error columns of the table show
// only while stochasticity is on. The results come back as plot code: two plots and the two table views.
#pragma once

#include "LifeTableParameters.h"
#include "OrvaneDocument.h"
#include "SimpleTableView.h"
#include "ui_LifeTableDocument.h"

#include <memory>
#include <optional>

class LifeTableDocument : public OrvaneDocument, public SimpleTableViewDelegate {
    Q_OBJECT

public:
    std::optional<orvane::WorkRefusal> workRefusal() const override { return params.workRefusal(); }
    orvane::LifeTableParameters params;

    LifeTableDocument();
    ~LifeTableDocument() override;

    void setupParametersWindow(QWidget* content) override;
    // The table's rows, the time periods (the field's leading whole number) and the check box.
    void synchronizeParamsToUserInterface() override;
    // The field and the check box; the error columns follow stochasticity; the table shows the record's
    // rows where they differ from what it shows.
    void synchronizeUserInterfaceToParams() override;
    // Uses up the seed: the next calculation gets the following one.
    QStringList argumentsForEvaluator() override;
    // Of the record as last read from the window.
    QString parametersReport() override;
    // With the reports of the record the last calculation was started with.
    std::string generatePlotCode() override;
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* calculation) override;

    // The window is read first, so the file holds what the window shows.
    QByteArray dataOfType(const QString& typeName) override;
    // A reopened document keeps its seed: seeds are not stored.
    bool readFromData(const QByteArray& data, const QString& typeName, QString* error) override;
    qsizetype minimumFileSize() const override;

    // timePeriods, stochasticity, randomSeed and lifeTable ("N,l,m;..." or "N,l,px-err,m,mx-err;...").
    QStringList batchParameterNames() const override;
    bool setBatchParameter(const QString& name, const QString& value, QString* error) override;

    // The input table's delegate.
    std::optional<orvane::TableRow> newRowForTable(SimpleTableView& table) override;
    void didRemoveRowsFromTable(SimpleTableView& table) override;

    // The outlets.
    SimpleTableView* inputTableParent() const { return ui ? ui->inputTableParent : nullptr; }
    QTableView* inputTableView() const;
    // Whether the error columns are shown now.
    bool inputTableStochasticity() const { return _inputTableStochasticity != 0; }

protected:
    void windowControllerDidLoadNib() override;

private:
    void showErrorColumns(bool shown);
    void updateRemoveButton();
    void showFirstCountCell();

    std::unique_ptr<Ui::LifeTableDocument> ui;
    int _inputTableStochasticity = 1;
    std::optional<orvane::LifeTableParameters> _calculated;
};
