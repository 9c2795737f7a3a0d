/*
 * Shows the quick tools in two grids and turns a drag of one tile onto another into a new stored
 * order. A press, move and release on a tile become dragChanged() and dropTool() calls on the
 * arranger, which works the new order out from recorded tile frames and hands it to the model. The
 * grids aren't rearranged by the drop itself: the model's fieldChanged signal runs refresh(),
 * which deals the tools out to both grids again. Press points, drag offsets and frames are all in
 * the arranger's coordinates, so a drag can cross from one grid to the other.
 */
#include "app/views/QuickToolArranger.h"

#include "app/services/VantryModel.h"
#include "base/RawEnum.h"
#include "model/services/QuickToolsState.h"
#include "app/QuickToolDrop.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitTextButton.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kMoreOpacity = 0.45;
constexpr double kLiftedOpacity = 0.25;

// The label is a string_view, which need not end in a null, so it is copied into a string before
// tr() reads it as a C string. The lookup uses the arranger's translation context.
QString shortTitleOf(QuickToolID tool) {
    const std::string_view label = shortLabel(tool);
    return QuickToolArranger::tr(std::string(label).c_str());
}

// "Reset to default order" in callout semibold, "teal", without a plate.
class ResetButton final : public KitTextButton {
public:
    explicit ResetButton(std::function<void()> action)
        : KitTextButton(QuickToolArranger::tr("Reset to default order"),
                        styleFont(TextStyle::callout, FontWeight::semibold), QSize(0, 2), VantryButtonStyle{},
                        std::move(action)) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QuickToolArranger::tr("Reset quick tools to the default order"));
    }
    Color captionColor() const override { return tokens::teal; }
};

// The dragged tile where the pointer is, over both groups, at 0.25.
class DragGhost final : public QWidget {
public:
    // The ghost covers the whole arranger, so it has to let the mouse through or the tiles under
    // it would get no presses.
    explicit DragGhost(QuickToolArranger* arranger) : QWidget(arranger), arranger_(arranger) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hideFromAccessibility(this);
    }

protected:
    // Draws the recorded frame moved by the drag offset. Both are in arranger coordinates, which
    // match the ghost's own because it is kept at the arranger's full rect. With no drag running,
    // or no frame recorded for the tool, it paints nothing.
    void paintEvent(QPaintEvent*) override {
        const auto tool = arranger_->dragging();
        if (!tool) return;
        const auto frame = arranger_->toolFrames().find(*tool);
        if (frame == arranger_->toolFrames().end()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(kLiftedOpacity);
        QuickToolTile::paintFace(painter, frame->second.translated(arranger_->dragOffset()),
                                 QuickToolTile::symbolOf(*tool), shortTitleOf(*tool), KitEnvironment::of(this));
    }

private:
    QuickToolArranger* arranger_;
};

}  // namespace

// MARK: - Tile

QuickToolTile::QuickToolTile(QuickToolID tool, QuickToolArranger* arranger, QWidget* parent)
    : QWidget(parent), tool_(tool), arranger_(arranger) {
    AccessibleControl::installFactory();
    setCursor(Qt::OpenHandCursor);
    setToolTip(tr("Drag to rearrange"));
}

// Leaves tool_ empty and arranger_ null, which is how the other methods tell the More tile: it is
// painted faded, ignores drags and records no frame.
QuickToolTile::QuickToolTile(QWidget* parent) : QWidget(parent) {
    AccessibleControl::installFactory();
    setAccessibleName(tr("More tile \u2014 overflow tools appear here"));
}

std::string QuickToolTile::symbolOf(QuickToolID tool) {
    switch (tool) {
        case QuickToolID::dns: return "arrow.triangle.2.circlepath";
        case QuickToolID::ip: return "globe";
        case QuickToolID::ports: return "powerplug";
        case QuickToolID::strip: return "wand.and.stars";
        case QuickToolID::mic: return "mic.fill";
        case QuickToolID::files: return "eye";
        case QuickToolID::present: return "tv";
        case QuickToolID::awake: return "cup.and.saucer";
        case QuickToolID::eject: return "eject.fill";
    }
    return "ellipsis";
}

QString QuickToolTile::title() const { return tool_ ? shortTitleOf(*tool_) : tr("More"); }

std::string QuickToolTile::symbol() const { return tool_ ? symbolOf(*tool_) : std::string("ellipsis"); }

QString QuickToolTile::accessibleLabel() const { return tr("%1, drag to rearrange").arg(title()); }

void QuickToolTile::setLifted(bool lifted) {
    lifted_ = lifted;
    update();
}

// Centres the largest square that fits in `rect`, then stacks glyph, a gap of 4 and one line of
// text as a single block around the square's middle. In a square 70 high with a glyph of 16 and a
// line of 14, the block is 34 high, so the glyph starts at 18 and the text at 38. The ghost uses
// it too, so a dragged tile looks like a resting one.
void QuickToolTile::paintFace(QPainter& painter, const QRectF& rect, const std::string& symbol, const QString& title,
                              const ViewEnvironment& environment) {
    const double side = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.fillPath(ContinuousShape::roundedRect(square, kCornerRadius), toQColor(environment.color(tokens::surfaceFill)));
    painter.strokePath(ContinuousShape::insetRoundedRect(square, kCornerRadius, 0.5),
                       QPen(toQColor(environment.color(tokens::hairline)), 0.5));
    const QColor ink = toQColor(environment.color(tokens::inkBody));
    const double glyph = pixelSize(TextStyle::body) + 3;
    const QFont font = KitText::fontFor(styleFont(TextStyle::caption, FontWeight::medium), environment);
    // The 6 taken off here is the margin of 3 on each side of the text rectangle below; the two
    // must stay equal for the fitted font to suit the line.
    const QFont fitted = KitText::fitted(font, title, square.width() - 6, 0.8);
    const QFontMetricsF metrics(fitted);
    const double total = glyph + 4 + metrics.height();
    const double top = square.center().y() - total / 2;
    SymbolImage::paint(painter, QRectF(square.center().x() - glyph / 2, top, glyph, glyph), symbol, ink);
    painter.setFont(fitted);
    painter.setPen(ink);
    const QRectF line(square.left() + 3, top + glyph + 4, square.width() - 6, metrics.height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, TextFit::line(title, metrics, line.width(), TextCut::none, nullptr));
}

void QuickToolTile::paintEvent(QPaintEvent*) {
    if (lifted_) return;  // the arranger draws it where the pointer is
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!tool_) painter.setOpacity(kMoreOpacity);
    paintFace(painter, QRectF(rect()), symbol(), title(), KitEnvironment::of(this));
}

void QuickToolTile::mousePressEvent(QMouseEvent* event) {
    if (!tool_ || !arranger_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press point is kept in arranger coordinates, as a tile's own would shift if the tile
    // moved under the pointer.
    pressedAt_ = QPointF(mapTo(arranger_, event->position().toPoint()));
    dragging_ = false;
    event->accept();
}

// Reports the whole translation since the press, not the step since the last move. A move of (6,
// 7) is about 9.2 long and does nothing; (6, 8) is exactly 10 and starts the drag. Once started,
// the drag goes on even if the pointer comes back within the threshold.
void QuickToolTile::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !tool_) return;
    const QPointF at(mapTo(arranger_, event->position().toPoint()));
    const QPointF translation = at - *pressedAt_;
    if (!dragging_ && std::hypot(translation.x(), translation.y()) < kDragThreshold) return;
    if (!dragging_) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    arranger_->dragChanged(*tool_, translation);
}

void QuickToolTile::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_ || !tool_) return;
    // The tile's own drag state is cleared before dropTool(), because a drop that moves the tool
    // to the other grid can make this grid hide the tile and schedule its deletion.
    pressedAt_.reset();
    if (!dragging_) return;  // shorter than a drag: nothing happens
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    arranger_->dropTool(*tool_, QPointF(mapTo(arranger_, event->position().toPoint())));
}

// MARK: - Grid

QuickToolGrid::QuickToolGrid(QuickToolArranger* arranger, QWidget* parent) : QWidget(parent), arranger_(arranger) {
    // The height follows from the width, since cells are square; without this flag a layout would
    // not ask heightForWidth().
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    glide_ = new MotionScope(tokens::quickSpring, 1, this);
    connect(glide_, &MotionScope::valueChanged, this, [this](double) { place(); });
}

// Looks at tool tiles only, never the More tile. Null means this grid doesn't show the tool, which
// the arranger's tile() uses to go on to the second grid.
QuickToolTile* QuickToolGrid::tile(QuickToolID tool) const {
    for (auto* shown : tiles_) {
        if (shown->tool() == tool) return shown;
    }
    return nullptr;
}

// Keeps the tile widget of each tool that stays and notes where it is now, even halfway through a
// glide, so the next glide starts from there. A new tile gets no entry in from_ and appears
// directly in its cell.
void QuickToolGrid::setTools(const std::vector<QuickToolID>& tools, bool withMore, bool glide) {
    std::vector<QuickToolTile*> next;
    from_.clear();
    for (QuickToolID tool : tools) {
        QuickToolTile* shown = tile(tool);
        if (shown) {
            from_[shown] = shown->geometry();
        } else {
            shown = new QuickToolTile(tool, arranger_, this);
            shown->show();
        }
        next.push_back(shown);
    }
    for (auto* old : tiles_) {
        if (std::ranges::find(next, old) == next.end()) {
            old->hide();
            // Deletion is deferred because this can run inside the mouse release handler of the
            // very tile being removed.
            old->deleteLater();
        }
    }
    tiles_ = std::move(next);
    if (withMore && !more_) {
        more_ = new QuickToolTile(this);
        more_->show();
    } else if (!withMore && more_) {
        more_->hide();
        more_->deleteLater();
        more_ = nullptr;
    }
    // Comes after tiles_ and more_ are settled, as the height depends on count(), which reads
    // both.
    updateGeometry();
    if (!glide) from_.clear();
    // Tiles that stay glide from where they were, unless motion is reduced.
    glide_->changeWith(0, std::nullopt);
    // place() takes a value of 1 as arrived, so the scope has to be put back to 0 before it can
    // run to 1 again.
    glide_->change(1, KitEnvironment::of(this).reduceMotion);
    place();
}

// Cells fill the width in reading order. At a width of 600 a cell is (600 - 56) / 8 = 68, so index
// 9 falls in row 1, column 1, at (76, 76). The floor of 10 keeps cells from vanishing or going
// negative in a very narrow grid.
QRect QuickToolGrid::cellRect(int index) const {
    const double cell = std::max(10.0, (width() - kSpacing * (kColumns - 1)) / double(kColumns));
    const int row = index / kColumns;
    const int column = index % kColumns;
    return QRect(qRound(column * (cell + kSpacing)), qRound(row * (cell + kSpacing)), qRound(cell), qRound(cell));
}

// Must use the same cell size as cellRect(), or the last row would be cut off or leave a gap. Nine
// tiles at a width of 600 need two rows: 2 * 68 + 8 = 144. An empty grid still takes one row.
int QuickToolGrid::heightForWidth(int width) const {
    const double cell = std::max(10.0, (width - kSpacing * (kColumns - 1)) / double(kColumns));
    const int rows = std::max(1, (count() + kColumns - 1) / kColumns);
    return qRound(rows * cell + (rows - 1) * kSpacing);
}

QSize QuickToolGrid::sizeHint() const { return {600, heightForWidth(600)}; }

QSize QuickToolGrid::minimumSizeHint() const { return {kColumns * 10 + (kColumns - 1) * kSpacing, heightForWidth(150)}; }

void QuickToolGrid::resizeEvent(QResizeEvent*) { place(); }

// Runs on each glide step, on resize and after setTools(). Only the position is blended; the size
// is the final one from the start. A tile going from x 76 to x 0 is at 57 when progress is 0.25.
void QuickToolGrid::place() {
    const double progress = glide_->value();
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        QuickToolTile* shown = tiles_[index];
        const QRect target = cellRect(static_cast<int>(index));
        auto start = from_.find(shown);
        if (start == from_.end() || progress >= 1 || !start->second.isValid()) {
            shown->setGeometry(target);
        } else {
            const QRect& a = start->second;
            auto mix = [progress](int from, int to) { return qRound(from + (to - from) * progress); };
            shown->setGeometry(mix(a.x(), target.x()), mix(a.y(), target.y()), target.width(), target.height());
        }
        // Records the final cell, not the blended position, so a drop made during a glide is
        // judged by where the tiles will settle.
        if (arranger_ && shown->tool()) {
            arranger_->recordFrame(*shown->tool(), QRectF(QPointF(mapTo(arranger_, target.topLeft())), target.size()));
        }
    }
    // The More tile takes the cell after the last tool: after seven tools that is index 7, the end
    // of the first row.
    if (more_) more_->setGeometry(cellRect(static_cast<int>(tiles_.size())));
}

// MARK: - Arranger

QuickToolArranger::QuickToolArranger(VantryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionLabel(tr("Quick tools")));
    column->addWidget(wrappedText(tr("Drag any tool to rearrange. The first %1 fill the popover row; the rest tuck "
                                     "behind the \u201cMore\u201d tile.")
                                      .arg(7),
                                  styleFont(TextStyle::callout), tokens::inkMuted));

    // Sets the grid member through the reference; both grids must exist before refresh() runs at
    // the end of the constructor.
    auto makeGroup = [this](const QString& label, QuickToolGrid*& grid) {
        auto* group = new SettingsGroup;
        auto* holder = new QWidget;
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(16, 12, 16, 12);
        stack->setSpacing(12);
        stack->addWidget(new SectionLabel(label));
        grid = new QuickToolGrid(this);
        stack->addWidget(grid);
        group->addRow(holder);
        return group;
    };
    column->addWidget(makeGroup(tr("Shown in the popover"), popover_));
    moreGroup_ = makeGroup(tr("Behind \u201cMore\u201d"), more_);
    column->addWidget(moreGroup_);

    auto* resetRow = new QHBoxLayout;
    reset_ = new ResetButton([this] { model_.setToolOrder(defaultToolOrder()); });
    resetRow->addWidget(reset_);
    resetRow->addStretch(1);
    column->addLayout(resetRow);

    // The ghost is in no layout, so resizeEvent() gives it its size.
    ghost_ = new DragGhost(this);
    connect(&model.quickTools(), &QuickToolsState::fieldChanged, this, [this](QuickToolsState::Field field) {
        if (field == QuickToolsState::Field::order || field == QuickToolsState::Field::absentTools) refresh();
    });
    refresh();
}

QuickToolTile* QuickToolArranger::tile(QuickToolID tool) const {
    if (auto* found = popover_->tile(tool)) return found;
    return more_->tile(tool);
}

// Uses up glideNext_, so only the refresh caused by a drop glides; a reset or a change in absent
// tools moves the tiles at once.
void QuickToolArranger::refresh() {
    const auto& state = model_.quickTools();
    const std::vector<QuickToolID> behind = state.moreTools();
    popover_->setTools(state.popoverTools(), !behind.empty(), glideNext_);
    more_->setTools(behind, false, glideNext_);
    moreGroup_->setVisible(!behind.empty());
    glideNext_ = false;
}

// Keyed by tool, so a tool that changes grid overwrites its old frame. Entries aren't removed when
// a tool goes away, which is why dropTool() filters them.
void QuickToolArranger::recordFrame(QuickToolID tool, const QRectF& frame) { frames_[tool] = frame; }

// The first call for a tool lifts its tile, which then stops painting itself and leaves that to
// the ghost. The offset is replaced rather than added to, since `translation` is already the
// total.
void QuickToolArranger::dragChanged(QuickToolID tool, QPointF translation) {
    if (dragging_ != tool) {
        if (dragging_) {
            if (auto* previous = this->tile(*dragging_)) previous->setLifted(false);
        }
        dragging_ = tool;
        if (auto* lifted = this->tile(tool)) lifted->setLifted(true);
    }
    dragOffset_ = translation;
    ghost_->raise();
    ghost_->update();
}

void QuickToolArranger::dropTool(QuickToolID tool, QPointF end) {
    // Only tiles on show can be dropped on; an absent tool keeps its place in the stored order.
    const auto& state = model_.quickTools();
    std::vector<ToolFrame> frames;
    for (const auto& [id, frame] : frames_)
        if (!state.isAbsent(id)) frames.push_back({id, frame.x(), frame.y(), frame.width(), frame.height()});
    // Ends the drag while the lifted tile can still be found; the order change below may replace
    // it.
    endDrag();
    // An empty result leaves the stored order as it is.
    if (auto next = droppedToolOrder(model_.quickTools().values().order, tool, end.x(), end.y(), frames)) {
        // The grids glide to the new order on the quick spring (at once under Reduce Motion).
        glideNext_ = true;
        model_.setToolOrder(std::move(*next));
        // Cleared here as well, so that a set order that triggers no refresh can't leave the flag
        // on for some later, unrelated one.
        glideNext_ = false;
    }
}

void QuickToolArranger::endDrag() {
    if (dragging_) {
        if (auto* lifted = this->tile(*dragging_)) lifted->setLifted(false);
    }
    dragging_.reset();
    dragOffset_ = {};
    ghost_->update();
}

void QuickToolArranger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ghost_->setGeometry(rect());
}

}  // namespace vantry
