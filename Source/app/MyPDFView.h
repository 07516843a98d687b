// The help viewer: a PDF view that also keeps the table of contents beside it, built from the PDF's own
// outline. The selected entry follows the page being read, and picking an entry goes to it.
#pragma once

#include <QPdfBookmarkModel>
#include <QPdfView>
#include <QPointer>
#include <QTreeView>
#include <optional>

class QPdfDocument;

class MyPDFView : public QPdfView {
    Q_OBJECT

public:
    explicit MyPDFView(QWidget* parent = nullptr);

    // Shows the document and builds the table of contents from its outline, expanded whole.
    void setDocument(QPdfDocument* document);
    // The table of contents that this view fills and follows.
    void setOutlineView(QTreeView* outlineView);
    QTreeView* outlineView() const { return _outlineView; }
    // The outline of the shown document; none until a document is set.
    QPdfBookmarkModel* root() const { return _root; }

    int currentPage() const;
    // Goes to a page, at a point in PDF page coordinates (origin lower-left, in points). Before the view
    // is shown and laid out the jump is kept and made again once it is.
    void goToPage(int page, QPointF pdfPoint = {});

    // Selects the entry of the page being read (or the entry before it); run on every page change.
    void pageChanged();
    // Goes to the destination of the entry selected in the table of contents.
    void takeDestinationFromOutline();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Jump {
        int page;
        QPointF location;
    };
    void jump(const Jump& to);
    void jumpAgainIfPending();

    std::optional<Jump> _pendingJump;
    QPointer<QPdfBookmarkModel> _root;
    QPointer<QTreeView> _outlineView;
};
