// Tells when the user has finished editing a text field in any window of the application: the field lost
// the keyboard focus, or Return or Enter was pressed in it. Windows that show values derived from other
// windows' fields (the competition document's selector plot) redraw on it.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class TextEditingNotifier : public QObject {
    Q_OBJECT

public:
    // The one notifier of the application, made on first use; null before the application exists.
    static TextEditingNotifier* instance();

signals:
    // Sent once the event that ended the editing has been handled, so the field holds its final text.
    // Several endings within one pass of the event loop give one signal, for the last field.
    void controlTextDidEndEditing(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TextEditingNotifier(QObject* application);
    void post(QWidget* field);

    QPointer<QWidget> _field;
    bool _posted = false;
};
