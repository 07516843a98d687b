// PlotWindowController's side of the accumulator: sending the shown plot's curves, each named in a sheet
// on the window.
//
// The sheet is window-modal but does not block the caller: each answer asks for the next curve. A nested
// modal loop would let the document close (and delete this window) while its own code still waits.
#include "PlotWindowController.h"

#include "Accumulator.h"
#include "AccumulatorPassThrough.h"
#include "RecordKeys.h"
#include "ui_AskForNamePanel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

QDialog* PlotWindowController::askForNamePanel() {
    if (!_askForNamePanel) {
        _askForNamePanel = new QDialog(this);
        _askForNameUi = std::make_unique<Ui::AskForNamePanel>();
        _askForNameUi->setupUi(_askForNamePanel);
        _askForNamePanel->setWindowModality(Qt::WindowModal);
        connect(_askForNameUi->okButton, &QPushButton::clicked, this,
                &PlotWindowController::confirmNameAndCloseDialog);
        connect(_askForNameUi->cancelButton, &QPushButton::clicked, this,
                &PlotWindowController::cancelAndCloseDialog);
        // Escape and the sheet's close button end it too, as Cancel does.
        connect(_askForNamePanel, &QDialog::finished, this, &PlotWindowController::nameSheetEnded);
    }
    return _askForNamePanel;
}

QLineEdit* PlotWindowController::nameTextField() {
    askForNamePanel();
    return _askForNameUi->nameTextField;
}

void PlotWindowController::addSelectedPlotToAccumulator() {
    AccumulatorPassThrough* accumulator = AccumulatorPassThrough::installed();
    if (!accumulator || !_selectedPlot || (_askForNamePanel && _askForNamePanel->isVisible()))
        return;
    if (!accumulator->accumulatorHasPlot())
        accumulator->setAccumulatorPlot(_selectedPlot);
    _namingPlot = _selectedPlot;
    _curvesToName.clear();
    if (const orvane::List* curves = _selectedPlot->get(orvane::keys::curves).list())
        for (const orvane::Value& v : *curves)
            if (orvane::DictionaryPtr curve = v.dictionaryPtr())
                _curvesToName.append(curve);
    // The accumulator may just have appeared over this window, which the sheets belong to.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    askForNextCurveName();
}

// Whether a curve is already collected is asked when its turn comes, so a curve equal to one named a
// moment ago is not asked for again.
void PlotWindowController::askForNextCurveName() {
    AccumulatorPassThrough* accumulator = AccumulatorPassThrough::installed();
    while (accumulator && !_curvesToName.isEmpty()) {
        _selectedCurve = _curvesToName.takeFirst();
        if (accumulator->accumulatorHasCurve(*_selectedCurve))
            continue;
        QLineEdit* field = nameTextField();
        field->setText(QString::fromStdString(orvane::proposedCurveName(*_selectedCurve, _namingPlot.get())));
        field->selectAll();
        field->setFocus();
        askForNamePanel()->open();
        return;
    }
    _selectedCurve = nullptr;
    _namingPlot = nullptr;
    _curvesToName.clear();
    if (accumulator)
        accumulator->showAccumulator();
}

void PlotWindowController::confirmNameAndCloseDialog() {
    askForNamePanel()->accept();
}

void PlotWindowController::cancelAndCloseDialog() {
    askForNamePanel()->reject();
}

void PlotWindowController::nameSheetEnded(int result) {
    AccumulatorPassThrough* accumulator = AccumulatorPassThrough::installed();
    if (result == QDialog::Accepted && accumulator && _selectedCurve)
        accumulator->addCurveToAccumulator(_selectedCurve, nameTextField()->text());
    askForNextCurveName();
}
