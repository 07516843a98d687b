/*
 * Reads and writes a document's file and carries out Save, Save As, Revert and Close around it.
 * The subclass turns its contents into bytes and back; readFromFile and writeToFile move those
 * bytes and report failure as two texts, which the commands show in an alert. An empty _fileName
 * means untitled, and the commands clear _modified only after a write or a reread has succeeded.
 * Closing takes two steps: canClose asks and may save, close then acts without asking.
 */
#include "Document.h"

#include "Alerts.h"
#include "DocumentController.h"
#include "FileSaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString quoted(const QString& s) {
    return QStringLiteral("\u201C%1\u201D").arg(s);
}
} // namespace

Document::Document(QObject* parent) : QObject(parent) {
}

Document::~Document() = default;

void Document::setFileName(const QString& path) {
    // An empty path stays empty, since isUntitled() tests for just that.
    _fileName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    updateWindowTitles();
    emit displayNameChanged();
}

void Document::setUntitledNumber(int n) {
    _untitledNumber = n;
    updateWindowTitles();
    emit displayNameChanged();
}

QString Document::displayName() const {
    if (!_fileName.isEmpty())
        return QFileInfo(_fileName).completeBaseName();
    return _untitledNumber <= 1 ? QStringLiteral("Untitled")
                                : QStringLiteral("Untitled %1").arg(_untitledNumber);
}

void Document::setModified(bool modified) {
    if (_modified == modified)
        return;
    _modified = modified;
    updateWindowTitles();
    emit modifiedChanged(modified);
}

// Leaves the file name and the modified flag to the caller. *message is filled in before anything
// is tried, so the return value alone tells success.
bool Document::readFromFile(const QString& path, QString* message, QString* informative) {
    const QString name = QFileInfo(path).fileName();
    *message = QStringLiteral("The document %1 could not be opened.").arg(quoted(name));
    // Links are followed; anything but a regular file is refused, and opening never blocks (a pipe
    // named like a document would wait for a writer forever; a device has no end).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *informative = QStringLiteral("Orvane cannot read %1: %2.")
                           .arg(quoted(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QFile file;
    // From here the QFile owns the descriptor and closes it on each return below. Type and size
    // are then asked of the descriptor, not the path, so they belong to the very file that is
    // read.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *informative = S_ISDIR(st.st_mode)
                           ? QStringLiteral("%1 is a folder, not a document.").arg(quoted(path))
                           : QStringLiteral("%1 is not a regular file (it is a device, a pipe or a socket), "
                                            "so it cannot be a document.")
                                 .arg(quoted(path));
        return false;
    }
    const qint64 size = st.st_size;
    // With the default limit a file of 67,108,865 bytes is refused here, unless the kind reads
    // longer files; then the read below stops at 67,108,864.
    if (size > largestFileSize() && !readsLongerFiles()) {
        *informative = QStringLiteral("%1 is %2 bytes long, far too large for a %3 document.")
                           .arg(quoted(name))
                           .arg(size)
                           .arg(_kind.title);
        return false;
    }
    // A document reads at most its largest size: a longer file is read from its start.
    const QByteArray data = file.read(std::min<qint64>(size, largestFileSize()));
    if (file.error() != QFileDevice::NoError) {
        *informative = QStringLiteral("Orvane cannot read %1: %2.").arg(quoted(path), file.errorString());
        return false;
    }
    // Counts the bytes read, not st_size, so a file cut short in between is caught too and
    // readFromData can rely on its minimum.
    if (data.size() < minimumFileSize()) {
        *informative =
            QStringLiteral("The file is too short: it holds %1 bytes, and a %2 document holds at least %3.")
                .arg(data.size())
                .arg(_kind.title)
                .arg(minimumFileSize());
        return false;
    }
    QString why;
    if (!readFromData(data, _kind.typeName, &why)) {
        *informative =
            why.isEmpty() ? QStringLiteral("The file is not a %1 document.").arg(_kind.title) : why;
        return false;
    }
    return true;
}

bool Document::writeToFile(const QString& path, QString* message, QString* informative) {
    *message = QStringLiteral("The document %1 could not be saved.").arg(quoted(displayName()));
    const FileSaving::Result saved = FileSaving::saveAtomically(path, dataOfType(_kind.typeName));
    if (!saved.ok)
        *informative = QStringLiteral("Orvane cannot write %1: %2.").arg(quoted(path), saved.error);
    return saved.ok;
}

bool Document::save() {
    if (isUntitled())
        return saveAs();
    QString message, informative;
    if (!writeToFile(_fileName, &message, &informative)) {
        Alerts::show(documentWindow(), message, informative);
        return false;
    }
    // Reached only after a good write: a failed save leaves the document modified, so that closing
    // still asks.
    setModified(false);
    DocumentController::shared()->noteNewRecentDocument(_fileName);
    return true;
}

bool Document::saveAs() {
    FileSaving::Request request;
    request.title = QStringLiteral("Save As");
    request.preferredFolder = isUntitled() ? QString() : QFileInfo(_fileName).absolutePath();
    request.proposedName = displayName() + u'.' + _kind.extension;
    request.filter = _kind.fileFilter();
    QString path = FileSaving::askForSaveLocation(documentWindow(), request);
    if (path.isEmpty())
        return false;
    // The name must carry the kind's extension, in either case of letters. If that were "abc",
    // "run.ABC" would be kept and "run.v2" would become "run.v2.abc".
    if (QFileInfo(path).suffix().compare(_kind.extension, Qt::CaseInsensitive) != 0)
        path += u'.' + _kind.extension;
    return saveToFile(path);
}

bool Document::saveToFile(const QString& path) {
    Document* holder = DocumentController::shared()->documentForFile(path);
    // A document may write over its own file; only another holder blocks the save, as two open
    // documents on one file would overwrite each other.
    if (holder && holder != this) {
        Alerts::show(
            documentWindow(),
            QStringLiteral("The document could not be saved as %1.").arg(quoted(QFileInfo(path).fileName())),
            QStringLiteral("That file is open in another window. Close it first, or choose another name."));
        return false;
    }
    QString message, informative;
    if (!writeToFile(path, &message, &informative)) {
        Alerts::show(documentWindow(), message, informative);
        return false;
    }
    // The name comes first because the recent list is given _fileName, by now the absolute form of
    // path.
    setFileName(path);
    setModified(false);
    DocumentController::shared()->noteNewRecentDocument(_fileName);
    return true;
}

void Document::revertToSaved() {
    if (isUntitled() || !_modified)
        return;
    if (Questions::confirm(documentWindow(),
                           QStringLiteral("Do you want to revert to the most recently saved version of %1?")
                               .arg(quoted(displayName())),
                           QStringLiteral("Your current changes will be lost."),
                           QStringLiteral("Revert")) == false)
        return;
    QString message, informative;
    if (!readFromFile(_fileName, &message, &informative)) {
        Alerts::show(documentWindow(), message, informative);
        return;
    }
    // A failed read has returned above with the flag still set. documentDidRevert() comes last,
    // when contents and flag both match the file.
    setModified(false);
    documentDidRevert();
}

bool Document::canClose() {
    if (!_modified)
        return true;
    switch (Questions::saveChanges(documentWindow(), displayName())) {
    case Questions::Save:
        // Saving allows the close only if it worked: a cancelled Save As or a failed write keeps
        // the document open.
        return save();
    case Questions::DontSave:
        return true;
    case Questions::Cancel:
        break;
    }
    return false;
}

void Document::close() {
    if (_closed)
        return;
    // Set before the signal, so that a slot calling close() again returns at once. Deletion waits
    // for the event loop, because slots and callers may still be using the pointer.
    _closed = true;
    emit closed(this);
    deleteLater();
}
