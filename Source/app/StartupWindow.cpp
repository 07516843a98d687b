/*
 * Draws the large choice buttons and fills the window that offers them. The constructor makes one
 * button for each document kind with an icon, stores it by type name and turns its clicks into a
 * signal, so the window itself opens nothing. refresh() sets which choices are enabled and
 * rebuilds the recent list; it runs at the end of construction and again when the shared
 * controller reports a changed list. In a button, measuring and painting both take their text area
 * from textRect(), so the description is measured at the width it is drawn in.
 */
#include "StartupWindow.h"

#include "DocumentController.h"
#include "DocumentKind.h"
#include "ui_Startup.h"

#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace {
constexpr int kIconSize = 44;
constexpr int kPadding = 10;
} // namespace

ExperimentButton::ExperimentButton(const QIcon& icon, const QString& title, const QString& description,
                                   QWidget* parent)
    : QAbstractButton(parent), _description(description) {
    setIcon(icon);
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the pointer enters or leaves; isHovered() is asked during
    // painting, so without a repaint the highlight would lag behind the pointer.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont ExperimentButton::titleFont() const {
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(font().pointSizeF() * 1.1);
    return bold;
}

QRect ExperimentButton::textRect(int width, int height) const {
    // The text starts at 10 + 44 + 10 + 4 = 68 and ends 10 before the right edge: a button 300
    // wide leaves 222 for it. The width is kept at 1 or more, so a very narrow button still has
    // something to wrap in.
    const int textLeft = kPadding + kIconSize + kPadding + 4;
    return {textLeft, kPadding - 1, std::max(1, width - textLeft - kPadding), height - 2 * kPadding + 2};
}

QSize ExperimentButton::sizeHint() const {
    const int textWidth = std::max(QFontMetrics(titleFont()).horizontalAdvance(text()),
                                   fontMetrics().horizontalAdvance(_description));
    // The fixed part, 30 + 4 + 44 = 78, is what textRect() takes away again (68 left, 10 right),
    // so at this width the longer of title and description fits on one line.
    const int width = kPadding * 3 + 4 + kIconSize + textWidth;
    return {width, heightForWidth(width)};
}

int ExperimentButton::heightForWidth(int width) const {
    const QRect text = textRect(width, 0);
    // The rectangle is far taller than needed so that only its width limits the wrapping.
    const int described = fontMetrics()
                              .boundingRect(QRect(0, 0, text.width(), 100000), Qt::TextWordWrap, _description)
                              .height();
    // The 2 and 4 match the gaps paintEvent() leaves around the title; change them together. A
    // title 20 high and a description 32 high give 58, so the button is 78 high; shorter text
    // falls back to the icon's 44 and gives 64.
    const int textHeight = 2 + QFontMetrics(titleFont()).height() + 4 + described;
    return std::max(kIconSize, textHeight) + 2 * kPadding;
}

bool ExperimentButton::isHovered() const {
    // Asked of the pointer itself: a flag set on entering stayed on when the window went away under it.
    return isVisible() && underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void ExperimentButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Changing the minimum height can cause another resize; the comparison ends that chain once
    // the height fits the width. It also lowers the minimum again when the button widens.
    if (const int needed = heightForWidth(width()); needed != minimumHeight())
        setMinimumHeight(needed);
}

void ExperimentButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Shows the button pressed for a moment and then emits clicked, so the keyboard takes the
        // same path as the mouse.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ExperimentButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Drawn one pixel in, so that the 1.2 wide focus edge is not cut off at the widget's border.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Focus and press look chosen; the pointer only brightens a little, so that a hovered choice and the
    // focused one never look alike.
    const bool chosen = isDown() || hasFocus();
    if (isEnabled() && (chosen || isHovered())) {
        QColor fill = pal.color(QPalette::Highlight);
        // Press wins over focus, and focus over hover, whichever of them hold at once.
        fill.setAlphaF(isDown() ? 0.28 : chosen ? 0.14 : 0.06);
        QPainterPath path;
        path.addRoundedRect(frame, 6, 6);
        p.fillPath(path, fill);
        if (hasFocus()) {
            QColor edge = pal.color(QPalette::Highlight);
            edge.setAlphaF(0.7);
            p.setPen(QPen(edge, 1.2));
            p.drawPath(path);
        }
    }
    const QRect iconRect(kPadding, kPadding, kIconSize, kIconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    const QRect text = textRect(width(), height());
    const QFont bold = titleFont();
    p.setFont(bold);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int titleHeight = QFontMetrics(bold).height();
    p.drawText(QRect(text.left(), text.top() + 2, text.width(), titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter, this->text());
    p.setFont(font());
    QColor dim = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    dim.setAlphaF(isEnabled() ? 0.68 : 0.45);
    p.setPen(dim);
    // Starts below the title by the same 4 that heightForWidth() counts, and wraps at the width
    // measured there.
    p.drawText(QRect(text.left(), text.top() + titleHeight + 4, text.width(), text.height() - titleHeight),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, _description);
}

StartupWindow::StartupWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::Startup) {
    ui->setupUi(this);
    const QIcon appIcon(QStringLiteral(":/images/orvane.svg"));
    setWindowIcon(appIcon);
    ui->appIconLabel->setPixmap(appIcon.pixmap(64, 64));
    QFont big = ui->welcomeLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.7);
    big.setBold(true);
    ui->welcomeLabel->setFont(big);
    for (QLabel* heading : {ui->experimentsHeading, ui->recentHeading}) {
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
    }

    for (const DocumentKind& kind : DocumentKinds::all()) {
        if (kind.iconPath.isEmpty())
            continue; // kinds of our own (tests) are not offered here
        auto* button =
            new ExperimentButton(QIcon(kind.iconPath), kind.title, kind.description, ui->experimentsBox);
        // A stable object name lets the button be found with findChild().
        button->setObjectName(kind.className + QStringLiteral("Choice"));
        ui->experimentsLayout->addWidget(button);
        _choices.insert(kind.typeName, button);
        // The lambda keeps its own copy of the name, so it does not depend on the loop's
        // reference.
        const QString typeName = kind.typeName;
        connect(button, &QAbstractButton::clicked, this,
                [this, typeName] { emit newDocumentRequested(typeName); });
    }

    connect(ui->openButton, &QPushButton::clicked, this, &StartupWindow::openRequested);
    connect(ui->helpButton, &QPushButton::clicked, this, &StartupWindow::helpRequested);
    connect(ui->clearRecentButton, &QPushButton::clicked, DocumentController::shared(),
            &DocumentController::clearRecentDocuments);
    // The visible text is only the base name, so the full path travels in the item's user data.
    connect(ui->recentDocumentsList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit openRecentRequested(item->data(Qt::UserRole).toString()); });
    connect(DocumentController::shared(), &DocumentController::recentDocumentsChanged, this,
            &StartupWindow::refresh);
    // Needs the buttons in _choices. It also comes before the size hint is asked, so that the hint
    // reflects the filled window.
    refresh();
    // Each dimension takes the larger value: a hint of 700 by 600 gives 860 by 600.
    resize(sizeHint().expandedTo(QSize(860, 540)));
}

StartupWindow::~StartupWindow() {
    // Frees only the struct of pointers; the widgets are children of the window and Qt deletes
    // them with it.
    delete ui;
}

void StartupWindow::refresh() {
    for (auto it = _choices.cbegin(); it != _choices.cend(); ++it) {
        // Looked up anew on each refresh, since availability can change. A type name no longer
        // known leaves its button disabled and without a tool tip.
        const DocumentKind* kind = DocumentKinds::byTypeName(it.key());
        const bool available = kind && kind->isAvailable();
        it.value()->setEnabled(available);
        it.value()->setToolTip(kind ? kind->newDocumentToolTip() : QString());
    }

    ui->recentDocumentsList->clear();
    for (const QString& path : DocumentController::shared()->recentDocuments()) {
        const QFileInfo info(path);
        const DocumentKind* kind = DocumentKinds::forFile(path);
        // Passing the list as parent both appends the item and hands over its ownership; clear()
        // above deletes the items of the previous round. The name loses only its last suffix:
        // "run.2.txt" shows as "run.2".
        auto* item = new QListWidgetItem(kind && !kind->iconPath.isEmpty() ? QIcon(kind->iconPath) : QIcon(),
                                         info.completeBaseName(), ui->recentDocumentsList);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
        // A file that is gone stays listed, greyed out, with its path still in the tool tip.
        if (!info.exists())
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // Must be decided before the placeholder is added, which would itself count as an entry.
    ui->clearRecentButton->setEnabled(ui->recentDocumentsList->count() > 0);
    if (ui->recentDocumentsList->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No recent documents"), ui->recentDocumentsList);
        // Without flags the placeholder can be neither selected nor activated, so it never asks
        // for an empty path to be opened.
        none->setFlags(Qt::NoItemFlags);
    }
}
