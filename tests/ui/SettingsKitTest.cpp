// The settings kit (rows, groups, list labels, the settings pane drawing)
// and the scan frame with its x-ray.
#include "KitTesting.h"

#include "ui/ScanXRay.h"
#include "ui/views/DiskArtwork.h"
#include "ui/views/KitText.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/SettingsGlyph.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsPaneIllustration.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SettingsRowLabel.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace settingsKitTest {
namespace {

// A control of a fixed natural width, or one that can grow.
QWidget* control(bool grows) {
    // A bare QWidget has no size hint of its own, so the minimum size serves as its natural 40 ×
    // 20.
    auto* widget = new QWidget;
    widget->setMinimumSize(40, 20);
    widget->setSizePolicy(grows ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    widget->resize(40, 20);
    return widget;
}

TEST(SettingsKitTest, ARowKeepsItsControlAtTheEdgeOrLetsItFillFrom36PixelsAfterTheTexts) {
    test::ensureApp();
    SettingsRow plain("Theme", std::nullopt, control(false));
    plain.resize(500, plain.sizeHint().height());
    plain.show();
    // The layout places the texts and the control while events are handled, so geometry is read
    // only after this.
    QApplication::processEvents();
    EXPECT_EQ(plain.subtitleText(), nullptr);
    // QRect::right() is the last column inside the rectangle, hence the + 1 to get the edge
    // itself.
    EXPECT_EQ(plain.accessory()->geometry().right() + 1, 500 - SettingsRow::kHorizontalPadding);
    EXPECT_EQ(plain.accessory()->width(), 40);

    SettingsRow filling("Sensitivity", QString("How early Vantry speaks up"), control(true), true);
    filling.resize(500, filling.sizeHint().height());
    filling.show();
    QApplication::processEvents();
    ASSERT_TRUE(filling.subtitleText());
    // The gap is measured from whichever text reaches further right, so a long subtitle pushes the
    // control's start as well.
    const int textsRight = std::max(filling.titleText()->geometry().right(), filling.subtitleText()->geometry().right());
    EXPECT_EQ(filling.accessory()->x() - (textsRight + 1), 36);
    EXPECT_EQ(filling.accessory()->geometry().right() + 1, 500 - SettingsRow::kHorizontalPadding);
    // The subtitle stands 2 pixels under the title.
    EXPECT_EQ(filling.subtitleText()->y() - filling.titleText()->geometry().bottom() - 1, 2);
}

TEST(SettingsKitTest, ListLabelsReadAsOneElementAndGlyphsScaleTheirSymbol) {
    test::ensureApp();
    SettingsRowLabel quiet("gearshape", "Panel", tokens::brand2);
    // With no status there is no status widget at all, and the spoken label has no trailing comma.
    EXPECT_EQ(quiet.statusText(), nullptr);
    EXPECT_EQ(quiet.accessibleLabel(), "Panel");
    SettingsRowLabel loud("folder", "Screenshots", tokens::amber, QString("1 issue"), true);
    ASSERT_TRUE(loud.statusText());
    EXPECT_EQ(loud.accessibleLabel(), "Screenshots, 1 issue");
    // The symbol takes 0.52 of the glyph's edge: 26 × 0.52 = 13.52.
    EXPECT_DOUBLE_EQ(SettingsGlyph::symbolSize(26), 13.52);
    SettingsGlyph glyph("gearshape", tokens::teal, 26, 7);
    EXPECT_EQ(glyph.size(), QSize(26, 26));

    // A group's rows stand on its card, not on what lies around it.
    SettingsGroup group;
    auto* text = new KitText("Row", styleFont(TextStyle::body), tokens::inkLabel);
    group.addRow(text);
    group.show();
    QApplication::processEvents();
    const ViewEnvironment inside = KitEnvironment::of(text);
    ASSERT_TRUE(inside.cardGround);
    // The expected ground is the card's fill at the group's opacity, laid over the ground the
    // group itself stands on. Text that asks for its ground must get this mixed colour, not the
    // page's.
    EXPECT_EQ(*inside.cardGround,
              inside.color(tokens::surfaceCard.at(SettingsGroup::kFillOpacity)).over(KitEnvironment::of(&group).ground()));
}

// The selected entry is an index from 0, so 3 is "Privacy & Security". The 4 is the number of list
// rows. Returned by value, so each test can change its own copy.
SettingsPaneDepiction fullDiskAccess() {
    return {{"General", "Appearance", "Notifications", "Privacy & Security", "Lock Screen"},
            3,
            "Full Disk Access",
            "Apps listed here can read data the system protects.",
            4,
            2};
}

TEST(SettingsKitTest, ThePaneDrawingNamesWhatTheUserWillSee) {
    test::ensureApp();
    SettingsPaneIllustration drawing(fullDiskAccess());
    EXPECT_EQ(drawing.sizeHint().width(), 470);
    EXPECT_EQ(drawing.accessibleLabel(),
              "Settings, Privacy & Security, Full Disk Access. Vantry is one row in the list, with a switch beside it.");
    // Separators stand between rows only, so four rows have three.
    EXPECT_EQ(drawing.separatorCount(), 3);
    drawing.resize(drawing.sizeHint());
    // Four rows one under another, the last within the window.
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(drawing.listRowRect(row).top(), drawing.listRowRect(row - 1).bottom() + 1);
    }
    EXPECT_LE(drawing.listRowRect(3).bottom(), drawing.height());
    // The entries sit in the sidebar, the last one above its bottom padding.
    EXPECT_LE(drawing.sidebarEntryRect(4).bottom(), drawing.height() - 11);
    // Index 4 is the last of the five entries.
    EXPECT_LE(drawing.sidebarEntryRect(4).right(), SettingsPaneIllustration::kSidebarWidth);

    auto outside = fullDiskAccess();
    // An index past the five entries leaves the name empty in the spoken label instead of reading
    // out of range. With no rows the separator count is 0, not -1.
    outside.selected = 9;
    outside.rows = 0;
    SettingsPaneIllustration empty(outside);
    EXPECT_EQ(empty.accessibleLabel(),
              "Settings, , Full Disk Access. Vantry is one row in the list, with a switch beside it.");
    EXPECT_EQ(empty.separatorCount(), 0);
    EXPECT_LT(empty.sizeHint().height(), drawing.sizeHint().height());
    // A longer explanation makes the window taller.
    auto wordy = fullDiskAccess();
    // Each replace swaps one letter for a space and keeps the length, giving words of 5, 44, 69
    // and 279 letters. The ordinary words after them make the text wrap further.
    wordy.blurb = std::string(400, 'a').replace(5, 1, " ").replace(50, 1, " ").replace(120, 1, " ") +
                  " and much more text that wraps over several lines of the pane";
    EXPECT_GT(SettingsPaneIllustration(wordy).sizeHint().height(), drawing.sizeHint().height());
}

TEST(ScanFrameTest, UnframedIsTheBarePictureAndFramedGrowsWithItsCorners) {
    test::ensureApp();
    test::ScopedAppOverrides calm{EnvironmentOverrides{.reduceMotion = true}};
    auto* picture = new DiskArtwork(40);
    ScanFrameArtwork frame(40, tokens::brand2, tokens::brand1, false, picture);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(frame.size(), QSize(40, 40));
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 40, 40));
    // Unframed there is nothing to sweep, so neither the clock nor the x-ray is active.
    EXPECT_FALSE(frame.clockRunning());
    EXPECT_FALSE(frame.drawsXRay());

    frame.setFramed(true);
    // The frame adds 9 on each side of the 40-pixel picture: 40 + 18 = 58.
    EXPECT_EQ(frame.size(), QSize(58, 58));
    EXPECT_EQ(picture->geometry(), QRect(9, 9, 40, 40));
    // Reduce Motion: the sweep stands still at 0.48.
    EXPECT_FALSE(frame.clockRunning());
    EXPECT_DOUBLE_EQ(frame.sweepPosition(), 0.48);
    // The sweep's height in the frame, turned into a share of the picture: 0.48 × 58 = 27.84, less
    // the margin of 9 is 18.84, and 18.84 / 40 = 0.471.
    EXPECT_NEAR(frame.pictureLevel(), 0.471, 1e-9);
    EXPECT_TRUE(frame.drawsXRay());
    // The x-ray is the picture alone: where the picture draws nothing, it stays clear.
    const QImage xray = frame.xRayImage();
    ASSERT_EQ(xray.size(), QSize(40, 40));
    EXPECT_EQ(xray.pixelColor(0, 0).alpha(), 0);
    // This point lies on the drawn disk, so the x-ray is opaque there.
    EXPECT_EQ(xray.pixelColor(20, 10).alpha(), 255);

    // "Off" has no plate: the picture keeps its colours.
    KitEnvironment::setOverrides(&frame, EnvironmentOverrides{.scanEffect = ScanEffect::off});
    // Still framed, so it is the effect alone that takes the x-ray away.
    EXPECT_FALSE(frame.drawsXRay());
}

TEST(ScanFrameTest, ANewEdgeMovesThePictureSquareWithIt) {
    test::ensureApp();
    auto* picture = new QWidget;
    ScanFrameArtwork frame(40, tokens::brand2, tokens::brand1, true, picture);
    EXPECT_EQ(frame.size(), QSize(58, 58));
    // Margin and picture scale together. Half the edge gives a 29-pixel frame with a margin of
    // 4.5; the picture then spans 4.5 to 24.5, and widened to whole pixels that is 4 to 25, or 21
    // wide.
    frame.setEdge(20);
    EXPECT_EQ(frame.edge(), 20);
    EXPECT_EQ(frame.size(), QSize(29, 29));
    EXPECT_EQ(picture->geometry(), QRect(4, 4, 21, 21));
    frame.setFramed(false);
    EXPECT_EQ(frame.size(), QSize(20, 20));
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 20, 20));
}

TEST(ScanFrameTest, TheSweepClockRunsOnlyWhileFramedOnScreenAndMoving) {
    test::ensureApp();
    test::ScopedAppOverrides moving{EnvironmentOverrides{.reduceMotion = false}};
    ScanFrameArtwork frame(40, tokens::brand2, tokens::brand1, true, new DiskArtwork(40));
    EXPECT_FALSE(frame.clockRunning());  // not on screen yet
    frame.show();
    // Showing may take a few rounds of events to start the clock, so the test waits for it, up to
    // two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.clockRunning(); }, 2'000));
    const double first = frame.sweepPosition();
    // The sweep swings 0.35 either way around 0.5, so any moment of it falls within these bounds.
    EXPECT_GE(first, 0.15);
    EXPECT_LE(first, 0.85);
    frame.hide();
    // A hidden frame must stop its clock, or it would go on waking the application for something
    // nobody sees.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.clockRunning(); }, 2'000));
    frame.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.clockRunning(); }, 2'000));
    frame.setFramed(false);
    // Taking the frame away stops the clock at once, without waiting for events.
    EXPECT_FALSE(frame.clockRunning());
}

TEST(ScanFrameTest, ViewfinderCornersAreFourArmsAndArcsThatShrinkInASmallFrame) {
    // Pure geometry, so this test needs no application. The arms are 26 long and the arcs have a
    // radius of 13.
    const QPainterPath corners = ScanFrameArtwork::viewfinderCorners(QRectF(0, 0, 100, 100), 26, 13);
    EXPECT_NEAR(corners.boundingRect().left(), 0, 1e-6);
    EXPECT_NEAR(corners.boundingRect().right(), 100, 1e-6);
    // Each corner starts with a move: four separate strokes.
    int moves = 0;
    for (int index = 0; index < corners.elementCount(); ++index) {
        if (corners.elementAt(index).isMoveTo()) ++moves;
    }
    EXPECT_EQ(moves, 4);
    // The top-left arm runs down to 26 + 13 from the top.
    EXPECT_NEAR(corners.elementAt(0).y, 39, 1e-6);
    // In a 20-pixel frame the arcs take half the side and the arms vanish.
    const QPainterPath small = ScanFrameArtwork::viewfinderCorners(QRectF(0, 0, 20, 20), 26, 13);
    // Half of 20 is 10, which the arc uses up. Nothing is left for the arm, so the stroke starts
    // at 10 + 0 instead of 39.
    EXPECT_NEAR(small.elementAt(0).y, 10, 1e-6);
    EXPECT_NEAR(small.boundingRect().width(), 20, 1e-6);
    EXPECT_NEAR(small.boundingRect().height(), 20, 1e-6);
}

TEST(ScanXRayTest, PlatesFollowTheEffectAndTheSchemeAndTheXRayTouchesOnlyWhatTheSweepPassed) {
    using S = ColorScheme;
    // Automatic follows the scheme, a named plate ignores it, and off gives no plate at all.
    EXPECT_EQ(ScanPlate::forEffect(ScanEffect::automatic, S::light), ScanPlate::light());
    EXPECT_EQ(ScanPlate::forEffect(ScanEffect::automatic, S::dark), ScanPlate::dark());
    EXPECT_EQ(ScanPlate::forEffect(ScanEffect::light, S::dark), ScanPlate::light());
    EXPECT_EQ(ScanPlate::forEffect(ScanEffect::dark, S::light), ScanPlate::dark());
    EXPECT_EQ(ScanPlate::forEffect(ScanEffect::off, S::light), std::nullopt);
    // With reduced motion the time does not matter: 123 gives the resting 0.48.
    EXPECT_DOUBLE_EQ(ScanXRay::sweepPosition(123, true), 0.48);
    EXPECT_NEAR(ScanXRay::sweepPosition(0, false), 0.5, 1e-12);
    // The swing starts in the middle at time 0 and reaches its upper end, 0.85, at π / 1.2, about
    // 2.62.
    EXPECT_NEAR(ScanXRay::sweepPosition(std::numbers::pi / 1.2, false), 0.85, 1e-12);

    // A 10 × 20 picture: a grey square with a transparent border.
    ScanXRay::Pixels picture{10, 20, std::vector<std::uint8_t>(10 * 20 * 4, 0)};
    // Leaves two clear pixels on every side, so the square has an outline against transparency.
    for (int y = 2; y < 18; ++y) {
        for (int x = 2; x < 8; ++x) {
            // Four bytes a pixel, row by row: the pixel at (2, 2) begins at (2 × 10 + 2) × 4 = 88.
            const auto at = static_cast<std::size_t>((y * 10 + x) * 4);
            // The grey rises with y, from 76 in row 2 to 196 in row 17, so it stays within a byte
            // and the rows can be told apart.
            picture.rgba[at] = picture.rgba[at + 1] = picture.rgba[at + 2] = static_cast<std::uint8_t>(60 + 8 * y);
            picture.rgba[at + 3] = 255;
        }
    }
    const Rgba lo = Rgba::hex(0xFFFFFF), hi = Rgba::hex(0x000080), edge = Rgba::hex(0xFF0000);
    EXPECT_EQ(ScanXRay::apply(picture, 0.5, 1, lo, hi, edge, 0).rgba, picture.rgba);  // no strength
    const ScanXRay::Pixels xray = ScanXRay::apply(picture, 0.5, 1, lo, hi, edge, 1);
    // Widened to int so that a failed comparison prints numbers and not characters.
    auto pixel = [](const ScanXRay::Pixels& image, int x, int y) {
        const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
        return std::array<int, 4>{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    };
    // A sweep at 0.5 of 20 rows stands at row 10: row 4 has been passed and row 16 has not.
    EXPECT_NE(pixel(xray, 4, 4), pixel(picture, 4, 4));    // above the sweep
    EXPECT_EQ(pixel(xray, 4, 16), pixel(picture, 4, 16));  // below it
    // Column 2 is the first opaque one, next to the clear border. Red at 255 matches the edge
    // colour.
    EXPECT_EQ(pixel(xray, 2, 4)[0], 255);                  // the outline takes the edge colour
    EXPECT_EQ(pixel(xray, 0, 4), pixel(picture, 0, 4));    // transparent stays so
    // The whole column is checked, clear rows included: the x-ray recolours pixels but never
    // changes their alpha here.
    for (int y = 0; y < 20; ++y) EXPECT_EQ(pixel(xray, 4, y)[3], pixel(picture, 4, y)[3]);
}

}  // namespace
}  // namespace settingsKitTest
}  // namespace vantry
