// The document of the document architecture: a kind, a file (or an untitled name), a modified flag, its
// file image, and the commands Save, Save As, Revert and Close with their questions and alerts. Saves are
// atomic: a failed save never damages the file already there.
#pragma once

#include "DocumentKind.h"

#include <QObject>
#include <QString>

class QWidget;

class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // Set once by the document controller when it makes the document.
    void setKind(const DocumentKind& kind) { _kind = kind; }
    const DocumentKind& kind() const { return _kind; }
    QString typeName() const { return _kind.typeName; }

    // The absolute path of the document's file; empty while untitled.
    QString fileName() const { return _fileName; }
    virtual void setFileName(const QString& path);
    bool isUntitled() const { return _fileName.isEmpty(); }
    void setUntitledNumber(int n);
    int untitledNumber() const { return _untitledNumber; }
    // The file's base name, or "Untitled", "Untitled 2", … while untitled.
    QString displayName() const;

    bool isModified() const { return _modified; }
    void setModified(bool modified);

    // The file image. readFromData gets at least minimumFileSize() bytes; it returns false with a reason
    // in *error when the data is still not a document of this kind.
    virtual QByteArray dataOfType(const QString& typeName) = 0;
    virtual bool readFromData(const QByteArray& data, const QString& typeName, QString* error) = 0;
    virtual qsizetype minimumFileSize() const = 0;
    // The most bytes the document reads of a file; a longer one is refused, unless the kind reads longer
    // files from their start (a fixed record does).
    virtual qsizetype largestFileSize() const { return kLargestDocumentFile; }
    virtual bool readsLongerFiles() const { return false; }
    // No document comes near this; a bigger file is not worth reading into memory.
    static constexpr qsizetype kLargestDocumentFile = 64 * 1024 * 1024;

    // Windows.
    virtual void makeWindowControllers() = 0;
    virtual void showWindows() = 0;
    // The window that alerts and dialogs about this document belong to.
    virtual QWidget* documentWindow() const = 0;

    // Reads the file into the document. False with an alert's message and informative text when the file
    // cannot be read, is shorter than the kind's record, or is not a document of this kind.
    bool readFromFile(const QString& path, QString* message, QString* informative);
    // Writes the file image atomically; false with the alert's texts on failure.
    bool writeToFile(const QString& path, QString* message, QString* informative);

    // The commands; each shows its own dialogs and alerts. save() and saveAs() return whether the
    // document was written.
    bool save();
    bool saveAs();
    // Save As without the dialog: refuses a file that another open document holds.
    bool saveToFile(const QString& path);
    void revertToSaved();
    virtual void printDocument() = 0;
    // Asks whether to save a modified document: true when it may close (saved or changes discarded).
    bool canClose();
    // Closes the windows and the document (no questions asked).
    virtual void close();

    bool isClosed() const { return _closed; }

signals:
    void modifiedChanged(bool modified);
    void displayNameChanged();
    void closed(Document* document);

protected:
    // Called when the names shown in window titles may have changed.
    virtual void updateWindowTitles() {}
    // Called after Revert read the file again: show it.
    virtual void documentDidRevert() {}

private:
    DocumentKind _kind;
    QString _fileName;
    int _untitledNumber = 1;
    bool _modified = false;
    bool _closed = false;
};
