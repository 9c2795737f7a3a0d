#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskScanState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/SidebarRow.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SelectionSymbol.h"
#include "ui/views/Spinner.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace desktopSidebarListTest {
namespace {

using Sections = std::vector<DesktopSection>;

TEST(DesktopSidebarList, ShowsTheGroupsOfTheEnabledFlagsAndFollowsThem) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    const Sections withoutFlags{
        DesktopSection::dashboard,   DesktopSection::clean,           DesktopSection::disk,
        DesktopSection::apps,        DesktopSection::updates,         DesktopSection::startup,
        DesktopSection::leftovers,   DesktopSection::browserProfiles, DesktopSection::browserExtensions,
        DesktopSection::checkup,     DesktopSection::appsRunning,     DesktopSection::devices,
        DesktopSection::system,      DesktopSection::toolbox};
    EXPECT_EQ(list.shownSections(), withoutFlags);
    EXPECT_EQ(list.blockHeadings(), (QStringList{"", "Your files", "Apps", "Browsers", "This Computer", "Vantry"}));
    EXPECT_EQ(list.row(DesktopSection::dashboard)->text(), "Overview");
    EXPECT_EQ(list.row(DesktopSection::disk)->text(), "Explore");
    EXPECT_FALSE(list.row(DesktopSection::ask));

    // A flag switched on while the list shows: Developer after Tools at once.
    model.settings().setFeatures({FeatureFlag::developer});
    Sections withDeveloper = withoutFlags;
    withDeveloper.push_back(DesktopSection::developer);
    EXPECT_EQ(list.shownSections(), withDeveloper);
    model.settings().setFeatures({FeatureFlag::network, FeatureFlag::aiTab});
    const Sections shown = list.shownSections();
    EXPECT_EQ(std::ranges::count(shown, DesktopSection::network), 1);
    EXPECT_EQ(*(std::ranges::find(shown, DesktopSection::toolbox) + 1), DesktopSection::fleet);
    EXPECT_EQ(std::ranges::count(shown, DesktopSection::developer), 0);
}

// In the least window, 680 high, every page switched on: the rows run on
// under the foot, which a rule then sets apart (Developer once stood half
// under Feedback with nothing between them), the page shown is scrolled
// into view whole, and with the list scrolled to its end, or room for it
// all, the rule goes.
TEST(DesktopSidebarList, ATallListRunsOnUnderItsFootBehindARule) {
    test::ensureApp();
    VantryModel model;
    model.settings().setFeatures({FeatureFlag::developer, FeatureFlag::network, FeatureFlag::aiTab});
    DesktopSidebarList list(model);
    list.resize(DesktopSidebarList::kIdealWidth, 680);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    QScrollBar* bar = list.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the whole list fits 680 px now: the case is gone";
    EXPECT_TRUE(list.footRule()->isVisible());
    const QWidget* viewport = list.scrollArea()->viewport();
    const QRect rule(list.footRule()->mapTo(&list, QPoint(0, 0)), list.footRule()->size());
    const QRect feedback(list.feedbackButton()->mapTo(&list, QPoint(0, 0)), list.feedbackButton()->size());
    EXPECT_LE(QRect(viewport->mapTo(&list, QPoint(0, 0)), viewport->size()).bottom(), rule.top());
    EXPECT_LT(rule.bottom(), feedback.top());

    model.navigate(DesktopSection::developer);
    QCoreApplication::processEvents();
    SidebarRow* developer = list.row(DesktopSection::developer);
    const QRect shown(developer->mapTo(viewport, QPoint(0, 0)), developer->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "the page shown is cut at " << shown.bottom();
    bar->setValue(bar->maximum());
    EXPECT_FALSE(list.footRule()->isVisible());

    list.resize(DesktopSidebarList::kIdealWidth, 1400);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(list.footRule()->isVisible());

    // The page shown stays in view when the window grows short under it, and
    // when it was chosen before the list had a height at all.
    const auto developerInView = [](const DesktopSidebarList& shownList) {
        const QWidget* rows = shownList.scrollArea()->viewport();
        const SidebarRow* row = shownList.row(DesktopSection::developer);
        return rows->rect().contains(QRect(row->mapTo(rows, QPoint(0, 0)), row->size()));
    };
    list.resize(DesktopSidebarList::kIdealWidth, 680);
    QCoreApplication::processEvents();
    EXPECT_TRUE(developerInView(list)) << "cut once the window went short";
    DesktopSidebarList early(model);
    early.resize(DesktopSidebarList::kIdealWidth, 680);
    early.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));
    QCoreApplication::processEvents();
    EXPECT_TRUE(developerInView(early)) << "cut when chosen before the list was shown";
}

TEST(DesktopSidebarList, ARowClickNavigatesAndTheCurrentPageAddsNoHistory) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    list.resize(DesktopSidebarList::kIdealWidth, 700);
    list.show();
    EXPECT_TRUE(list.row(DesktopSection::dashboard)->isSelected());

    QTest::mouseClick(list.row(DesktopSection::clean), Qt::LeftButton);
    EXPECT_EQ(model.desktopSection(), DesktopSection::clean);
    EXPECT_EQ(model.backStack(), Sections{DesktopSection::dashboard});
    EXPECT_TRUE(list.row(DesktopSection::clean)->isSelected());
    EXPECT_FALSE(list.row(DesktopSection::dashboard)->isSelected());
    // The symbol takes its selected form and the row tells its content.
    EXPECT_TRUE(list.row(DesktopSection::clean)->symbolView()->isSelected());
    EXPECT_FALSE(list.row(DesktopSection::dashboard)->symbolView()->isSelected());
    EXPECT_TRUE(KitEnvironment::of(list.row(DesktopSection::clean)->symbolView()).rowIsSelected);
    EXPECT_FALSE(KitEnvironment::of(list.row(DesktopSection::dashboard)->symbolView()).rowIsSelected);

    QTest::mouseClick(list.row(DesktopSection::clean), Qt::LeftButton);
    EXPECT_EQ(model.backStack(), Sections{DesktopSection::dashboard});
    // Going back selects the row of the page shown.
    model.goBack();
    EXPECT_TRUE(list.row(DesktopSection::dashboard)->isSelected());
}

TEST(DesktopSidebarList, ReturnEnterAndSpaceOpenTheFocusedRow) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    list.resize(DesktopSidebarList::kIdealWidth, 700);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    const struct {
        DesktopSection section;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {DesktopSection::clean, Qt::Key_Return, Qt::NoModifier},
        {DesktopSection::disk, Qt::Key_Enter, Qt::KeypadModifier},
        {DesktopSection::apps, Qt::Key_Space, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SidebarRow* row = list.row(c.section);
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row->hasFocus());
        QTest::keyClick(row, c.key, c.modifiers);
        EXPECT_EQ(model.desktopSection(), c.section) << row->text().toStdString();
        EXPECT_TRUE(row->isSelected());
    }
    // Return with a modifier is not a plain press of the row.
    list.row(DesktopSection::updates)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list.row(DesktopSection::updates), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(model.desktopSection(), DesktopSection::apps);
}

TEST(DesktopSidebarList, BadgesFollowTheStatesTheyRead) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    list.resize(DesktopSidebarList::kIdealWidth, 700);
    list.show();
    SidebarRow* updates = list.row(DesktopSection::updates);
    SidebarRow* disk = list.row(DesktopSection::disk);
    SidebarRow* toolbox = list.row(DesktopSection::toolbox);
    // Before the updates reading has answered the badge says checking, never a count or none.
    EXPECT_EQ(updates->badge(), SidebarBadge::progress());
    EXPECT_EQ(updates->accessibleValue(), "Looking");
    model.overview().publishUpdates(SoftwareUpdateReading{}, std::chrono::system_clock::now());
    EXPECT_EQ(updates->badge(), SidebarBadge::progress()) << "the app check has not answered";

    model.apps().setUpdatesChecking(true);
    EXPECT_EQ(updates->badge(), SidebarBadge::progress());
    EXPECT_TRUE(updates->spinner()->isVisible());
    EXPECT_EQ(updates->accessibleValue(), "Looking");
    model.apps().setUpdates({AppUpdate{.id = "a"}});
    model.apps().setUpdatesChecked(true);
    model.apps().setUpdatesChecking(false);
    EXPECT_EQ(updates->badge(), SidebarBadge::counted(1));
    EXPECT_FALSE(updates->spinner()->isVisible());
    EXPECT_EQ(updates->accessibleValue(), "1 waiting");
    model.apps().setUpdates({AppUpdate{.id = "a"}, AppUpdate{.id = "b"}, AppUpdate{.id = "c"}});
    EXPECT_EQ(updates->accessibleValue(), "3 waiting");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(updates);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Updates");
    EXPECT_EQ(accessible->text(QAccessible::Value), "3 waiting");

    model.diskScan().setPhase(DiskScanState::Phase::scanning());
    EXPECT_EQ(disk->badge(), SidebarBadge::progress());
    model.diskScan().setPhase(DiskScanState::Phase::ready());
    EXPECT_EQ(disk->badge(), SidebarBadge::none());

    model.quickTools().setAwakeEnabled(true);
    model.quickTools().setHiddenFilesShown(true);
    EXPECT_EQ(toolbox->badge(), SidebarBadge::counted(2));
    EXPECT_EQ(DesktopSidebarList::activeQuickTools(model.quickTools()), 2u);
    model.quickTools().setAwakeEnabled(false);
    EXPECT_EQ(toolbox->badge(), SidebarBadge::counted(1));
}

TEST(DesktopSidebarList, TheCleanBadgeFollowsTheCleanService) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    SidebarRow* clean = list.row(DesktopSection::clean);
    test::FakeShellServices fake;
    test::FakeShellCleanService service;
    fake.services.clean = &service;
    KitEnvironment::setOverrides(&list, EnvironmentOverrides{.services = &fake.services});
    EXPECT_EQ(clean->badge(), SidebarBadge::none());

    CleanScanProgress progress;
    progress.completedTargets = 3;
    progress.totalTargets = 10;
    service.setScan(true, progress, std::nullopt);
    EXPECT_EQ(clean->badge(), SidebarBadge::progress(0.3));
    EXPECT_FALSE(clean->spinner()->isVisibleTo(clean));
    service.setScan(true, std::nullopt, std::nullopt);
    EXPECT_TRUE(clean->spinner()->isVisibleTo(clean));

    CleanScanSnapshot snapshot;
    snapshot.findings.resize(12);
    service.setScan(false, std::nullopt, snapshot);
    EXPECT_EQ(clean->badge(), SidebarBadge::counted(12));
    EXPECT_EQ(clean->accessibleValue(), "12 waiting");

    // The services go away: no badge, and the service is no longer followed.
    KitEnvironment::setOverrides(&list, {});
    EXPECT_EQ(clean->badge(), SidebarBadge::none());
    service.setScan(true, std::nullopt, std::nullopt);
    EXPECT_EQ(clean->badge(), SidebarBadge::none());
}

TEST(DesktopSidebarList, FooterButtonsReachTheShellOnlyThroughServices) {
    test::ensureApp();
    VantryModel model;
    DesktopSidebarList list(model);
    list.resize(DesktopSidebarList::kIdealWidth, 700);
    list.show();
    EXPECT_EQ(list.settingsButton()->toolTip(), "Settings (Ctrl+,)");
    EXPECT_EQ(list.feedbackButton()->toolTip(), "Send feedback");
    // Without services nothing happens.
    QTest::mouseClick(list.settingsButton(), Qt::LeftButton);

    test::FakeShellServices fake;
    KitEnvironment::setOverrides(&list, EnvironmentOverrides{.services = &fake.services});
    QTest::mouseClick(list.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"openWindow(settings)"});
    // Both buttons sit below the scrolling list, Settings lowest.
    auto top = [&](QWidget* widget) { return widget->mapTo(&list, QPoint()).y(); };
    EXPECT_GT(top(list.settingsButton()), top(list.feedbackButton()));
    EXPECT_GT(top(list.feedbackButton()), top(list.row(DesktopSection::toolbox)));
}

}  // namespace
}  // namespace desktopSidebarListTest
}  // namespace vantry
