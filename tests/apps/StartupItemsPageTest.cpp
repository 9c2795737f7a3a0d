#include "AppsPagesFixture.h"

#include "RecordingAppsService.h"
#include "apps/views/StartupListView.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/ToggleSwitch.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace startupItemsPageTest {
namespace {

using namespace appspagestest;

// MARK: - Startup items

BTMItem startupItem(std::string id, bool enabled, BTMItem::Section section, BTMItem::Kind kind = BTMItem::Kind::agent) {
    BTMItem item;
    item.id = id;
    item.name = id;
    item.identifier = id;
    item.enabled = enabled;
    item.section = section;
    item.kind = kind;
    return item;
}

TEST(StartupPage, HeadlinesAndEmptyNotesFollowTheReading) {
    Harness h;
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    EXPECT_EQ(page->headline(), "Not read yet");
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Startup items haven't been read yet."));
    h.apps.setStartupScanning(true);
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Reading startup items\u2026"));
    h.apps.setStartupScanning(false);
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, "Nothing opens at login or runs in the background");
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Nothing runs at startup."));

    // A listed read stays on screen while it is read again.
    h.apps.setStartupItems({startupItem("a", true, BTMItem::Section::openAtLogin)});
    h.apps.setStartupScanning(true);
    EXPECT_FALSE(page->emptyContent());
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, "Reading what opens at login\u2026");
}

TEST(StartupPage, UnreadableListAsksThroughThePrompt) {
    Harness h;
    std::vector<StartupReadState> asked;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(false);
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power, [&asked](StartupReadState state) {
        asked.push_back(state);
        return new QWidget;
    }));
    h.power.setHelperApproved(true);
    EXPECT_EQ(asked, (std::vector<StartupReadState>{StartupReadState::unreadableHelperOff,
                                                    StartupReadState::unreadableHelperSilent}));
    EXPECT_EQ(page->headline(), "This list couldn't be read");
}

TEST(StartupPage, SwitchAsksTheServiceAndFollowsOnlyWhatItPublishes) {
    Harness h;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    h.apps.setStartupItems({startupItem("agent", true, BTMItem::Section::allowInBackground)});
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<ToggleSwitch*>(), 5000);
    auto* toggle = page->findChild<ToggleSwitch*>();
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("agent, open at startup"));
    EXPECT_TRUE(toggle->isOn());
    toggle->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"switch agent off"}));
    // Refused: nothing was published, so the switch stays on.
    EXPECT_TRUE(toggle->isOn());
    h.apps.setStartupItems({startupItem("agent", false, BTMItem::Section::allowInBackground)});
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<ToggleSwitch*>() && !page->findChild<ToggleSwitch*>()->isOn(), 5000);
}

TEST(StartupPage, SectionsScopesAndMenus) {
    Harness h;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    auto withPath = startupItem("login", true, BTMItem::Section::openAtLogin, BTMItem::Kind::group);
    withPath.appPath = "/usr/share/applications/login.desktop";
    withPath.childCount = 3;
    h.apps.setStartupItems({withPath, startupItem("bare", true, BTMItem::Section::allowInBackground)});
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    EXPECT_EQ(page->browser()->listedIDs(), (std::vector<QString>{"login", "bare"}));
    page->setScope(StartupScope::disabled);
    EXPECT_TRUE(page->browser()->listedIDs().empty());
    EXPECT_EQ(page->headline(), "2 items open at login or run in the background");

    QMenu bare;
    page->fillMenu(h.apps.startupItems()[1], bare);
    EXPECT_FALSE(menuAction(bare, QStringLiteral("Show in Files")));
    QMenu login;
    page->fillMenu(withPath, login);
    menuAction(login, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(h.diskCalls, (std::vector<std::string>{"disk.revealInFinder /usr/share/applications/login.desktop"}));

    // Kind and count chips; an unknown kind with no children has none.
    auto chips = [](const BTMItem& item) {
        std::unique_ptr<QWidget> row(StartupListView::makeRow(item, {}, {}));
        QStringList texts;
        for (MiniChip* chip : row->findChildren<MiniChip*>()) texts << chip->content();
        return texts;
    };
    EXPECT_EQ(chips(withPath), (QStringList{"Bundle", "+3"}));
    EXPECT_TRUE(chips(startupItem("x", true, BTMItem::Section::openAtLogin, BTMItem::Kind::unknown)).isEmpty());
    // A unit whose state no switch changes says that state beside its kind.
    auto masked = startupItem("sync.service", false, BTMItem::Section::allowInBackground);
    masked.unitState = "masked";
    EXPECT_EQ(chips(masked), (QStringList{"Agent", "masked"}));
}

}  // namespace
}  // namespace startupItemsPageTest
}  // namespace vantry
