/*
 * Exercises the strip's selection band, its selection bar and the face drawn around its buttons as
 * real widgets. The bar is fed whole selections through setSelection, and the tests read back its
 * labels, menu, geometry and motion. Animations are stepped by the test and not by waiting, so
 * opacities can be checked at the start, on the way and at the end. Scoped overrides choose
 * between full and reduced motion, and each must stay alive for as long as its checks run.
 */
#include "ConsumerStripeFixture.h"
#include "support/GenProperty.h"

#include "monitoring/views/StripFace.h"
#include "running/views/StripMarqueeOverlay.h"
#include "running/views/StripSelectionActions.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace stripSelectionBarTest {
namespace {

using namespace consumerstripetest;

TEST(StripMarquee, SmallBandsAreNotDrawnButStillSelect) {
    test::ensureApp();
    StripSelectionState strip;
    StripMarqueeOverlay overlay(strip);
    const struct {
        QPointF to;
        bool drawn;
    } cases[] = {{{13, 13}, false}, {{15, 11}, true}, {{10, 15}, true}};
    for (const auto& c : cases) {
        // One side of 5 is enough to draw the band: 3 by 3 stays hidden, while 5 by 1 and 0 by 5
        // are drawn.
        strip.updateMarquee(QPointF(10, 10), c.to);
        EXPECT_EQ(overlay.drawsBand(), c.drawn) << c.to.x() << "," << c.to.y();
    }
}

TEST(SelectionBar, ChipMenuAndButtonsFollowTheSelection) {
    test::ensureApp();
    // The callbacks append to one shared list, so the order of calls is checked along with their
    // names.
    std::vector<std::string> done;
    StripSelectionActions::Actions actions;
    actions.openPage = [&] { done.push_back("page"); };
    actions.clear = [&] { done.push_back("clear"); };
    actions.reveal = [&](const SelectedApp& app) { done.push_back("reveal " + app.name); };
    actions.openApp = [&](const SelectedApp& app) { done.push_back("details " + app.name); };
    StripSelectionActions bar("Applications running", actions);
    bar.show();
    EXPECT_FALSE(bar.chip()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.titleView())->text(QAccessible::Name),
              "Open Applications running");

    // The same path fills the first and third fields, so an app built here is always identified by
    // its name.
    auto app = [](std::string name, bool pausable) { return SelectedApp{"/A/" + name, name, "/A/" + name, pausable}; };
    bar.setSelection({{"/A/Mail"}}, {app("Mail", true)});
    EXPECT_TRUE(bar.chip()->isVisible());
    EXPECT_EQ(bar.chipLabel()->text(), "Mail");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.chip())->text(QAccessible::Name), "Mail selected");
    QStringList entries;
    // Separators carry no useful text, so each is written as a dash to make its place in the menu
    // part of the comparison.
    for (QAction* action : bar.menu()->actions()) entries << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(entries, (QStringList{"Show details", "Show in Files", "-", "Deselect"}));
    // Triggering every entry in menu order must give exactly three calls, because the separator
    // has no action behind it.
    for (QAction* action : bar.menu()->actions()) action->trigger();
    EXPECT_EQ(done, (std::vector<std::string>{"details Mail", "reveal Mail", "clear"}));

    // The chip and the buttons get the room they ask for.
    bar.resize(640, bar.sizeHint().height());
    // One app of the two can be paused.
    bar.setSelection({}, {app("Mail", true), app("Notes", false)});
    // The layout reacts to the new label through posted events, so widths read before this call
    // could still belong to the old one.
    QApplication::processEvents();
    EXPECT_GE(bar.chipLabel()->width(), bar.chipLabel()->sizeHint().width());
    EXPECT_GE(bar.pauseButton()->width(), bar.pauseButton()->sizeHint().width());

    std::vector<SelectedApp> five;
    for (const char* name : {"A", "B", "C", "D", "E"}) five.push_back(app(name, false));
    bar.setSelection({}, five);
    EXPECT_EQ(bar.chipLabel()->text(), "5 apps");
    // The icons stop at three although five apps are selected; the label carries the true number.
    EXPECT_EQ(bar.chipIcons()->icons().size(), 3u);
    // None of the five can be paused, so Pause is off, while Quit does not depend on that flag.
    EXPECT_FALSE(bar.pauseButton()->isEnabled());
    EXPECT_TRUE(bar.quitButton()->isEnabled());
    // With several apps there is no single one to show or reveal, so only the entry that acts on
    // the whole selection stays.
    ASSERT_EQ(bar.menu()->actions().size(), 1);
    EXPECT_EQ(bar.menu()->actions().front()->text(), "Deselect");
}

// From the least lane up, whatever the selected app is called, the title, the
// chip and every button stay on the bar: a long name ends in an ellipsis (the
// whole name in its tooltip and read out), a short one is shown whole.
TEST(SelectionBar, EveryControlStaysOnTheBarWhateverTheAppIsCalled) {
    test::ensureApp();
    StripSelectionActions::Actions actions;
    actions.openPage = [] {};
    // One bar serves all the generated cases, so each case also starts from whatever the one
    // before left behind.
    StripSelectionActions bar("Applications running", actions);
    bar.show();
    auto run = test::runProperty("selection bar controls on the bar", [&bar] {
        // The upper bounds are exclusive: widths run from 555 to 1299, name lengths from 1 to 89
        // and counts from 1 to 3.
        const int width = *rc::gen::inRange(555, 1300);
        const int length = *rc::gen::inRange(1, 90);
        const int count = *rc::gen::inRange(1, 4);
        std::string name;
        // Every seventh character is a space, so a length of 8 gives "abcdef h". Names then have
        // places to break, and some end in a space.
        for (int i = 0; i < length; ++i) name += (i % 7 == 6) ? ' ' : char('a' + i % 26);
        std::vector<SelectedApp> apps;
        for (int i = 0; i < count; ++i) apps.push_back({"/A/" + std::to_string(i), name, "/A/" + std::to_string(i), true});
        bar.setSelection({}, apps);
        bar.resize(width, bar.sizeHint().height());
        // Posted layout requests are delivered first and the layout is then forced, so the
        // geometry below belongs to this case.
        QApplication::sendPostedEvents();
        bar.layout()->activate();
        // A top-level widget is not resized below its minimum. This check makes sure the case
        // really tests the width it drew, and not a larger one.
        RC_ASSERT(bar.width() == width);
        const QRect inside = bar.rect();
        for (QWidget* control : {bar.titleView(), bar.chip(), static_cast<QWidget*>(bar.pauseButton()),
                                 static_cast<QWidget*>(bar.quitButton()), static_cast<QWidget*>(bar.menuButton())}) {
            // Controls may sit inside nested widgets, so their corners are mapped into the bar's
            // own coordinates before the comparison.
            RC_ASSERT(inside.contains(QRect(control->mapTo(&bar, QPoint(0, 0)), control->size())));
            RC_ASSERT(control->width() >= control->minimumSizeHint().width());
        }
        const QString label = bar.chipLabel()->text();
        RC_ASSERT(QAccessible::queryAccessibleInterface(bar.chip())->text(QAccessible::Name) == label + " selected");
        if (count == 1) {
            // The label's text stays the full name even where the drawn text is cut.
            RC_ASSERT(label == QString::fromStdString(name));
            RC_ASSERT(bar.chip()->toolTip() == label);
        } else {
            RC_ASSERT(label == QString::number(count) + " apps");
            RC_ASSERT(bar.chipLabel()->width() >= bar.chipLabel()->sizeHint().width());
        }
        // Room for the whole name: nothing is cut.
        if (width >= bar.sizeHint().width()) RC_ASSERT(bar.chipLabel()->width() >= bar.chipLabel()->sizeHint().width());
    }, 500);
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(SelectionBar, TheGroupFadesInAndOutAndANewCountFadesTheChipOverWithTheSpringOrAtOnceUnderReduceMotion) {
    test::ensureApp();
    // Motion is switched on explicitly, so the result does not depend on the desktop settings of
    // the machine that runs the test.
    test::ScopedAppOverrides moving{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = false}};
    StripSelectionActions bar("Applications running", {});
    bar.resize(640, bar.sizeHint().height());
    bar.show();
    auto app = [](std::string name) { return SelectedApp{"/A/" + name, name, "/A/" + name, true}; };
    // The bar must use this same timing for both the group's fade and the chip's crossfade.
    const AnimationSpec countSpring = AnimationSpec::spring(0.4, 1.0);

    bar.setSelection({{"/A/Mail"}}, {app("Mail")});
    EXPECT_TRUE(bar.group()->isVisible());
    MotionEffect* group = MotionEffect::on(bar.group());
    ASSERT_TRUE(group);
    // No step has been taken yet, so the group is already visible as a widget but still fully
    // transparent.
    EXPECT_EQ(group->look().opacity, 0);
    EXPECT_EQ(group->look().scale, 1);  // a fade alone
    EXPECT_EQ(group->lookAnimation().timing(), countSpring);
    stepToQuarter(group->lookAnimation());
    EXPECT_GT(group->look().opacity, 0);
    EXPECT_LT(group->look().opacity, 1);
    stepToEnd(group->lookAnimation());
    EXPECT_EQ(group->look().opacity, 1);
    EXPECT_FALSE(group->isAnimating());

    // One more app: the label reads the new count at once, the old chip fades out over it.
    bar.setSelection({}, {app("Mail"), app("Notes")});
    EXPECT_EQ(bar.chipLabel()->text(), "2 apps");
    MotionEffect* chip = MotionEffect::on(bar.chip());
    ASSERT_TRUE(chip);
    // The crossfade opacity belongs to the old picture of the chip: it starts at 1 over the new
    // label and falls to 0.
    EXPECT_EQ(chip->crossfadeOpacity(), 1);
    EXPECT_EQ(chip->crossfadeAnimation().timing(), countSpring);
    stepToQuarter(chip->crossfadeAnimation());
    EXPECT_GT(chip->crossfadeOpacity(), 0);
    EXPECT_LT(chip->crossfadeOpacity(), 1);
    stepToEnd(chip->crossfadeAnimation());
    EXPECT_EQ(chip->crossfadeOpacity(), 0);
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);

    // The same count again (a new scan) changes nothing that moves.
    bar.setSelection({}, {app("Mail"), app("Notes")});
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);
    EXPECT_FALSE(group->isAnimating());

    // Emptied: the group fades out as it stood, takes no clicks meanwhile, then hides.
    bar.setSelection({}, {});
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_TRUE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The label keeps its last count while fading; an empty selection must not rewrite what is
    // still on screen.
    EXPECT_EQ(bar.chipLabel()->text(), "2 apps");
    stepToQuarter(group->lookAnimation());
    EXPECT_GT(group->look().opacity, 0);
    EXPECT_LT(group->look().opacity, 1);
    // Selected again halfway out: it comes back from where it stood and stays.
    const double halfway = group->look().opacity;
    bar.setSelection({}, {app("Mail")});
    // Exact equality is meant here: the fade back in starts from the very value the fade out had
    // reached, so nothing jumps.
    EXPECT_EQ(group->look().opacity, halfway);
    // Clicks have to be accepted again as soon as the group returns, not only once the fade has
    // ended.
    EXPECT_FALSE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    stepToEnd(group->lookAnimation());
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_EQ(group->look().opacity, 1);
    bar.setSelection({}, {});
    stepToEnd(group->lookAnimation());
    // The widget is hidden only when the fade has run to its end, unlike the first step of the
    // fade, where it was still visible.
    EXPECT_FALSE(bar.group()->isVisible());
    EXPECT_FALSE(group->isAnimating());

    // Under Reduce Motion every change is immediate.
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    bar.setSelection({}, {app("Mail")});
    EXPECT_TRUE(bar.group()->isVisible());
    EXPECT_FALSE(bar.group()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(group->look().opacity, 1);
    EXPECT_FALSE(group->isAnimating());
    // The count goes from one to three, which would start a crossfade if motion were allowed.
    bar.setSelection({}, {app("Mail"), app("Notes"), app("Maps")});
    EXPECT_EQ(chip->crossfadeOpacity(), 0);
    EXPECT_NE(chip->crossfadeAnimation().state(), QAbstractAnimation::Running);
    bar.setSelection({}, {});
    EXPECT_FALSE(bar.group()->isVisible());
    EXPECT_FALSE(group->isAnimating());
}

TEST(StripFaceLook, OffIsClearOnIsTintedOrPrimary) {
    test::ensureApp();
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    // A default environment resolves the same tokens as the light override, which gives the
    // expected colours.
    const ViewEnvironment light{};
    StripFace neutral(new VantryButton, false, std::nullopt);
    neutral.show();
    EXPECT_EQ(neutral.fillColor().alpha, 0);
    EXPECT_GE(neutral.width(), StripFace::kMinimumSide);
    neutral.setOn(true);
    // Without a tint the face falls back to the primary ink, at 0.06 for the fill and 0.14 for the
    // stroke; with a tint, 0.08 and 0.26 of that colour are used.
    EXPECT_EQ(neutral.fillColor(), light.color(tokens::inkPrimary.at(0.06)));
    EXPECT_EQ(neutral.strokeColor(), light.color(tokens::inkPrimary.at(0.14)));
    StripFace tinted(new VantryButton, true, Color(tokens::violet));
    EXPECT_EQ(tinted.fillColor(), light.color(tokens::violet.at(0.08)));
    EXPECT_EQ(tinted.strokeColor(), light.color(tokens::violet.at(0.26)));

    // The whole face takes the control's click.
    int clicks = 0;
    auto* control = new VantryButton;
    // The control is kept at 10 by 10 so that the face has area around it. The click is sent to
    // the face itself and must still reach the control exactly once.
    control->setFixedSize(10, 10);
    QObject::connect(control, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    StripFace face(control, false, std::nullopt);
    face.show();
    QTest::mouseClick(&face, Qt::LeftButton, {}, QPoint(3, 15));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace stripSelectionBarTest
}  // namespace vantry
