#include "TextEditingNotifier.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

TextEditingNotifier::TextEditingNotifier(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

TextEditingNotifier* TextEditingNotifier::instance() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Owned by the application, so it goes with it; a later application gets its own.
    static QPointer<TextEditingNotifier> notifier;
    if (!notifier || notifier->parent() != app)
        notifier = new TextEditingNotifier(app);
    return notifier;
}

bool TextEditingNotifier::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusOut && type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field)))
        return false;
    if (type == QEvent::FocusOut) {
        post(field);
    } else {
        // Return reaches a field as a shortcut check first (the default button may take it), else as a key.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            post(field);
    }
    return false;
}

void TextEditingNotifier::post(QWidget* field) {
    _field = field;
    if (_posted)
        return;
    _posted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _posted = false;
            emit controlTextDidEndEditing(_field);
        },
        Qt::QueuedConnection);
}
