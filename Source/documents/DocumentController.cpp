/*
 * Keeps the list of open documents and the stored list of recent files, and makes documents from a
 * type name or a file. The make methods only build a document and pass it to their caller;
 * newDocument and openDocument then add it to the list, create its windows and show them. A
 * document leaves the list through its closed signal, and the last to go sets off
 * lastDocumentClosed. To keep unsaved work, reviewUnsavedDocuments has to come before
 * closeAllDocuments, which asks nothing.
 */
#include "DocumentController.h"

#include "Alerts.h"
#include "FileSaving.h"
#include "OrvaneDocument.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kRecentKey = QStringLiteral("recentDocuments");

QString canonical(const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath() resolves links and "..", so two routes to one file compare equal. It is
    // empty for a file that does not exist, such as a new Save As target, and the absolute path
    // then stands in.
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

QString quoted(const QString& s) {
    return QStringLiteral("\u201C%1\u201D").arg(s);
}
} // namespace

DocumentController* DocumentController::shared() {
    static DocumentController* controller = new DocumentController;
    return controller;
}

Document* DocumentController::documentForFile(const QString& path) const {
    const QString wanted = canonical(path);
    for (Document* d : _documents)
        if (!d->isUntitled() && canonical(d->fileName()) == wanted)
            return d;
    return nullptr;
}

int DocumentController::nextUntitledNumber() const {
    // One above the highest untitled number in use, so names never repeat while their documents are open.
    int highest = 0;
    for (Document* d : _documents)
        if (d->isUntitled())
            highest = std::max(highest, d->untitledNumber());
    // With numbers 1 and 3 in use this gives 4, not the free 2; with no untitled document it gives
    // 1, shown as plain "Untitled".
    return highest + 1;
}

OrvaneDocument* DocumentController::makeUntitledDocumentOfType(const QString& typeName, QString* error) {
    const DocumentKind* kind = DocumentKinds::byTypeName(typeName);
    if (!kind) {
        if (error)
            *error = QStringLiteral("Orvane knows no document type %1.").arg(quoted(typeName));
        return nullptr;
    }
    if (!kind->isAvailable()) {
        if (error)
            *error = kind->notAvailableText();
        return nullptr;
    }
    OrvaneDocument* document = kind->create();
    document->setKind(*kind);
    // Asked for while the new document is not yet in the list: its default number 1 would
    // otherwise count and make the first one "Untitled 2".
    document->setUntitledNumber(nextUntitledNumber());
    return document;
}

OrvaneDocument* DocumentController::makeDocumentWithContentsOfFile(const QString& path, QString* message,
                                                                   QString* informative) {
    const QFileInfo info(path);
    *message = QStringLiteral("The document %1 could not be opened.").arg(quoted(info.fileName()));
    if (!info.exists()) {
        *informative = QStringLiteral("There is no file %1.").arg(quoted(info.absoluteFilePath()));
        return nullptr;
    }
    const DocumentKind* kind = DocumentKinds::forFile(path);
    if (!kind) {
        QStringList extensions;
        for (const DocumentKind& k : DocumentKinds::all())
            extensions << u'.' + k.extension;
        *informative =
            (info.suffix().isEmpty()
                 ? QStringLiteral("The file has no extension, so Orvane cannot tell "
                                  "which kind of experiment it holds.")
                 : QStringLiteral("Files ending in .%1 are not Orvane documents.").arg(info.suffix())) +
            QStringLiteral(" Orvane documents end in %1.").arg(extensions.join(", "));
        return nullptr;
    }
    if (!kind->isAvailable()) {
        *informative = kind->notAvailableText();
        return nullptr;
    }
    OrvaneDocument* document = kind->create();
    // Set before reading, which takes the type name and the size alerts' wording from the kind.
    document->setKind(*kind);
    if (!document->readFromFile(path, message, informative)) {
        // Deleted directly, as it is not yet in the list and has no windows.
        delete document;
        return nullptr;
    }
    document->setFileName(path);
    return document;
}

void DocumentController::addDocument(Document* document) {
    if (!document || _documents.contains(document))
        return;
    _documents.append(document);
    connect(document, &Document::closed, this, &DocumentController::documentClosed);
    emit documentsChanged();
}

void DocumentController::documentClosed(Document* document) {
    // A document not in the list sets off no signals. One that is still exists at this point,
    // because Document::close() deletes it only later.
    if (!_documents.removeOne(document))
        return;
    emit documentsChanged();
    if (_documents.isEmpty())
        emit lastDocumentClosed();
}

OrvaneDocument* DocumentController::newDocument(const QString& typeName) {
    // The reason for a failure is dropped by passing null; the caller sees only the null result.
    OrvaneDocument* document = makeUntitledDocumentOfType(typeName, nullptr);
    if (!document)
        return nullptr;
    addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

Document* DocumentController::openDocument(const QString& path) {
    // A file already open is not read again: its windows are shown with any unsaved changes
    // intact.
    if (Document* open = documentForFile(path)) {
        open->showWindows();
        return open;
    }
    QString message, informative;
    OrvaneDocument* document = makeDocumentWithContentsOfFile(path, &message, &informative);
    if (!document) {
        Alerts::show(QApplication::activeWindow(), message, informative);
        return nullptr;
    }
    addDocument(document);
    noteNewRecentDocument(document->fileName());
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

void DocumentController::openDocumentsWithDialog(QWidget* parent) {
    QString dir;
    const QStringList recent = recentDocuments();
    if (!recent.isEmpty())
        dir = QFileInfo(recent.first()).absolutePath();
    dir = FileSaving::startFolder(dir);
    const QStringList paths = QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Open"), dir, DocumentKinds::openFileFilters().join(QStringLiteral(";;")));
    // A cancelled dialog gives no paths. Files are opened one by one, so an alert for one does not
    // stop the rest.
    for (const QString& path : paths)
        openDocument(path);
}

QStringList DocumentController::recentDocuments() const {
    return QSettings().value(kRecentKey).toStringList();
}

void DocumentController::noteNewRecentDocument(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = recentDocuments();
    // Removed first, so that a file opened again moves to the front instead of appearing twice.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMaxRecent)
        list.removeLast();
    QSettings().setValue(kRecentKey, list);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments() {
    QSettings().remove(kRecentKey);
    emit recentDocumentsChanged();
}

bool DocumentController::reviewUnsavedDocuments() {
    const QList<Document*> documents = _documents;
    for (Document* d : documents) {
        if (!d->isModified())
            continue;
        d->showWindows();
        // The first refusal ends the round; documents saved before it stay saved, and none is
        // closed here. Choosing not to save leaves the modified flag set, so a second round would
        // ask again.
        if (!d->canClose())
            return false;
    }
    return true;
}

void DocumentController::closeAllDocuments() {
    // Looped over a copy, because close() leads through documentClosed() to a removal from
    // _documents.
    const QList<Document*> documents = _documents;
    for (Document* d : documents)
        d->close();
}
