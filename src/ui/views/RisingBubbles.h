#pragma once

#include <QWidget>

#include <array>
#include <vector>

namespace vantry {

class MotionScope;
class WindowVisibilityWatcher;

// A few small "green-accent" bubbles (at 0.7) that rise and fade in a loop
// while their window can be seen and Reduce Motion is off: each rises from
// 24 × scale below the centre (at 0.9) to 42 × scale above it (gone) over
// 3.2 s (ease-in-out), again and again, the bubbles staggered by their
// delays; otherwise they settle back at rest within 0.2 s and stay still.
// The first `count` bubbles of a table of six, in a 120 × scale square.
// Hidden from assistive technology.
class RisingBubbles : public QWidget {
    Q_OBJECT
public:
    struct Bubble {
        double x;      // from the centre, before scaling
        double size;   // diameter, before scaling
        double delay;  // seconds
    };
    static constexpr std::array<Bubble, 6> kBubbles{
        {{-34, 6, 0}, {28, 5, 0.7}, {10, 4, 1.4}, {-14, 5, 0.35}, {40, 4, 1.05}, {-40, 4, 1.75}}};

    RisingBubbles(int count, double scale, QWidget* parent = nullptr);

    // The table entries drawn: the first `count`, at most six.
    static std::vector<Bubble> drawn(int count);

    int shownCount() const { return static_cast<int>(rise_.size()); }
    bool isLive() const;
    // How far bubble `index` has risen now: 0 at rest, 1 at the top.
    double rise(int index) const;
    // Its centre, relative to the square's centre, and its opacity now.
    QPointF offset(int index) const;
    double opacity(int index) const;

    static constexpr double kSide = 120;
    static constexpr double kRestOffset = 24;
    static constexpr double kTopOffset = -42;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    double scale_;
    bool live_ = false;
    std::vector<Bubble> bubbles_;
    std::vector<MotionScope*> rise_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
