// Every window is placed by one rule: its frame inside the screen's free
// area, at the size it asks for where that fits, never under its least
// size where the screen has room for it.
#include "support/GenProperty.h"
#include "support/GenWindowSizes.h"
#include "ui/views/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace vantry {
namespace windowPlacementTest {
namespace {

using WindowPlacement::inside;
using WindowPlacement::Wish;

const QSize kDefault(1080, 860);
const QSize kLeast(920, 680);
// openbox's title bar and borders.
const QMargins kFrame(1, 22, 1, 1);

TEST(WindowPlacement, TheFirstWindowOnScreensPeopleHave) {
    struct Case {
        const char* screen;
        QRect available;
        std::optional<QPoint> at;
        QRect expected;
    };
    const Case cases[] = {
        // Room to spare: the default size, centred.
        {"1440x900", {0, 0, 1440, 900}, std::nullopt, {180, 30, 1080, 860}},
        // A 1024x768 screen: what its free area holds, under the least size.
        {"1024x768", {0, 0, 1024, 768}, std::nullopt, {1, 22, 1022, 745}},
        // A geometry of 1080x860 handed in on it is clamped the same way.
        {"1024x768, handed in at 0,0", {0, 0, 1024, 768}, QPoint(0, 0), {1, 22, 1022, 745}},
        // A top bar of 32 px, the window asked for past the right edge.
        {"1440x900 under a bar, past the edge", {0, 32, 1440, 868}, QPoint(900, 500), {359, 54, 1080, 845}},
        // A second screen to the right of the first.
        {"second 1280x1024", {1920, 0, 1280, 1024}, QPoint(1800, 10), {1921, 32, 1080, 860}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inside(Wish{kDefault, c.at, kFrame, kLeast}, c.available), c.expected) << c.screen;
}

VANTRY_PROPERTY(WindowPlacement, AWindowLiesInsideItsScreenAtTheSizeItMay, ()) {
    const test::ScreenSize screen = *test::genScreen();
    const test::WindowSize asked = *test::genWindowSize();
    const int left = *rc::gen::element(0, 1920, -1280);
    const int top = *rc::gen::element(0, 27, 48);
    const QRect available(left, top, screen.width, screen.height);
    const QMargins frame = *rc::gen::element(QMargins(), kFrame, QMargins(4, 30, 4, 4));
    const bool corner = *rc::gen::arbitrary<bool>();
    const std::optional<QPoint> at =
        corner ? std::optional(QPoint(left + *rc::gen::inRange(-3000, 4000), top + *rc::gen::inRange(-3000, 3000)))
               : std::nullopt;
    const Wish wish{QSize(asked.width, asked.height), at, frame, kLeast};
    RC_LOG() << screen << " at " << left << "," << top << ", asked " << asked << "\n";
    const QRect client = inside(wish, available);
    const QRect framed = client.marginsAdded(frame);
    RC_ASSERT(available.contains(framed));
    const QSize room = available.size().shrunkBy(frame);
    // As big as asked where the screen holds it, else all the screen holds.
    RC_ASSERT(client.width() == std::min(asked.width, room.width()));
    RC_ASSERT(client.height() == std::min(asked.height, room.height()));
    // Never under the least size where there is room for it.
    if (room.width() >= kLeast.width()) RC_ASSERT(client.width() >= kLeast.width());
    if (room.height() >= kLeast.height()) RC_ASSERT(client.height() >= kLeast.height());
    // A corner asked for stays where it lies inside; none asked for is centred.
    if (at && available.contains(QRect(*at, framed.size()))) RC_ASSERT(framed.topLeft() == *at);
    if (!at) RC_ASSERT(std::abs(framed.center().x() - available.center().x()) <= 1);
}

// A least size over the screen gives way to the screen, never the other way.
TEST(WindowPlacement, AScreenSmallerThanTheLeastSizeGetsAllItHolds) {
    const QRect small(0, 0, 800, 600);
    const QRect client = inside(Wish{kDefault, std::nullopt, kFrame, kLeast}, small);
    EXPECT_EQ(client, QRect(1, 22, 798, 577));
    const QRect popover = inside(Wish{QSize(360, 500), QPoint(700, 400), {}, QSize(360, 500)}, small);
    EXPECT_EQ(popover, QRect(440, 100, 360, 500));
}

}  // namespace
}  // namespace windowPlacementTest
}  // namespace vantry
