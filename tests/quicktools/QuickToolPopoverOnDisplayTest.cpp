// The Keep Awake popover on a real X display with no compositor: the
// server shows a translucent window's clear pixels as black, so the popover
// is masked to the card it paints and its corners show what lies behind.
// The options draw their own card, so the popover adds no plate around it:
// beside the card and outside its rounded corners the backdrop shows, not a
// square border of ground. When a compositor takes the display the mask
// goes; when it leaves the mask comes back.
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"

#include "model/services/QuickToolsState.h"
#include "platform/WindowServer.h"
#include "quicktools/views/AwakeOptionsView.h"
#include "quicktools/views/QuickToolControl.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowTranslucency.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace vantry {
namespace quickToolPopoverOnDisplayTest {
namespace {

// A plain window of one colour under the popover.
class Backdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 160, 0)); }
};

TEST(QuickToolPopoverOnDisplay, DISABLED_WithoutACompositorTheCornersShowWhatLiesBehind) {
    test::ensureApp();
    test::failOnPaintWarnings();
    // Light: a darkened rim shows plainest on a pale card.
    test::ScopedAppOverrides still({.colorScheme = ColorScheme::light, .reduceMotion = true});
    ASSERT_EQ(compositorRunning(), false) << "the private display has no compositor";
    EXPECT_FALSE(WindowTranslucency::shared().compositing());

    Backdrop backdrop;
    backdrop.setGeometry(0, 0, 600, 600);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    QuickToolsState quickTools;
    auto* popover = new QuickToolPopover(new AwakeOptionsView(quickTools, [] {}), &backdrop);
    popover->adjustSize();
    popover->move(100, 100);
    popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    QTest::qWait(300);

    const auto shot = [&] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    const QRect frame = popover->geometry();
    const QColor green(0, 160, 0);
    EXPECT_TRUE(popover->contentIsCard());
    const CardSurface* surface = popover->findChild<QuickToolOptionsPanel*>()->card();
    const QRect card(surface->mapToGlobal(QPoint(0, 0)), surface->size());
    const QColor fill = toQColor(surface->fill());
    // The window's four corners, the card's four (outside its rounding), and
    // beside the card on each side: all show the backdrop.
    const QPoint corners[] = {frame.topLeft() + QPoint(1, 1), frame.topRight() + QPoint(-1, 1),
                              frame.bottomLeft() + QPoint(1, -1), frame.bottomRight() + QPoint(-1, -1),
                              card.topLeft() + QPoint(2, 2), card.topRight() + QPoint(-2, 2),
                              card.bottomLeft() + QPoint(2, -2), card.bottomRight() + QPoint(-2, -2),
                              QPoint(card.left() - 3, card.center().y()), QPoint(card.right() + 3, card.center().y()),
                              QPoint(card.center().x(), card.top() - 3), QPoint(card.center().x(), card.bottom() + 3)};
    QImage screen = shot();
    for (const QPoint& corner : corners) {
        if (!frame.contains(corner)) continue;
        EXPECT_EQ(screen.pixelColor(corner), green) << corner.x() << "," << corner.y() << " is "
                                                    << screen.pixelColor(corner).name().toStdString();
    }
    // In each corner square of the card (its rounding, inside its margins)
    // a pixel shows the backdrop or the card: none darkened, as a kept
    // half-covered pixel would be.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
    };
    int darkened = 0;
    for (const QPoint origin : {card.topLeft(), card.topRight() - QPoint(9, 0), card.bottomLeft() - QPoint(0, 9),
                                card.bottomRight() - QPoint(9, 9)}) {
        for (int dy = 0; dy < 10; ++dy) {
            for (int dx = 0; dx < 10; ++dx) {
                const QColor seen = screen.pixelColor(origin + QPoint(dx, dy));
                if (seen != green && !near(seen, fill)) ++darkened;
            }
        }
    }
    EXPECT_EQ(darkened, 0);
    // Inside the card, above its heading, its own fill.
    const QPoint middle(card.center().x(), card.top() + 4);
    EXPECT_EQ(screen.pixelColor(middle).rgb(), fill.rgb())
        << screen.pixelColor(middle).name().toStdString() << " where the card is " << fill.name().toStdString();

    // A compositor takes the display: the mask goes (it would draw the corners itself).
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t manager = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, manager, root->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, manager, test::intern(c, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_TRUE(QTest::qWaitFor([] { return WindowTranslucency::shared().compositing(); }, 5000));
    EXPECT_TRUE(popover->mask().isEmpty());

    // It leaves again: the mask is back, the corners show the backdrop.
    xcb_destroy_window(c, manager);
    xcb_flush(c);
    EXPECT_TRUE(QTest::qWaitFor([] { return !WindowTranslucency::shared().compositing(); }, 5000));
    EXPECT_FALSE(popover->mask().isEmpty());
    QTest::qWait(300);
    screen = shot();
    for (const QPoint& corner : corners) EXPECT_EQ(screen.pixelColor(corner), green);
    xcb_disconnect(c);
    delete popover;
}

TEST(QuickToolPopoverOnDisplay, WithoutACompositorTheCornersShowWhatLiesBehind) {
    test::runOnRealDisplay("QuickToolPopoverOnDisplay.DISABLED_WithoutACompositorTheCornersShowWhatLiesBehind");
}

}  // namespace
}  // namespace quickToolPopoverOnDisplayTest
}  // namespace vantry
