#include "FileSaving.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace FileSaving {
namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

Chooser& chooser() {
    static Chooser c;
    return c;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

Result saveAtomically(const QString& path, const Writer& write) {
    QSaveFile file(path);
    // Unbuffered: every write reaches the system at once, so a full disk fails the write that meets it
    // rather than a final flush whose failure commit() would not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    QString why;
    const bool wrote = write(file, &why);
    // Writers such as the PDF and image writers do not all report a failed write; the file does.
    const bool deviceOk = file.error() == QFileDevice::NoError && file.flush();
    if (!wrote || !deviceOk) {
        const QString reason = !deviceOk || why.isEmpty() ? file.errorString() : why;
        file.cancelWriting();
        return {false, reason};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}

Result saveAtomically(const QString& path, const QByteArray& data) {
    return saveAtomically(path, [&data](QIODevice& device, QString*) {
        return device.write(data) == data.size();
    });
}

QString startFolder(const QString& preferredFolder) {
    if (isFolder(preferredFolder))
        return QFileInfo(preferredFolder).absoluteFilePath();
    if (isFolder(lastFolder()))
        return lastFolder();
    return QDir::homePath();
}

void noteFolderUsed(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (isFolder(folder))
        lastFolder() = folder;
}

QString askForSaveLocation(QWidget* window, const Request& request) {
    Request r = request;
    r.preferredFolder = startFolder(request.preferredFolder);
    QString path;
    if (chooser()) {
        // A copy: the chooser may replace itself while it answers.
        const Chooser answer = chooser();
        path = answer(window, r);
    } else {
        QFileDialog dialog(window, r.title, r.preferredFolder, r.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowModality(Qt::WindowModal);
        // The dialog adds the suffix before it asks about replacing a file.
        if (!r.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(r.defaultSuffix);
        dialog.selectFile(QDir(r.preferredFolder).filePath(r.proposedName));
        if (dialog.exec() == QDialog::Accepted)
            path = dialog.selectedFiles().value(0);
    }
    if (!path.isEmpty()) {
        if (!r.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += u'.' + r.defaultSuffix;
        noteFolderUsed(path);
    }
    return path;
}

void setChooser(Chooser c) {
    chooser() = std::move(c);
}

} // namespace FileSaving
