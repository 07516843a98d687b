// The experiment kinds the application knows, each declared in one row: type name, file extension, MIME
// type, the name used by the batch mode, the texts and icon of the start-up window, the help page, the
// parameters window's layout, the results window's title, the plot template, whether the integrator
// sheet is used, and the class that makes a document. A kind whose class is not registered yet is still
// listed (its choices show, disabled) but makes nothing.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class OrvaneDocument;

struct DocumentKind {
    using Factory = std::function<OrvaneDocument*()>;

    QString typeName;        // the document architecture's name, "Orvane Genetics"
    QString className;       // "PopGenDocument"
    QString extension;       // without the dot, "popgen"
    QString mimeType;        // "application/x-orvane-popgen"
    QString batchName;       // "genetics", for --new
    QString title;           // "Population Genetics"
    QString description;     // one line for the start-up window
    QString iconPath;        // a resource path
    int helpPage = 0;        // page of the manual
    QString layoutName;      // the parameters window's layout, resources/layouts/<name>.ui
    QString plotWindowTitle; // the results window's title, %1 standing for the document's name
    QString plotTemplate;    // resource path of the plot template; empty where the plots are built
    bool usesIntegratorSheet = false;
    Factory create; // empty until the class is registered

    bool isAvailable() const { return static_cast<bool>(create); }
    // "Population Genetics (*.popgen)", for file dialogs.
    QString fileFilter() const;
    // What the application says of a kind it does not offer yet.
    QString notAvailableText() const;
    // The tool tip of the commands that make a new document of this kind.
    QString newDocumentToolTip() const;
};

class DocumentKinds {
public:
    // The five experiments in the order of the manual, then any kind added with add().
    static const QList<DocumentKind>& all();
    static const DocumentKind* byTypeName(const QString& typeName);
    // Case-insensitive; accepts "popgen" or ".popgen".
    static const DocumentKind* byExtension(const QString& extension);
    static const DocumentKind* byBatchName(const QString& batchName);
    // The kind a file belongs to, from its extension.
    static const DocumentKind* forFile(const QString& path);

    // Binds a class to one of the known type names; false for an unknown name.
    static bool setFactory(const QString& typeName, DocumentKind::Factory factory);
    template <class D> static bool registerClass(const QString& typeName) {
        return setFactory(typeName, [] { return static_cast<OrvaneDocument*>(new D); });
    }
    // Adds a kind of its own (a test document, for instance); replaces one of the same type name.
    static void add(const DocumentKind& kind);

    // "Orvane documents (*.growth *.predprey …)" followed by one filter per kind.
    static QStringList openFileFilters();
};

// Binds every experiment class that exists to its type name; called once at start.
void registerDocumentClasses();
