#include "StartupWindow.h"

#include "DocumentController.h"
#include "DocumentKind.h"
#include "ui_Startup.h"

#include <QFileInfo>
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
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ExperimentButton::sizeHint() const {
    QFont bold = font();
    bold.setBold(true);
    const int textWidth =
        std::max(QFontMetrics(bold).horizontalAdvance(text()), fontMetrics().horizontalAdvance(_description));
    return {kPadding * 3 + kIconSize + textWidth, kIconSize + 2 * kPadding};
}

void ExperimentButton::enterEvent(QEnterEvent* event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ExperimentButton::leaveEvent(QEvent* event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ExperimentButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isEnabled() && (isDown() || _hovered || hasFocus())) {
        QColor fill = pal.color(QPalette::Highlight);
        fill.setAlphaF(isDown() ? 0.28 : 0.14);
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
    const QRect iconRect(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    const int textLeft = iconRect.right() + kPadding + 4;
    const QRect textRect(textLeft, kPadding - 1, width() - textLeft - kPadding, height() - 2 * kPadding + 2);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(font().pointSizeF() * 1.1);
    p.setFont(bold);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int titleHeight = QFontMetrics(bold).height();
    p.drawText(QRect(textRect.left(), textRect.top() + 2, textRect.width(), titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter, text());
    p.setFont(font());
    QColor dim = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    dim.setAlphaF(isEnabled() ? 0.68 : 0.45);
    p.setPen(dim);
    p.drawText(QRect(textRect.left(), textRect.top() + titleHeight + 4, textRect.width(),
                     textRect.height() - titleHeight),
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
        button->setObjectName(kind.className + QStringLiteral("Choice"));
        ui->experimentsLayout->addWidget(button);
        _choices.insert(kind.typeName, button);
        const QString typeName = kind.typeName;
        connect(button, &QAbstractButton::clicked, this,
                [this, typeName] { emit newDocumentRequested(typeName); });
    }

    connect(ui->openButton, &QPushButton::clicked, this, &StartupWindow::openRequested);
    connect(ui->helpButton, &QPushButton::clicked, this, &StartupWindow::helpRequested);
    connect(ui->clearRecentButton, &QPushButton::clicked, DocumentController::shared(),
            &DocumentController::clearRecentDocuments);
    connect(ui->recentDocumentsList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit openRecentRequested(item->data(Qt::UserRole).toString()); });
    connect(DocumentController::shared(), &DocumentController::recentDocumentsChanged, this,
            &StartupWindow::refresh);
    refresh();
    resize(sizeHint().expandedTo(QSize(860, 540)));
}

StartupWindow::~StartupWindow() {
    delete ui;
}

void StartupWindow::refresh() {
    for (auto it = _choices.cbegin(); it != _choices.cend(); ++it) {
        const DocumentKind* kind = DocumentKinds::byTypeName(it.key());
        const bool available = kind && kind->isAvailable();
        it.value()->setEnabled(available);
        it.value()->setToolTip(available
                                   ? QStringLiteral("Start a new %1 experiment").arg(kind->title)
                                   : QStringLiteral("%1 experiments are not available in this version of "
                                                    "Orvane yet.")
                                         .arg(kind ? kind->title : it.key()));
    }

    ui->recentDocumentsList->clear();
    for (const QString& path : DocumentController::shared()->recentDocuments()) {
        const QFileInfo info(path);
        const DocumentKind* kind = DocumentKinds::forFile(path);
        auto* item = new QListWidgetItem(kind && !kind->iconPath.isEmpty() ? QIcon(kind->iconPath) : QIcon(),
                                         info.completeBaseName(), ui->recentDocumentsList);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
        if (!info.exists())
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    ui->clearRecentButton->setEnabled(ui->recentDocumentsList->count() > 0);
    if (ui->recentDocumentsList->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No recent documents"), ui->recentDocumentsList);
        none->setFlags(Qt::NoItemFlags);
    }
}
