/*
 * Builds each kind of button in a real window and checks its size hint, sampled pixels,
 * accessibility and callback. Every case adds its buttons to the fixture's layout, calls `show()`,
 * and then reads geometry or grabs an image, because sizes are settled only once the layout has
 * run. Callbacks count into local variables captured by reference, so they are valid only while
 * the test body runs. Overrides of Reduce Motion decide whether a state change can be read at once
 * or has to be waited for.
 */
#include "KitWindowTest.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PillButton.h"
#include "ui/views/QuietTextButton.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/SelectChip.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace sharedButtonsTest {
namespace {

// Sends the hover event straight to the widget, so the result does not depend on where the real
// pointer is. `sendEvent` is synchronous: the widget has handled the event when this returns. Both
// directions carry the same position, and only the event type tells entering from leaving.
void hover(QWidget* widget, bool inside) {
    QHoverEvent event(inside ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(widget, &event);
}

using test::near;

// Lays the buttons out in a row, so a button's neighbour does not add to its height.
class SharedButtons : public test::KitWindowTest {
protected:
    SharedButtons() : KitWindowTest(QBoxLayout::LeftToRight) {}
};

TEST_F(SharedButtons, PillsAreFilledWithWhiteCaptionsOrOutlinedInTheAccent) {
    int clicks = 0;
    auto* filled = new PillButton("Remove", PillButton::Weight::filled, tokens::red, false, [&clicks] { ++clicks; });
    auto* outlined = new PillButton("Keep", PillButton::Weight::outlined, Color(Rgba::hex(0x2050D0)), false, [] {});
    box->addWidget(filled);
    box->addWidget(outlined);
    show();

    // A filled pill takes its colour for the plate and writes in white, while an outlined one uses
    // the same argument for the caption.
    EXPECT_EQ(filled->captionColor(), Color(tokens::white));
    EXPECT_EQ(outlined->captionColor(), Color(Rgba::hex(0x2050D0)));
    const QFontMetrics metrics(kitFont(TextStyle::callout, FontWeight::semibold, KitEnvironment::of(filled)));
    // The extra 32 is 16 of padding on each side of the caption, and the 16 below is 8 above and 8
    // below the text. The tolerance of 1 allows for rounding of the font metrics.
    EXPECT_NEAR(filled->sizeHint().width(), metrics.horizontalAdvance("Remove") + 32, 1);
    EXPECT_NEAR(filled->sizeHint().height(), metrics.height() + 16, 1);
    EXPECT_EQ(filled->buttonStyle().radius, 999);

    // Samples are taken at x = 8, halfway through the 16 pixels of side padding, so no glyph of
    // the caption can be hit.
    const int middle = filled->height() / 2;
    const QImage solid = filled->grab().toImage();
    EXPECT_TRUE(near(solid.pixelColor(8, middle), over(tokens::red)));
    const QImage ring = outlined->grab().toImage();
    EXPECT_TRUE(near(ring.pixelColor(8, middle), QColor(Qt::white)));  // no fill inside the outline
    // Halfway along the top row there is only the straight part of the outline. Its red is (0x20 +
    // 0xFF) / 2, about 0x90, and the wide tolerance of 24 leaves room for a rim that does not fill
    // its pixel row evenly.
    const QColor rim = ring.pixelColor(outlined->width() / 2, 0);
    EXPECT_TRUE(near(rim, QColor(0x90, 0xA8, 0xE8), 24)) << rim.name().toStdString();  // the accent at 0.5 on white

    // The wash lies under the plate: a filled pill looks the same pressed,
    // an outlined one shows it inside its outline.
    test::ScopedAppOverrides still({.reduceMotion = true});
    // With motion reduced the wash is expected at its full 0.10 right after the press, without
    // running the event loop. Press and release hit the same point inside the pill, so together
    // they count as one click.
    QTest::mousePress(filled, Qt::LeftButton, {}, QPoint(8, middle));
    EXPECT_NEAR(filled->washOpacity(), 0.10, 1e-9);
    EXPECT_EQ(filled->grab().toImage().pixelColor(8, middle), solid.pixelColor(8, middle));
    QTest::mouseRelease(filled, Qt::LeftButton, {}, QPoint(8, middle));
    EXPECT_EQ(clicks, 1);
    hover(outlined, true);
    EXPECT_NE(outlined->grab().toImage().pixelColor(8, middle), ring.pixelColor(8, middle));
}

// Return goes to the window and not to a button, so only a shortcut owned by the default pill can
// answer it. The other pill must still work through its own press action.
TEST_F(SharedButtons, OnlyADefaultPillAnswersReturn) {
    int primary = 0;
    int secondary = 0;
    auto* yes = new PillButton("Continue", PillButton::Weight::filled, tokens::brand2, true, [&primary] { ++primary; });
    auto* no =
        new PillButton("Later", PillButton::Weight::outlined, tokens::brand2, false, [&secondary] { ++secondary; });
    box->addWidget(yes);
    box->addWidget(no);
    show();
    window->activateWindow();
    // A window shortcut fires only in the active window, so the key may be sent only after
    // activation has been confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(yes->isDefault());
    EXPECT_FALSE(no->isDefault());
    // A second shortcut on the same key would make Return ambiguous, and Qt would then emit
    // `activatedAmbiguously` in place of `activated`, so neither action would run.
    EXPECT_TRUE(no->findChildren<QShortcut*>().isEmpty());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(secondary, 0);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(no);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Later");
    // Pressing through the accessibility interface has to run the same callback as a mouse click,
    // and `secondary` going from 0 to 1 proves it.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(secondary, 1);
}

TEST_F(SharedButtons, SelectChipStretchesAndReportsSelectionOnlyWhileSelected) {
    int picks = 0;
    auto* chip = new SelectChip("Weekly", false, [&picks] { ++picks; });
    box->addWidget(chip);
    // The window is made much wider than the short caption needs, otherwise stretching could not
    // be told from the size hint.
    window->resize(300, 60);
    show();
    EXPECT_GT(chip->width(), chip->sizeHint().width());  // stretches to the width offered
    const QFontMetrics metrics(chip->captionFont());
    EXPECT_NEAR(chip->sizeHint().height(), metrics.height() + 16, 1);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chip);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_FALSE(accessible->state().selected);
    EXPECT_EQ(chip->captionColor(), Color(tokens::inkMuted));
    // At x = 6 the sample lies on the plate, left of the caption.
    const QColor quiet = chip->grab().toImage().pixelColor(6, chip->height() / 2);
    EXPECT_TRUE(near(quiet, over(tokens::surfaceCard)));

    chip->setSelected(true);
    // The interface was fetched before the change, so this also checks that it reads the chip's
    // state live and does not keep a copy.
    EXPECT_TRUE(accessible->state().selected);
    EXPECT_EQ(chip->captionColor(), Color(tokens::teal2));
    const QColor picked = chip->grab().toImage().pixelColor(6, chip->height() / 2);
    EXPECT_TRUE(near(picked, over(tokens::teal.at(0.12))));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(picks, 1);
}

TEST_F(SharedButtons, QuietAndOutlineButtonsRunTheirActions) {
    int quietClicks = 0;
    int outlineClicks = 0;
    auto* quiet = new QuietTextButton("Skip for now", [&quietClicks] { ++quietClicks; });
    auto* outline = new OutlineButton("Show all", tokens::brand2, [&outlineClicks] { ++outlineClicks; });
    box->addWidget(quiet);
    box->addWidget(outline);
    show();
    EXPECT_EQ(quiet->captionColor(), Color(tokens::inkBody));
    // Padding is given as horizontal by vertical for one side: 8 left and right, 4 above and
    // below.
    EXPECT_EQ(quiet->padding(), QSize(8, 4));
    EXPECT_EQ(outline->captionColor(), Color(tokens::brand2));
    EXPECT_EQ(outline->padding(), QSize(16, 8));
    EXPECT_EQ(outline->buttonStyle().radius, 14);
    // The frame is a separator rim with nothing inside.
    const QImage frame = outline->grab().toImage();
    EXPECT_TRUE(near(frame.pixelColor(8, outline->height() / 2), QColor(Qt::white)));
    // The rim is pale, so the tolerance is narrowed to 2. A wider one could take the separator
    // colour for white.
    EXPECT_FALSE(near(frame.pixelColor(outline->width() / 2, 0), QColor(Qt::white), 2));
    QTest::mouseClick(quiet, Qt::LeftButton);
    QTest::mouseClick(outline, Qt::LeftButton);
    EXPECT_EQ(quietClicks, 1);
    EXPECT_EQ(outlineClicks, 1);
}

TEST_F(SharedButtons, RowActionTakesClicksOverItsWholeSquareAndTurnsBrandOnHover) {
    int runs = 0;
    auto* reveal = new RowActionButton("folder", "Show in Files", [&runs] { ++runs; });
    auto* silent = new RowActionButton("doc.on.doc", "", [] {});
    box->addWidget(reveal);
    box->addWidget(silent);
    show();
    EXPECT_EQ(reveal->size(), QSize(24, 24));
    EXPECT_EQ(reveal->toolTip(), "Show in Files");
    // The two clicks land near opposite corners, away from the symbol. In a square of 24 the last
    // column is 23, so (23, 22) is still inside.
    QTest::mouseClick(reveal, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(reveal, Qt::LeftButton, {}, QPoint(23, 22));
    EXPECT_EQ(runs, 2);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(reveal);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Show in Files");

    // An empty help still shows its symbol.
    const QImage glyph = silent->grab().toImage();
    // Counts the pixels that differ from the white ground, each comparison adding 0 or 1. Asking
    // for more than 10 keeps a few stray pixels from passing as a symbol.
    int inked = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) inked += glyph.pixelColor(x, y) != QColor(Qt::white);
    }
    EXPECT_GT(inked, 10);

    {
        // The block limits this override to the immediate changes, so it has ended before the
        // eased case sets its own.
        test::ScopedAppOverrides still({.reduceMotion = true});
        hover(reveal, false);  // the clicks above may have left the pointer over it
        EXPECT_EQ(reveal->hoverAmount(), 0);
        hover(reveal, true);
        EXPECT_EQ(reveal->hoverAmount(), 1);  // at once
        hover(reveal, false);
        EXPECT_EQ(reveal->hoverAmount(), 0);
    }
    test::ScopedAppOverrides moving({.reduceMotion = false});
    hover(reveal, true);
    EXPECT_LT(reveal->hoverAmount(), 1);  // eased
    // The easing advances only while events are processed, which `qWaitFor` does for up to 5000
    // ms. The exact comparison also requires the animation to end on 1 and not just near it.
    EXPECT_TRUE(QTest::qWaitFor([reveal] { return reveal->hoverAmount() == 1; }, 5000));
}

}  // namespace
}  // namespace sharedButtonsTest
}  // namespace vantry
