// The integrator settings sheet: the integrator (row 0 forward Euler, row 1 Runge–Kutta) and the point
// step that the Evaluator uses for the models that integrate differential equations. It keeps the
// confirmed values; what is typed counts only once OK accepts it. Any document with a parameters window
// can own one (growth and competition one each, predator–prey one per model).
#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace Ui {
class FineTunePanel;
}

class FineTunePanel : public QDialog {
    Q_OBJECT

public:
    // The parent is the window the sheet belongs to (a document's parameters window).
    explicit FineTunePanel(QWidget* parent = nullptr);
    ~FineTunePanel() override;

    // Stores the value and shows it: Euler on for 0, Runge–Kutta on for 1, neither for anything else.
    void setIntegratorType(int type);
    void setPointStep(double step);
    int integratorType() const { return _integratorType; }
    double pointStep() const { return _pointStep; }

    // Opens the panel as a sheet on its parent window; returns at once.
    void showFineTunePanel();
    // OK: refuses a point step that is not positive (the panel stays open), otherwise stores and closes.
    void fineTunePanelOk();
    // Cancel: shows the stored values again and closes; what was typed is dropped.
    void fineTunePanelCancel();

    // Outlets.
    QButtonGroup* integratorSelectionMatrix() const { return _integratorSelectionMatrix; }
    QRadioButton* eulerButton() const;
    QRadioButton* rungeKuttaButton() const;
    QLineEdit* pointStepTextField() const;

    // Escape and the window's close box cancel.
    void reject() override;

signals:
    // OK stored values different from the ones before.
    void settingsChanged();

private:
    void showIntegratorType(int type);
    void showPointStep(double step);

    Ui::FineTunePanel* _ui;
    QButtonGroup* _integratorSelectionMatrix;
    int _integratorType = 1;
    double _pointStep = 0.1;
};
