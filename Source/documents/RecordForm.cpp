/*
 * Binds record fields to window controls and copies values both ways. attach builds the list of
 * bindings once, and read and show then walk that list, so attach has to run before either does
 * anything. Values travel as doubles through each field's get and set, which for fields made by
 * fieldsOf refer to the caller's record itself: that record must outlive the form, and assigning a
 * new value to it in place keeps the bindings valid.
 */
#include "RecordForm.h"

#include "FineTunePanel.h"
#include "NumberFieldValidator.h"
#include "NumberText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

namespace {

// With no outlet in the layout, the control's object name is the field name plus a suffix for its
// kind, so renaming either side breaks the binding.
QString defaultOutlet(const RecordForm::Field& f) {
    switch (f.kind) {
    case orvane::FieldKind::Flag:
        return f.name + QStringLiteral("CheckBox");
    case orvane::FieldKind::Code:
        return f.name + QStringLiteral("PopUpButton");
    default:
        return f.name + QStringLiteral("TextField");
    }
}

} // namespace

void RecordForm::attach(QWidget* content, const QList<Field>& fields, FineTunePanel* sheet) {
    _bound.clear();
    _sheet = sheet;
    for (const Field& f : fields) {
        Bound b{f, {}, {}, {}, {}, false};
        // Without a sheet these two names are looked up in the content like other fields.
        if (sheet && (f.name == QLatin1String("integratorType") || f.name == QLatin1String("pointStep"))) {
            b.inSheet = true;
            _bound << b;
            continue;
        }
        const QString outlet = f.outlet.isEmpty() ? defaultOutlet(f) : f.outlet;
        switch (f.kind) {
        case orvane::FieldKind::Real:
        case orvane::FieldKind::Integer:
            b.text = content->findChild<QLineEdit*>(outlet);
            NumberFieldValidator::install(b.text, f.kind == orvane::FieldKind::Integer);
            break;
        case orvane::FieldKind::Flag:
            b.box = content->findChild<QAbstractButton*>(outlet);
            break;
        case orvane::FieldKind::Code:
            b.popUp = content->findChild<QComboBox*>(outlet);
            b.group = content->findChild<QButtonGroup*>(outlet);
            // The group's buttons stand for the codes in their order.
            if (b.group) {
                const QList<QAbstractButton*> buttons = b.group->buttons();
                // Ids from 0 upwards matter to read, which takes a negative checkedId as no
                // choice; ids that Qt assigns by itself are negative.
                for (int i = 0; i < buttons.size(); ++i)
                    b.group->setId(buttons[i], i);
            }
            break;
        case orvane::FieldKind::Padding:
            break;
        }
        // A field whose control was not found is dropped here, so read and show never touch its
        // value.
        if (b.text || b.box || b.popUp || b.group)
            _bound << b;
    }
}

void RecordForm::read() {
    for (const Bound& b : std::as_const(_bound)) {
        const Field& f = b.field;
        if (b.inSheet) {
            if (_sheet)
                f.set(f.name == QLatin1String("pointStep") ? _sheet->pointStep() : _sheet->integratorType());
        } else if (b.text) {
            f.set(NumberFieldValidator::read(b.text));
        } else if (b.box) {
            f.set(b.box->isChecked() ? 1 : 0);
        } else if (b.popUp) {
            // Index -1 must not reach the record: a code 7 that show could not display stays 7
            // after the next read.
            if (const int i = b.popUp->currentIndex(); i >= 0)
                f.set(i);
        } else if (b.group) {
            if (const int id = b.group->checkedId(); id >= 0)
                f.set(id);
        }
    }
}

void RecordForm::show() {
    for (const Bound& b : std::as_const(_bound)) {
        const Field& f = b.field;
        const double v = f.get();
        if (b.inSheet) {
            if (!_sheet)
                continue;
            if (f.name == QLatin1String("pointStep"))
                _sheet->setPointStep(v);
            else
                _sheet->setIntegratorType(static_cast<int>(v));
        } else if (b.text) {
            b.text->setText(f.kind == orvane::FieldKind::Real ? QString::fromStdString(orvane::fieldText(v))
                                                              : QString::number(static_cast<qint64>(v)));
        } else if (b.box) {
            b.box->setChecked(v != 0);
        } else if (b.popUp) {
            const int code = static_cast<int>(v);
            // With three entries, codes 0 to 2 select an entry and 3 gives -1, which clears the
            // selection.
            b.popUp->setCurrentIndex(code >= 0 && code < b.popUp->count() ? code : -1);
        } else if (b.group) {
            // Each button from its own test, so an unknown code leaves every one off.
            const int code = static_cast<int>(v);
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // while the states are set.
            b.group->setExclusive(false);
            for (QAbstractButton* button : b.group->buttons())
                button->setChecked(b.group->id(button) == code);
            b.group->setExclusive(true);
        }
    }
}
