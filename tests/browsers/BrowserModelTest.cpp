/*
 * Pins the browser model's identities, raw values and totals, and the English wording built from
 * them, by calling plain functions on hand-made values. Two helpers build the input: one makes an
 * extension from its identity parts, the other a browser with a chosen number of profiles and
 * extensions. The page subtitles take a scan phase, so the tests first derive one from scan flags
 * and lists or fill one in directly. Texts are largely compared whole, so a change of wording or
 * punctuation has to be made here too.
 */
#include "browsers/BrowserInventory.h"
#include "browsers/BrowserWording.h"

#include <gtest/gtest.h>

namespace vantry {
namespace browserModelTest {
namespace {

using namespace std::chrono_literals;
using Kind = BrowserScanPhase::Kind;

// Fills the three parts that id() joins and leaves the other fields at their defaults, so a test
// that needs a name or a state has to set it.
InstalledExtension extension(std::string browser, std::string profile, std::string id) {
    InstalledExtension made;
    made.browserID = std::move(browser);
    made.profileName = std::move(profile);
    made.extensionID = std::move(id);
    return made;
}

TEST(BrowserModel, IdentitiesNameBrowserProfileAndExtension) {
    EXPECT_EQ(extension("brave", "Profile 2", "abc").id(), "brave/Profile 2/abc");
    // Equal profile names in two browsers stay apart.
    EXPECT_NE(extension("brave", "Default", "abc").id(), extension("google-chrome", "Default", "abc").id());
    // Just the last member differs here, so equality has to take it in as well.
    EXPECT_NE((UnreadableBrowser{"vivaldi", "Vivaldi", "a"}), (UnreadableBrowser{"vivaldi", "Vivaldi", "b"}));
}

// Raw strings are matched letter for letter, with no folding of case or underscores. An unknown
// string gives an empty result rather than a default value, so callers have to handle that case.
TEST(BrowserModel, RawValuesReadExactly) {
    EXPECT_EQ(browserEngine("gecko"), BrowserEngine::gecko);
    EXPECT_FALSE(browserEngine("Gecko"));
    EXPECT_EQ(extensionInstallSource("bundledDefault"), ExtensionInstallSource::bundledDefault);
    EXPECT_FALSE(extensionInstallSource("bundled_default"));
    EXPECT_EQ(rawValue(ExtensionInstallSource::sideloaded), "sideloaded");
}

TEST(BrowserModel, ExtensionTotalCountsEveryListing) {
    EXPECT_EQ(extensionTotal({}), 0);
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    // Extension "a" sits in two Chrome profiles and counts twice: 2 + 1 = 3 listings, not 2
    // distinct extensions.
    chrome.extensions = {extension("google-chrome", "Default", "a"), extension("google-chrome", "Profile 1", "a")};
    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    firefox.extensions = {extension("firefox", "x.default", "b")};
    EXPECT_EQ(extensionTotal({chrome, firefox}), 3);
}

TEST(BrowserWording, StatesCountsAndNotes) {
    EXPECT_EQ(BrowserWording::enabledStatusText(true), "Enabled");
    EXPECT_EQ(BrowserWording::enabledStatusText(false), "Disabled");
    EXPECT_EQ(BrowserWording::enabledStatusText(std::nullopt), "Unknown");
    // An enabled extension gets no chip, while a disabled or unknown one does. An unset state must
    // not be read as disabled.
    InstalledExtension e;
    e.isEnabled = true;
    EXPECT_FALSE(BrowserWording::stateChipText(e));
    e.isEnabled = false;
    EXPECT_EQ(BrowserWording::stateChipText(e), "Disabled");
    e.isEnabled.reset();
    EXPECT_EQ(BrowserWording::stateChipText(e), "Status unknown");

    // A profile's extensions as read: the count when every record was read,
    // else the ones listed, never "unknown" beside listed extensions.
    struct Count {
        // An empty count means some records were unread, and then the listed number decides the
        // text: 0 gives "Extensions unknown", 5 gives the number with a remark. A count of 0 is a
        // real answer and reads "No extensions".
        std::optional<int> count;
        int listed;
        const char* text;
    } counts[] = {{std::nullopt, 0, "Extensions unknown"},
                  {std::nullopt, 5, "5 extensions, some unread"},
                  {std::nullopt, 1, "1 extension, some unread"},
                  {0, 0, "No extensions"},
                  {1, 1, "1 extension"},
                  {12, 12, "12 extensions"}};
    for (const auto& c : counts) {
        BrowserProfile profile;
        profile.extensionCount = c.count;
        profile.extensionsListed = c.listed;
        EXPECT_EQ(BrowserWording::extensionCountText(profile), c.text);
    }
    // The first argument tells whether there are extensions to list, the second whether all
    // records were read. Only false with true may claim that the profile has none.
    EXPECT_FALSE(BrowserWording::profileExtensionsNote(true, true));
    EXPECT_EQ(BrowserWording::profileExtensionsNote(true, false), "Some of this profile's extensions couldn't be read.");
    EXPECT_EQ(BrowserWording::profileExtensionsNote(false, true), "No extensions in this profile.");
    EXPECT_EQ(BrowserWording::profileExtensionsNote(false, false), "This profile's extensions couldn't be read.");
}

// The arguments are scanning, scanned, refused, then the two lists, and the first state that
// applies wins. The first call sets all three flags and still gives reading; the second is refused
// but not yet scanned, so it gives notRead.
TEST(BrowserWording, PhaseFollowsTheStateInOrder) {
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    chrome.extensions = {extension("google-chrome", "Default", "a")};
    const std::vector<UnreadableBrowser> unreadable{{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi"}};
    EXPECT_EQ(BrowserScanPhase::of(true, true, true, {chrome}, unreadable).kind, Kind::reading);
    EXPECT_EQ(BrowserScanPhase::of(false, false, true, {chrome}, unreadable).kind, Kind::notRead);
    EXPECT_EQ(BrowserScanPhase::of(false, true, true, {}, {}).kind, Kind::refused);
    const auto read = BrowserScanPhase::of(false, true, false, {chrome}, unreadable);
    EXPECT_EQ(read, (BrowserScanPhase{Kind::read, 1, 1, {"Vivaldi"}}));
    EXPECT_EQ(BrowserScanPhase::of(false, true, false, {}, {}), (BrowserScanPhase{Kind::read, 0, 0, {}}));
}

// Makes one profile per entry in accounts, named P0, P1 and so on, where an empty entry is a
// profile without an account. The extensions are all filed under P0, and the id doubles as name
// and bundle ID.
DetectedBrowser browserWith(std::string id, std::vector<std::optional<std::string>> accounts, int extensions) {
    DetectedBrowser browser{id, id, id, BrowserEngine::chromium, {}, {}};
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        BrowserProfile profile;
        profile.directoryName = "P" + std::to_string(i);
        profile.accountEmail = accounts[i];
        browser.profiles.push_back(profile);
    }
    for (int i = 0; i < extensions; ++i) browser.extensions.push_back(extension(id, "P0", std::to_string(i)));
    return browser;
}

TEST(BrowserWording, ExtensionsPageSubtitle) {
    struct Case {
        std::vector<DetectedBrowser> detected;
        std::vector<UnreadableBrowser> unreadable;
        const char* subtitle;
    } cases[] = {
        {{}, {}, "Browser profiles and extensions"},
        {{browserWith("a", {"x@example.com", std::nullopt}, 1)}, {}, "1 extension \u00b7 2 profiles \u00b7 1 account"},
        {{browserWith("a", {std::nullopt, std::nullopt, std::nullopt}, 5)},
         {{"v", "Vivaldi", "v"}},
         "5 extensions \u00b7 3 profiles \u00b7 1 browser couldn't be read"},
        {{browserWith("a", {std::nullopt, std::nullopt}, 0)}, {}, "2 profiles"},
        // One address in two browsers is one account.
        {{browserWith("a", {"x@example.com"}, 0), browserWith("b", {"x@example.com", "y@example.com"}, 0)},
         {},
         "3 profiles \u00b7 2 accounts"},
    };
    // Parts with a zero count are left out: five extensions in three profiles without an address
    // show no account part. Accounts are distinct addresses, so x in both browsers and y in the
    // second make 2 accounts across 3 profiles.
    for (const auto& c : cases) {
        const auto phase = BrowserScanPhase::of(false, true, false, c.detected, c.unreadable);
        EXPECT_EQ(BrowserWording::extensionsPageSubtitle(phase, c.detected), c.subtitle);
    }
    EXPECT_EQ(BrowserWording::extensionsPageSubtitle(BrowserScanPhase::of(true, false, false, {}, {}), {}),
              "Reading your browsers\u2026");
    EXPECT_EQ(BrowserWording::extensionsPageSubtitle(BrowserScanPhase::of(false, true, true, {}, {}), {}),
              "Your browsers haven't been read");
}

TEST(BrowserWording, ProfilesSubtitle) {
    const auto two = BrowserScanPhase{Kind::read, 2, 0, {}};
    EXPECT_EQ(BrowserWording::profilesSubtitle(two, 5), "2 browsers \u00b7 5 profiles");
    const auto withUnreadable = BrowserScanPhase{Kind::read, 2, 0, {"Vivaldi"}};
    EXPECT_EQ(BrowserWording::profilesSubtitle(withUnreadable, 5),
              "2 browsers \u00b7 5 profiles \u00b7 1 browser couldn't be read");
    EXPECT_EQ(BrowserWording::profilesSubtitle(BrowserScanPhase{Kind::read, 1, 0, {}}, 1), "1 browser \u00b7 1 profile");
    // A finished read with zero browsers gives no subtitle, and neither does a phase before the
    // first read, so the caller must allow for an empty value.
    EXPECT_FALSE(BrowserWording::profilesSubtitle(BrowserScanPhase{Kind::read, 0, 0, {}}, 0));
    EXPECT_FALSE(BrowserWording::profilesSubtitle(BrowserScanPhase{Kind::notRead}, 0));
    EXPECT_EQ(BrowserWording::profilesSubtitle(BrowserScanPhase{Kind::reading}, 0), "Looking\u2026");
}

TEST(BrowserWording, SiteAccessAndSourceChips) {
    using Chip = BrowserWording::SiteAccessChip;
    // One all_urls entry decides the chip whatever stands beside it. Without it the entries are
    // counted, so a, b and c make 3 sites, and an empty list makes no chip.
    EXPECT_EQ(BrowserWording::siteAccessChip({"https://a.example/*", "<all_urls>"}), (Chip{"Reads all sites", true}));
    EXPECT_EQ(BrowserWording::siteAccessChip({"*://*/*"}), (Chip{"1 site", false}));
    EXPECT_EQ(BrowserWording::siteAccessChip({"a", "b", "c"}), (Chip{"3 sites", false}));
    EXPECT_FALSE(BrowserWording::siteAccessChip({}));
    EXPECT_EQ(BrowserWording::sourceChipText(ExtensionInstallSource::sideloaded), "Sideloaded");
    EXPECT_EQ(BrowserWording::sourceChipText(ExtensionInstallSource::policy), "Policy");
    EXPECT_FALSE(BrowserWording::sourceChipText(ExtensionInstallSource::store));
    EXPECT_EQ(BrowserWording::manifestText(3), "MV3");
}

TEST(BrowserWording, StaleProfilesAndTheirLines) {
    const Date now = Date(std::chrono::seconds(1'800'000'000));
    BrowserProfile profile;
    // Exactly at the age limit a profile is not yet stale; one second more tips it over. Without a
    // recorded time it does not count as stale at all.
    profile.lastActiveAt = now - std::chrono::seconds(BrowserWording::kStaleProfileAgeSeconds);
    EXPECT_FALSE(BrowserWording::isStale(profile, now));
    profile.lastActiveAt = *profile.lastActiveAt - 1s;
    EXPECT_TRUE(BrowserWording::isStale(profile, now));
    profile.accountEmail = "ana@example.com";
    profile.isActive = true;
    // Staleness, the second argument, comes first and hides the address. Next comes the address,
    // then the remark that the profile is in use; with none of these there is no line.
    EXPECT_EQ(BrowserWording::profileDetailLine(profile, true, now), "Not opened since 6mo ago");
    EXPECT_EQ(BrowserWording::profileDetailLine(profile, false, now), "ana@example.com");
    profile.accountEmail.reset();
    EXPECT_EQ(BrowserWording::profileDetailLine(profile, false, now), "The one in use");
    profile.isActive = false;
    EXPECT_FALSE(BrowserWording::profileDetailLine(profile, false, now));
    profile.lastActiveAt.reset();
    EXPECT_FALSE(BrowserWording::isStale(profile, now));
}

TEST(BrowserWording, ProfilesHeadlineAndExplanation) {
    // Unreadable browsers outrank stale profiles: one name with 2 stale profiles still gets the
    // folder sentence. With two unreadable browsers the names are dropped.
    EXPECT_EQ(BrowserWording::profilesHeadline({"Vivaldi"}, 2), "Vivaldi is installed, and its folder couldn't be read.");
    EXPECT_EQ(BrowserWording::profilesHeadline({"A", "B"}, 0), "Some of your browsers couldn't be read.");
    EXPECT_EQ(BrowserWording::profilesHeadline({}, 0), "Every profile here has been opened recently.");
    EXPECT_EQ(BrowserWording::profilesHeadline({}, 1), "One profile hasn't been opened in months.");
    EXPECT_EQ(BrowserWording::profilesHeadline({}, 3), "3 profiles haven't been opened in months.");
    EXPECT_EQ(BrowserWording::profilesExplanation(1, 3), "What it keeps is unknown rather than nothing.");
    EXPECT_TRUE(BrowserWording::profilesExplanation(0, 3).starts_with("A profile you have stopped opening"));
    EXPECT_TRUE(BrowserWording::profilesExplanation(0, 0).ends_with("It never reads what you visited."));
}

}  // namespace
}  // namespace browserModelTest
}  // namespace vantry
