#include "FileSaving.h"

#include "Value.h"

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

// Passes every write on to the file and makes a short write the failure it is: a filling disk or a file
// size limit accepts part of a write, which the file reports as a success, and writers such as the PDF,
// SVG and image writers ignore the count. Seeks go through, for writers that go back to fill in sizes.
class CheckedFile final : public QIODevice {
public:
    explicit CheckedFile(QSaveFile& file) : _file(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    bool seek(qint64 position) override { return _file.seek(position) && QIODevice::seek(position); }
    qint64 size() const override { return _file.size(); }

    bool failed() const { return !_failure.isEmpty(); }
    const QString& failure() const { return _failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override {
        if (failed())
            return -1;
        qint64 written = 0;
        while (written < length) {
            const qint64 n = _file.write(data + written, length - written);
            if (n <= 0) {
                // The write after a short one fails with the system's reason.
                _failure = _file.errorString();
                return -1;
            }
            written += n;
        }
        return written;
    }

private:
    QSaveFile& _file;
    QString _failure;
};

} // namespace

Result saveAtomically(const QString& path, const Writer& write) {
    QSaveFile file(path);
    // Unbuffered: every write reaches the system at once, so a full disk fails the write that meets it
    // rather than a final flush whose failure commit() would not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    CheckedFile checked(file);
    QString why;
    const bool wrote = write(checked, &why);
    const bool deviceOk = !checked.failed() && file.error() == QFileDevice::NoError && file.flush();
    if (!wrote || !deviceOk) {
        const QString reason = checked.failed()             ? checked.failure()
                               : !deviceOk || why.isEmpty() ? file.errorString()
                                                            : why;
        file.cancelWriting();
        return {false, reason};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}

Result saveAtomically(const QString& path, const QByteArray& data) {
    return saveAtomically(path,
                          [&data](QIODevice& device, QString*) { return device.write(data) == data.size(); });
}

Result saveText(const QString& path, const orvane::Value& text) {
    if (const orvane::DeferredText* deferred = text.deferredText()) {
        return saveAtomically(path, [deferred](QIODevice& device, QString* why) {
            bool ok = true;
            deferred->write([&](std::string_view piece) {
                if (ok && device.write(piece.data(), static_cast<qint64>(piece.size())) !=
                              static_cast<qint64>(piece.size())) {
                    ok = false;
                    *why = device.errorString();
                }
            });
            return ok;
        });
    }
    const std::string* held = text.string();
    // Written as held, without a copy.
    return saveAtomically(path,
                          held ? QByteArray::fromRawData(held->data(), static_cast<qsizetype>(held->size()))
                               : QByteArray());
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
