// The hold every holding control shares, case by case over each of them.
#include "KitClock.h"
#include "KitTesting.h"

#include "docket/views/DocketVerb.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetProposalAction.h"
#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/HoldGesture.h"
#include "ui/views/HoldToConfirmButton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantry {
namespace holdGestureTest {
namespace {

using namespace std::chrono_literals;

// One holding control in a window, with a neighbour to let go over.
struct Held {
    std::unique_ptr<QWidget> window;
    QWidget* control = nullptr;
    QWidget* neighbour = nullptr;
    std::function<HoldToCommit&()> hold;
    int runs = 0;
};

struct Control {
    const char* name;
    std::function<void(Held&)> make;
};

void placeInWindow(Held& held, QWidget* control) {
    held.window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(held.window.get());
    layout->addWidget(control);
    held.neighbour = new QWidget;
    held.neighbour->setMinimumSize(60, 40);
    layout->addWidget(held.neighbour);
    held.control = control;
}

const Control kControls[] = {
    {"the hold button",
     [](Held& held) {
         auto* button = new HoldToConfirmButton("Remove", std::nullopt, tokens::redDeep, tokens::white,
                                                PrimaryPillStyle::Size::bar, [&held] { ++held.runs; });
         placeInWindow(held, button);
         held.hold = [button]() -> HoldToCommit& { return button->hold(); };
     }},
    {"a holding docket verb",
     [](Held& held) {
         auto* verb = new DocketVerb("Quit Mail", QString("Keep holding"), true, DocketVerbTone::live, std::nullopt,
                                     [&held] { ++held.runs; });
         placeInWindow(held, verb);
         held.hold = [verb]() -> HoldToCommit& { return verb->hold(); };
     }},
    {"an irreversible proposal band",
     [](Held& held) {
         auto* band = new WidgetProposalAction({"Empty the Trash", QStringLiteral("Keep holding…"), std::nullopt}, true,
                                               std::nullopt, false, std::nullopt, std::nullopt, 52,
                                               [&held] { ++held.runs; });
         auto* card = new WidgetCard(BentoWidget::bin, {}, band);
         card->setMinimumSize(440, 210);
         placeInWindow(held, card);
         band->place({0, 158}, 440);
         held.control = band;
         held.hold = [band]() -> HoldToCommit& { return band->hold(); };
     }},
};

QPoint centreOf(QWidget* widget) { return widget->rect().center(); }

void pressDown(const Held& held) { QTest::mousePress(held.control, Qt::LeftButton, {}, centreOf(held.control)); }

void moveOff(const Held& held) {
    const QPoint outside(held.control->width() + 30, held.control->height() + 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(outside), held.control->mapToGlobal(QPointF(outside)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(held.control, &move);
}

struct Case {
    const char* name;
    std::function<void(Held&, test::KitClock&)> steps;
    int runs;
};

const Case kCases[] = {
    {"released early",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         clock.advance(700ms);
         QTest::mouseRelease(held.control, Qt::LeftButton, {}, centreOf(held.control));
     },
     0},
    {"held to the end, then released",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         clock.advance(1400ms);
         clock.advance(2s);
         QTest::mouseRelease(held.control, Qt::LeftButton, {}, centreOf(held.control));
     },
     1},
    {"the pointer left but the button stayed down",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         moveOff(held);
         clock.advance(1400ms);
     },
     1},
    {"the pointer left and let go over another widget",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         moveOff(held);
         clock.advance(500ms);
         QTest::mouseRelease(held.neighbour, Qt::LeftButton, {}, centreOf(held.neighbour));
     },
     0},
    {"moved with the button up",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         clock.advance(500ms);
         QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), held.control->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
         QCoreApplication::sendEvent(held.control, &move);
     },
     0},
    {"the window deactivated",
     [](Held& held, test::KitClock& clock) {
         pressDown(held);
         clock.advance(500ms);
         QEvent deactivate(QEvent::WindowDeactivate);
         QCoreApplication::sendEvent(held.control, &deactivate);
     },
     0},
    // Space held is a press only where a control takes it (the hold button).
    {"Return or Enter held for longer than the hold",
     [](Held& held, test::KitClock& clock) {
         held.control->setFocusPolicy(Qt::StrongFocus);
         held.control->setFocus();
         for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
             QTest::keyPress(held.control, key);
             clock.advance(2s);
             QTest::keyRelease(held.control, key);
         }
     },
     0},
};

TEST(HoldGesture, EveryHoldingControlEndsEachHoldTheSameWay) {
    test::ensureApp();
    for (const auto& control : kControls) {
        for (const auto& c : kCases) {
            test::KitClock clock;
            Held held;
            control.make(held);
            held.window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(held.window.get())) << control.name;
            c.steps(held, clock);
            clock.advance(3s);
            EXPECT_EQ(held.runs, c.runs) << control.name << ": " << c.name;
            EXPECT_FALSE(held.hold().holding()) << control.name << ": " << c.name;
        }
    }
}

TEST(HoldGesture, TheFillCoversTheBoxFromItsLeadingEdge) {
    const struct {
        QRectF box;
        double progress;
        QRectF swept;
    } cases[] = {
        {{10, 20, 200, 40}, 0, {10, 20, 0, 40}},
        {{10, 20, 200, 40}, 0.25, {10, 20, 50, 40}},
        {{10, 20, 200, 40}, 1, {10, 20, 200, 40}},
        {{-5, 0, 80, 28}, 0.5, {-5, 0, 40, 28}},
    };
    for (const auto& c : cases) EXPECT_EQ(HoldGesture::swept(c.box, c.progress), c.swept) << c.progress;
}

}  // namespace
}  // namespace holdGestureTest
}  // namespace vantry
