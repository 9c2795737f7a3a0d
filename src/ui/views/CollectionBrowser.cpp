#include "ui/views/CollectionBrowser.h"

#include "ui/CollectionSelection.h"
#include "ui/DesignTokens.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/CollectionSectionHeader.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitScrollBar.h"
#include "ui/views/MotionTransition.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>

#include <cmath>

namespace vantry {

namespace {

QRectF toQRectF(const CollectionRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

QRectF lerp(const QRectF& from, const QRectF& to, double t) {
    auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

}  // namespace

CollectionBrowser::CollectionBrowser(QWidget* parent) : QAbstractScrollArea(parent), move_(new KitAnimation(this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    useKitScrollBars(this);
    connect(move_, &KitAnimation::valueChanged, this, &CollectionBrowser::place);
    connect(move_, &QAbstractAnimation::finished, this, [this] {
        moveFrom_.clear();
        place();
    });
    // The Delete command is always taken here, whether or not the page acts on it.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, &CollectionBrowser::deleteCommand);
}

CollectionBrowser::~CollectionBrowser() = default;

void CollectionBrowser::apply(std::unique_ptr<CollectionSource> source, CollectionLayout layout, bool isSelecting,
                              Binding<std::set<QString>> selection) {
    std::vector<QString> ids;
    QHash<QString, int> flat;
    for (int section = 0; section < source->sectionCount(); ++section) {
        const int count = source->section(section).count;
        for (int index = 0; index < count; ++index) ids.push_back(source->itemID({section, index}));
    }
    flat.reserve(static_cast<qsizetype>(ids.size()));
    for (int index = 0; index < static_cast<int>(ids.size()); ++index) flat.insert(ids[index], index);

    const bool keyChanged = !(CollectionSelection::LayoutKey<QString>{layout_, ids_} ==
                              CollectionSelection::LayoutKey<QString>{layout, ids});
    QHash<QString, QRectF> from;
    for (auto it = frames_.constBegin(); it != frames_.constEnd(); ++it) {
        from.insert(it.key(), QRectF(it.value()->geometry()).translated(0, scrollTop()));
    }

    source_ = std::move(source);
    layout_ = layout;
    isSelecting_ = isSelecting;
    selection_ = std::move(selection);
    ids_ = std::move(ids);
    flatByID_ = std::move(flat);
    measure();
    rebuildGeometry();
    updateScrollRange();
    if (focused_ && !flatByID_.contains(*focused_)) focused_.reset();

    const bool animate = keyChanged && !from.isEmpty() && !KitEnvironment::of(this).reduceMotion;
    const std::set<QString> selected = selection_.value();
    for (const QString& id : frames_.keys()) {
        CollectionItemFrame* frame = frames_.value(id);
        const std::optional<CollectionItemRef> ref = refOf(id);
        if (!ref) {
            retire(frame, animate);
            continue;
        }
        frame->setState(stateFor(*ref, selected.contains(id)), true);
        frame->setContent(makeContent(*ref), contentPadding());
    }
    for (CollectionSectionHeader* header : std::as_const(headers_)) {
        header->hide();
        header->deleteLater();
    }
    headers_.clear();

    moveFrom_.clear();
    if (animate) {
        for (auto it = from.constBegin(); it != from.constEnd(); ++it) {
            if (frames_.contains(it.key())) moveFrom_.insert(it.key(), it.value());
        }
        move_->run(tokens::modalSpring);
    } else {
        move_->stop();
    }
    syncVisible(animate);
}

void CollectionBrowser::refreshSelection() {
    if (!source_) return;
    const std::set<QString> selected = selection_.value();
    for (CollectionItemFrame* frame : std::as_const(frames_)) {
        const bool member = selected.contains(frame->id());
        if (member == frame->state().selected) continue;
        CollectionItemFrame::State state = frame->state();
        state.selected = member;
        frame->setState(state, true);
        // The page's row or cell may show the membership too: build it again.
        if (const std::optional<CollectionItemRef> ref = refOf(frame->id())) {
            frame->setContent(makeContent(*ref), contentPadding());
        }
    }
}

CollectionItemFrame::State CollectionBrowser::stateFor(CollectionItemRef item, bool selected) const {
    return {isSelecting_, selected, source_->hasDestination(item), source_->rowLabel(item)};
}

QMargins CollectionBrowser::contentPadding() const {
    // A list row is padded inside its highlight; a grid cell fills it.
    if (layout_ == CollectionLayout::grid) return {};
    const int x = static_cast<int>(CollectionGeometry::kRowPaddingX);
    const int y = static_cast<int>(CollectionGeometry::kRowPaddingY);
    return {x, y, x, y};
}

QWidget* CollectionBrowser::makeContent(CollectionItemRef item) const {
    QWidget* content = layout_ == CollectionLayout::list ? source_->makeRow(item) : source_->makeCell(item);
    return content ? content : new QWidget;
}

void CollectionBrowser::measure() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    headerHeights_.clear();
    if (!source_) return;
    for (int section = 0; section < source_->sectionCount(); ++section) {
        const CollectionSource::SectionInfo info = source_->section(section);
        headerHeights_.push_back(
            info.title ? CollectionSectionHeader::heightFor(info.subtitle, viewport()->width(), environment) : 0.0);
    }
    if (ids_.empty()) return;
    // Rows are alike in height: the first item's stands for all.
    CollectionItemRef first;
    while (source_->section(first.section).count == 0) ++first.section;
    std::unique_ptr<QWidget> probe(makeContent(first));
    probe->ensurePolished();
    const auto heightOf = [](QWidget* content, int width) {
        return std::max(content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height(),
                        content->minimumHeight());
    };
    if (layout_ == CollectionLayout::list) {
        const int width = std::max(viewport()->width() - 2 * static_cast<int>(CollectionGeometry::kRowInset) -
                                       2 * static_cast<int>(CollectionGeometry::kRowPaddingX),
                                   1);
        rowHeight_ = std::max(heightOf(probe.get(), width), 1) + 2 * CollectionGeometry::kRowPaddingY;
    } else {
        const double columnWidth =
            CollectionGeometry::gridColumns(viewport()->width() - 2 * CollectionGeometry::kGridPadding).width;
        const int width = std::max(static_cast<int>(columnWidth), 1);
        // A cell's footer may wrap: every row is as tall as the tallest
        // cell, told by the page where it can, else measured on each cell.
        int height = heightOf(probe.get(), width);
        for (int section = first.section; section < source_->sectionCount(); ++section) {
            for (int index = section == first.section ? 1 : 0; index < source_->section(section).count; ++index) {
                const CollectionItemRef item{section, index};
                if (const std::optional<int> told = source_->cellHeight(item, width, environment)) {
                    height = std::max(height, *told);
                    continue;
                }
                std::unique_ptr<QWidget> cell(makeContent(item));
                cell->ensurePolished();
                height = std::max(height, heightOf(cell.get(), width));
            }
        }
        cellHeight_ = std::max(height, 1);
    }
}

void CollectionBrowser::rebuildGeometry() {
    std::vector<CollectionGeometry::Section> sections;
    if (source_) {
        for (int section = 0; section < source_->sectionCount(); ++section) {
            sections.push_back({source_->section(section).count, headerHeights_[section]});
        }
    }
    geometry_ = CollectionGeometry(std::move(sections), layout_, viewport()->width(), rowHeight_, cellHeight_);
}

void CollectionBrowser::updateScrollRange() {
    const int height = viewport()->height();
    verticalScrollBar()->setPageStep(height);
    const int content = static_cast<int>(std::ceil(geometry_.contentHeight())) + bottomMargin_;
    verticalScrollBar()->setRange(0, std::max(0, content - height));
}

void CollectionBrowser::setBottomMargin(int margin) {
    margin = std::max(0, margin);
    if (margin == bottomMargin_) return;
    bottomMargin_ = margin;
    updateScrollRange();
}

int CollectionBrowser::scrollTop() const {
    return verticalScrollBar()->value();
}

std::optional<CollectionItemRef> CollectionBrowser::refOf(const QString& id) const {
    const auto found = flatByID_.constFind(id);
    if (found == flatByID_.constEnd()) return std::nullopt;
    return geometry_.itemAtFlatIndex(found.value());
}

void CollectionBrowser::syncVisible(bool animateNew) {
    if (!source_) return;
    const double top = scrollTop();
    const double bottom = top + viewport()->height();
    const std::vector<CollectionItemRef> shown = geometry_.itemsIn(top - kOverscan, bottom + kOverscan);
    QSet<QString> wanted;
    wanted.reserve(static_cast<qsizetype>(shown.size()));
    std::set<QString> selected;
    bool selectionRead = false;
    for (const CollectionItemRef& ref : shown) {
        const QString& id = ids_[geometry_.flatIndex(ref)];
        wanted.insert(id);
        if (frames_.contains(id)) continue;
        if (!selectionRead) {
            selected = selection_.value();
            selectionRead = true;
        }
        auto* frame = new CollectionItemFrame(id, viewport());
        connect(frame, &CollectionItemFrame::clicked, this, [this, frame] { itemClicked(frame); });
        connect(frame, &CollectionItemFrame::menuRequested, this,
                [this, frame](const QPoint& globalPos) { showMenu(frame, globalPos); });
        frame->setState(stateFor(ref, selected.contains(id)), false);
        frame->setContent(makeContent(ref), contentPadding());
        frame->setFocusMark(hasFocus() && focused_ == id);
        frame->setGeometry(toQRectF(geometry_.itemRect(ref)).translated(0, -top).toAlignedRect());
        frames_.insert(id, frame);
        if (animateNew) {
            MotionTransition::insert(frame, Transition::fade(), tokens::modalSpring);
        } else {
            frame->show();
        }
    }
    for (const QString& id : frames_.keys()) {
        if (!wanted.contains(id)) retire(frames_.value(id), false);
    }

    QSet<int> wantedHeaders;
    for (int section : geometry_.sectionsIn(top, bottom)) {
        if (headerHeights_[section] <= 0) continue;
        wantedHeaders.insert(section);
        if (headers_.contains(section)) continue;
        const CollectionSource::SectionInfo info = source_->section(section);
        auto* header = new CollectionSectionHeader(info.title.value_or(QString()), info.subtitle, viewport());
        headers_.insert(section, header);
        header->show();
    }
    for (int section : headers_.keys()) {
        if (wantedHeaders.contains(section)) continue;
        CollectionSectionHeader* header = headers_.take(section);
        header->hide();
        header->deleteLater();
    }
    place();
}

void CollectionBrowser::place() {
    const double top = scrollTop();
    const double progress = move_->state() == QAbstractAnimation::Running ? move_->value() : 1.0;
    for (auto it = frames_.constBegin(); it != frames_.constEnd(); ++it) {
        const std::optional<CollectionItemRef> ref = refOf(it.key());
        if (!ref) continue;
        QRectF rect = toQRectF(geometry_.itemRect(*ref));
        if (const auto from = moveFrom_.constFind(it.key()); from != moveFrom_.constEnd() && progress < 1.0) {
            rect = lerp(from.value(), rect, progress);
        }
        const QRect target = rect.translated(0, -top).toAlignedRect();
        if (it.value()->geometry() != target) it.value()->setGeometry(target);
    }
    for (auto it = headers_.constBegin(); it != headers_.constEnd(); ++it) {
        const double y = geometry_.pinnedHeaderTop(it.key(), top) - top;
        it.value()->setGeometry(0, static_cast<int>(std::round(y)), viewport()->width(),
                                static_cast<int>(headerHeights_[it.key()]));
        it.value()->raise();
    }
}

void CollectionBrowser::retire(CollectionItemFrame* frame, bool fade) {
    frames_.remove(frame->id());
    moveFrom_.remove(frame->id());
    if (fade) {
        MotionTransition::remove(frame, Transition::fade(), tokens::modalSpring, [frame] { frame->deleteLater(); });
    } else {
        frame->hide();
        frame->deleteLater();
    }
}

QList<CollectionItemFrame*> CollectionBrowser::liveItems() const {
    return frames_.values();
}

CollectionItemFrame* CollectionBrowser::itemFrame(const QString& id) const {
    return frames_.value(id, nullptr);
}

QList<CollectionSectionHeader*> CollectionBrowser::liveHeaders() const {
    return headers_.values();
}

QRect CollectionBrowser::itemRectInView(const QString& id) const {
    const std::optional<CollectionItemRef> ref = refOf(id);
    if (!ref) return {};
    return toQRectF(geometry_.itemRect(*ref)).translated(0, -scrollTop()).toAlignedRect();
}

bool CollectionBrowser::isAnimatingLayout() const {
    return move_->state() == QAbstractAnimation::Running;
}

void CollectionBrowser::itemClicked(CollectionItemFrame* frame) {
    activate(frame->id());
}

void CollectionBrowser::activate(const QString& id) {
    const std::optional<CollectionItemRef> ref = refOf(id);
    if (!ref || !source_) return;
    if (isSelecting_) {
        selection_.write(CollectionSelection::toggled(selection_.value(), id));
        refreshSelection();
        return;
    }
    source_->open(*ref);
}

void CollectionBrowser::deleteCommand() {
    if (!source_ || !source_->hasDelete()) return;
    source_->runDelete(CollectionSelection::listedSelection(selection_.value(), ids_));
}

std::unique_ptr<QMenu> CollectionBrowser::contextMenuFor(const QString& id) const {
    auto menu = std::make_unique<QMenu>();
    if (const std::optional<CollectionItemRef> ref = refOf(id); ref && source_) source_->fillMenu(*ref, *menu);
    return menu;
}

void CollectionBrowser::showMenu(CollectionItemFrame* frame, const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = contextMenuFor(frame->id());
    if (menu->isEmpty()) return;
    menu->exec(globalPos);
}

void CollectionBrowser::scrollToItem(const QString& id) {
    const std::optional<CollectionItemRef> ref = refOf(id);
    if (!ref) return;
    const CollectionRect rect = geometry_.itemRect(*ref);
    // A pinned header covers the top of the view while its section passes.
    const double covered = headerHeights_.empty() ? 0 : headerHeights_[ref->section];
    const int top = scrollTop();
    const int height = viewport()->height();
    if (rect.y - covered < top) {
        verticalScrollBar()->setValue(static_cast<int>(std::floor(rect.y - covered)));
    } else if (rect.bottom() > top + height) {
        verticalScrollBar()->setValue(static_cast<int>(std::ceil(rect.bottom() - height)));
    }
}

void CollectionBrowser::setFocused(std::optional<QString> id) {
    if (focused_) {
        if (CollectionItemFrame* old = itemFrame(*focused_)) old->setFocusMark(false);
    }
    focused_ = std::move(id);
    if (focused_) {
        scrollToItem(*focused_);
        if (CollectionItemFrame* now = itemFrame(*focused_)) now->setFocusMark(hasFocus());
    }
}

void CollectionBrowser::moveFocus(CollectionGeometry::Move move) {
    const std::optional<CollectionItemRef> current = focused_ ? refOf(*focused_) : std::nullopt;
    const std::optional<CollectionItemRef> next = geometry_.moved(current, move);
    if (!next) return;
    setFocused(ids_[geometry_.flatIndex(*next)]);
}

void CollectionBrowser::keyPressEvent(QKeyEvent* event) {
    using Move = CollectionGeometry::Move;
    switch (event->key()) {
        case Qt::Key_Up: moveFocus(Move::up); return;
        case Qt::Key_Down: moveFocus(Move::down); return;
        case Qt::Key_Left: moveFocus(Move::left); return;
        case Qt::Key_Right: moveFocus(Move::right); return;
        case Qt::Key_Home: moveFocus(Move::first); return;
        case Qt::Key_End: moveFocus(Move::last); return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focused_) {
                activate(*focused_);
                return;
            }
            break;
        default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CollectionBrowser::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard && focused_) {
        if (CollectionItemFrame* frame = itemFrame(*focused_)) {
            showMenu(frame, frame->mapToGlobal(frame->rect().center()));
            return;
        }
    }
    event->ignore();
}

void CollectionBrowser::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (focused_) {
        if (CollectionItemFrame* frame = itemFrame(*focused_)) frame->setFocusMark(true);
    }
}

void CollectionBrowser::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (focused_) {
        if (CollectionItemFrame* frame = itemFrame(*focused_)) frame->setFocusMark(false);
    }
}

void CollectionBrowser::scrollContentsBy(int, int) {
    syncVisible(false);
}

void CollectionBrowser::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
}

bool CollectionBrowser::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize && source_) {
        move_->stop();
        moveFrom_.clear();
        measure();
        rebuildGeometry();
        updateScrollRange();
        syncVisible(false);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool CollectionBrowser::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType() && source_) {
        measure();
        rebuildGeometry();
        updateScrollRange();
        syncVisible(false);
    }
    return QAbstractScrollArea::event(event);
}

}  // namespace vantry
