#pragma once

#include "files/FinderPathPlanner.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class MotionScope;

// One step of a path bar's chain.
struct FinderPathStep {
    std::string path;   // absolute
    std::string name;   // the display name
    double width = 0;   // the measured width of the name, points

    friend bool operator==(const FinderPathStep&, const FinderPathStep&) = default;
};

// The steps of a path in one row, as many and as named as `available`
// allows (FinderPathPlanner::layout): each step its file icon (16) and,
// when named, its name 5 after it (13, label colour, its middle cut at its
// cap), padded 9 left and right, the row taking back 9 at each end; a
// chevron ("ink-muted", 9 semibold) on each boundary, two where steps are
// left out. Pointing at a step reports its path through `point`; leaving it
// reports none while it is still the pointed step. A new pointed step moves
// the names on the 0.22 s spring (at once under Reduce Motion); other
// changes lay out at once. Decoration for assistive technology: the bar
// reads the whole chain.
class FinderPathWalk : public QWidget {
    Q_OBJECT
public:
    using Point = std::function<void(std::optional<std::string>)>;

    explicit FinderPathWalk(Point point, QWidget* parent = nullptr);

    void setSteps(std::vector<FinderPathStep> steps);
    void setAvailable(double available);
    void setPointedAt(std::optional<std::string> path);

    const std::vector<FinderPathStep>& steps() const { return steps_; }
    double available() const { return available_; }
    const std::optional<std::string>& pointedAt() const { return pointedAt_; }
    const PathPlan& plan() const { return plan_; }

    // Where a shown step lies now, in the walk's coordinates (its padding
    // included); empty for a step that is not shown.
    QRectF stepRect(int index) const;
    // The step whose rectangle holds the point, as planned.
    std::optional<int> stepAt(QPointF point) const;
    // The name of a step as drawn now: cut to its cap; empty when hidden.
    QString shownName(int index) const;
    // How far a step's name is shown now, 0 to 1.
    double nameOpacity(int index) const;
    // Separator glyphs before a shown step: 0 for the first, 1, or 2 after a gap.
    int separatorCount(int index) const;
    MotionScope& motion() { return *motion_; }

    // The 13-point font of the names, which their widths are measured in.
    static QFont nameFont();

    static constexpr double kPadding = 9;
    static constexpr double kIconSide = 16;
    static constexpr double kNameGap = 5;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Frame {
        double x = 0;
        double name = 0;     // room of the name, its gap included
        double opacity = 0;  // of the name
    };

    void replan(bool animated);
    std::vector<Frame> framesFor(const PathPlan& plan) const;
    Frame frameNow(int index) const;
    void pointTo(std::optional<int> index);

    Point point_;
    std::vector<FinderPathStep> steps_;
    double available_ = 0;
    std::optional<std::string> pointedAt_;
    std::optional<int> under_;
    PathPlan plan_;
    std::vector<Frame> from_;
    std::vector<Frame> to_;
    MotionScope* motion_;
};

}  // namespace vantry
