/*
 * Judges number fields by their text and colours the wrong ones. install() gives a QLineEdit a
 * validator and ties its textChanged signal to updateMark(), which recolours the field when the
 * answer of isMarked() changes. The validator on the field is the record of which kind of number
 * it takes: install(), read() and isMarked() find it again by a cast. read() gives a value for
 * marked fields too, so a caller that must not calculate with one asks invalidFields() first.
 */
#include "NumberFieldValidator.h"

#include "NumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

const char* kMarkedProperty = "notANumber";

// A pale red behind the text: seen at once, and the text stays readable.
const QColor kMarkColor(0xff, 0xd6, 0xd6);

// The property remembers the last mark, so the palette is touched only when the state changes. A
// field without the property counts as unmarked.
void updateMark(QLineEdit* field) {
    const bool marked = NumberFieldValidator::isMarked(field);
    if (field->property(kMarkedProperty).toBool() == marked)
        return;
    field->setProperty(kMarkedProperty, marked);
    if (marked) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, kMarkColor);
        palette.setColor(QPalette::Text, Qt::black);
        field->setPalette(palette);
    } else {
        field->setPalette(QPalette());
    }
}

} // namespace

NumberFieldValidator::NumberFieldValidator(bool wholeNumber, QObject* parent)
    : QValidator(parent), _wholeNumber(wholeNumber) {
}

QValidator::State NumberFieldValidator::validate(QString& text, int&) const {
    return orvane::fieldNumber(text.toStdString(), _wholeNumber) ? Acceptable : Intermediate;
}

void NumberFieldValidator::install(QLineEdit* field, bool wholeNumber) {
    if (!field)
        return;
    if (auto* existing = qobject_cast<const NumberFieldValidator*>(field->validator())) {
        if (existing->wholeNumber() == wholeNumber)
            return;
        field->setValidator(new NumberFieldValidator(wholeNumber, field));
        delete existing;
        // Changing the validator does not emit textChanged, so the mark is brought up to date by
        // hand: "2.5" may be wrong now. The connection from the first install stays.
        updateMark(field);
        return;
    }
    field->setValidator(new NumberFieldValidator(wholeNumber, field));
    // textChanged also tells of texts set by the program (a record shown, a selector click).
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { updateMark(field); });
    updateMark(field);
}

double NumberFieldValidator::read(const QLineEdit* field) {
    const std::string text = field->text().toStdString();
    const auto* validator = qobject_cast<const NumberFieldValidator*>(field->validator());
    const bool whole = validator && validator->wholeNumber();
    if (const std::optional<double> value = orvane::fieldNumber(text, whole))
        return *value;
    return whole ? orvane::leadingInt(text) : orvane::leadingReal(text);
}

bool NumberFieldValidator::isMarked(const QLineEdit* field) {
    return field && qobject_cast<const NumberFieldValidator*>(field->validator()) &&
           !field->hasAcceptableInput();
}

QString NumberFieldValidator::fieldName(const QLineEdit* field) {
    if (!field)
        return {};
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    for (const QLabel* label : field->window()->findChildren<QLabel*>()) {
        if (label->buddy() != field)
            continue;
        QString name = label->text();
        // "&Rate of increase (r):" is "Rate of increase (r)"; "&&" is a real ampersand.
        name.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        name = name.trimmed();
        if (name.endsWith(u':'))
            name.chop(1);
        return name;
    }
    return field->objectName();
}

// isVisibleTo() asks whether a field would show if its window did, so this also works while the
// window itself is hidden. Null entries are skipped.
QList<QLineEdit*> NumberFieldValidator::invalidFields(const QList<QLineEdit*>& fields) {
    QList<QLineEdit*> invalid;
    for (QLineEdit* field : fields)
        if (field && field->isEnabled() && field->isVisibleTo(field->window()) && isMarked(field))
            invalid << field;
    return invalid;
}
