#include "MyPDFView.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QTimer>
#include <QTreeView>

#include <cmath>

namespace {
int pageOf(const QModelIndex& index) {
    return index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
}
} // namespace

MyPDFView::MyPDFView(QWidget* parent) : QPdfView(parent) {
    setPageMode(QPdfView::PageMode::MultiPage);
    connect(pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &MyPDFView::pageChanged);
}

void MyPDFView::setDocument(QPdfDocument* document) {
    QPdfView::setDocument(document);
    if (!_root)
        _root = new QPdfBookmarkModel(this);
    _root->setDocument(document);
    if (_outlineView) {
        _outlineView->setModel(_root);
        _outlineView->expandAll();
    }
}

void MyPDFView::setOutlineView(QTreeView* outlineView) {
    if (_outlineView)
        disconnect(_outlineView, nullptr, this, nullptr);
    _outlineView = outlineView;
    if (!_outlineView)
        return;
    // Only the user's picks go somewhere; the selection this view makes itself does not.
    connect(_outlineView, &QTreeView::clicked, this, &MyPDFView::takeDestinationFromOutline);
    connect(_outlineView, &QTreeView::activated, this, &MyPDFView::takeDestinationFromOutline);
    if (_root) {
        _outlineView->setModel(_root);
        _outlineView->expandAll();
    }
}

int MyPDFView::currentPage() const {
    return pageNavigator()->currentPage();
}

void MyPDFView::goToPage(int page, QPointF pdfPoint) {
    QPointF location;
    if (document()) {
        // The navigator measures from the page's top-left corner, PDF from its lower-left.
        const double height = document()->pagePointSize(page).height();
        location = {pdfPoint.x(), std::max(0.0, height - pdfPoint.y())};
    }
    jump({page, location});
}

void MyPDFView::jump(const Jump& to) {
    // A hidden view has no layout yet to scroll in: showing it would land on the first page.
    if (!isVisible())
        _pendingJump = to;
    pageNavigator()->jump(to.page, to.location, pageNavigator()->currentZoom());
}

void MyPDFView::jumpAgainIfPending() {
    if (!_pendingJump || !isVisible())
        return;
    const Jump to = *_pendingJump;
    _pendingJump.reset();
    pageNavigator()->jump(to.page, to.location, pageNavigator()->currentZoom());
}

void MyPDFView::showEvent(QShowEvent* event) {
    QPdfView::showEvent(event);
    // After the layout that the first show and resize bring.
    QTimer::singleShot(0, this, &MyPDFView::jumpAgainIfPending);
}

void MyPDFView::resizeEvent(QResizeEvent* event) {
    QPdfView::resizeEvent(event);
    if (_pendingJump && isVisible())
        QTimer::singleShot(0, this, &MyPDFView::jumpAgainIfPending);
}

void MyPDFView::pageChanged() {
    if (!_root || !_outlineView || _outlineView->model() != _root)
        return;
    const int p = currentPage();
    QModelIndex previous;
    // Rows as shown, top to bottom: collapsed entries' children do not count.
    for (QModelIndex row = _root->index(0, 0); row.isValid(); row = _outlineView->indexBelow(row)) {
        const int q = pageOf(row);
        if (q == p || q > p) {
            const QModelIndex chosen = q == p ? row : previous;
            if (chosen.isValid()) {
                _outlineView->setCurrentIndex(chosen);
                _outlineView->scrollTo(chosen);
            } else {
                _outlineView->clearSelection();
                _outlineView->setCurrentIndex(QModelIndex());
            }
            return;
        }
        previous = row;
    }
}

void MyPDFView::takeDestinationFromOutline() {
    if (!_outlineView)
        return;
    const QModelIndexList selected =
        _outlineView->selectionModel() ? _outlineView->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty())
        return;
    const QModelIndex entry = selected.first();
    // Outlines written with a null position give no usable point: the top of the page then.
    QPointF location = entry.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
    if (!std::isfinite(location.x()) || !std::isfinite(location.y()) || location.x() < 0 ||
        location.y() < 0 || location.x() > 1e5 || location.y() > 1e5)
        location = {};
    jump({pageOf(entry), location});
}
