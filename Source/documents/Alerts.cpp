/*
 * Shows alerts and asks questions in message boxes, unless a replacement function is installed.
 * Alerts go to the sink and return at once, while questions go to the answerer or else block in
 * exec() until a button is chosen. The two replacements are independent process-wide statics, so
 * setting a sink does not stop questions from opening dialogs. Both must be in place before the
 * first call that should avoid the screen.
 */
#include "Alerts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {
Alerts::Sink& sink() {
    static Alerts::Sink s;
    return s;
}
} // namespace

void Alerts::show(QWidget* window, const QString& message, const QString& informative) {
    // With a sink (the batch mode) the sink reports it; a log line as well would say it twice.
    if (sink()) {
        sink()(message, informative);
        return;
    }
    qWarning("%s %s", qPrintable(message), qPrintable(informative));
    // Allocated on the heap because open() returns while the box is still showing;
    // WA_DeleteOnClose frees it afterwards. The parent is the top-level window, even when a child
    // widget is passed.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvane"), message, QMessageBox::Ok,
                                window ? window->window() : nullptr);
    box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

void Alerts::setSink(Sink s) {
    sink() = std::move(s);
}

bool Alerts::hasSink() {
    return static_cast<bool>(sink());
}

namespace {
// Shared by the three questions, which read the returned number differently: 0 means Save to
// saveChanges() but "no" to confirm() and chooseAlternate().
std::function<int(const QString&)>& answerer() {
    static std::function<int(const QString&)> a;
    return a;
}
} // namespace

void Questions::setAnswerer(std::function<int(const QString&)> a) {
    answerer() = std::move(a);
}

Questions::SaveAnswer Questions::saveChanges(QWidget* window, const QString& documentName) {
    const QString message =
        QStringLiteral("Do you want to save the changes made to the document \u201C%1\u201D?")
            .arg(documentName);
    // The number is cast unchecked, so the answerer has to return 0 for Save, 1 for DontSave or 2
    // for Cancel.
    if (answerer())
        return static_cast<SaveAnswer>(answerer()(message));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane"), message, QMessageBox::NoButton,
                    window ? window->window() : nullptr);
    box.setInformativeText(QStringLiteral("Your changes will be lost if you don\u2019t save them."));
    // Each answer has its key (D for Don't Save, S for Save; Escape cancels).
    QPushButton* save = box.addButton(QStringLiteral("&Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton(QStringLiteral("&Don\u2019t Save"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Brings the document's window forward so that the user sees which one the question concerns.
    if (window)
        window->window()->raise();
    box.exec();
    if (box.clickedButton() == save)
        return Save;
    if (box.clickedButton() == dontSave)
        return DontSave;
    // Anything but the two buttons above, Escape included, counts as Cancel, so neither saving nor
    // discarding happens by default.
    return Cancel;
}

bool Questions::confirm(QWidget* window, const QString& message, const QString& informative,
                        const QString& confirmButton) {
    // The answerer sees only the message, not the informative text or the button's label.
    if (answerer())
        return answerer()(message) != 0;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Orvane"), message, QMessageBox::NoButton,
                    window ? window->window() : nullptr);
    box.setInformativeText(informative);
    QPushButton* yes = box.addButton(confirmButton, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    // True only for a click on the confirming button (or Enter, its default key); Cancel and
    // Escape give false.
    return box.clickedButton() == yes;
}

bool Questions::chooseAlternate(QWidget* window, const QString& message, const QString& informative,
                                const QString& defaultButton, const QString& alternateButton) {
    if (answerer())
        return answerer()(message) != 0;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvane"), message, QMessageBox::NoButton,
                    window ? window->window() : nullptr);
    box.setInformativeText(informative);
    // The default button carries the reject role because it leaves things as they are; the
    // alternate is the destructive one.
    QPushButton* keep = box.addButton(defaultButton, QMessageBox::RejectRole);
    QPushButton* alternate = box.addButton(alternateButton, QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    // There is no Cancel button here, so Escape is tied to the default explicitly and the result
    // is then false.
    box.setEscapeButton(keep);
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == alternate;
}
