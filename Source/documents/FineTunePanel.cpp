#include "FineTunePanel.h"

#include "Alerts.h"
#include "Format.h"
#include "NumberFieldValidator.h"
#include "NumberText.h"

#include "ui_FineTunePanel.h"

#include <QButtonGroup>
#include <QLocale>
#include <QPushButton>

#include <cmath>

FineTunePanel::FineTunePanel(QWidget* parent)
    : QDialog(parent), _ui(new Ui::FineTunePanel), _integratorSelectionMatrix(new QButtonGroup(this)) {
    _ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    _integratorSelectionMatrix->addButton(_ui->eulerButton, 0);
    _integratorSelectionMatrix->addButton(_ui->rungeKuttaButton, 1);

    QPushButton* ok = _ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FineTunePanel::fineTunePanelOk);
    connect(_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &FineTunePanel::fineTunePanelCancel);

    NumberFieldValidator::install(_ui->pointStepTextField);
    showIntegratorType(_integratorType);
    showPointStep(_pointStep);
    setFixedSize(sizeHint());
}

FineTunePanel::~FineTunePanel() {
    delete _ui;
}

QRadioButton* FineTunePanel::eulerButton() const {
    return _ui->eulerButton;
}

QRadioButton* FineTunePanel::rungeKuttaButton() const {
    return _ui->rungeKuttaButton;
}

QLineEdit* FineTunePanel::pointStepTextField() const {
    return _ui->pointStepTextField;
}

void FineTunePanel::setIntegratorType(int type) {
    _integratorType = type;
    showIntegratorType(type);
}

void FineTunePanel::setPointStep(double step) {
    _pointStep = step;
    showPointStep(step);
}

void FineTunePanel::showIntegratorType(int type) {
    // An exclusive group cannot show "neither", which an unknown code must.
    _integratorSelectionMatrix->setExclusive(false);
    _ui->eulerButton->setChecked(type == 0);
    _ui->rungeKuttaButton->setChecked(type == 1);
    _integratorSelectionMatrix->setExclusive(true);
}

void FineTunePanel::showPointStep(double step) {
    // Plain decimals read best for the usual steps; exponents only for extreme ones.
    const double magnitude = std::fabs(step);
    const bool plain = magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e15);
    _ui->pointStepTextField->setText(
        QString::number(step, plain ? 'f' : 'g', QLocale::FloatingPointShortest));
}

void FineTunePanel::showFineTunePanel() {
    showIntegratorType(_integratorType);
    showPointStep(_pointStep);
    _ui->pointStepTextField->selectAll();
    _ui->pointStepTextField->setFocus();
    open();
}

void FineTunePanel::fineTunePanelOk() {
    const double step = NumberFieldValidator::read(_ui->pointStepTextField);
    // A text that is not a number ("0.25 days") is no positive step either, though it starts with one.
    if (!(step > 0) || NumberFieldValidator::isMarked(_ui->pointStepTextField)) {
        Alerts::show(this, QStringLiteral("Point Step must be positive"),
                     QStringLiteral("You must specify a positive Point Step in order to continue."));
        return;
    }
    // The engine gets the step with six decimals: a smaller one would reach it as 0 and be refused there.
    if (orvane::format("%lf", step) == "0.000000") {
        Alerts::show(
            this, QStringLiteral("Point Step is too small"),
            QStringLiteral("The simulation engine reads the point step to six decimals: give a Point "
                           "Step of at least 0.000001."));
        return;
    }
    const int type = _integratorSelectionMatrix->checkedId();
    // With neither row on (an unknown stored code) the stored code stays.
    const int newType = type >= 0 ? type : _integratorType;
    const bool changed = newType != _integratorType || step != _pointStep;
    _integratorType = newType;
    _pointStep = step;
    accept();
    if (changed)
        emit settingsChanged();
}

void FineTunePanel::fineTunePanelCancel() {
    showIntegratorType(_integratorType);
    showPointStep(_pointStep);
    QDialog::reject();
}

void FineTunePanel::reject() {
    fineTunePanelCancel();
}
