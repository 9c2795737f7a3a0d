// Every card of the popover opens what it stands for, or is not offered as
// pressable: the Awake, Restart and Updates cards used to open only the main
// window, on whatever page it showed.
#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "docket/services/DocketState.h"
#include "model/AppDefaults.h"
#include "model/DesktopSectionGroup.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewBoardState.h"
#include "app/PopoverRoutes.h"
#include "app/views/PopoverBoardView.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverRail.h"
#include "app/views/PopoverWidgetCard.h"
#include "support/TestEnvironment.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverCardTargetsTest {
namespace {

using W = BentoWidget;
using Kind = PopoverRoutes::CardTarget::Kind;

// Every widget gets the same content, because these tests look at where a press leads and not at
// what the card says.
BentoCard card(W widget) {
    BentoCard made;
    made.widget = widget;
    made.reading = {widget, true, true};
    made.content = SplitContent{"42", std::string("%"), "in use", {}, 0.42, "memorychip"};
    return made;
}

// A popover over a model of its own with a fake shell, or none.
struct Popover {
    // The board state is filled before the view is built on it. The docket is set on the model
    // afterwards and marked as looked at, and settle() then lets the view catch up.
    Popover(std::vector<W> widgets, bool withShell) {
        test::ensureApp();
        AppDefaults::useTestSuite();
        BentoBoard made;
        for (W widget : widgets) made.cards.push_back(card(widget));
        board.setBoard({}, made);
        PopoverContentParts parts;
        parts.model = &model;
        // Without a shell the services keep their default value, which is the state in which cards
        // have nothing to open.
        if (withShell) parts.services = shell.services;
        parts.board = &board;
        view = std::make_unique<PopoverContentView>(std::move(parts));
        view->resize(PopoverContentView::kWidth, 600);
        view->show();
        Docket docket;
        docket.looked = true;
        model.docket().setDocket(docket);
        settle();
    }
    void settle() {
        // Several passes, since handling one round of events can post further ones.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    PopoverWidgetCard* cardOf(W widget) const {
        // A reading's cell id is its widget's raw name, so that name finds the card. The result is
        // null if the board has no such card.
        return qobject_cast<PopoverWidgetCard*>(view->board()->cardFor(std::string(rawValue(widget))));
    }
    void press(W widget) {
        PopoverWidgetCard* pressed = cardOf(widget);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(pressed) << rawValue(widget);
        QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
        settle();
    }

    // The view holds pointers to the model and the board. Members are destroyed in reverse order,
    // so the view has to stay last to go before what it points to.
    VantryModel model;
    OverviewBoardState board;
    test::FakeShellServices shell;
    std::unique_ptr<PopoverContentView> view;
};

TEST(PopoverCardTargetsTest, EachWidgetLeadsToWhatItStandsForAmongThePagesOffered) {
    using F = FeatureFlag;
    const std::set<F> none;
    const std::set<F> network{F::network};
    const std::set<F> all{F::aiTab, F::network, F::developer, F::unsourcedWidgets};
    struct Case {
        W widget;
        std::set<F> enabled;
        PopoverRoutes::CardTarget target;
    };
    // Some targets are not plain from the names: battery leads to the devices page and speed to
    // the running apps. A target without a page carries nullopt.
    const std::vector<Case> cases{
        {W::awake, none, {Kind::keepAwake, std::nullopt}},
        {W::restart, all, {Kind::restartQuestion, std::nullopt}},
        {W::updates, none, {Kind::page, DesktopSection::updates}},
        {W::apps, none, {Kind::page, DesktopSection::apps}},
        {W::browsers, none, {Kind::page, DesktopSection::browserProfiles}},
        {W::battery, none, {Kind::page, DesktopSection::devices}},
        {W::space, none, {Kind::page, DesktopSection::disk}},
        {W::speed, none, {Kind::page, DesktopSection::appsRunning}},
        {W::temperature, all, {Kind::overview, std::nullopt}},
        {W::thisMac, all, {Kind::overview, std::nullopt}},
        // The Network page is there only with its flag: else the card's sheet.
        {W::wifi, network, {Kind::page, DesktopSection::network}},
        {W::network, all, {Kind::page, DesktopSection::network}},
        {W::wifi, none, {Kind::overview, std::nullopt}},
        {W::network, none, {Kind::overview, std::nullopt}},
        {W::network, {F::aiTab, F::developer}, {Kind::overview, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopoverRoutes::cardTarget(c.widget, c.enabled), c.target) << rawValue(c.widget) << " " << c.enabled.size();
    // Under every set of flags a page target names a page the window offers.
    const auto flags = allCases<F>();
    // Each bit of mask stands for one flag, so the loop covers every combination: mask 5, binary
    // 101, enables flags 0 and 2. The table above names only a few combinations, whereas this rule
    // has to hold for all of them and for every widget.
    for (unsigned mask = 0; mask < (1u << flags.size()); ++mask) {
        std::set<F> enabled;
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (mask & (1u << i)) enabled.insert(flags[i]);
        const std::vector<DesktopSection> offered = sidebarSections(enabled);
        for (W widget : allCases<W>()) {
            const auto target = PopoverRoutes::cardTarget(widget, enabled);
            // Kind and page must agree both ways: a page target without a page, or a page on any
            // other kind, fails.
            EXPECT_EQ(target.kind == Kind::page, target.page.has_value()) << rawValue(widget);
            if (target.page) {
                EXPECT_NE(std::find(offered.begin(), offered.end(), *target.page), offered.end())
                    << rawValue(widget) << " leads to " << title(*target.page) << " with flags " << mask;
            }
        }
    }
}

// The Wi-Fi card with the Network page off opens the Overview with its sheet,
// not a page the sidebar does not show; with the flag on, the page.
TEST(PopoverCardTargetsTest, TheWiFiCardFollowsTheNetworkFlag) {
    for (bool on : {false, true}) {
        Popover popover({W::wifi}, true);
        // The flags change after the view has been built, so the press has to go by the settings
        // as they are now.
        popover.model.settings().setFeatures(on ? std::set<FeatureFlag>{FeatureFlag::network} : std::set<FeatureFlag>{});
        // Clean is neither of the two expected sections, so a press that changes nothing cannot
        // pass.
        popover.model.setDesktopSection(DesktopSection::clean);
        popover.press(W::wifi);
        EXPECT_EQ(popover.model.desktopSection(), on ? DesktopSection::network : DesktopSection::dashboard) << on;
        // The shell call is the same in both cases, because it only brings up the main window.
        // Which page that window shows is held in the model.
        EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"openWindow(dashboard)"}) << on;
    }
}

TEST(PopoverCardTargetsTest, TheAwakeRestartAndUpdatesCardsOpenTheirTargets) {
    Popover popover({W::awake, W::restart, W::updates}, true);
    popover.model.setDesktopSection(DesktopSection::dashboard);

    // Updates: the Updates page in the main window.
    popover.press(W::updates);
    EXPECT_EQ(popover.model.desktopSection(), DesktopSection::updates);
    EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"openWindow(dashboard)"});
    // Calls pile up in the fake shell, so they are cleared between steps to let each step compare
    // its own list exactly.
    popover.shell.calls.clear();

    // Awake: Keep Awake's choices, on the rail's disc where it stands, else
    // on the Tools page.
    popover.model.setDesktopSection(DesktopSection::dashboard);
    popover.press(W::awake);
    PopoverRail* rail = popover.view->rail();
    ASSERT_TRUE(rail);
    // Whether the rail offers Keep Awake can depend on where the test runs, so both outcomes are
    // accepted. On the rail the panel opens in place and the shell must not be called.
    if (rail->disc(QuickToolID::awake) && rail->available(QuickToolID::awake)) {
        EXPECT_EQ(rail->openPanel(), QuickToolID::awake);
        EXPECT_TRUE(popover.shell.calls.empty());
    } else {
        EXPECT_EQ(popover.model.desktopSection(), DesktopSection::toolbox);
        EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"openWindow(dashboard)"});
    }
    popover.shell.calls.clear();

    // Restart: the question first; Cancel restarts nothing, Restart does.
    popover.press(W::restart);
    // The press may only raise the question. The shell's list stays empty until confirm() is
    // called.
    ConfirmationDialog* question = popover.view->restartQuestion();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("Restart this computer?"));
    EXPECT_TRUE(popover.shell.calls.empty());
    question->cancel();
    popover.settle();
    EXPECT_TRUE(popover.shell.calls.empty());
    // The cancelled dialog does not have to vanish at once. Waiting until it is gone ensures that
    // the question found after the next press is a new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover.view->restartQuestion(); }, 2'000));
    popover.press(W::restart);
    ASSERT_TRUE(popover.view->restartQuestion());
    popover.view->restartQuestion()->confirm();
    // Exactly one restart, which also shows that the cancelled question added none.
    EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"restartMac"});
}

// Being pressable shows in three places: the card's own flag, the pointer's shape and the actions
// offered to assistive technology. All three must agree with whether there is a shell, so that no
// card looks pressable and then does nothing.
TEST(PopoverCardTargetsTest, WithNothingToOpenACardIsNotOfferedAsPressable) {
    struct Case {
        const char* what;
        bool shell;
    };
    for (const Case& c : {Case{"with the shell", true}, Case{"with no shell to open anything", false}}) {
        Popover popover({W::updates, W::restart, W::battery}, c.shell);
        for (W widget : {W::updates, W::restart, W::battery}) {
            PopoverWidgetCard* shown = popover.cardOf(widget);
            ASSERT_TRUE(shown) << c.what << " " << rawValue(widget);
            EXPECT_EQ(shown->pressable(), c.shell) << c.what << " " << rawValue(widget);
            EXPECT_EQ(shown->cursor().shape() == Qt::PointingHandCursor, c.shell) << c.what << " " << rawValue(widget);
            EXPECT_EQ(shown->accessibleActionNames().isEmpty(), !c.shell) << c.what << " " << rawValue(widget);
        }
        // The click is sent even when the card is not pressable. Without a shell it must be
        // ignored, so no restart question may appear.
        popover.press(W::restart);
        EXPECT_EQ(popover.view->restartQuestion() != nullptr, c.shell) << c.what;
    }
}

}  // namespace
}  // namespace popoverCardTargetsTest
}  // namespace vantry
