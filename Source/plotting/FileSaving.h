// The one way files are saved, and the one way a save asks where.
//
// A save writes a temporary file beside the target and renames it over the target only when every byte
// reached the disk: a full disk or any other failure leaves the file that was there untouched, and the
// caller gets the system's reason for its alert.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;
class QWidget;
namespace orvane {
class Value;
} // namespace orvane

namespace FileSaving {

struct Result {
    bool ok = true;
    QString error; // the system's reason when !ok
};

// `write` fills the device; it returns false (setting *why) when it could not produce the contents.
using Writer = std::function<bool(QIODevice& device, QString* why)>;
Result saveAtomically(const QString& path, const Writer& write);
Result saveAtomically(const QString& path, const QByteArray& data);
// A text value as it is held (UTF-8): one made on demand (a long report) is streamed to the file, never
// kept whole. A value that holds no text writes an empty file.
Result saveText(const QString& path, const orvane::Value& text);

// Where a save dialog starts: the preferred folder (a document's own) when it exists, else the last
// folder a save went to, else the home folder. Never a folder that does not exist.
QString startFolder(const QString& preferredFolder = QString());
// Notes the folder of a path the user chose, for startFolder.
void noteFolderUsed(const QString& path);

struct Request {
    QString title = QStringLiteral("Save");
    QString proposedName;    // a file name without folder, "Untitled Results.txt"
    QString preferredFolder; // empty: see startFolder
    QString filter;          // "Text (*.txt)"
    QString defaultSuffix;   // added when the user types none, "txt"
};
// Asks for a file to save to, window-modal on `window`; empty when cancelled.
QString askForSaveLocation(QWidget* window, const Request& request);

// Tests answer the dialog: the chooser gets the window and the request with its start folder filled in.
using Chooser = std::function<QString(QWidget* window, const Request& request)>;
void setChooser(Chooser chooser);

} // namespace FileSaving
