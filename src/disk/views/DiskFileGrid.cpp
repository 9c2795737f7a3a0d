#include "disk/views/DiskFileGrid.h"

#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileRowText.h"
#include "disk/views/DiskRowCells.h"
#include "ui/DesignTokens.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/TextFit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

using Modifier = GridSelectionRules::Modifier;

// A section header: its title, then its stat line.
const FontSpec kHeaderTitle{13, FontWeight::semibold};
const FontSpec kHeaderStat{11, FontWeight::regular, FontDesign::monospaced};

Modifier modifierOf(Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::ControlModifier)) return Modifier::command;
    if (modifiers.testFlag(Qt::ShiftModifier)) return Modifier::shift;
    return Modifier::none;
}

QRect toQRect(const MarqueeSelection::Rect& rect, double offset) {
    return QRectF(rect.x, rect.y - offset, rect.width, rect.height).toAlignedRect();
}

// Up to two lines, the second cut in the middle, so the start and the
// extension stay in view.
QStringList twoLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width) return {text};
    int split = 1;
    while (split < text.size() && metrics.horizontalAdvance(text.left(split + 1)) <= width) ++split;
    return {text.left(split), TextFit::line(text.mid(split), metrics, width, TextCut::middle, nullptr)};
}

// One tile as assistive technology reads it: "<name>, <size>", selected
// or not, pressed to select, with "Add to Selection" and "Open".
class TileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileAccessible(DiskFileGrid* grid, std::size_t index) : grid_(grid), index_(index) {}

    static QString addName() { return QObject::tr("Add to Selection"); }
    static QString openName() { return QObject::tr("Open"); }

    bool isValid() const override { return grid_ && index_ < grid_->orderedPaths().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        const DiskFileRow* row = grid_->tileRow(path());
        return row ? DiskFileGrid::spokenTile(*row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = grid_->tileViewportRect(path());
        return QRect(grid_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && grid_->isChosen(path());
        if (!grid_ || !grid_->isVisible()) state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), addName(), openName()}; }
    void doAction(const QString& action) override {
        if (!isValid()) return;
        if (action == pressAction()) grid_->select(path(), Modifier::none);
        if (action == addName()) grid_->select(path(), Modifier::command);
        if (action == openName())
            if (const DiskFileRow* row = grid_->tileRow(path())) grid_->open(*row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::string path() const { return grid_->orderedPaths()[index_]; }

    QPointer<DiskFileGrid> grid_;
    std::size_t index_;
};

class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(DiskFileGrid* grid) : QAccessibleWidget(grid, QAccessible::List) {}
    ~GridAccessible() override {
        for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(grid()->orderedPaths().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (children_.size() <= static_cast<std::size_t>(index))
            children_.push_back(QAccessible::registerAccessibleInterface(new TileAccessible(grid(), children_.size())));
        return QAccessible::accessibleInterface(children_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
        return -1;
    }

private:
    DiskFileGrid* grid() const { return static_cast<DiskFileGrid*>(widget()); }
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* gridFactory(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<DiskFileGrid*>(object)) return new GridAccessible(grid);
    return nullptr;
}

}  // namespace

DiskFileGrid::DiskFileGrid(Binding<std::set<std::string>> selection, DiskFileListActions actions, QWidget* parent)
    : QAbstractScrollArea(parent),
      selection_(std::move(selection)),
      actions_(std::move(actions)),
      rows_(DiskShownRows::none()) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    verticalScrollBar()->setSingleStep(24);
    // Before anything asks for this grid's interface, so the tiles' one is made.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
    setAccessibleName(tr("Files"));
}

QString DiskFileGrid::spokenTile(const DiskFileRow& row) {
    return QString::fromStdString(row.name() + ", " + DiskFileRowText::size(row));
}

void DiskFileGrid::setContent(std::shared_ptr<const DiskShownRows> rows) {
    rows_ = rows ? std::move(rows) : DiskShownRows::none();
    relayout();
    measureIdeal();
    showSelection();
}

void DiskFileGrid::measureIdeal() {
    int widestSection = 0;
    double header = 0;
    const QFont title = kitFont(kHeaderTitle);
    const QFont stat = kitFont(kHeaderStat);
    for (const auto& section : rows_->sections()) {
        widestSection = std::max(widestSection, static_cast<int>(section.rows.size()));
        // The header's texts with the gap after each, inside the side margins.
        double needed = 2 * DiskGridLayout::kSideMargin;
        if (section.title) needed += QFontMetricsF(title).horizontalAdvance(QString::fromStdString(*section.title)) + 12;
        if (section.stat) needed += QFontMetricsF(stat).horizontalAdvance(QString::fromStdString(*section.stat)) + 12;
        header = std::max(header, needed);
    }
    const int ideal = rows_->sections().empty()
                          ? 0
                          : static_cast<int>(std::ceil(std::max(header, DiskGridLayout::idealWidth(widestSection))));
    if (ideal == ideal_) return;
    ideal_ = ideal;
    emit idealWidthChanged();
}

void DiskFileGrid::relayout() {
    std::vector<DiskGridLayout::Section> specs;
    specs.reserve(rows_->sections().size());
    for (const auto& section : rows_->sections())
        specs.push_back({section.title.has_value() || section.stat.has_value(), static_cast<int>(section.rows.size())});
    layout_ = DiskGridLayout(viewport()->width(), std::move(specs));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(layout_.contentHeight())) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void DiskFileGrid::showSelection() {
    shownSelection_ = selection_.value();
    viewport()->update();
}

void DiskFileGrid::write(std::set<std::string> selection) {
    selection_.write(std::move(selection));
    showSelection();
}

QPointF DiskFileGrid::toContent(const QPoint& viewportPoint) const {
    return {static_cast<double>(viewportPoint.x()), static_cast<double>(viewportPoint.y() + verticalScrollBar()->value())};
}

std::optional<std::string> DiskFileGrid::pathAt(const QPoint& viewportPoint) const {
    const QPointF point = toContent(viewportPoint);
    // A pinned header covers the tiles scrolled under it.
    if (const auto pinned = layout_.pinnedHeader(verticalScrollBar()->value());
        pinned && viewportPoint.y() < DiskGridLayout::kHeaderHeight + pinned->second)
        return std::nullopt;
    const auto place = layout_.tileAt(point.x(), point.y());
    if (!place) return std::nullopt;
    return rowAt(*place).path();
}

QRect DiskFileGrid::tileViewportRect(const std::string& path) const {
    const auto position = rows_->positionOf(path);
    if (!position) return {};
    const DiskShownRows::Place place = rows_->placeAt(*position);
    return toQRect(layout_.tileRect({place.section, place.row}), verticalScrollBar()->value());
}

QRect DiskFileGrid::drawnBand() const {
    if (!drag_) return {};
    const auto band = MarqueeSelection::rectangle(*drag_);
    if (band.width <= 3 && band.height <= 3) return {};
    return toQRect(band, verticalScrollBar()->value());
}

const DiskFileRow* DiskFileGrid::rowForPath(const std::string& path) const { return rows_->rowFor(path); }

void DiskFileGrid::select(const std::string& path, Modifier modifier) {
    auto outcome = GridSelectionRules::click(path, modifier, selection_.value(), anchor_, orderedPaths());
    anchor_ = outcome.anchor;
    write(std::move(outcome.selection));
}

void DiskFileGrid::open(const DiskFileRow& row) {
    if (actions_.openIfFolder(&row)) return;
    if (actions_.quickLook) actions_.quickLook(orderedPaths(), row.path());
}

bool DiskFileGrid::moveSelection(int step) {
    const auto& paths = orderedPaths();
    if (paths.empty()) return false;
    const std::set<std::string> chosen = selection_.value();
    const std::string current = anchor_ ? *anchor_ : !chosen.empty() ? *chosen.begin() : paths.front();
    std::string target;
    if (const auto found = rows_->positionOf(current); !found) {
        target = paths.front();
    } else {
        const long position = static_cast<long>(*found) + step;
        if (position < 0 || position >= static_cast<long>(paths.size())) return false;
        target = paths[position];
    }
    anchor_ = target;
    write({target});
    const QRect rect = tileViewportRect(target);
    // Keep the moved-to tile in view.
    if (rect.top() < DiskGridLayout::kHeaderHeight)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top() - static_cast<int>(DiskGridLayout::kHeaderHeight));
    else if (rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() - viewport()->height());
    return true;
}

bool DiskFileGrid::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const std::set<std::string> chosen = selection_.value();
    if (key == Qt::Key_Down && control) {
        const auto& paths = orderedPaths();
        const auto first = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return chosen.contains(p); });
        if (first == paths.end()) return false;
        const DiskFileRow* row = rowForPath(*first);
        if (!row) return false;
        open(*row);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !control) {
        const auto& paths = orderedPaths();
        const auto first = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return chosen.contains(p); });
        return first != paths.end() && actions_.openIfFolder(rowForPath(*first));
    }
    if (key == Qt::Key_A && control) {
        write({orderedPaths().begin(), orderedPaths().end()});
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && control) {
        if (!actions_.review || chosen.empty()) return false;
        actions_.review(chosen);
        return true;
    }
    switch (key) {
        case Qt::Key_Left: return moveSelection(-1);
        case Qt::Key_Right: return moveSelection(1);
        case Qt::Key_Up: return moveSelection(-layout_.columns());
        case Qt::Key_Down: return moveSelection(layout_.columns());
        case Qt::Key_Space: {
            if (chosen.empty()) return false;
            const auto walk = quickLookWalkPaths(orderedPaths(), chosen);
            if (walk && actions_.quickLook) actions_.quickLook(walk->first, walk->second);
            return true;
        }
        default: return false;
    }
}

std::set<std::string> DiskFileGrid::menuTargets(const std::string& path) const {
    const std::set<std::string> chosen = selection_.value();
    if (chosen.contains(path)) return chosen;
    return {path};
}

void DiskFileGrid::fillMenu(QMenu& menu, const std::set<std::string>& items) const {
    fillDiskRowMenu(
        menu, items, [this](const std::string& path) { return rowForPath(path); }, actions_,
        [this](const std::set<std::string>& set) {
            const auto walk = quickLookWalkPaths(orderedPaths(), set);
            if (walk && actions_.quickLook) actions_.quickLook(walk->first, walk->second);
        });
}

void DiskFileGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void DiskFileGrid::focusInEvent(QFocusEvent* event) {
    hasFocus_ = true;
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void DiskFileGrid::focusOutEvent(QFocusEvent* event) {
    hasFocus_ = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void DiskFileGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    if (const auto path = pathAt(point)) {
        select(*path, modifierOf(event->modifiers()));
        return;
    }
    const QPointF content = toContent(point);
    pressedOnEmpty_ = content;
    // Whether the band adds is settled when it starts.
    drag_ = MarqueeSelection::Drag{{content.x(), content.y()}, {content.x(), content.y()}, selection_.value(),
                                   event->modifiers().testFlag(Qt::ShiftModifier) ||
                                       event->modifiers().testFlag(Qt::ControlModifier)};
}

void DiskFileGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) return;
    const QPointF content = toContent(event->position().toPoint());
    drag_->current = {content.x(), content.y()};
    const auto band = MarqueeSelection::rectangle(*drag_);
    std::map<std::string, MarqueeSelection::Rect> frames;
    for (const auto& place : layout_.tilesIn(band)) frames.emplace(rowAt(place).path(), layout_.tileRect(place));
    write(MarqueeSelection::selection(*drag_, frames));
}

void DiskFileGrid::mouseReleaseEvent(QMouseEvent*) {
    if (!drag_) return;
    const auto band = MarqueeSelection::rectangle(*drag_);
    if (band.width > 3 || band.height > 3) {
        const std::set<std::string> chosen = selection_.value();
        const auto& paths = orderedPaths();
        const auto last = std::find_if(paths.rbegin(), paths.rend(), [&](const auto& p) { return chosen.contains(p); });
        anchor_ = last == paths.rend() ? std::nullopt : std::optional<std::string>(*last);
    } else if (pressedOnEmpty_) {
        // A click on empty space.
        anchor_.reset();
        write({});
    }
    drag_.reset();
    pressedOnEmpty_.reset();
    viewport()->update();
}

void DiskFileGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto path = pathAt(event->position().toPoint()))
        if (const DiskFileRow* row = rowForPath(*path)) open(*row);
}

void DiskFileGrid::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void DiskFileGrid::contextMenuEvent(QContextMenuEvent* event) {
    const auto path = pathAt(event->pos());
    if (!path) return;
    QMenu menu(this);
    fillMenu(menu, menuTargets(*path));
    menu.exec(event->globalPos());
}

void DiskFileGrid::paintTile(QPainter& painter, const DiskFileRow& row, const QRect& rect, bool selected) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRect inner = rect.adjusted(4, 8, -4, -8);
    const QRect art(inner.center().x() - kArtwork / 2, inner.top(), kArtwork, kArtwork);
    const QColor wash = qcolor(tokens::inkLabel.at(0.08), environment);
    if (selected) {
        QPainterPath back;
        back.addRoundedRect(QRectF(art), 12, 12);
        painter.fillPath(back, wash);
    }
    const QRect picture = art.adjusted(4, 4, -4, -4);
    bool drawn = false;
    if (row.artwork().kind() == DiskFileRow::Artwork::Kind::fileNamed) {
        const double pixels = picture.width() * devicePixelRatioF();
        ThumbnailStore& store = ThumbnailStore::shared();
        if (const auto held = store.cachedThumbnail(row.path(), pixels); held && !held->isIcon) {
            const QSize fitted = held->image.size().scaled(picture.size(), Qt::KeepAspectRatio);
            const QRect target(picture.center().x() - fitted.width() / 2, picture.center().y() - fitted.height() / 2,
                               fitted.width(), fitted.height());
            painter.drawImage(target, held->image);
            drawn = true;
        } else if (!held) {
            QPointer<QWidget> view(viewport());
            store.thumbnail(row.path(), pixels, false, this, [view](const ThumbnailStore::Thumbnail&) {
                if (view) view->update();
            });
        }
    }
    if (!drawn) DiskRowCells::artwork(row.artwork()).paint(&painter, picture.adjusted(10, 10, -10, -10));

    const QFont nameFont = kitFont(FontSpec{11});
    const QFontMetrics metrics(nameFont);
    const QStringList lines = twoLines(QString::fromStdString(row.name()), nameFont, inner.width() - 12);
    int y = art.bottom() + 5;
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const QRect nameBox(inner.center().x() - widest / 2 - 6, y, widest + 12, lines.size() * metrics.height() + 4);
    if (selected) {
        QPainterPath pill;
        pill.addRoundedRect(QRectF(nameBox), 5, 5);
        painter.fillPath(pill, hasFocus_ ? qcolor(tokens::brand2, environment) : wash);
    }
    painter.setFont(nameFont);
    painter.setPen(selected && hasFocus_ ? qcolor(tokens::white, environment) : qcolor(tokens::inkLabel, environment));
    for (int index = 0; index < lines.size(); ++index)
        painter.drawText(QRect(inner.left(), y + 2 + index * metrics.height(), inner.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, lines[index]);
    y = nameBox.bottom() + 4;
    painter.setFont(kitFont(FontSpec{10, FontWeight::regular, FontDesign::monospaced}));
    painter.setPen(qcolor(tokens::inkMuted, environment));
    painter.drawText(QRect(inner.left(), y, inner.width(), 14), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(DiskFileRowText::size(row)));
}

void DiskFileGrid::paintHeader(QPainter& painter, const DiskFileSection& section, const QRect& rect, bool pinned) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (pinned) {
        painter.fillRect(rect, qcolor(tokens::surfaceCard.at(0.96), environment));
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), qcolor(tokens::hairline, environment));
    }
    int x = rect.left() + static_cast<int>(DiskGridLayout::kSideMargin);
    // Recorded where a narrow pane cuts them; the grid's ideal keeps them whole.
    auto draw = [&](const std::string& text, const QFont& font, const Color& color) {
        painter.setFont(font);
        painter.setPen(qcolor(color, environment));
        const QRectF box(x, rect.top(), std::max(rect.right() - x, 0), rect.height());
        x += static_cast<int>(std::ceil(TextFit::drawLine(painter, box, Qt::AlignLeft | Qt::AlignVCenter,
                                                          QString::fromStdString(text), TextCut::tail, this))) +
             12;
    };
    if (section.title)
        draw(*section.title, kitFont(kHeaderTitle), section.isAged ? Color(tokens::amberText2) : Color(tokens::inkLabel));
    if (section.stat) draw(*section.stat, kitFont(kHeaderStat), tokens::inkMuted);
}

void DiskFileGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double offset = verticalScrollBar()->value();
    const MarqueeSelection::Rect visible{0, offset, static_cast<double>(viewport()->width()),
                                         static_cast<double>(viewport()->height())};
    for (const auto& place : layout_.tilesIn(visible)) {
        const DiskFileRow& row = rowAt(place);
        paintTile(painter, row, toQRect(layout_.tileRect(place), offset), shownSelection_.contains(row.path()));
    }
    const auto& sections = rows_->sections();
    for (int index = 0; index < static_cast<int>(sections.size()); ++index) {
        const auto header = layout_.headerRect(index);
        if (!header || header->y + header->height < offset || header->y > offset + visible.height) continue;
        paintHeader(painter, sections[index], toQRect(*header, offset), false);
    }
    if (const auto pinned = layout_.pinnedHeader(offset)) {
        const QRect rect(0, static_cast<int>(pinned->second), viewport()->width(), static_cast<int>(DiskGridLayout::kHeaderHeight));
        paintHeader(painter, sections[pinned->first], rect, true);
    }
    // The band in the coordinates its hit test uses, shifted by the scroll.
    if (const QRect band = drawnBand(); !band.isEmpty()) {
        const ViewEnvironment environment = KitEnvironment::of(this);
        painter.fillRect(band, qcolor(tokens::brand2.at(0.18), environment));
        painter.setPen(QPen(qcolor(tokens::brand2.at(0.55), environment), 1));
        painter.drawRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

}  // namespace vantry
