#include "disk/views/DiskOwnFilesTable.h"

#include "base/CountWording.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskRowCells.h"
#include "ui/DesignTokens.h"
#include "ui/TableColumnRoom.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/HeaderColumnRoom.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/RevealOffer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <array>
#include <cmath>
#include <string_view>

namespace vantry {

namespace {

constexpr int kRowHeight = 38;
constexpr int kHeadingIcon = 18;
constexpr int kFileIcon = 20;
constexpr quintptr kHeading = 0;
// A choice's title is padded 8 at each side in its button, 4 from the cell's edges.
constexpr int kChoicePadding = 24;

const std::array<int, DiskOwnFilesModel::columns> kIdealWidths{300, 200, 96, 84, 168};
const std::array<int, DiskOwnFilesModel::columns> kMinimumWidths{180, 140, 84, 70, 110};

std::optional<DiskFileSortKey> keyOf(int column) {
    switch (column) {
        case DiskOwnFilesModel::name: return DiskFileSortKey::name;
        case DiskOwnFilesModel::finding: return DiskFileSortKey::reason;
        case DiskOwnFilesModel::lastOpened: return DiskFileSortKey::lastOpened;
        case DiskOwnFilesModel::size: return DiskFileSortKey::bytes;
        default: return std::nullopt;
    }
}

int columnOf(DiskFileSortKey key) {
    switch (key) {
        case DiskFileSortKey::name: return DiskOwnFilesModel::name;
        case DiskFileSortKey::reason: return DiskOwnFilesModel::finding;
        case DiskFileSortKey::lastOpened: return DiskOwnFilesModel::lastOpened;
        case DiskFileSortKey::bytes: return DiskOwnFilesModel::size;
    }
    return DiskOwnFilesModel::name;
}

bool isHeading(const OwnFilesRow& row) { return std::holds_alternative<OwnFileGroup>(row.content); }

// Artwork, the name (semibold on a heading) and the folder under a file's name.
class OwnFilesDelegate : public QStyledItemDelegate {
public:
    OwnFilesDelegate(const DiskOwnFilesModel* model, const DiskOwnFilesTable* owner)
        : QStyledItemDelegate(const_cast<DiskOwnFilesTable*>(owner)), model_(model), owner_(owner) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const OwnFilesRow* row = model_->rowAt(index);
        if (!row) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (index.column() == DiskOwnFilesModel::decision) {
            QStyledItemDelegate::paint(painter, option, index);
            if (!row->decision) return;
            // Drawn, not a widget per heading: thousands of groups rebuild in one frame.
            QStyleOptionButton button;
            button.rect = DiskOwnFilesTable::decisionRect(option.rect, QString::fromStdString(row->decision->title));
            button.text = QString::fromStdString(row->decision->title);
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.fontMetrics = QFontMetrics(kitFont(FontSpec{11}));
            painter->save();
            painter->setFont(kitFont(FontSpec{11}));
            option.widget->style()->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
            painter->restore();
            return;
        }
        const ViewEnvironment environment = KitEnvironment::of(owner_);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        base.icon = QIcon();
        option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, option.widget);
        const QRect box = option.rect.adjusted(6, 0, -6, 0);
        const bool heading = isHeading(*row);
        switch (index.column()) {
            case DiskOwnFilesModel::name: {
                const int side = heading ? kHeadingIcon : kFileIcon;
                const QRect icon(box.left(), box.center().y() - side / 2, side, side);
                const QVariant picture = model_->data(index, Qt::DecorationRole);
                if (picture.canConvert<QImage>() && !picture.value<QImage>().isNull()) {
                    painter->setRenderHint(QPainter::SmoothPixmapTransform);
                    const QImage image = picture.value<QImage>();
                    const QSize fitted = image.size().scaled(icon.size(), Qt::KeepAspectRatio);
                    painter->drawImage(QRect(QPoint(icon.center().x() - fitted.width() / 2,
                                                    icon.center().y() - fitted.height() / 2),
                                             fitted),
                                       image);
                } else {
                    SymbolImage::paintIcon(*painter, icon, FileTypeIcon::image(row->name, false),
                                           qcolor(Color(tokens::inkBody), environment));
                }
                DiskRowCells::paintNameLines(*painter, box.adjusted(side + 8, 0, 0, 0), row->name, row->subtitle,
                                             kitFont(FontSpec{13, heading ? FontWeight::semibold : FontWeight::regular}),
                                             option, environment, owner_->spareBeside(DiskOwnFilesModel::name));
                break;
            }
            case DiskOwnFilesModel::finding:
                DiskRowCells::paintReason(*painter, box, row->finding, row->explanation.has_value(),
                                          DiskRowCells::ink(tokens::inkMuted, option, environment), option.widget,
                                          owner_->spareBeside(DiskOwnFilesModel::finding));
                break;
            case DiskOwnFilesModel::lastOpened:
                painter->setFont(kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced}));
                painter->setPen(DiskRowCells::ink(tokens::inkMuted, option, environment));
                painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(ownFileDateText(*row)));
                break;
            case DiskOwnFilesModel::size:
                painter->setFont(kitFont(FontSpec{12, FontWeight::regular, FontDesign::monospaced}));
                painter->setPen(DiskRowCells::ink(tokens::inkLabel, option, environment));
                painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(ownFileSizeText(*row)));
                break;
            default: break;
        }
        painter->restore();
    }

private:
    const DiskOwnFilesModel* model_;
    const DiskOwnFilesTable* owner_;
};

class OwnFilesTree : public QTreeView {
public:
    explicit OwnFilesTree(DiskOwnFilesTable* owner) : QTreeView(owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && owner_->pressDecisionAt(event->position().toPoint())) {
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (owner_->handleKey(event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    // The viewport narrows when the scroll bar comes as well as when the table does.
    bool viewportEvent(QEvent* event) override {
        const bool handled = QTreeView::viewportEvent(event);
        if (event->type() == QEvent::Resize) owner_->fitColumns();
        return handled;
    }

private:
    DiskOwnFilesTable* owner_;
};

}  // namespace

// -- model

DiskOwnFilesModel::DiskOwnFilesModel(QObject* parent) : QAbstractItemModel(parent) {}

void DiskOwnFilesModel::setGroups(std::vector<OwnFilesGroupRows> groups) {
    beginResetModel();
    groups_ = std::move(groups);
    endResetModel();
}

const OwnFilesRow* DiskOwnFilesModel::rowAt(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    if (index.internalId() == kHeading) {
        if (index.row() < 0 || index.row() >= static_cast<int>(groups_.size())) return nullptr;
        return &groups_[static_cast<std::size_t>(index.row())].heading;
    }
    const std::size_t group = index.internalId() - 1;
    if (group >= groups_.size() || index.row() >= static_cast<int>(groups_[group].files.size())) return nullptr;
    return &groups_[group].files[static_cast<std::size_t>(index.row())];
}

QModelIndex DiskOwnFilesModel::indexOf(const std::string& id) const {
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        if (groups_[group].heading.id == id) return index(static_cast<int>(group), 0);
        const auto& files = groups_[group].files;
        for (std::size_t row = 0; row < files.size(); ++row) {
            if (files[row].id == id) return createIndex(static_cast<int>(row), 0, static_cast<quintptr>(group + 1));
        }
    }
    return {};
}

QModelIndex DiskOwnFilesModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= columns || row < 0) return {};
    if (!parent.isValid()) {
        if (row >= static_cast<int>(groups_.size())) return {};
        return createIndex(row, column, kHeading);
    }
    if (parent.internalId() != kHeading) return {};
    const auto group = static_cast<std::size_t>(parent.row());
    if (group >= groups_.size() || row >= static_cast<int>(groups_[group].files.size())) return {};
    return createIndex(row, column, static_cast<quintptr>(group + 1));
}

QModelIndex DiskOwnFilesModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kHeading) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kHeading);
}

int DiskOwnFilesModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(groups_.size());
    if (parent.internalId() != kHeading || parent.column() != 0) return 0;
    const auto group = static_cast<std::size_t>(parent.row());
    return group < groups_.size() ? static_cast<int>(groups_[group].files.size()) : 0;
}

int DiskOwnFilesModel::columnCount(const QModelIndex&) const { return columns; }

QVariant DiskOwnFilesModel::data(const QModelIndex& index, int role) const {
    const OwnFilesRow* row = rowAt(index);
    if (!row) return {};
    const bool heading = isHeading(*row);
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case name: return QString::fromStdString(row->name);
                case finding: return QString::fromStdString(row->finding);
                case lastOpened: return QString::fromStdString(ownFileDateText(*row));
                case size: return QString::fromStdString(ownFileSizeText(*row));
                default: return {};
            }
        case Qt::AccessibleTextRole:
            if (index.column() == name) return QString::fromStdString(ownFileSpokenText(*row));
            if (index.column() == decision && row->decision)
                return tr("%1, keeps %2")
                    .arg(QString::fromStdString(row->decision->title), QString::fromStdString(row->decision->keeps));
            return data(index, Qt::DisplayRole);
        case Qt::ToolTipRole:
            if (index.column() == finding && row->explanation) return QString::fromStdString(*row->explanation);
            if (index.column() == decision && row->decision)
                return tr("Keeps %1, and takes the rest to the review").arg(QString::fromStdString(row->decision->keeps));
            return {};
        case Qt::DecorationRole: {
            if (index.column() != name || heading) return {};
            // A real picture only: an icon-only answer keeps the type placeholder.
            auto held = ThumbnailStore::shared().cachedThumbnail(row->id, kFileIcon * 2);
            if (held && !held->isIcon) return held->image;
            const std::string path = row->id;
            QPointer<const DiskOwnFilesModel> self(this);
            ThumbnailStore::shared().thumbnail(
                path, kFileIcon * 2, false, const_cast<DiskOwnFilesModel*>(this),
                [self, path](const ThumbnailStore::Thumbnail& thumbnail) {
                    if (!self || thumbnail.isIcon) return;
                    auto* model = const_cast<DiskOwnFilesModel*>(self.data());
                    const QModelIndex at = model->indexOf(path);
                    if (at.isValid()) emit model->dataChanged(at, at, {Qt::DecorationRole});
                });
            return {};
        }
        default: return {};
    }
}

QVariant DiskOwnFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case name: return tr("Name");
        case finding: return tr("What Vantry found");
        case lastOpened: return tr("Last opened");
        case size: return tr("Size");
        default: return QString();
    }
}

Qt::ItemFlags DiskOwnFilesModel::flags(const QModelIndex& index) const {
    if (!rowAt(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// -- table

DiskOwnFilesTable::DiskOwnFilesTable(Binding<std::set<std::string>> selection, Binding<DiskFileSortOrder> sort,
                                     Binding<std::set<std::string>> expanded, Actions actions, QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      sort_(std::move(sort)),
      expanded_(std::move(expanded)),
      actions_(std::move(actions)),
      model_(new DiskOwnFilesModel(this)),
      tree_(new OwnFilesTree(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    tree_->setModel(model_);
    tree_->setItemDelegate(new OwnFilesDelegate(model_, this));
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setAccessibleName(tr("Your own files"));
    QHeaderView* header = tree_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(kMinimumWidths[DiskOwnFilesModel::size]);
    measureColumns();
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int width) {
        if (width < kMinimumWidths[column]) header->resizeSection(column, kMinimumWidths[column]);
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // The untitled decision column does not sort.
        if (auto key = keyOf(column)) sort_.write(DiskFileList::sortAfterClick(sort_.value(), *key));
        showSort();
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableSelectionChanged(); });
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (syncing_) return;
        if (const OwnFilesRow* row = model_->rowAt(index)) {
            auto open = expanded_.value();
            if (open.insert(row->id).second) expanded_.write(open);
        }
    });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (syncing_) return;
        if (const OwnFilesRow* row = model_->rowAt(index)) {
            auto open = expanded_.value();
            if (open.erase(row->id)) expanded_.write(open);
        }
    });
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        const OwnFilesRow* row = model_->rowAt(index);
        if (!row) return;
        std::set<std::string> ids = selection_.value();
        if (!ids.contains(row->id)) ids = {row->id};
        openQuickLook(ids);
    });
    connect(tree_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const OwnFilesRow* row = model_->rowAt(index);
        if (!row || index.column() != DiskOwnFilesModel::finding || !row->explanation) return;
        DiskReasonPopover::open(tree_->viewport(), tree_->visualRect(index), row->finding, *row->explanation);
    });
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        const std::set<std::string> ids = menuItemsAt(point);
        QMenu menu(this);
        fillMenu(menu, ids);
        if (menu.isEmpty()) return;
        menu.exec(tree_->viewport()->mapToGlobal(point));
    });
    showSort();
}

QString DiskOwnFilesTable::quickLookTitle(std::size_t count) {
    return QString::fromStdString(formatCountMessage(
        tr("{count, plural, one {Preview # File} other {Preview # Files}}").toStdString(),
        static_cast<std::int64_t>(count)));
}

void DiskOwnFilesTable::setGroups(std::vector<OwnFilesGroupRows> groups) {
    syncing_ = true;
    model_->setGroups(std::move(groups));
    syncing_ = false;
    measureColumns();
    showExpanded();
    showSelection();
}

void DiskOwnFilesTable::measureColumns() {
    bool explained = false;
    // A choice's button holds its title whole: its column is never narrower.
    int choiceWidth = 0;
    std::vector<std::string_view> names;
    std::vector<std::string_view> headingNames;
    std::vector<std::string_view> findings;
    const QFontMetrics choiceFont(kitFont(FontSpec{11}));
    const auto look = [&](const OwnFilesRow& row, bool heading) {
        (heading ? headingNames : names).push_back(row.name);
        if (!row.finding.empty()) findings.push_back(row.finding);
        explained = explained || (!row.finding.empty() && row.explanation.has_value());
        if (row.decision)
            choiceWidth = std::max(choiceWidth, choiceFont.horizontalAdvance(QString::fromStdString(row.decision->title)) +
                                                    kChoicePadding);
    };
    for (const OwnFilesGroupRows& group : model_->groups()) {
        look(group.heading, true);
        for (const OwnFilesRow& row : group.files) look(row, false);
    }
    // A column no row shows anything in gives way; the names take the room.
    // Every row shows a date or the dash for none, and a size.
    const std::array<bool, DiskOwnFilesModel::columns> empty{false, findings.empty(), false, false, choiceWidth == 0};
    columns_.clear();
    for (int column = 0; column < DiskOwnFilesModel::columns; ++column) {
        // Never narrower than its heading with its sort mark; each but the
        // names keeps its text whole, as the file list's do.
        const int heading = tree_->header()->sectionSizeHint(column);
        columns_.push_back({std::max(kMinimumWidths[column], heading), kIdealWidths[column], empty[column], heading,
                            column != DiskOwnFilesModel::name});
    }
    auto& choice = columns_[DiskOwnFilesModel::decision];
    choice.least = std::max(choice.least, choiceWidth);
    choice.ideal = std::max(choice.ideal, choice.least);
    // The choice's button never needs more than its least: the rest is empty room.
    choice.needed = choice.least;
    // Besides its text a cell draws its 6 px margins, the icon and its gap, or the "why" mark.
    const auto needed = [](qreal text, int besides) { return text > 0 ? static_cast<int>(std::ceil(text)) + besides : 0; };
    columns_[DiskOwnFilesModel::name].needed =
        std::max(needed(TextFit::widest(names, kitFont(FontSpec{13})), 12 + kFileIcon + 8),
                 needed(TextFit::widest(headingNames, kitFont(FontSpec{13, FontWeight::semibold})), 12 + kHeadingIcon + 8));
    auto& finding = columns_[DiskOwnFilesModel::finding];
    finding.needed = std::max(
        finding.needed,
        needed(TextFit::widest(findings, kitFont(FontSpec{12})), 12 + (explained ? DiskRowCells::kWhySize + 5 : 0)));
    fitColumns();
    emit idealWidthChanged();
}

int DiskOwnFilesTable::idealWidth() const { return TableColumnRoom::idealWidth(columns_, DiskOwnFilesModel::name); }

void DiskOwnFilesTable::fitColumns() {
    HeaderColumnRoom::fit(*tree_->header(), columns_, DiskOwnFilesModel::name, tree_->viewport()->width());
}

int DiskOwnFilesTable::spareBeside(int column) const {
    return HeaderColumnRoom::spareBeside(*tree_->header(), columns_, static_cast<std::size_t>(column));
}

QRect DiskOwnFilesTable::decisionRect(const QRect& cell, const QString& title) {
    const QFontMetrics metrics(kitFont(FontSpec{11}));
    const int width = std::min(cell.width() - 8, metrics.horizontalAdvance(title) + kChoicePadding - 8);
    const int height = std::min(cell.height() - 6, metrics.height() + 8);
    return {cell.left() + 4, cell.center().y() - height / 2, std::max(width, 0), std::max(height, 0)};
}

bool DiskOwnFilesTable::pressDecisionAt(const QPoint& viewportPoint) {
    const QModelIndex index = tree_->indexAt(viewportPoint);
    if (index.column() != DiskOwnFilesModel::decision) return false;
    const OwnFilesRow* row = model_->rowAt(index);
    if (!row || !row->decision) return false;
    if (!decisionRect(tree_->visualRect(index), QString::fromStdString(row->decision->title)).contains(viewportPoint))
        return false;
    if (actions_.decide) actions_.decide(*row->decision);
    return true;
}

QRect DiskOwnFilesTable::decisionButtonRect(const std::string& headingID) const {
    const QModelIndex heading = model_->indexOf(headingID);
    const OwnFilesRow* row = model_->rowAt(heading);
    if (!row || !row->decision) return {};
    return decisionRect(tree_->visualRect(heading.siblingAtColumn(DiskOwnFilesModel::decision)),
                        QString::fromStdString(row->decision->title));
}

void DiskOwnFilesTable::showSelection() {
    const std::set<std::string> chosen = selection_.value();
    QItemSelection wanted;
    const auto& groups = model_->groups();
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (chosen.contains(groups[group].heading.id)) {
            const QModelIndex at = model_->index(static_cast<int>(group), 0);
            wanted.select(at, at.siblingAtColumn(DiskOwnFilesModel::columns - 1));
        }
        const QModelIndex parent = model_->index(static_cast<int>(group), 0);
        for (std::size_t row = 0; row < groups[group].files.size(); ++row) {
            if (!chosen.contains(groups[group].files[row].id)) continue;
            const QModelIndex at = model_->index(static_cast<int>(row), 0, parent);
            wanted.select(at, at.siblingAtColumn(DiskOwnFilesModel::columns - 1));
        }
    }
    syncing_ = true;
    tree_->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void DiskOwnFilesTable::showSort() {
    const DiskFileSortOrder order = sort_.value();
    QHeaderView* header = tree_->header();
    if (order.empty()) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    header->setSortIndicator(columnOf(order.front().key),
                             order.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DiskOwnFilesTable::showExpanded() {
    const std::set<std::string> open = expanded_.value();
    syncing_ = true;
    const auto& groups = model_->groups();
    for (std::size_t group = 0; group < groups.size(); ++group) {
        tree_->setExpanded(model_->index(static_cast<int>(group), 0), open.contains(groups[group].heading.id));
    }
    syncing_ = false;
}

void DiskOwnFilesTable::tableSelectionChanged() {
    if (syncing_) return;
    std::set<std::string> ids;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) {
        if (const OwnFilesRow* row = model_->rowAt(index)) ids.insert(row->id);
    }
    selection_.write(ids);
}

bool DiskOwnFilesTable::openQuickLook(const std::set<std::string>& ids) const {
    auto request = OwnFilesGroupRows::quickLookRequest(ids, model_->groups(), expanded_.value());
    if (!request) return false;
    if (actions_.quickLook) actions_.quickLook(request->first, request->second);
    return true;
}

void DiskOwnFilesTable::fillMenu(QMenu& menu, const std::set<std::string>& ids) const {
    const std::vector<std::string> chosen = OwnFilesGroupRows::chosenPaths(ids, model_->groups());
    if (chosen.empty()) return;
    menu.addAction(quickLookTitle(chosen.size()), [this, ids] { openQuickLook(ids); });
    if (chosen.size() == 1) {
        addRevealAction(menu, [this, path = chosen.front()] {
            if (actions_.reveal) actions_.reveal(path);
        });
    }
}

std::set<std::string> DiskOwnFilesTable::menuItemsAt(const QPoint& viewportPoint) const {
    const OwnFilesRow* row = model_->rowAt(tree_->indexAt(viewportPoint));
    if (!row) return {};
    std::set<std::string> selected;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) {
        if (const OwnFilesRow* chosen = model_->rowAt(index)) selected.insert(chosen->id);
    }
    if (selected.contains(row->id)) return selected;
    return {row->id};
}

bool DiskOwnFilesTable::handleKey(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Space) return false;
    std::set<std::string> ids;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) {
        if (const OwnFilesRow* row = model_->rowAt(index)) ids.insert(row->id);
    }
    if (ids.empty()) return false;
    // Handled even when the rows stand for no file.
    openQuickLook(ids);
    return true;
}

}  // namespace vantry
