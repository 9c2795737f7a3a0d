#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/services/AppsState.h"
#include "apps/views/UpdatesListView.h"
#include "docket/DocketBuilders.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/services/OverviewState.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/OverviewGrid.h"
#include "app/views/SidebarRow.h"
#include "support/FixtureAptState.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace updatesWaitingSurfacesTest {
namespace {

InstalledApp installed(const std::string& name, const std::string& package) {
    InstalledApp app("/usr/share/applications/" + name + ".desktop", name,
                     "/usr/share/applications/" + name + ".desktop", std::nullopt, "1.0-1", 1000, 0, {},
                     std::nullopt, std::nullopt, false, false, "", false, std::nullopt);
    if (!package.empty()) {
        app.owner = AppOwner::dpkg;
        app.package = package;
    }
    return app;
}

// The package system of a fixture with 145 upgradable packages, two of them
// desktop applications, read by apt itself: the Overview's card, the digest's
// task, the sidebar's badge and the Updates page all say the one count, and
// the page's system group the one download size.
TEST(UpdatesWaitingSurfaces, TheOverviewAndTheUpdatesPageCountTheSameUpdates) {
    if (::access("/usr/bin/apt", X_OK) != 0 || ::access("/usr/bin/apt-cache", X_OK) != 0)
        GTEST_SKIP() << "apt is not installed";
    test::ensureApp();
    test::TempFolder root;
    const auto fixture = test::writeFixtureAptState(root.path(), 145, {"gimp", "inkscape"});
    test::ScopedSystemRoot systemRoot(root.path());

    LinuxSoftwareUpdates::Parts parts;
    LinuxSoftwareUpdates source(std::move(parts));
    auto listed = source.read();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->updates.size(), 145u) << "apt read the fixture's lists";
    auto sized = source.withSizes(*listed);
    ASSERT_TRUE(sized);

    VantryModel model;
    model.overview().publishUpdates(sized, std::chrono::system_clock::now());
    // The Debian step over the same reading: the two apps' packages.
    std::vector<InstalledApp> apps{installed("GIMP", "gimp"), installed("Inkscape", "inkscape"), installed("Atlas", "")};
    model.apps().setInstalled(apps);
    model.apps().setUpdates(AppUpdateFeeds::debianUpdates(sized->updates, apps, {"/usr/bin/pkexec", "/usr/bin/apt-get", ""}));
    model.apps().setUpdatesChecked(true);
    ASSERT_EQ(model.apps().updates().size(), 2u);

    // The Overview's card.
    OverviewGrid grid(model);
    grid.resize(1000, 800);
    grid.refresher().refreshNow();
    QApplication::processEvents();
    const auto& cards = grid.boardState().board().cards;
    const auto card = std::ranges::find(cards, BentoWidget::updates, &BentoCard::widget);
    ASSERT_NE(card, cards.end());
    ASSERT_TRUE(card->content);
    const auto* proposal = card->content->as<ProposalContent>();
    ASSERT_TRUE(proposal && proposal->headline);
    EXPECT_EQ(*proposal->headline, "145 are behind");

    // The digest's task over the Overview's reading.
    auto task = DocketReadings::updatesTask(model.overview().pendingUpdates(), model.overview().updatesReadAt(),
                                            std::string("GNOME Software"));
    ASSERT_TRUE(task);
    ASSERT_TRUE(task->hero.count);
    EXPECT_EQ(*task->hero.count, 145);
    const std::string size = formatByteCount(fixture.downloadBytes);
    EXPECT_EQ(task->value, size);

    // The Updates page lists what the Overview counts, each once: the two
    // apps carry their packages' updates, the system's group the rest.
    test::FakeShellServices fake;
    fake.apps.updaterName = "GNOME Software";
    UpdatesListView page(model.apps());
    KitEnvironment::setOverrides(&page, {.services = &fake.services});
    page.resize(900, 700);
    page.show();
    QApplication::processEvents();
    page.setQuery(QStringLiteral(" "));  // a search of spaces filters nothing; the page rebuilds
    page.setQuery(QString());
    const auto& sections = page.sections();
    const auto system = std::ranges::find(sections, std::string("system"), &UpdateSection::id);
    ASSERT_NE(system, sections.end());
    // The fixture's package n downloads 1,572,864 + n bytes; the apps' are the first two.
    const std::int64_t otherBytes = fixture.downloadBytes - 1'572'864 - (1'572'864 + 1);
    EXPECT_EQ(system->title, "System packages \u00B7 143 \u00B7 " + formatByteCount(otherBytes));
    EXPECT_EQ(system->entries.size(), 143u);
    EXPECT_EQ(system->subtitle, systemUpdatesNote(std::string("GNOME Software")));
    const auto inPlace = std::ranges::find(sections, std::string("inplace"), &UpdateSection::id);
    ASSERT_NE(inPlace, sections.end());
    EXPECT_EQ(inPlace->entries.size(), 2u) << "the two apps in place of their packages";
    EXPECT_EQ(std::ranges::find(sections, std::string("current"), &UpdateSection::id)->entries.size(), 1u)
        << "Atlas alone is up to date";
    ASSERT_TRUE(PageChrome::of(&page)->modifier().subtitle);
    EXPECT_TRUE(PageChrome::of(&page)->modifier().subtitle->starts_with("145 available"))
        << *PageChrome::of(&page)->modifier().subtitle;
    auto* updater = qobject_cast<QAbstractButton*>(page.updaterButton());
    ASSERT_TRUE(updater);
    EXPECT_EQ(updater->text(), QStringLiteral("Open GNOME Software"));

    // The sidebar's badge.
    DesktopDashboardView window(model);
    KitEnvironment::setOverrides(&window, {.services = &fake.services});
    SidebarRow* row = window.sidebar()->row(DesktopSection::updates);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->badge().rowBadgeNumber(), 145u);

    // Without an updater nothing offers to open one, and the group says so.
    fake.apps.updaterName.reset();
    UpdatesListView bare(model.apps());
    KitEnvironment::setOverrides(&bare, {.services = &fake.services});
    bare.setQuery(QStringLiteral("lib-fixture-1"));
    bare.setQuery(QString());
    EXPECT_FALSE(bare.updaterButton());
    const auto plain = std::ranges::find(bare.sections(), std::string("system"), &UpdateSection::id);
    ASSERT_NE(plain, bare.sections().end());
    EXPECT_EQ(plain->subtitle, systemUpdatesNote(std::nullopt));
}

}  // namespace
}  // namespace updatesWaitingSurfacesTest
}  // namespace vantry
