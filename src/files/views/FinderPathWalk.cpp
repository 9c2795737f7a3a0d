/*
 * Lays out, animates and paints a chain of path steps, and reports which one is under the pointer.
 * Each change of steps, width or pointed step ends in replan, which asks FinderPathPlanner for a
 * plan and turns it into one frame per step. Painting blends `from_` into `to_` by the motion's
 * value, while hit testing uses `to_` alone. The pointer does not change the plan directly:
 * pointTo calls the owner's callback, and the owner answers with setPointedAt.
 */
#include "files/views/FinderPathWalk.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/TextFit.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// Measuring and painting both reach this font through nameFont; if they used different ones, the
// step widths would no longer fit the drawn names.
constexpr FontSpec kNameFont{13, FontWeight::regular};
// The separator's chevrons: the 9-point semibold symbol, whose mark is about
// 5 wide inside its square, two of them 2 apart.
constexpr double kChevronSide = 9;
constexpr double kChevronMark = 5;
constexpr double kChevronGap = 2;

// The room a name takes, its gap included: 0 for an unnamed step, otherwise 5 plus the width or
// its cap, whichever is smaller. A width of 120 capped at 80 gives 85.
double nameRoom(const PathPlan& plan, const std::vector<FinderPathStep>& steps, int index) {
    if (!plan.named.contains(index)) return 0;
    double width = steps[static_cast<std::size_t>(index)].width;
    if (auto cap = plan.caps.find(index); cap != plan.caps.end()) width = std::min(width, cap->second);
    return FinderPathWalk::kNameGap + width;
}

bool isShown(const PathPlan& plan, int index) {
    // The binary search relies on the plan listing its indexes in ascending order.
    return std::binary_search(plan.indexes.begin(), plan.indexes.end(), index);
}

}  // namespace

FinderPathWalk::FinderPathWalk(Point point, QWidget* parent)
    : QWidget(parent), point_(std::move(point)), motion_(new MotionScope(tokens::expandSpring, 1, this)) {
    // Without tracking, move events would come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(motion_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

QFont FinderPathWalk::nameFont() {
    return kitFont(kNameFont);
}

void FinderPathWalk::setSteps(std::vector<FinderPathStep> steps) {
    if (steps == steps_) return;
    steps_ = std::move(steps);
    // `under_` is an index into the old chain. Clearing it lets the next pointer move report its
    // step again, even at the same index.
    under_.reset();
    replan(false);
}

void FinderPathWalk::setAvailable(double available) {
    if (available == available_) return;
    available_ = available;
    replan(false);
}

void FinderPathWalk::setPointedAt(std::optional<std::string> path) {
    if (path == pointedAt_) return;
    pointedAt_ = std::move(path);
    replan(true);
}

void FinderPathWalk::replan(bool animated) {
    std::vector<double> widths;
    widths.reserve(steps_.size());
    std::optional<int> pointed;
    for (std::size_t index = 0; index < steps_.size(); ++index) {
        widths.push_back(steps_[index].width);
        // The pointed step is matched by path, so a path that is not in the chain simply counts as
        // no pointed step.
        if (!pointed && pointedAt_ && steps_[index].path == *pointedAt_) pointed = static_cast<int>(index);
    }
    const PathPlan next = FinderPathPlanner::layout(widths, available_, pointed);
    // Frames are blended index by index, which makes sense only while the same steps are shown.
    // When the plan shows a different set, the row jumps to its new layout even if `animated` is
    // set.
    const bool sameSteps = next.indexes == plan_.indexes && to_.size() == steps_.size();
    std::vector<Frame> now;
    if (animated && sameSteps) {
        // Must run before `to_` is replaced, since frameNow reads it. A move interrupted halfway
        // from 100 to 140 is caught at 120, and the next one starts there without a jump.
        for (int index = 0; index < static_cast<int>(steps_.size()); ++index) now.push_back(frameNow(index));
    }
    plan_ = next;
    to_ = framesFor(plan_);
    if (now.empty()) {
        from_ = to_;
        motion_->changeWith(1, std::nullopt);
    } else {
        from_ = std::move(now);
        // Progress goes back to 0 first, so that frameNow starts from the frames just captured
        // before it heads for 1.
        motion_->changeWith(0, std::nullopt);
        motion_->change(1, KitEnvironment::of(this).reduceMotion);
    }
    update();
}

std::vector<FinderPathWalk::Frame> FinderPathWalk::framesFor(const PathPlan& plan) const {
    std::vector<Frame> frames(steps_.size());
    // Starting at -9 puts the first icon at 0, flush with the edge. An unnamed first step is 9 +
    // 16 + 9 = 34 wide, so the next begins at 25 and its icon at 34. Steps left out keep an
    // all-zero frame.
    double x = -kPadding;
    for (int index : plan.indexes) {
        Frame& frame = frames[static_cast<std::size_t>(index)];
        frame.x = x;
        frame.name = nameRoom(plan, steps_, index);
        frame.opacity = plan.named.contains(index) ? 1 : 0;
        x += 2 * kPadding + kIconSide + frame.name;
    }
    return frames;
}

FinderPathWalk::Frame FinderPathWalk::frameNow(int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (at >= to_.size()) return {};
    if (at >= from_.size()) return to_[at];
    const double t = motion_->value();
    const Frame& a = from_[at];
    const Frame& b = to_[at];
    // A spring can run past its end, so the opacity is clamped; position and name room may
    // overshoot, and the callers guard against a negative room.
    return {a.x + (b.x - a.x) * t, a.name + (b.name - a.name) * t,
            std::clamp(a.opacity + (b.opacity - a.opacity) * t, 0.0, 1.0)};
}

QRectF FinderPathWalk::stepRect(int index) const {
    if (!isShown(plan_, index)) return {};
    const Frame frame = frameNow(index);
    return QRectF(frame.x, 0, 2 * kPadding + kIconSide + std::max(frame.name, 0.0), height());
}

std::optional<int> FinderPathWalk::stepAt(QPointF point) const {
    for (int index : plan_.indexes) {
        // Tests the final frames, not the moving ones, so a resting pointer does not change steps
        // while names slide beneath it. The right edge is excluded, so a point on a shared
        // boundary belongs to the later step alone.
        const Frame& frame = to_[static_cast<std::size_t>(index)];
        const double width = 2 * kPadding + kIconSide + frame.name;
        if (point.x() >= frame.x && point.x() < frame.x + width && point.y() >= 0 && point.y() < height()) {
            return index;
        }
    }
    return std::nullopt;
}

QString FinderPathWalk::shownName(int index) const {
    if (!isShown(plan_, index) || !plan_.named.contains(index)) return {};
    // Uses the planned room rather than the animated one, so the text stays the same throughout a
    // move.
    const double room = nameRoom(plan_, steps_, index) - kNameGap;
    const QString name = QString::fromStdString(steps_[static_cast<std::size_t>(index)].name);
    return TextFit::line(name, QFontMetricsF(nameFont()), room, TextCut::middle, this);
}

double FinderPathWalk::nameOpacity(int index) const {
    return isShown(plan_, index) ? frameNow(index).opacity : 0;
}

int FinderPathWalk::separatorCount(int index) const {
    auto at = std::find(plan_.indexes.begin(), plan_.indexes.end(), index);
    if (at == plan_.indexes.end() || at == plan_.indexes.begin()) return 0;
    // With indexes 0, 3 and 4 shown, step 3 gets two because 1 and 2 are left out, and step 4 gets
    // one.
    return *(at - 1) == index - 1 ? 1 : 2;
}

QSize FinderPathWalk::sizeHint() const {
    std::vector<double> widths;
    for (const FinderPathStep& step : steps_) widths.push_back(step.width);
    // Planning with 1e9 of room makes the hint independent of `available_`, so a narrow walk still
    // asks for its full width.
    const double full = FinderPathPlanner::planWidth(FinderPathPlanner::plan(widths, 2, 1e9), widths);
    return minimumSizeHint().expandedTo(QSize(static_cast<int>(std::ceil(full)), 0));
}

QSize FinderPathWalk::minimumSizeHint() const {
    const double line = std::ceil(QFontMetricsF(nameFont()).height());
    return {0, static_cast<int>(std::max(kIconSide, line))};
}

bool FinderPathWalk::event(QEvent* event) {
    if (event->type() == QEvent::Leave) pointTo(std::nullopt);
    return QWidget::event(event);
}

void FinderPathWalk::mouseMoveEvent(QMouseEvent* event) {
    pointTo(stepAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void FinderPathWalk::pointTo(std::optional<int> index) {
    if (index == under_) return;
    const std::optional<int> left = under_;
    // Updated before the callbacks, which come back through setPointedAt and replan while this
    // method is still running.
    under_ = index;
    if (left && static_cast<std::size_t>(*left) < steps_.size()) {
        const std::string& path = steps_[static_cast<std::size_t>(*left)].path;
        // Reports none only if the step just left is still the pointed one, so a choice the owner
        // has made since is not wiped out.
        if (pointedAt_ == path && point_) point_(std::nullopt);
    }
    if (index && point_) point_(steps_[static_cast<std::size_t>(*index)].path);
}

void FinderPathWalk::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = nameFont();
    painter.setFont(font);
    const QColor ink = qcolor(tokens::inkLabel, environment);
    const QColor chevron = qcolor(tokens::inkMuted, environment);
    // The theme's one-colour folder and file glyphs in the scheme's ink.
    const QColor glyph = qcolor(tokens::inkSecondary, environment);
    const double middle = height() / 2.0;

    for (int index : plan_.indexes) {
        const Frame frame = frameNow(index);
        const FinderPathStep& step = steps_[static_cast<std::size_t>(index)];

        if (int count = separatorCount(index); count > 0) {
            // The group is centred on the boundary at frame.x. One mark spans 5 and sits on it;
            // two span 5 + 2 + 5 = 12, with centres 3.5 to either side.
            const double span = count * kChevronMark + (count - 1) * kChevronGap;
            double centre = frame.x - span / 2 + kChevronMark / 2;
            for (int glyph = 0; glyph < count; ++glyph) {
                const QRectF box(centre - kChevronSide / 2, middle - kChevronSide / 2, kChevronSide, kChevronSide);
                SymbolImage::paint(painter, box, "chevron.right", chevron);
                centre += kChevronMark + kChevronGap;
            }
        }

        const QRectF icon(frame.x + kPadding, middle - kIconSide / 2, kIconSide, kIconSide);
        SymbolImage::paintIcon(painter, icon, SystemArtwork::iconForFile(step.path), glyph);

        const double room = frame.name - kNameGap;
        // The icon is already painted by now, so a step without a visible name still shows its
        // icon.
        if (frame.opacity <= 0 || room <= 0) continue;
        const QString name = QString::fromStdString(step.name);
        // While a name opens, it is cut for its final room and the clip uncovers it: at 40 of 120
        // the text is already the one cut for 120, so its ellipsis does not wander. While it
        // closes, the current room is the larger and decides the cut.
        const double target = std::max(to_[static_cast<std::size_t>(index)].name - kNameGap, room);
        const QString shown = TextFit::line(name, QFontMetricsF(font), target, TextCut::middle, this);
        const QRectF box(icon.right() + kNameGap, 0, room, height());
        // The clip and the opacity are undone after each name, or they would carry over to the
        // next step's icon and chevrons.
        painter.save();
        painter.setClipRect(box);
        painter.setOpacity(frame.opacity);
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        painter.restore();
    }
}

}  // namespace vantry
