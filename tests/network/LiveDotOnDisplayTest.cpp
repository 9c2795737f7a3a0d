// The Network header's live dot on a real X server: its beat repaints the
// dot's own seven pixels, a frame for each visible step of its swing, and
// nothing at all while its window is minimised.
#include "network/views/LiveDot.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/LoopEffect.h"

#include <QLabel>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantry {
namespace {

// Counts the paint events a widget receives and keeps the rectangles asked for.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

TEST(LiveDotOnDisplay, DISABLED_TheBeatRepaintsOnlyTheDotAndStopsWhileMinimised) {
    test::ensureApp();
    test::failOnPaintWarnings();
    QWidget window;
    window.resize(240, 120);
    auto* dot = new LiveDot(&window);
    dot->move(30, 40);
    auto* neighbour = new QLabel(QStringLiteral("No network activity"), &window);
    neighbour->move(50, 36);
    auto* windowLog = new PaintLog(&window);
    auto* dotLog = new PaintLog(dot);
    auto* neighbourLog = new PaintLog(neighbour);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(dot->pulse()->isLooping());
    QTest::qWait(300);  // the first paint of everything is behind us

    const auto clear = [&] {
        for (auto* log : {windowLog, dotLog, neighbourLog}) log->rects.clear();
    };
    clear();
    QTest::qWait(1000);
    const std::size_t beats = dotLog->rects.size();
    EXPECT_GE(beats, 2U) << "the dot does not pulse";
    // A frame for each visible step of the swing, never the budget's whole
    // fifteen; one frame of slack for the timer's phase.
    const LoopEffectLook& effect = dot->pulse()->effect();
    const int steps = LoopEffect::swingSteps(effect, QSizeF(dot->size()));
    const auto perSecond = static_cast<std::size_t>(std::ceil(steps / effect.halfCycle()));
    EXPECT_LT(perSecond, static_cast<std::size_t>(LoopEffect::kFramesPerSecond));
    EXPECT_LE(beats, perSecond + 1) << "the beat draws frames that show no new step";
    EXPECT_TRUE(neighbourLog->rects.empty()) << neighbourLog->rects.size() << " paints of the label beside the dot";
    const QRect dotArea(dot->pos(), dot->size());
    for (const QRect& rect : windowLog->rects) {
        EXPECT_TRUE(dotArea.contains(rect)) << "the window repainted " << rect.x() << "," << rect.y() << " "
                                            << rect.width() << "x" << rect.height() << " for the dot";
    }

    window.showMinimized();
    QTest::qWait(400);  // the settle after the stop has run out
    EXPECT_FALSE(dot->pulse()->isLooping());
    EXPECT_FALSE(dot->pulse()->isSettling());
    clear();
    QTest::qWait(600);
    EXPECT_TRUE(dotLog->rects.empty()) << dotLog->rects.size() << " beats while minimised";
    EXPECT_TRUE(windowLog->rects.empty()) << windowLog->rects.size() << " window paints while minimised";

    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dot->pulse()->isLooping(); }, 2000)) << "the beat did not come back";
}

TEST(LiveDotOnDisplay, TheBeatRepaintsOnlyTheDotAndStopsWhileMinimised) {
    test::runOnRealDisplay("LiveDotOnDisplay.DISABLED_TheBeatRepaintsOnlyTheDotAndStopsWhileMinimised");
}

}  // namespace
}  // namespace vantry
