/*
 * Runs the browser scanner over a temporary home folder filled with the layouts that browsers
 * leave behind, and checks which browsers, profiles and extensions come out. The fixture writes
 * the files before each test and points the table of places at that folder. From there the tests
 * scan it whole, scan it without access, scan a separate support folder with a changed catalogue,
 * or ask for the root folders alone. Results come in catalogue order and, within a browser, in the
 * order of its roots, which the checks by index rely on.
 */
#include "browsers/BrowserInventoryScanner.h"
#include "platform/Places.h"

#include "BrowserFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace vantry {
namespace browserScannerTest {
namespace {

using test::extensionID;
using test::TempFolder;
using test::writeChromiumExtension;

// Builds the smallest extensions.json with one add-on. The extra pair of braces makes "addons" an
// array holding one object. No enabled flag is written, and the scan test expects such an add-on
// to read as enabled.
std::string firefoxAddons(const std::string& id) {
    return nlohmann::json({{"addons",
                            {{{"id", id}, {"type", "extension"}, {"location", "app-profile"}, {"version", "1"}}}}})
        .dump();
}

// A home with every layout a browser leaves: the Application Support
// folders the rules name, and the Linux package, snap and flatpak copies.
class BrowserScannerTest : public ::testing::Test {
protected:
    BrowserScannerTest() {
        const std::string support = "home/Library/Application Support/";
        // Chrome in Application Support, signed in.
        home.write(support + "Google/Chrome/Local State",
                   R"({"profile": {"last_used": "Default", "info_cache": {"Default": {"name": "Ana",
                       "user_name": "ana@example.com"}}}})");
        // An empty Preferences file is enough to make the folder a profile; a folder without one
        // is passed over, as the catalogue test shows with Brave.
        home.write(support + "Google/Chrome/Default/Preferences", "{}");
        writeChromiumExtension(home, "home/Library/Application Support/Google/Chrome/Default", extensionID('a'), "1_0",
                               R"({"name": "Mac Layout", "version": "1"})");
        // Chromium from the distribution and from its snap: both hold "Default".
        home.write("home/.config/chromium/Default/Preferences",
                   R"({"extensions": {"settings": {")" + extensionID('b') + R"(": {"state": 1, "location": 4}}}})");
        writeChromiumExtension(home, "home/.config/chromium/Default", extensionID('b'), "2_0",
                               R"({"name": "Deb Add-on", "version": "2"})");
        // Same folder name as the package's profile above, which forces the scanner to tell the
        // two apart.
        home.write("home/snap/chromium/common/chromium/Default/Preferences", "{}");
        writeChromiumExtension(home, "home/snap/chromium/common/chromium/Default", extensionID('c'), "1_0",
                               R"({"name": "Snap Add-on", "version": "1"})");
        // Brave as a flatpak, profiles without extensions.
        home.write("home/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Preferences", "{}");
        // Edge's folder is a file: not installed.
        home.write("home/.config/microsoft-edge", "");
        // Vivaldi's folder cannot be listed.
        home.mkdir("home/.config/vivaldi/Default");
        // Firefox ESR's own folder with profiles.ini, and the snap.
        home.write("home/.mozilla/firefox/profiles.ini",
                   "[Profile0]\nName=default-esr\nIsRelative=1\nPath=k3j2.default-esr\nDefault=1\n");
        home.write("home/.mozilla/firefox/k3j2.default-esr/extensions.json", firefoxAddons("esr@example.org"));
        // Newer releases make their profiles under the XDG config folder.
        home.write("home/.config/mozilla/firefox/profiles.ini",
                   "[Profile0]\nName=default-esr\nIsRelative=1\nPath=fpxg.default-esr\n");
        home.write("home/.config/mozilla/firefox/fpxg.default-esr/extensions.json", firefoxAddons("xdg@example.org"));
        // This copy has no profiles.ini, so its profile has to be found from the folder itself.
        home.write("home/snap/firefox/common/.mozilla/firefox/p9q8.default/extensions.json",
                   firefoxAddons("snap@example.org"));
    }

    // Points home, system root and mount table into the temporary folder, so the browsers of the
    // machine running the tests do not get into the results.
    Places places() const {
        Places::Sources sources;
        sources.home = home / "home";
        sources.systemRoot = home / "root";
        sources.mountTableRoot = home / "mounts";
        sources.uid = ::getuid();
        return Places(sources);
    }

    TempFolder home;
};

// Returns a pointer into the given inventory, valid while that inventory lives unchanged, or null
// when the browser was not listed.
const DetectedBrowser* find(const BrowserInventory& inventory, const std::string& id) {
    for (const auto& browser : inventory.browsers) {
        if (browser.id == id) return &browser;
    }
    return nullptr;
}

TEST_F(BrowserScannerTest, EveryLayoutOfTheHomeInCatalogueOrder) {
    const Places table = places();
    const auto scanner = BrowserInventoryScanner::standard(table);
    BrowserInventory inventory;
    {
        // The folder is shut for the length of this block, so the scan meets it unreadable while
        // later clean-up does not.
        test::UnreadableFolder shut(home / "home/.config/vivaldi");
        inventory = scanner.scan(true);
    }
    EXPECT_FALSE(inventory.accessRefused);
    std::vector<std::string> ids;
    for (const auto& browser : inventory.browsers) ids.push_back(browser.id);
    // Edge is missing because its path is a file. Vivaldi is missing here too, but is reported as
    // unreadable, since its folder exists and could not be listed.
    EXPECT_EQ(ids, (std::vector<std::string>{"google-chrome", "brave", "chromium", "firefox"}));
    EXPECT_EQ(inventory.unreadable, (std::vector<UnreadableBrowser>{{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi"}}));

    const auto* chrome = find(inventory, "google-chrome");
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->bundleID, "com.google.Chrome");
    EXPECT_EQ(chrome->engine, BrowserEngine::chromium);
    ASSERT_EQ(chrome->profiles.size(), 1u);
    // The address comes from the info_cache entry in Local State, and the active mark from
    // last_used naming this folder.
    EXPECT_EQ(chrome->profiles[0].accountEmail, "ana@example.com");
    EXPECT_TRUE(chrome->profiles[0].isActive);

    const auto* brave = find(inventory, "brave");
    ASSERT_TRUE(brave);
    EXPECT_EQ(brave->profiles.size(), 1u);
    EXPECT_TRUE(brave->extensions.empty());

    // The snap's "Default" is told apart from the package's.
    const auto* chromium = find(inventory, "chromium");
    ASSERT_TRUE(chromium);
    ASSERT_EQ(chromium->profiles.size(), 2u);
    // The first root keeps the plain folder name and the later one takes its path instead, while
    // both are displayed as "Default". Extension ids contain the folder name, so without this the
    // same extension in both copies would share one id.
    EXPECT_EQ(chromium->profiles[0].directoryName, "Default");
    EXPECT_NE(chromium->profiles[1].directoryName, "Default");
    EXPECT_TRUE(chromium->profiles[1].directoryName.ends_with("/snap/chromium/common/chromium/Default"));
    EXPECT_EQ(chromium->profiles[1].displayName, "Default");
    ASSERT_EQ(chromium->extensions.size(), 2u);
    EXPECT_EQ(chromium->extensions[0].name, "Deb Add-on");
    EXPECT_EQ(chromium->extensions[0].isEnabled, true);
    EXPECT_EQ(chromium->extensions[1].name, "Snap Add-on");
    EXPECT_EQ(chromium->extensions[1].profileName, chromium->profiles[1].directoryName);
    EXPECT_NE(chromium->extensions[0].id(), chromium->extensions[1].id());

    const auto* firefox = find(inventory, "firefox");
    ASSERT_TRUE(firefox);
    // One profile from each of the three places, in root order. Display names may repeat, so they
    // cannot serve as identity.
    ASSERT_EQ(firefox->profiles.size(), 3u);
    EXPECT_EQ(firefox->profiles[0].displayName, "default-esr");
    EXPECT_EQ(firefox->profiles[1].displayName, "default-esr");
    ASSERT_EQ(firefox->extensions.size(), 3u);
    EXPECT_EQ(firefox->extensions[0].extensionID, "esr@example.org");
    EXPECT_EQ(firefox->extensions[0].isEnabled, true);
    EXPECT_EQ(firefox->extensions[1].extensionID, "xdg@example.org");
    EXPECT_EQ(firefox->extensions[2].extensionID, "snap@example.org");
}

TEST_F(BrowserScannerTest, WithoutTheScopeNothingIsOpened) {
    const Places table = places();
    const auto inventory = BrowserInventoryScanner::standard(table).scan(false);
    // The home is full of browsers, so a scan that looked regardless would differ from the plain
    // refused result.
    EXPECT_EQ(inventory, BrowserInventory::refused());
    EXPECT_TRUE(inventory.accessRefused);
}

TEST_F(BrowserScannerTest, CatalogueRulesOnTheApplicationSupportFolder) {
    const std::string support = home / "support";
    home.write("support/Google/Chrome/Default/Preferences", "{}");
    home.write("support/BraveSoftware/Brave-Browser/Default/History", "");  // no profile inside
    home.write("support/Vivaldi", "");                                      // a file
    home.write("support/Firefox/Profiles/a.default/times.json", "{}");      // no extensions.json
    home.write("support/Safari/Default/Preferences", "{}");
    // A copy, so the entry added next stays within this test.
    std::vector<BrowserDescriptor> catalog = BrowserInventoryScanner::defaultCatalog();
    // Its folder holds a Preferences file like a real profile, yet the WebKit engine keeps it out
    // of the result.
    catalog.push_back({"safari", "Safari", "com.apple.Safari", BrowserEngine::webkit, "Safari"});
    // Built without the table of places, the scanner looks in the support folder alone: the Linux
    // copies in the fixture's home do not show up.
    const BrowserInventoryScanner scanner(support, catalog, decodeChromiumPreferences, home / "home");
    const auto inventory = scanner.scan(true);
    ASSERT_EQ(inventory.browsers.size(), 1u);
    EXPECT_EQ(inventory.browsers[0].name, "Google Chrome");
    // A file in place of a folder, or a folder without profiles, counts as not installed rather
    // than unreadable.
    EXPECT_TRUE(inventory.unreadable.empty());

    const BrowserInventoryScanner none(support, {}, decodeChromiumPreferences, home / "home");
    EXPECT_EQ(none.scan(true), BrowserInventory{});
}

TEST_F(BrowserScannerTest, RootsAreTheLiteralFolderThenThePlaces) {
    const Places table = places();
    const auto scanner = BrowserInventoryScanner::standard(table);
    const auto& catalog = BrowserInventoryScanner::defaultCatalog();
    // The roots come back with symbolic links resolved, so the expected base has to be resolved
    // too; a temporary folder may lie behind a link.
    const std::string base = std::filesystem::canonical(home / "home").string();
    // Index 4 is Chromium and 5 is Firefox, so reordering the default catalogue means changing
    // these indexes.
    const auto chromium = scanner.roots(catalog[4]);
    ASSERT_EQ(chromium.size(), 4u);
    EXPECT_TRUE(chromium[0].path.ends_with("/Library/Application Support/Chromium"));
    EXPECT_EQ(chromium[1].path, base + "/.config/chromium");
    EXPECT_EQ(chromium[2].path, base + "/.var/app/org.chromium.Chromium/config/chromium");
    EXPECT_EQ(chromium[3].path, base + "/snap/chromium/common/chromium");
    const auto firefox = scanner.roots(catalog[5]);
    ASSERT_EQ(firefox.size(), 5u);
    // The Application Support root does not use the profiles.ini layout, while the home folders
    // compared below do.
    EXPECT_FALSE(firefox[0].profilesIniLayout);
    EXPECT_EQ(firefox[1], (BrowserRoot{base + "/.mozilla/firefox", true}));
    EXPECT_EQ(firefox[2], (BrowserRoot{base + "/.config/mozilla/firefox", true}));
    EXPECT_EQ(firefox[4], (BrowserRoot{base + "/.var/app/org.mozilla.firefox/.mozilla/firefox", true}));
}

}  // namespace
}  // namespace browserScannerTest
}  // namespace vantry
