// The shared document controller: the open documents, untitled names, New by kind, Open (never two
// windows for one file), Open Recent, and the review of unsaved documents before quitting.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class Document;
class OrvaneDocument;
class QWidget;

class DocumentController : public QObject {
    Q_OBJECT

public:
    static DocumentController* shared();

    const QList<Document*>& documents() const { return _documents; }
    // The open document of that file (compared by canonical path), or none.
    Document* documentForFile(const QString& path) const;

    // A new untitled document of the type, not yet added or shown; none (with the reason) when the type
    // is unknown or its class is not available.
    OrvaneDocument* makeUntitledDocumentOfType(const QString& typeName, QString* error);
    // A document read from the file, not yet added or shown; none with an alert's two texts on failure.
    OrvaneDocument* makeDocumentWithContentsOfFile(const QString& path, QString* message,
                                                   QString* informative);

    void addDocument(Document* document);

    // New by kind: make, add, create the windows and show them.
    OrvaneDocument* newDocument(const QString& typeName);
    // Open: brings an already open document forward; otherwise reads the file, adds and shows it.
    // Failures are alerts naming the file; none is returned then.
    Document* openDocument(const QString& path);
    // Runs the Open dialog and opens what the user picks.
    void openDocumentsWithDialog(QWidget* parent);

    // Recent documents, newest first (at most kMaxRecent).
    static constexpr int kMaxRecent = 10;
    QStringList recentDocuments() const;
    void noteNewRecentDocument(const QString& path);
    void clearRecentDocuments();

    // Asks about every modified document; false when the user cancelled (nothing is closed then).
    bool reviewUnsavedDocuments();
    // Closes every document without asking.
    void closeAllDocuments();

signals:
    void documentsChanged();
    void recentDocumentsChanged();
    // The last open document has closed.
    void lastDocumentClosed();

private:
    DocumentController() = default;
    void documentClosed(Document* document);
    int nextUntitledNumber() const;

    QList<Document*> _documents;
};
