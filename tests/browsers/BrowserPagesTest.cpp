/*
 * Drives the browser extensions page, the profiles page and the extension inspector as real
 * widgets, with a recording scan service and a fake disk behind them. A test fills the shared
 * state through publish(), builds a page with show(), then reads its texts and rows or clicks on
 * it. Pages follow the state live, so several tests publish again while a page is open and expect
 * it to change without being rebuilt. What the pages ask of the services comes back as a scan
 * counter, a list of opened extensions and a list of disk calls.
 */
#include "browsers/BrowserWording.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/BrowserExtensionInspector.h"
#include "browsers/views/DesktopBrowserProfilesView.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "model/services/AppServices.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MetaRow.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"

#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace vantry {
namespace browserPagesTest {
namespace {

using namespace std::chrono_literals;
using test::findText;
using test::shownTexts;

// Stands in for the scan service and does no scanning: it counts requests and leaves the state
// alone, so results reach a page just when a test calls publish().
class RecordingBrowsers : public BrowserInventoryServicing {
public:
    // A QCoro task runs at once up to its first suspension and this one never suspends, so the
    // counter has already risen when the click or callback that asked for the scan returns.
    QCoro::Task<> scan() override {
        ++scans;
        co_return;
    }
    // Keeps the ids rather than references, so the record stays valid after the page or the lists
    // behind it are gone.
    void openExtensionsPage(const InstalledExtension& extension, const DetectedBrowser& browser) override {
        opened.emplace_back(extension.id(), browser.id);
    }
    int scans = 0;
    std::vector<std::pair<std::string, std::string>> opened;
};

// The extension ID is one letter repeated 32 times, which lets a test rebuild a row's full id,
// such as "brave/Default/" followed by 32 times a. The state is enabled by default; tests of the
// unknown state reset it.
InstalledExtension extensionOf(std::string browser, std::string profile, char letter, std::string name) {
    InstalledExtension extension;
    extension.browserID = std::move(browser);
    extension.profileName = std::move(profile);
    extension.extensionID = std::string(32, letter);
    extension.name = std::move(name);
    extension.version = "1.0";
    extension.isEnabled = true;
    return extension;
}

// The count of 0 means read and found empty. Tests with extensions set their own number, and those
// about unread records reset it, since an empty count means something else than 0.
BrowserProfile profileOf(std::string folder, std::string name, std::optional<std::string> email = std::nullopt) {
    BrowserProfile profile;
    profile.directoryName = std::move(folder);
    profile.displayName = std::move(name);
    profile.accountEmail = std::move(email);
    profile.extensionCount = 0;
    return profile;
}

// Chrome and Brave, each with the same extension in a "Default" profile.
std::vector<DetectedBrowser> twoBrowsers() {
    // Tests reach into the result by position: index 0 is Chrome with Reader then Tab Keeper,
    // index 1 is Brave with Reader. The counts are set by hand and have to match the extension
    // lists.
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    chrome.profiles = {profileOf("Default", "Ana", "ana@example.com")};
    chrome.profiles[0].extensionCount = 2;
    chrome.extensions = {extensionOf("google-chrome", "Default", 'a', "Reader"),
                         extensionOf("google-chrome", "Default", 'b', "Tab Keeper")};
    DetectedBrowser brave{"brave", "Brave", "com.brave.Browser", BrowserEngine::chromium, {}, {}};
    brave.profiles = {profileOf("Default", "Default")};
    brave.profiles[0].extensionCount = 1;
    brave.extensions = {extensionOf("brave", "Default", 'a', "Reader")};
    return {chrome, brave};
}

// Puts the state where a finished scan leaves it. The lists and the refusal go in before scanned
// is set and scanning is cleared, so the scan is not announced as done ahead of its results.
// Leaving out the later arguments clears any earlier unreadable browsers and refusal.
void publish(BrowserState& state, std::vector<DetectedBrowser> detected, std::vector<UnreadableBrowser> unreadable = {},
             bool refused = false) {
    state.setDetected(std::move(detected));
    state.setUnreadable(std::move(unreadable));
    state.setAccessRefused(refused);
    state.setScanned(true);
    state.setScanning(false);
}

// Owns the state, the fakes and the services that the pages point to. Each test holds its page in
// a local variable, so the page is gone before these members are destroyed.
class BrowserPagesTest : public ::testing::Test {
protected:
    BrowserPagesTest() {
        test::ensureApp();
        services.browsers = &browsers;
        services.disk = &disk;
        services.fileActions = &disk;
        // The inspector width is stored outside the page and would carry over from one test to the
        // next. Storing 0 brings back the default width.
        ColumnWidth column = DesktopBrowsersView::inspectorColumn();
        column.persist(0);
    }

    BrowserPageContext context() {
        BrowserPageContext made;
        made.state = &state;
        // Reads the member at call time, so a test can flip granted while the page is open and
        // then call permissionsChanged().
        made.fullDiskAccessGranted = [this] { return granted; };
        made.accessBanner = [this](std::function<void()> onRecheck) -> QWidget* {
            // Keeps the callback the page hands to its banner, so that a test can ask for the
            // recheck without a real button. It stays empty until a page has asked for a banner.
            recheck = std::move(onRecheck);
            auto* banner = new QLabel(QString::fromStdString(BrowserWording::accessBannerTitle()));
            return banner;
        };
        // A fixed clock, the same instant the stale-profile test counts back from, keeps ages
        // independent of the day the tests run.
        made.now = [] { return Date(std::chrono::seconds(1'800'000'000)); };
        return made;
    }

    // Builds a page on the fixture's context and lets the pending events run, so that layout is
    // done before a test measures or clicks. With false the page gets no services, which shows
    // that its buttons cope without them.
    template <class Page>
    std::unique_ptr<Page> show(bool withServices = true) {
        auto page = std::make_unique<Page>(context());
        if (withServices) KitEnvironment::setOverrides(page.get(), {.services = &services});
        page->resize(1100, 700);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }

    BrowserState state;
    RecordingBrowsers browsers;
    // Declared before the fake disk because members are initialised in this order and the fake is
    // given this list to write its calls to.
    std::vector<std::string> diskCalls;
    test::FakeDiskService disk{diskCalls};
    AppServices services;
    bool granted = false;
    std::function<void()> recheck;
};

// Looks a row up by its full id, since the same extension ID occurs in both browsers. Empty
// entries in the list are skipped, and a missing row gives null, which press() reports.
BrowserExtensionRow* rowOf(DesktopBrowsersView& page, const std::string& id) {
    for (const auto& row : page.list()->rows()) {
        if (row && row->extensionID() == id) return row;
    }
    return nullptr;
}

// The assertion returns from this helper alone: a missing row fails the test and skips the click,
// but the calling test carries on.
void press(BrowserExtensionRow* row, Qt::KeyboardModifiers modifiers = {}) {
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, modifiers, row->rect().center());
}

TEST_F(BrowserPagesTest, EmptyStatesNameThePhase) {
    auto page = show<DesktopBrowsersView>();
    EXPECT_TRUE(findText(page.get(), "Your browsers haven't been looked at yet."));
    EXPECT_EQ(page->subtitle(), "Browser profiles and extensions");
    // Scanning with nothing scanned yet has its own text, distinct from both the untouched state
    // and the finished scan without results that follows.
    state.setScanning(true);
    EXPECT_TRUE(findText(page.get(), "Reading browser profiles\u2026"));
    EXPECT_TRUE(page->rescanButton()->isScanning());
    publish(state, {});
    EXPECT_TRUE(findText(page.get(), "No browser extensions found."));
    EXPECT_TRUE(findText(page.get(), "Profiles and extensions were read from Chrome, Brave, Edge, Vivaldi and Firefox."));
    EXPECT_FALSE(page->rescanButton()->isScanning());

    publish(state, {}, {}, true);
    ASSERT_TRUE(page->list()->banner());
    EXPECT_EQ(page->subtitle(), "Your browsers haven't been read");
    // The banner has to have been built for the callback to be there. Calling it asks the service
    // for a scan; it is the next publish(), without a refusal, that removes the banner.
    ASSERT_TRUE(recheck);
    recheck();
    EXPECT_EQ(browsers.scans, 1);
    publish(state, twoBrowsers());
    EXPECT_FALSE(page->list()->banner());
    EXPECT_TRUE(page->list()->showsList());
}

TEST_F(BrowserPagesTest, SectionsChipsAndNotes) {
    auto browsersList = twoBrowsers();
    auto& chrome = browsersList[0];
    // The first extension supplies three chips at once: "Disabled", "Sideloaded" and "Reads all
    // sites". The second, with its state reset and one pattern, supplies "Status unknown" and "1
    // site".
    chrome.extensions[0].installSource = ExtensionInstallSource::sideloaded;
    chrome.extensions[0].isEnabled = false;
    chrome.extensions[0].hostPermissions = {"https://a.example/*", "<all_urls>"};
    chrome.extensions[1].hostPermissions = {"*://*/*"};
    chrome.extensions[1].isEnabled.reset();
    chrome.profiles.push_back(profileOf("Profile 1", "Work"));
    // An empty count with nothing listed gives the unknown texts, while the Firefox profile below
    // keeps its 0 and gives "No extensions in this profile."
    chrome.profiles.back().extensionCount.reset();
    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    firefox.profiles = {profileOf("x.default-release", "default-release")};
    browsersList.push_back(firefox);
    publish(state, browsersList, {{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi"}});
    auto page = show<DesktopBrowsersView>();
    QStringList texts = shownTexts(page.get());
    for (const auto& row : page->list()->rows()) texts << row->chipTexts();
    for (const char* expected : {"Disabled", "Sideloaded", "Reads all sites", "Status unknown", "1 site", "2 extensions",
                                 "Extensions unknown", "This profile's extensions couldn't be read.",
                                 "No extensions in this profile.", "\u00b7 Signed out", "ana@example.com", "Vivaldi",
                                 "Its folder couldn't be read, so what it keeps is unknown."}) {
        EXPECT_TRUE(texts.contains(expected)) << expected;
    }
    // Only Chromium profiles without an account say they are signed out: Brave here, not Firefox.
    EXPECT_EQ(texts.count("\u00b7 Signed out"), 2);  // Chrome's "Work" and Brave's "Default"
    // Adds up as 2 + 1 + 0 = 3 extensions and 2 + 1 + 1 = 4 profiles. One profile has an address,
    // and Vivaldi adds to the unreadable part but to no other count.
    EXPECT_EQ(page->subtitle(), "3 extensions \u00b7 4 profiles \u00b7 1 account \u00b7 1 browser couldn't be read");
}

// The second line of a profile's header: the browser's name, then the
// address or "· Signed out" right after it, the address shown whole while
// the row has room for it.
TEST_F(BrowserPagesTest, AProfileHeaderKeepsTheAddressBesideTheBrowsersName) {
    publish(state, twoBrowsers());
    auto page = show<DesktopBrowsersView>();
    // The inspector open beside the list leaves it its narrower width.
    press(rowOf(*page, "google-chrome/Default/" + std::string(32, 'a')));
    // Opening the inspector narrows the list, and the new layout has to be in place before
    // positions and widths are read.
    QCoreApplication::processEvents();
    KitText* address = findText(page.get(), "ana@example.com");
    KitText* chrome = findText(page.get(), "Google Chrome");
    ASSERT_TRUE(address && chrome);
    // A width of at least the size hint means the address is not cut short.
    EXPECT_GE(address->width(), address->sizeHint().width());
    // Both edges are mapped to the page because the two labels may sit in different parents. The
    // difference is the gap from the right end of the name to the left end of the address.
    EXPECT_LT(address->mapTo(page.get(), QPoint(0, 0)).x() - chrome->mapTo(page.get(), QPoint(chrome->width(), 0)).x(), 40);
    KitText* brave = findText(page.get(), "Brave");
    KitText* signedOut = findText(page.get(), "\u00b7 Signed out");
    ASSERT_TRUE(brave && signedOut);
    EXPECT_LT(signedOut->mapTo(page.get(), QPoint(0, 0)).x() - brave->mapTo(page.get(), QPoint(brave->width(), 0)).x(), 12);
    // With the room to spare, each stays on one line.
    for (KitText* text : {chrome, brave, signedOut}) EXPECT_EQ(text->height(), address->height()) << text->text().toStdString();
}

// A profile with five extensions listed, some of its records unread: the
// Profiles page and the extensions list both count the five, and neither
// calls them unknown.
TEST_F(BrowserPagesTest, AProfilesListedExtensionsAreNeverUnknown) {
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    chrome.profiles = {profileOf("Default", "Ana", "ana@example.com")};
    // The empty count says that some records were unread, and the listed number of 5 has to agree
    // with the five extensions added below.
    chrome.profiles[0].extensionCount.reset();
    chrome.profiles[0].extensionsListed = 5;
    for (char letter : {'a', 'b', 'c', 'd', 'e'})
        chrome.extensions.push_back(extensionOf("google-chrome", "Default", letter, std::string("Tool ") + letter));
    publish(state, {chrome});
    auto profiles = show<DesktopBrowserProfilesView>();
    ASSERT_EQ(profiles->rows().size(), 1u);
    EXPECT_EQ(profiles->rows()[0]->countText(), "5 extensions, some unread");
    auto extensions = show<DesktopBrowsersView>();
    const QStringList texts = shownTexts(extensions.get());
    EXPECT_TRUE(texts.contains("5 extensions, some unread")) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("Extensions unknown"));
    EXPECT_FALSE(shownTexts(profiles.get()).contains("Extensions unknown"));
}

TEST_F(BrowserPagesTest, SelectionDrivesTheInspector) {
    publish(state, twoBrowsers());
    auto page = show<DesktopBrowsersView>();
    const std::string reader = "google-chrome/Default/" + std::string(32, 'a');
    const std::string keeper = "google-chrome/Default/" + std::string(32, 'b');
    const std::string braveReader = "brave/Default/" + std::string(32, 'a');

    press(rowOf(*page, reader));
    ASSERT_TRUE(page->inspector()->isShown());
    EXPECT_EQ(page->inspector()->currentItem()->first, reader);
    EXPECT_TRUE(rowOf(*page, reader)->isSelected());

    // A Ctrl click adds the row to the selection, yet the inspector stays on the item it already
    // showed. The plain click that follows moves it to the second row.
    press(rowOf(*page, keeper), Qt::ControlModifier);
    EXPECT_EQ(page->selection(), (std::set<std::string>{reader, keeper}));
    EXPECT_EQ(page->inspector()->currentItem()->first, reader);

    press(rowOf(*page, keeper));
    EXPECT_EQ(page->inspector()->currentItem()->first, keeper);

    // The same extension in Brave's equally named profile is its own row.
    press(rowOf(*page, braveReader));
    EXPECT_FALSE(rowOf(*page, reader)->isSelected());
    auto* panel = qobject_cast<BrowserExtensionInspector*>(page->inspector()->panel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->extension().browserID, "brave");

    // The range runs from the last plain click, on Brave's row at the end, up to Chrome's first
    // row, and so takes in the row between them.
    press(rowOf(*page, reader), Qt::ShiftModifier);
    EXPECT_EQ(page->selection().size(), 3u);  // Chrome's two rows and Brave's, in list order

    // Clearing the selection does not close the inspector; here it takes the panel's own close
    // button.
    page->setSelection({});
    EXPECT_TRUE(page->inspector()->isShown());
    test::click(panel->closeButton());
    EXPECT_FALSE(page->inspector()->isShown());
}

TEST_F(BrowserPagesTest, TheInspectorFollowsTheStateLive) {
    publish(state, twoBrowsers());
    auto page = show<DesktopBrowsersView>();
    const std::string keeper = "google-chrome/Default/" + std::string(32, 'b');
    page->setSelection({keeper});
    ASSERT_TRUE(page->inspector()->isShown());

    auto updated = twoBrowsers();
    // Index 1 is the selected extension. Its id has no version in it, so the open panel stays on
    // the same item and shows the new value.
    updated[0].extensions[1].version = "2.0";
    publish(state, updated);
    auto* panel = qobject_cast<BrowserExtensionInspector*>(page->inspector()->panel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->extension().version, "2.0");

    // Takes the selected extension out of the state. With its item gone the inspector closes,
    // unlike after a mere clearing of the selection.
    updated[0].extensions.pop_back();
    publish(state, updated);
    EXPECT_FALSE(page->inspector()->isShown());
}

TEST_F(BrowserPagesTest, TheInspectorWidthIsKeptWithinItsLimits) {
    publish(state, twoBrowsers());
    const std::string reader = "google-chrome/Default/" + std::string(32, 'a');
    // Pairs of stored and shown width: 100 is raised to 300, 900 is cut to 520, 0 falls back to
    // 360, and 410 lies within the limits and is kept. The width is stored before each page is
    // built.
    for (auto [stored, shown] : {std::pair{100.0, 300.0}, {900.0, 520.0}, {0.0, 360.0}, {410.0, 410.0}}) {
        DesktopBrowsersView::inspectorColumn().persist(stored);
        auto page = show<DesktopBrowsersView>();
        page->setSelection({reader});
        ASSERT_TRUE(page->inspector()->panelWidth()) << stored;
        EXPECT_EQ(*page->inspector()->panelWidth(), shown) << stored;
    }
}

TEST_F(BrowserPagesTest, InspectorFactsAndActions) {
    auto list = twoBrowsers();
    auto& extension = list[0].extensions[0];
    extension.installSource = ExtensionInstallSource::sideloaded;
    extension.manifestVersion = 3;
    // A size of 0 is known and reads "none". An unset size leaves the row out, as the Firefox test
    // below shows.
    extension.sizeOnDisk = 0;
    extension.folderPath = "/home/ana/.config/google-chrome/Default/Extensions/a/1.0_0";
    extension.hostPermissions = {"<all_urls>", "https://a.example/*"};
    extension.permissions = {"<all_urls>", "tabs"};
    extension.isEnabled.reset();
    BrowserExtensionInspector panel(list[0], extension, {});
    KitEnvironment::setOverrides(&panel, {.services = &services});
    QStringList facts;
    for (MetaRow* row : panel.facts()) facts << row->label() + "=" + row->value();
    // The order of the rows is part of the check. The profile name and the account come from the
    // browser's profile whose folder matches the extension, so "Default" shows as "Ana".
    EXPECT_EQ(facts, (QStringList{"Status=Unknown", "Version=1.0", "Extension ID=" + QString(32, 'a'), "Profile=Ana",
                                  "Account=ana@example.com", "Source=Sideloaded (off-store)", "Manifest=MV3", "Size=none",
                                  "Updated=unknown"}));
    EXPECT_TRUE(panel.unknownNote());
    ASSERT_EQ(panel.siteEntries().size(), 2u);
    // The all-sites entry stands out by colour in the site list, but the same entry among the
    // permissions looks like its neighbour.
    EXPECT_NE(panel.siteEntries()[0]->palette().color(QPalette::WindowText),
              panel.siteEntries()[1]->palette().color(QPalette::WindowText));
    ASSERT_EQ(panel.permissionEntries().size(), 2u);
    EXPECT_EQ(panel.permissionEntries()[0]->palette().color(QPalette::WindowText),
              panel.permissionEntries()[1]->palette().color(QPalette::WindowText));

    panel.show();
    test::click(panel.openButton());
    ASSERT_EQ(browsers.opened.size(), 1u);
    EXPECT_EQ(browsers.opened[0], (std::pair<std::string, std::string>{extension.id(), "google-chrome"}));
    ASSERT_TRUE(panel.revealButton());
    test::click(panel.revealButton());
    // Comparing the whole list also shows that opening the extension's page made no disk call.
    EXPECT_EQ(diskCalls, std::vector<std::string>{"disk.revealInFinder " + *extension.folderPath});
}

TEST_F(BrowserPagesTest, AFirefoxAddonLeavesOutWhatItDoesNotHave) {
    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    // The browser has no profile by this folder name, so the panel falls back to the folder itself
    // and leaves out the account row.
    auto extension = extensionOf("firefox", "gone.profile", 'z', "Reader");
    BrowserExtensionInspector panel(firefox, extension, {});
    QStringList labels;
    for (MetaRow* row : panel.facts()) labels << row->label();
    EXPECT_EQ(labels, (QStringList{"Status", "Version", "Extension ID", "Profile", "Source", "Updated"}));
    EXPECT_EQ(panel.facts()[3]->value(), "gone.profile");
    EXPECT_FALSE(panel.unknownNote());
    EXPECT_FALSE(panel.revealButton());
    EXPECT_TRUE(panel.siteEntries().empty());
    EXPECT_TRUE(findText(&panel, "Firefox"));
    // Without services the buttons do nothing.
    panel.show();
    test::click(panel.openButton());
    EXPECT_TRUE(browsers.opened.empty());
}

TEST_F(BrowserPagesTest, RescanAndTheFullDiskAccessWatch) {
    publish(state, twoBrowsers());
    auto bare = show<DesktopBrowsersView>(false);
    test::click(bare->rescanButton());
    EXPECT_EQ(browsers.scans, 0);

    auto page = show<DesktopBrowsersView>();
    test::click(page->rescanButton());
    EXPECT_EQ(browsers.scans, 1);
    // Just the change from not granted to granted starts a scan. The counter goes from 1 to 2 at
    // that step and stays there when access is reported again unchanged or is taken away.
    granted = false;
    page->permissionsChanged();
    EXPECT_EQ(browsers.scans, 1);
    granted = true;
    page->permissionsChanged();
    EXPECT_EQ(browsers.scans, 2);
    page->permissionsChanged();  // no change
    granted = false;
    page->permissionsChanged();
    EXPECT_EQ(browsers.scans, 2);
}

TEST_F(BrowserPagesTest, ProfilesPageStaleRowsAndSummary) {
    const Date now = Date(std::chrono::seconds(1'800'000'000));
    // One second past the limit, the smallest age that counts as stale.
    const auto stale = std::chrono::seconds(BrowserWording::kStaleProfileAgeSeconds) + 1s;
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    chrome.profiles = {profileOf("Default", "Ana", "ana@example.com"), profileOf("Profile 1", "Old"),
                       profileOf("Profile 2", "Older")};
    chrome.profiles[0].isActive = true;
    chrome.profiles[0].lastActiveAt = now - stale;
    chrome.profiles[0].extensionCount = 1;
    chrome.profiles[1].lastActiveAt = now - stale - 100h;
    chrome.profiles[2].lastActiveAt = now - 1h;
    chrome.profiles[2].extensionCount.reset();
    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    firefox.profiles = {profileOf("a.default", "default")};
    firefox.profiles[0].lastActiveAt = now - stale;
    publish(state, {chrome, firefox});
    auto page = show<DesktopBrowserProfilesView>();
    // Stale are Chrome's first two profiles and the Firefox one. The third Chrome profile was
    // opened an hour ago, and rows keep the order of browsers and profiles, so it is row 2.
    EXPECT_EQ(page->staleProfiles().size(), 3u);
    EXPECT_EQ(page->headline()->text(), "3 profiles haven't been opened in months.");
    EXPECT_TRUE(page->explanation()->text().startsWith("A profile you have stopped opening"));
    ASSERT_EQ(page->rows().size(), 4u);
    EXPECT_TRUE(page->rows()[0]->isStale());
    EXPECT_TRUE(page->rows()[0]->detailText().startsWith("Not opened since "));
    EXPECT_EQ(page->rows()[0]->avatarSymbol(), "person.crop.circle.fill");
    EXPECT_EQ(page->rows()[0]->countText(), "1 extension");
    // A count of 0 leaves the cell blank here, whereas an unknown count is spelled out, as row 2
    // shows.
    EXPECT_EQ(page->rows()[1]->countText(), "");
    EXPECT_FALSE(page->rows()[2]->isStale());
    EXPECT_EQ(page->rows()[2]->detailText(), "");
    EXPECT_EQ(page->rows()[2]->countText(), "Extensions unknown");
    EXPECT_EQ(page->subtitle(), "2 browsers \u00b7 4 profiles");

    // The unreadable browser takes over the headline and the explanation, but the stale rows stay
    // marked.
    publish(state, {chrome, firefox}, {{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi"}});
    EXPECT_EQ(page->headline()->text(), "Vivaldi is installed, and its folder couldn't be read.");
    EXPECT_EQ(page->explanation()->text(), "What it keeps is unknown rather than nothing.");
    EXPECT_TRUE(page->rows()[0]->isStale());
    EXPECT_EQ(page->subtitle(), "2 browsers \u00b7 4 profiles \u00b7 1 browser couldn't be read");
}

TEST_F(BrowserPagesTest, ProfilesPageEmptyStatesAndRescan) {
    auto page = show<DesktopBrowserProfilesView>();
    EXPECT_TRUE(findText(page.get(), "Your browsers haven't been looked at yet."));
    EXPECT_TRUE(page->subtitle().isEmpty());
    state.setScanning(true);
    EXPECT_EQ(page->subtitle(), "Looking\u2026");
    EXPECT_TRUE(findText(page.get(), "Looking for browsers\u2026"));
    publish(state, {});
    EXPECT_TRUE(findText(page.get(), "No browsers found."));
    publish(state, {}, {}, true);
    EXPECT_TRUE(page->banner());
    test::click(page->rescanButton());
    EXPECT_EQ(browsers.scans, 1);
    // The page was built without access, so this is the change it watches for, and it adds a
    // second scan to the one from the button.
    granted = true;
    page->permissionsChanged();
    EXPECT_EQ(browsers.scans, 2);
}

}  // namespace
}  // namespace browserPagesTest
}  // namespace vantry
