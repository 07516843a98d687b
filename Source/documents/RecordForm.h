// A parameter record shown in a form: each field of the record's layout finds its control by name (a
// text field for a number, a check box for a flag, a pop-up or a button group for a code; the
// integrator and point step in the integrator sheet) and moves its value to and from the record.
// Fields without a control (the seed, padding) are left alone.
#pragma once

#include "RecordLayout.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class FineTunePanel;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QWidget;

class RecordForm {
public:
    // One field, its value handed over as a double (exact for every int32).
    struct Field {
        QString name;
        orvane::FieldKind kind = orvane::FieldKind::Real;
        QString outlet;
        std::function<double()> get;
        std::function<void(double)> set;
    };

    template <class Record, std::size_t N>
    static QList<Field> fieldsOf(const orvane::RecordLayout<Record, N>& layout, Record& record) {
        QList<Field> fields;
        for (const auto& f : layout.fields) {
            if (!f.isNumber())
                continue;
            Field b{QString::fromUtf8(f.name),
                    f.kind,
                    f.outlet ? QString::fromUtf8(f.outlet) : QString(),
                    {},
                    {}};
            if (f.kind == orvane::FieldKind::Real) {
                b.get = [&record, m = f.real] { return record.*m; };
                b.set = [&record, m = f.real](double v) { record.*m = v; };
            } else {
                b.get = [&record, m = f.integer] { return static_cast<double>(record.*m); };
                b.set = [&record, m = f.integer](double v) { record.*m = static_cast<std::int32_t>(v); };
            }
            fields << b;
        }
        return fields;
    }

    // Finds the controls in `content` and marks text fields that do not hold a number; "integratorType" and
    // "pointStep" go to `sheet` when there is one.
    void attach(QWidget* content, const QList<Field>& fields, FineTunePanel* sheet = nullptr);
    // Window to record: a text field's number (a decimal comma read as a point; a field that holds no
    // number, which Calculate refuses, is read by its leading number); a pop-up or button group with nothing
    // chosen keeps the record's code.
    void read();
    // Record to window: an unknown code chooses nothing.
    void show();

private:
    struct Bound {
        Field field;
        QPointer<QLineEdit> text;
        QPointer<QAbstractButton> box;
        QPointer<QComboBox> popUp;
        QPointer<QButtonGroup> group;
        bool inSheet = false;
    };
    QList<Bound> _bound;
    QPointer<FineTunePanel> _sheet;
};
