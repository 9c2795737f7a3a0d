// The Network header's live dot on a real X server: its beat repaints the
// dot's own seven pixels, a frame for each visible step of its swing, and
// nothing at all while its window is minimised; a beat paints none of the
// widgets under the dot, which still shows what they draw.
#include "network/views/LiveDot.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/LoopEffect.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace vantry {
namespace liveDotOnDisplayTest {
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
    // Over one whole cycle: its frames bunch where the curve is steep.
    const LoopEffectLook& effect = dot->pulse()->effect();
    const double cycle = 2 * effect.halfCycle();
    clear();
    QTest::qWait(static_cast<int>(cycle * 1000));
    const std::size_t beats = dotLog->rects.size();
    EXPECT_GE(beats, 2U) << "the dot does not pulse";
    // A frame for each visible step of each swing, never the budget's whole
    // fifteen a second; one frame of slack for the timer's phase.
    const int steps = LoopEffect::swingSteps(effect, QSizeF(dot->size()));
    EXPECT_LT(steps / effect.halfCycle(), LoopEffect::kFramesPerSecond);
    EXPECT_LE(beats, static_cast<std::size_t>(2 * steps + 1)) << "the beat draws frames that show no new step";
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
    EXPECT_FALSE(dot->pulse()->keepsGround()) << "at rest the dot still paints as nothing else does";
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

// A ground in two colours, left half and right half, as a window's painted
// background is.
class TwoTone : public QWidget {
public:
    QColor left{200, 40, 40};
    QColor right{40, 40, 200};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), left);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), right);
    }
};

// The dot's top left pixel, which its circle leaves to what lies under it,
// as the X server shows it.
QColor cornerOnScreen(const LiveDot& dot) {
    const QPoint at = dot.mapTo(dot.window(), QPoint(0, 0));
    const QImage shot = dot.screen()->grabWindow(dot.window()->winId(), at.x(), at.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

TEST(LiveDotOnDisplay, DISABLED_ABeatPaintsTheDotAloneOnWhatLiesUnderIt) {
    test::ensureApp();
    test::failOnPaintWarnings();
    TwoTone window;
    window.resize(240, 120);
    // A holder that paints nothing between the ground and the dot, as the
    // header's rows are.
    auto* holder = new QWidget(&window);
    holder->setGeometry(20, 30, 40, 40);
    auto* dot = new LiveDot(holder);
    dot->move(10, 10);
    auto* groundLog = new PaintLog(&window);
    auto* holderLog = new PaintLog(holder);
    auto* dotLog = new PaintLog(dot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dot->pulse()->keepsGround(); }, 2000))
        << "the dot never took the pixels under it";
    QTest::qWait(300);
    // The window's first paints covered the dot after it took its ground, so
    // its next beat takes the ground afresh, rendering what lies under it;
    // the count starts after that beat.
    dotLog->rects.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dotLog->rects.empty(); }, 2000)) << "the dot does not pulse";

    groundLog->rects.clear();
    holderLog->rects.clear();
    dotLog->rects.clear();
    // Two frames a swing: any 1.1 s holds two of them.
    QTest::qWait(1500);
    EXPECT_GE(dotLog->rects.size(), 2U) << "the dot does not pulse";
    EXPECT_TRUE(groundLog->rects.empty()) << groundLog->rects.size() << " paints of the window under the dot";
    EXPECT_TRUE(holderLog->rects.empty()) << holderLog->rects.size() << " paints of the holder under the dot";
    EXPECT_EQ(cornerOnScreen(*dot), window.left);

    // What lies under it changes, and the dot shows the new ground by its
    // next frames: a new colour painted there, and the dot moved onto the
    // other half.
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<QColor()> expected;
    } changes[] = {
        {"the ground repainted in another colour",
         [&] {
             window.left = QColor(40, 160, 40);
             window.update();
         },
         [&] { return window.left; }},
        {"the dot moved onto the other half", [&] { holder->move(160, 30); }, [&] { return window.right; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(QTest::qWaitFor([&] { return cornerOnScreen(*dot) == c.expected(); }, 1500))
            << "the dot shows " << cornerOnScreen(*dot).name().toStdString() << " under it";
        EXPECT_TRUE(QTest::qWaitFor([&] { return dot->pulse()->keepsGround(); }, 1500));
    }
}

TEST(LiveDotOnDisplay, ABeatPaintsTheDotAloneOnWhatLiesUnderIt) {
    test::runOnRealDisplay("LiveDotOnDisplay.DISABLED_ABeatPaintsTheDotAloneOnWhatLiesUnderIt");
}

// Under a graphics effect every beat repaints the widgets under the dot, so
// its ground is never fresh for long: the dot keeps to one frame a step all
// the same, and shows what lies under it.
TEST(LiveDotOnDisplay, DISABLED_UnderAGraphicsEffectTheBeatKeepsItsPace) {
    test::ensureApp();
    test::failOnPaintWarnings();
    TwoTone window;
    window.resize(240, 120);
    auto* holder = new QWidget(&window);
    holder->setGeometry(20, 30, 40, 40);
    auto* faded = new QGraphicsOpacityEffect(holder);
    faded->setOpacity(0.99);
    holder->setGraphicsEffect(faded);
    auto* dot = new LiveDot(holder);
    dot->move(10, 10);
    auto* dotLog = new PaintLog(dot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    const LoopEffectLook& effect = dot->pulse()->effect();
    const int steps = LoopEffect::swingSteps(effect, QSizeF(dot->size()));
    dotLog->rects.clear();
    QTest::qWait(static_cast<int>(2 * effect.halfCycle() * 1000));  // one whole cycle
    EXPECT_GE(dotLog->rects.size(), 2U) << "the dot does not pulse";
    EXPECT_LE(dotLog->rects.size(), static_cast<std::size_t>(2 * steps + 1))
        << "the dot repaints more often than its steps";
    const QColor corner = cornerOnScreen(*dot);
    EXPECT_LE(std::abs(corner.red() - window.left.red()) + std::abs(corner.green() - window.left.green()) +
                  std::abs(corner.blue() - window.left.blue()),
              8)
        << "the dot shows " << corner.name().toStdString() << " under it";
}

TEST(LiveDotOnDisplay, UnderAGraphicsEffectTheBeatKeepsItsPace) {
    test::runOnRealDisplay("LiveDotOnDisplay.DISABLED_UnderAGraphicsEffectTheBeatKeepsItsPace");
}

}  // namespace
}  // namespace liveDotOnDisplayTest
}  // namespace vantry
