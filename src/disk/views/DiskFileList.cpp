#include "disk/views/DiskFileList.h"

#include "disk/DiskFileRowText.h"
#include "disk/views/DiskRowCells.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/HeaderColumnRoom.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/TextFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vantry {

namespace {

constexpr int kRowHeight = 30;
constexpr int kSubtitledRowHeight = 38;
constexpr int kIconSize = 18;
// The fewest rows laid out before the first frame.
constexpr int kFirstRows = 64;

const std::array<int, DiskFileListModel::columns> kIdealWidths{360, 180, 96, 84};
const std::array<int, DiskFileListModel::columns> kMinimumWidths{150, 84, 72, 64};

DiskFileSortKey keyOf(int column) {
    switch (column) {
        case DiskFileListModel::reason: return DiskFileSortKey::reason;
        case DiskFileListModel::lastOpened: return DiskFileSortKey::lastOpened;
        case DiskFileListModel::size: return DiskFileSortKey::bytes;
        default: return DiskFileSortKey::name;
    }
}

int columnOf(DiskFileSortKey key) {
    switch (key) {
        case DiskFileSortKey::name: return DiskFileListModel::name;
        case DiskFileSortKey::reason: return DiskFileListModel::reason;
        case DiskFileSortKey::lastOpened: return DiskFileListModel::lastOpened;
        case DiskFileSortKey::bytes: return DiskFileListModel::size;
    }
    return DiskFileListModel::name;
}

// Where the heading's shared reason starts: after its title and stat.
int headingReasonLeft(const DiskFileSection& section, int left) {
    int x = left + 4;
    if (section.title)
        x += QFontMetrics(kitFont(FontSpec{13, FontWeight::semibold})).horizontalAdvance(QString::fromStdString(*section.title)) + 12;
    if (section.stat)
        x += QFontMetrics(kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced}))
                 .horizontalAdvance(QString::fromStdString(*section.stat)) + 12;
    return x;
}

class DiskFileListDelegate : public QStyledItemDelegate {
public:
    DiskFileListDelegate(const DiskFileListModel* model, const DiskFileList* owner)
        : QStyledItemDelegate(const_cast<DiskFileList*>(owner)), model_(model), owner_(owner) {}

    // The "why" mark of a cell, where it is painted.
    QRect whyRect(const QModelIndex& index, const QRect& box) const {
        if (const DiskFileSection* heading = model_->headingAt(index.row())) {
            if (!heading->sharedReason || !heading->sharedExplanation) return {};
            const int left = headingReasonLeft(*heading, box.left());
            const QFontMetrics metrics(kitFont(FontSpec{12}));
            const int x = left + metrics.horizontalAdvance(QString::fromStdString(*heading->sharedReason)) + 5;
            return {x, box.center().y() - DiskRowCells::kWhySize / 2, DiskRowCells::kWhySize, DiskRowCells::kWhySize};
        }
        const DiskFileRow* row = model_->fileAt(index.row());
        if (!row || index.column() != DiskFileListModel::reason) return {};
        if (!DiskFileListModel::reasonShown(*row, model_->sectionOf(index.row())) || !row->explanation()) return {};
        const QRect inner = box.adjusted(6, 0, -6, 0);
        const QFontMetrics metrics(kitFont(FontSpec{12}));
        const int reserve = DiskRowCells::kWhySize + 5;
        const QString text = TextFit::line(QString::fromStdString(*row->reason()), QFontMetricsF(metrics), std::max(0, inner.width() - reserve), TextCut::tail, nullptr);
        const int x = inner.left() + metrics.horizontalAdvance(text) + 5;
        return {x, inner.center().y() - DiskRowCells::kWhySize / 2, DiskRowCells::kWhySize, DiskRowCells::kWhySize};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ViewEnvironment environment = KitEnvironment::of(owner_);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (const DiskFileSection* heading = model_->headingAt(index.row())) {
            paintHeading(*painter, option.rect, *heading, environment);
            painter->restore();
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        base.icon = QIcon();
        option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, option.widget);
        const DiskFileRow* row = model_->fileAt(index.row());
        if (!row) {
            painter->restore();
            return;
        }
        const QRect box = option.rect.adjusted(6, 0, -6, 0);
        switch (index.column()) {
            case DiskFileListModel::name: {
                const QRect icon(box.left(), box.center().y() - kIconSize / 2, kIconSize, kIconSize);
                DiskRowCells::paintArtwork(*painter, icon, row->artwork(), option, environment);
                DiskRowCells::paintNameLines(*painter, box.adjusted(kIconSize + 8, 0, 0, 0), row->name(),
                                             row->subtitle(), kitFont(FontSpec{13}), option, environment,
                                             owner_->spareBeside(DiskFileListModel::name));
                break;
            }
            case DiskFileListModel::reason: {
                if (!DiskFileListModel::reasonShown(*row, model_->sectionOf(index.row()))) break;
                DiskRowCells::paintReason(*painter, box, *row->reason(), row->explanation().has_value(),
                                          DiskRowCells::ink(DiskRowCells::reasonColor(row->needsYou()), option,
                                                            environment),
                                          option.widget, owner_->spareBeside(DiskFileListModel::reason));
                break;
            }
            case DiskFileListModel::lastOpened: {
                painter->setFont(kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced}));
                painter->setPen(DiskRowCells::ink(tokens::inkMuted, option, environment));
                painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                                  QString::fromStdString(DiskFileRowText::date(*row)));
                break;
            }
            case DiskFileListModel::size: {
                painter->setFont(kitFont(FontSpec{12, FontWeight::regular, FontDesign::monospaced}));
                const Color ink = row->sizeIsUnknown() ? Color(tokens::inkMuted) : Color(tokens::inkLabel);
                painter->setPen(DiskRowCells::ink(ink, option, environment));
                painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                                  QString::fromStdString(DiskFileRowText::size(*row)));
                break;
            }
            default: break;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kIdealWidths[0], height_};
    }

    void setRowHeight(int height) { height_ = height; }

private:
    void paintHeading(QPainter& painter, const QRect& rect, const DiskFileSection& section,
                      const ViewEnvironment& environment) const {
        const QRect box = rect.adjusted(4, 3, -10, -3);
        const QFont mono = kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced});
        // The note keeps its place at the trailing edge; the title, the stat
        // and the shared reason run before it and, where a narrow list has no
        // room for all of them, each is cut at its end rather than drawn under it.
        int right = box.right();
        if (section.note) {
            const QString note = QString::fromStdString(*section.note);
            painter.setFont(mono);
            painter.setPen(qcolor(tokens::amberText2, environment));
            const qreal drawn = TextFit::drawLine(painter, QRectF(box), Qt::AlignRight | Qt::AlignVCenter, note,
                                                  TextCut::tail, owner_->table());
            right = box.right() - static_cast<int>(std::ceil(drawn)) - 12;
        }
        int x = box.left() + 4;
        auto draw = [&](const std::string& text, const QFont& font, const Color& color) {
            if (x >= right) return;
            painter.setFont(font);
            painter.setPen(qcolor(color, environment));
            const qreal drawn = TextFit::drawLine(painter, QRectF(x, box.top(), right - x, box.height()),
                                                  Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text),
                                                  TextCut::tail, owner_->table());
            x += static_cast<int>(std::ceil(drawn)) + 12;
        };
        if (section.title)
            draw(*section.title, kitFont(FontSpec{13, FontWeight::semibold}),
                 section.isAged ? Color(tokens::amberText2) : Color(tokens::inkLabel));
        if (section.stat) draw(*section.stat, mono, tokens::inkMuted);
        if (section.sharedReason && x < right) {
            DiskRowCells::paintReason(painter, QRect(x, box.top(), right - x, box.height()), *section.sharedReason,
                                      section.sharedExplanation.has_value(), qcolor(tokens::inkMuted, environment),
                                      owner_->table());
        }
    }

    const DiskFileListModel* model_;
    const DiskFileList* owner_;
    int height_ = kRowHeight;
};

// The table itself: the list's keys first, and a click on a "why" mark.
class DiskFileTable : public QTreeView {
public:
    explicit DiskFileTable(DiskFileList* owner) : QTreeView(owner), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (owner_->handleKey(event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    // The second press of a double-click on the row the first one chose: a
    // row, not a cell, since the first press may have brought the inspector
    // in and moved the columns' edges under the pointer.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index.isValid() && pressedRow_.isValid() &&
            index.row() == pressedRow_.row()) {
            event->accept();
            emit doubleClicked(index);
            return;
        }
        QTreeView::mouseDoubleClickEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        pressedRow_ = index.isValid() ? QPersistentModelIndex(index.siblingAtColumn(0)) : QPersistentModelIndex();
        if (event->button() == Qt::LeftButton && owner_->explainAt(event->position().toPoint())) {
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        owner_->framePainted();
    }
    // The viewport narrows when the scroll bar comes as well as when the table does.
    bool viewportEvent(QEvent* event) override {
        const bool handled = QTreeView::viewportEvent(event);
        if (event->type() == QEvent::Resize) owner_->fitColumns();
        return handled;
    }

private:
    DiskFileList* owner_;
    QPersistentModelIndex pressedRow_;
};

}  // namespace

DiskFileList::DiskFileList(Binding<std::set<std::string>> selection, Binding<DiskFileSortOrder> sort,
                           DiskFileListActions actions, QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      sort_(std::move(sort)),
      actions_(std::move(actions)),
      model_(new DiskFileListModel(this)),
      table_(new DiskFileTable(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    table_->setModel(model_);
    table_->setItemDelegate(new DiskFileListDelegate(model_, this));
    table_->setRootIsDecorated(false);
    table_->setItemsExpandable(false);
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setAccessibleName(tr("Files"));
    QHeaderView* header = table_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(kMinimumWidths[DiskFileListModel::size]);
    measureColumns();
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int width) {
        if (width < kMinimumWidths[column]) header->resizeSection(column, kMinimumWidths[column]);
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        sort_.write(sortAfterClick(sort_.value(), keyOf(column)));
        showSort();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableSelectionChanged(); });
    connect(table_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_->fileAt(index.row())) openSelection(tableSelection());
    });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        const std::set<std::string> items = menuItemsAt(point);
        if (items.empty()) return;
        QMenu menu(this);
        fillMenu(menu, items);
        menu.exec(table_->viewport()->mapToGlobal(point));
    });
    showSort();
}

void DiskFileList::setContent(std::shared_ptr<const DiskShownRows> rows) {
    if (!rows) rows = DiskShownRows::none();
    static_cast<DiskFileListDelegate*>(table_->itemDelegate())
        ->setRowHeight(rows->anySubtitle() ? kSubtitledRowHeight : kRowHeight);
    syncing_ = true;
    // Down to two screenfuls below the row now at the top, so new rows keep
    // the place scrolled to and a quick first scroll still finds rows.
    const QModelIndex top = table_->indexAt(QPoint(0, 0));
    const int firstRows =
        std::max(kFirstRows, (top.isValid() ? top.row() : 0) + 2 * table_->viewport()->height() / kRowHeight + 2);
    model_->setRows(std::move(rows), firstRows);
    measureColumns();
    ++content_;
    restAsked_ = false;
    spanHeadings(0, model_->offered() - 1);
    syncing_ = false;
    showSelection();
}

void DiskFileList::spanHeadings(int first, int last) {
    int row = 0;
    for (const DiskFileSection& section : model_->sections()) {
        if (row > last) break;
        const bool headed = model_->headingAt(row) != nullptr;
        if (headed && row >= first) table_->setFirstColumnSpanned(row, {}, true);
        row += (headed ? 1 : 0) + static_cast<int>(section.rows.size());
    }
}

void DiskFileList::measureColumns() {
    std::vector<std::string_view> names;
    std::vector<std::string_view> reasons;
    bool explained = false;
    for (const DiskFileSection& section : model_->sections()) {
        for (const DiskFileRow& row : section.rows) {
            names.push_back(row.name());
            if (!DiskFileListModel::reasonShown(row, &section)) continue;
            reasons.push_back(*row.reason());
            explained = explained || row.explanation().has_value();
        }
    }
    // What a cell draws besides its text: the 6 px margins, the icon and its gap, the "why" mark.
    const auto needed = [](qreal text, int besides) { return text > 0 ? static_cast<int>(std::ceil(text)) + besides : 0; };
    const auto monospaced = [&](double size, const std::vector<std::string>& texts) {
        const QFontMetricsF metrics(kitFont(FontSpec{size, FontWeight::regular, FontDesign::monospaced}));
        qreal widest = 0;
        for (const std::string& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
        return needed(widest, 12);
    };
    columns_.clear();
    for (int column = 0; column < DiskFileListModel::columns; ++column) {
        // A column is never narrower than its heading with its sort mark.
        const int heading = headingWidth(column);
        columns_.push_back({std::max(kMinimumWidths[column], heading), kIdealWidths[column], false, heading,
                            column != DiskFileListModel::name});
    }
    // A reason column with nothing in it gives its room to the names.
    columns_[DiskFileListModel::reason].empty = reasons.empty();
    const auto atLeast = [&](int column, int width) { columns_[column].needed = std::max(columns_[column].needed, width); };
    atLeast(DiskFileListModel::name, needed(TextFit::widest(names, kitFont(FontSpec{13})), 12 + kIconSize + 8));
    atLeast(DiskFileListModel::reason,
            needed(TextFit::widest(reasons, kitFont(FontSpec{12})), 12 + (explained ? DiskRowCells::kWhySize + 5 : 0)));
    atLeast(DiskFileListModel::lastOpened, monospaced(11, DiskFileRowText::everyDateShape()));
    atLeast(DiskFileListModel::size, monospaced(12, DiskFileRowText::everySizeShape()));
    fitColumns();
    emit idealWidthChanged();
}

int DiskFileList::headingWidth(int column) const {
    // The title and the sort mark, as the header measures a section.
    return table_->header()->sectionSizeHint(column);
}

int DiskFileList::idealWidth() const {
    return TableColumnRoom::idealWidth(columns_, DiskFileListModel::name);
}

void DiskFileList::fitColumns() {
    HeaderColumnRoom::fit(*table_->header(), columns_, DiskFileListModel::name, table_->viewport()->width());
}

int DiskFileList::spareBeside(int column) const {
    return HeaderColumnRoom::spareBeside(*table_->header(), columns_, static_cast<std::size_t>(column));
}

void DiskFileList::framePainted() {
    if (restAsked_ || model_->offersAll()) return;
    restAsked_ = true;
    // From the event loop, so the frame just painted reaches the screen first.
    QTimer::singleShot(0, this, [this, content = content_] {
        if (content == content_) offerRest();
    });
}

void DiskFileList::offerRest() {
    if (model_->offersAll()) return;
    const int first = model_->offered();
    syncing_ = true;
    model_->offerAll();
    spanHeadings(first, model_->offered() - 1);
    syncing_ = false;
    showSelection();
}

const std::vector<std::string>& DiskFileList::paths() const { return model_->rows().paths(); }

void DiskFileList::showSelection() {
    const std::set<std::string> chosen = selection_.value();
    // The chosen rows in table order, so that each run makes one range.
    std::vector<int> rows;
    for (const std::string& path : chosen)
        for (int row : model_->rowsOf(path))
            if (row < model_->rowCount()) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    QItemSelection wanted;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] <= rows[last] + 1) ++last;
        wanted.select(model_->index(rows[first], 0), model_->index(rows[last], DiskFileListModel::columns - 1));
        first = last + 1;
    }
    syncing_ = true;
    table_->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void DiskFileList::showSort() {
    const DiskFileSortOrder sort = sort_.value();
    QHeaderView* header = table_->header();
    if (sort.empty()) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    header->setSortIndicator(columnOf(sort.front().key),
                             sort.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

DiskFileSortOrder DiskFileList::sortAfterClick(DiskFileSortOrder sort, DiskFileSortKey key) {
    if (!sort.empty() && sort.front().key == key) {
        sort.front().ascending = !sort.front().ascending;
        return sort;
    }
    std::erase_if(sort, [key](const DiskFileSortComparator& comparator) { return comparator.key == key; });
    sort.insert(sort.begin(), DiskFileSortComparator{key, true});
    return sort;
}

std::set<std::string> DiskFileList::tableSelection() const {
    std::set<std::string> paths;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (const DiskFileRow* file = model_->fileAt(row)) paths.insert(file->path());
    return paths;
}

void DiskFileList::tableSelectionChanged() {
    if (syncing_) return;
    selection_.write(tableSelection());
}

std::set<std::string> DiskFileList::menuItemsAt(const QPoint& viewportPoint) const {
    const QModelIndex index = table_->indexAt(viewportPoint);
    const DiskFileRow* row = index.isValid() ? model_->fileAt(index.row()) : nullptr;
    if (!row) return {};
    if (table_->selectionModel()->isRowSelected(index.row(), {})) return tableSelection();
    return {row->path()};
}

const DiskFileRow* DiskFileList::rowForPath(const std::string& path) const {
    const int row = model_->rowOf(path);
    return row < 0 ? nullptr : model_->fileAt(row);
}

void DiskFileList::fillMenu(QMenu& menu, const std::set<std::string>& items) const {
    fillDiskRowMenu(
        menu, items, [this](const std::string& path) { return rowForPath(path); }, actions_,
        [this](const std::set<std::string>& set) { quickLookSelection(set); });
}

void DiskFileList::quickLookSelection(const std::set<std::string>& set) const {
    const auto walk = quickLookWalkPaths(paths(), set);
    if (walk && actions_.quickLook) actions_.quickLook(walk->first, walk->second);
}

const DiskFileRow* DiskFileList::firstChosen(const std::set<std::string>& set) const {
    const auto focus = std::find_if(paths().begin(), paths().end(), [&set](const std::string& path) { return set.contains(path); });
    return focus == paths().end() ? nullptr : rowForPath(*focus);
}

void DiskFileList::openSelection(const std::set<std::string>& set) const {
    const DiskFileRow* row = firstChosen(set);
    if (!row || actions_.openIfFolder(row)) return;
    const auto walk = quickLookWalkPaths(paths(), set);
    if (walk && actions_.quickLook) actions_.quickLook(walk->first, row->path());
}

bool DiskFileList::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const std::set<std::string> chosen = selection_.value();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Space) {
        if (chosen.empty()) return false;
        quickLookSelection(chosen);
        return true;
    }
    if (key == Qt::Key_Down && control) {
        if (chosen.empty()) return false;
        openSelection(chosen);
        return true;
    }
    // Return and the right arrow go into a folder, as a file manager's list does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) && !control) {
        return actions_.openIfFolder(firstChosen(chosen));
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && control) {
        if (!actions_.review || chosen.empty()) return false;
        actions_.review(chosen);
        return true;
    }
    return false;
}

bool DiskFileList::explainAt(const QPoint& viewportPoint) {
    const QModelIndex index = table_->indexAt(viewportPoint);
    if (!index.isValid()) return false;
    auto* delegate = static_cast<DiskFileListDelegate*>(table_->itemDelegate());
    QRect box = table_->visualRect(index);
    if (model_->headingAt(index.row())) box = QRect(0, box.top(), table_->viewport()->width(), box.height());
    const QRect why = delegate->whyRect(index, box);
    if (why.isEmpty() || !why.adjusted(-3, -3, 3, 3).contains(viewportPoint)) return false;
    if (const DiskFileSection* heading = model_->headingAt(index.row())) {
        DiskReasonPopover::open(table_->viewport(), why, *heading->sharedReason, *heading->sharedExplanation);
    } else if (const DiskFileRow* row = model_->fileAt(index.row())) {
        DiskReasonPopover::open(table_->viewport(), why, *row->reason(), *row->explanation());
    }
    return true;
}

}  // namespace vantry
