// A parameter field that holds a number: the text must be one number in the C locale's notation (a decimal
// comma counts as a point), and the field is marked at once while it is not. Nothing typed is refused,
// so the user sees what is wrong rather than keys that do nothing; the documents refuse to calculate
// while a field is marked and name it.
#pragma once

#include <QList>
#include <QString>
#include <QValidator>

class QLineEdit;

class NumberFieldValidator : public QValidator {
    Q_OBJECT

public:
    NumberFieldValidator(bool wholeNumber, QObject* parent);

    // Acceptable for a number, Intermediate for anything else (never Invalid).
    State validate(QString& text, int& position) const override;
    bool wholeNumber() const { return _wholeNumber; }

    // Gives the field a validator and keeps it marked while its text is not a number. Again on the same
    // field, only the kind of number changes.
    static void install(QLineEdit* field, bool wholeNumber = false);
    // The field's number: the whole text where it is one, else (a marked field) its leading number, as
    // before, 0 when there is none.
    static double read(const QLineEdit* field);
    // A field that has a validator and whose text is not a number.
    static bool isMarked(const QLineEdit* field);
    // The name a field is known by in its window: its accessible name, else its label's text.
    static QString fieldName(const QLineEdit* field);
    // Of the fields, those the user can see and edit whose text is not a number.
    static QList<QLineEdit*> invalidFields(const QList<QLineEdit*>& fields);

private:
    bool _wholeNumber;
};
