// Alerts: a short message, one "OK" button and an informative text, window-modal on the window they
// concern. Without windows (the batch mode) they go to a sink instead, so nothing waits for a click.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Alerts {

using Sink = std::function<void(const QString& message, const QString& informative)>;

// Shows the alert on the window (application-modal without one); returns at once.
void show(QWidget* window, const QString& message, const QString& informative);

// Installs a sink that receives every alert instead of the screen; an empty sink restores the screen.
void setSink(Sink sink);
bool hasSink();

} // namespace Alerts

// Questions that wait for an answer (window-modal, blocking the caller until answered).
namespace Questions {

enum SaveAnswer { Save, DontSave, Cancel };

// "Do you want to save the changes made to the document “name”?" with Save, Don't Save and Cancel.
SaveAnswer saveChanges(QWidget* window, const QString& documentName);
// A question with a confirming button and Cancel; true when confirmed.
bool confirm(QWidget* window, const QString& message, const QString& informative,
             const QString& confirmButton);

// A question whose default button leaves things as they are and whose alternate button goes ahead
// ("Don't close" / "Close"); Escape chooses the default. True when the alternate was chosen.
bool chooseAlternate(QWidget* window, const QString& message, const QString& informative,
                     const QString& defaultButton, const QString& alternateButton);

// Answers every question without a screen (tests): the answerer gets the message and returns a
// SaveAnswer, or non-zero to confirm (confirm()) or to choose the alternate (chooseAlternate()). An
// empty answerer restores the dialogs.
void setAnswerer(std::function<int(const QString& message)> answerer);

} // namespace Questions
