#include "files/views/CleanInsideList.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ActionMotion.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/TextFit.h"
#include "ui/views/VantryButton.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kSidePadding = 12;
constexpr int kIconSide = 18;
constexpr int kSpacing = 10;
constexpr VantryButtonStyle kPlainInsideStyle{0, false, true, 0};

QIcon entryIcon(const CleanInsideEntry& entry) {
    if (entry.path) return SystemArtwork::iconForFile(*entry.path);
    if (entry.isDirectory) return iconForContentType("inode/directory");
    static QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(viewText(entry.name), QMimeDatabase::MatchExtension);
    return iconForContentType(type.isValid() ? type.name().toStdString() : "application/octet-stream");
}

// One row: icon, name cut in the middle, detail at the trailing end; a
// hairline over every row but the first.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(QWidget* owner) : QStyledItemDelegate(owner), owner_(owner) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {1, CleanInsideList::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ViewEnvironment environment = KitEnvironment::of(owner_);
        const QRect row = option.rect;
        painter->save();
        if (index.row() > 0) {
            painter->fillRect(QRect(row.left(), row.top(), row.width(), 1), toQColor(environment.color(tokens::hairline)));
        }
        const QRect icon(row.left() + kSidePadding, row.center().y() - kIconSide / 2, kIconSide, kIconSide);
        painter->drawPixmap(icon, largePixmap(index.data(Qt::DecorationRole).value<QIcon>(), icon.size(),
                                              owner_->devicePixelRatioF()));
        const QString detail = index.data(CleanInsideModel::kDetailRole).toString();
        QFont detailFont = KitText::fontFor(tokens::mono11, environment);
        const int detailWidth = detail.isEmpty() ? 0 : QFontMetrics(detailFont).horizontalAdvance(detail);
        const int nameLeft = icon.right() + 1 + kSpacing;
        const int nameRight = row.right() - kSidePadding - (detailWidth ? detailWidth + 8 : 0);
        QFont nameFont = KitText::fontFor(tokens::text13, environment);
        painter->setFont(nameFont);
        painter->setPen(toQColor(environment.color(tokens::inkLabel)));
        const QRect nameRect(nameLeft, row.top(), std::max(0, nameRight - nameLeft), row.height());
        painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                          TextFit::line(index.data(Qt::DisplayRole).toString(), nameFont, nameRect.width(), TextCut::middle, option.widget));
        if (!detail.isEmpty()) {
            painter->setFont(detailFont);
            painter->setPen(toQColor(environment.color(tokens::inkMuted)));
            painter->drawText(QRect(row.right() - kSidePadding - detailWidth, row.top(), detailWidth, row.height()),
                              Qt::AlignVCenter | Qt::AlignRight, detail);
        }
        painter->restore();
    }

private:
    QWidget* owner_;
};

// A line of the panel under the rows with a hairline over it.
class RuledLine : public QWidget {
public:
    explicit RuledLine(QWidget* content) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(content);
        setFixedHeight(CleanInsideList::kRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), toQColor(KitEnvironment::of(this).color(tokens::hairline)));
    }
};

}  // namespace

// MARK: Model

CleanInsideModel::CleanInsideModel(QObject* parent) : QAbstractListModel(parent) {}

void CleanInsideModel::setEntries(std::vector<CleanInsideEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int CleanInsideModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant CleanInsideModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CleanInsideEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return viewText(entry.name);
        case kDetailRole: {
            const auto detail = CleanInsideEntries::detail(entry);
            return detail ? viewText(*detail) : QString();
        }
        case Qt::DecorationRole: return entryIcon(entry);
        case Qt::AccessibleTextRole: {
            const auto detail = CleanInsideEntries::detail(entry);
            return detail ? QStringLiteral("%1, %2").arg(viewText(entry.name), viewText(*detail))
                          : viewText(entry.name);
        }
        case Qt::ToolTipRole: return entry.path ? viewText(*entry.path) : viewText(entry.id);
        default: return {};
    }
}

// MARK: List

CleanInsideList::CleanInsideList(std::vector<CleanInsideEntry> entries, std::int64_t unreachable,
                                 Binding<bool> showingAll, QWidget* parent)
    : QWidget(parent),
      entries_(std::move(entries)),
      unreachableCount_(unreachable),
      showingAll_(std::move(showingAll)),
      model_(new CleanInsideModel(this)),
      rows_(new QListView) {
    rows_->setModel(model_);
    rows_->setItemDelegate(new RowDelegate(this));
    rows_->setUniformItemSizes(true);
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setSelectionMode(QAbstractItemView::NoSelection);
    rows_->setFocusPolicy(Qt::NoFocus);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_->viewport()->setAutoFillBackground(false);
    rows_->setAutoFillBackground(false);
    rows_->setStyleSheet(QString());
    QPalette clear = rows_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    rows_->setPalette(clear);

    // The panel is as tall as its rows, never taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rows_);

    if (entries_.size() > CleanInsideEntries::kFoldedRows) {
        showAll_ = new VantryButton(kPlainInsideStyle);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
        row->setSpacing(kSpacing);
        chevron_ = new SymbolGlyph("chevron.right", 11, tokens::brand2);
        chevron_->setBoxWidth(kIconSide);
        row->addWidget(chevron_);
        showAllLabel_ = new KitText(QString(), FontSpec{13, FontWeight::medium}, tokens::brand2);
        row->addWidget(showAllLabel_);
        row->addStretch(1);
        hiddenSize_ = new KitText(QString(), tokens::mono11, tokens::inkMuted);
        row->addWidget(hiddenSize_);
        showAll_->setContent(content);
        showAll_->setCursor(Qt::PointingHandCursor);
        connect(showAll_, &QAbstractButton::clicked, this, &CleanInsideList::toggleShowingAll);
        column->addWidget(new RuledLine(showAll_));
    } else if (unreachableCount_ >= 1) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
        unreachable_ = new KitText(viewText(CleanInsideEntries::unreachableLine(unreachableCount_)), tokens::text13,
                                   tokens::inkMuted);
        row->addWidget(unreachable_);
        column->addWidget(new RuledLine(holder));
    }
    refresh();
}

void CleanInsideList::refresh() {
    const bool all = showingAll_.value();
    model_->setEntries(CleanInsideEntries::visibleEntries(entries_, all));
    const int trailing = (showAll_ || unreachable_) ? kRowHeight : 0;
    rows_->setFixedHeight(std::min(model_->rowCount() * kRowHeight, kMaximumHeight - trailing));
    if (showAll_) {
        chevron_->setSymbol(all ? "chevron.down" : "chevron.right");
        showAllLabel_->setText(viewText(CleanInsideEntries::showAllLabel(entries_.size(), all)));
        const auto hidden = CleanInsideEntries::hiddenBytes(entries_);
        hiddenSize_->setVisible(!all && hidden.has_value());
        if (hidden) hiddenSize_->setText(viewText(byteCountFormatter().string(*hidden)));
        showAll_->setText(showAllLabel_->text());
    }
}

void CleanInsideList::toggleShowingAll() {
    const bool opening = !showingAll_.value();
    MotionTransaction::Scope scope(actionMotion(this, opening ? tokens::expandSpring : tokens::quickEase));
    showingAll_.write(opening);
    refresh();
}

void CleanInsideList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(panel, toQColor(KitEnvironment::of(this).color(tokens::surfaceWell)));
}

}  // namespace vantry
