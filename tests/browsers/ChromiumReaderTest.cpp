/*
 * Builds small Chrome data folders in a temporary directory and runs the reader over them, after
 * testing the path, size and naming helpers on their own. A read goes from the browser folder to
 * its profiles, then to each profile's extensions and the newest version of each, with settings
 * merged in through a parser callback. The tests keep three outcomes apart: a known value, an
 * unknown one held as an empty optional, and a browser whose folder cannot be read at all.
 */
#include "browsers/BrowserFolders.h"
#include "browsers/ChromiumBrowserReader.h"

#include "BrowserFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace chromiumReaderTest {
namespace {

using test::extensionID;
using test::kChrome;
using test::TempFolder;
using test::writeChromiumExtension;

// The reader takes its settings decoder as a callback. This one forwards to the real decoder, so
// these tests cover both together.
ChromiumSettingsParser parser() {
    return [](std::string_view bytes) { return decodeChromiumPreferences(bytes); };
}

// For folders that should be readable. If no browser comes back, the default one has no profiles
// or extensions, so the size checks in the tests fail cleanly instead of an empty optional being
// dereferenced.
DetectedBrowser readChrome(const std::string& folder) {
    auto outcome = ChromiumBrowserReader::readBrowser(kChrome, folder, parser());
    EXPECT_FALSE(outcome.isUnreadable());
    return outcome.browser.value_or(DetectedBrowser{});
}

// Runs of digits compare by value, so 1.9.2_0 comes before 1.10.0_0 because 9 < 10, and "1.02"
// equals "1.2". When one text is the start of the other, the shorter comes first. The long row of
// nines exceeds a 64-bit integer and must still compare as larger than 1.
TEST(BrowserFolders, NumericComparisonAndDisplayNames) {
    struct Order {
        const char* a;
        const char* b;
        int order;
    } orders[] = {{"1.9.2_0", "1.10.0_0", -1}, {"2.0", "2.0", 0}, {"1.02", "1.2", 0}, {"1.2a", "1.2b", -1},
                  {"10", "9", 1}, {"1.0", "1.0.1", -1}, {"99999999999999999999999", "1", 1}};
    for (const auto& o : orders) {
        EXPECT_EQ(BrowserFolders::compareNumerically(o.a, o.b), o.order) << o.a << " " << o.b;
        // Swapping the arguments must flip the sign, a property that sorting and picking a maximum
        // depend on.
        EXPECT_EQ(BrowserFolders::compareNumerically(o.b, o.a), -o.order) << o.b << " " << o.a;
    }
    // The part up to the first dot is cut when it has at most 16 characters and something follows
    // the dot. Sixteen letters before ".ok" are removed, seventeen before ".long" are kept, and
    // "Profile." stays whole because nothing would remain. Only the first dot counts, so "a.b.c"
    // becomes "b.c".
    struct Name {
        const char* folder;
        const char* shown;
    } names[] = {{"x8k2m1qz.default-release", "default-release"}, {"Default", "Default"}, {"Profile.", "Profile."},
                 {"abcdefghijklmnopq.long", "abcdefghijklmnopq.long"}, {"abcdefghijklmnop.ok", "ok"},
                 {".hidden", "hidden"}, {"a.b.c", "b.c"}};
    for (const auto& n : names) EXPECT_EQ(BrowserFolders::profileDisplayName(n.folder), n.shown) << n.folder;
}

TEST(BrowserFolders, ByteTotalCountsFilesBelowWithoutFollowingLinks) {
    TempFolder temp;
    temp.write("v/a", std::string(100, 'a'));
    temp.write("v/sub/b", std::string(20, 'b'));
    temp.write("elsewhere/big", std::string(5000, 'c'));
    // This link points back at the folder being measured, so following it would walk in circles.
    // The next one leads to a 5000-byte file outside the folder.
    temp.symlink("v/loop", temp.path() + "/v");
    temp.symlink("v/out", temp.path() + "/elsewhere");
    const auto total = BrowserFolders::folderByteTotal(temp / "v");
    ASSERT_TRUE(total);
    // The links count as their own small size, never what they point at.
    EXPECT_GE(*total, 120);
    // The files give 100 + 20 = 120 bytes. The upper bound leaves room for up to 4096 bytes for
    // each of the two links, as the size reported for a link depends on the file system.
    EXPECT_LT(*total, 120 + 2 * 4096);
    EXPECT_FALSE(BrowserFolders::folderByteTotal(temp / "missing"));
}

// The path is worked out as text, since "/v" need not exist. A ".." is fine as long as the result
// stays below the base: "icons/../a.png" becomes "/v/a.png", while "a/../../b" climbs out. An
// empty path, "." and absolute paths are refused too, so a result never names the base itself.
TEST(BrowserFolders, BelowKeepsPathsInsideTheBase) {
    EXPECT_EQ(BrowserFolders::below("/v", "icons/a.png"), "/v/icons/a.png");
    EXPECT_EQ(BrowserFolders::below("/v", "icons/../a.png"), "/v/a.png");
    for (const char* escape : {"../../etc/passwd", "/etc/passwd", "a/../../b", "", ".", ".."}) {
        EXPECT_FALSE(BrowserFolders::below("/v", escape)) << escape;
    }
}

// A folder is a profile when it holds Preferences or Secure Preferences, which leaves out Crashpad
// and a Guest folder with only a History file. "Profile 1" is missing from info_cache but is still
// listed, and last_used alone makes it active. "Work.team" has no stored name, so its display name
// comes from the folder name.
TEST(ChromiumReader, ProfilesNamesAccountsAndTheActiveOne) {
    TempFolder temp;
    temp.write("Local State", R"({"profile": {"last_used": "Profile 1", "info_cache": {
        "Default": {"name": "Personal", "user_name": "ana@example.com", "gaia_name": "Ana"}}}})");
    temp.write("Default/Preferences", "{}");
    temp.write("Profile 1/Secure Preferences", "{}");
    temp.write("Work.team/Preferences", "{}");
    temp.mkdir("Crashpad");
    temp.write("Guest/History", "");
    const auto browser = readChrome(temp.path());
    ASSERT_EQ(browser.profiles.size(), 3u);
    EXPECT_EQ(browser.profiles[0].directoryName, "Default");
    EXPECT_EQ(browser.profiles[0].displayName, "Personal");
    EXPECT_EQ(browser.profiles[0].accountEmail, "ana@example.com");
    EXPECT_EQ(browser.profiles[0].accountFullName, "Ana");
    EXPECT_FALSE(browser.profiles[0].isActive);
    EXPECT_EQ(browser.profiles[1].directoryName, "Profile 1");
    EXPECT_TRUE(browser.profiles[1].isActive);
    EXPECT_EQ(browser.profiles[2].displayName, "team");
    for (const auto& profile : browser.profiles) {
        // A missing Extensions folder means a known count of zero, unlike an empty count, which
        // stands for unknown.
        EXPECT_EQ(profile.extensionCount, 0);  // no Extensions folder
        EXPECT_TRUE(profile.lastActiveAt);
    }
}

// A damaged Local State costs only the names, the account and the active mark. The profile itself
// is found from its own folder and is shown under the folder name.
TEST(ChromiumReader, WithoutLocalStateNoProfileIsActive) {
    TempFolder temp;
    temp.write("Default/Preferences", "{}");
    temp.write("Local State", "{\"profile\": ");  // cut short
    const auto browser = readChrome(temp.path());
    ASSERT_EQ(browser.profiles.size(), 1u);
    EXPECT_FALSE(browser.profiles[0].isActive);
    EXPECT_EQ(browser.profiles[0].displayName, "Default");
    EXPECT_FALSE(browser.profiles[0].accountEmail);
}

// One profile holds two real extensions and several decoys. For the first, 1.10.0_0 must win over
// 1.9.2_0 by number, and over 2.0.0_0, which has no manifest. The localized name needs both a
// fallback from "fr" to "en" and a match of "name" with "NAME" regardless of case.
TEST(ChromiumReader, ExtensionsFromTheNewestVersionWithSettingsAndLocales) {
    TempFolder temp;
    const std::string a = extensionID('a');
    const std::string b = extensionID('b');
    // The first extension is switched off and has location 4, which reads as sideloaded. The
    // second has no state, so it counts as enabled, and its flag marks it as coming from the
    // store.
    temp.write("Default/Secure Preferences",
               R"({"extensions": {"settings": {")" + a + R"(": {"state": 0, "location": 4}, ")" + b +
                   R"(": {"from_webstore": true}}}})");
    writeChromiumExtension(temp, "Default", a, "1.9.2_0", R"({"name": "Old", "version": "1.9.2"})");
    const std::string newest = writeChromiumExtension(
        temp, "Default", a, "1.10.0_0",
        R"({"name": "__MSG_name__", "version": "1.10.0", "default_locale": "fr", "manifest_version": 3,
            "icons": {"16": "/icons/16.png", "128": "icons/128.png"}, "host_permissions": ["<all_urls>"]})");
    temp.mkdir("Default/Extensions/" + a + "/2.0.0_0");  // no manifest: never chosen
    temp.write("Default/Extensions/" + a + "/1.10.0_0/_locales/en/messages.json", R"({"NAME": {"message": "Kept"}})");
    temp.write("Default/Extensions/" + a + "/1.10.0_0/icons/128.png", "png");
    writeChromiumExtension(temp, "Default", b, "3_0",
                           R"({"name": "Second", "version": "3", "icons": {"48": "../../../../etc/passwd"}})");
    // Neither folder is an extension: "Temp" is no ID, and Chromium IDs use only the letters a to
    // p. They must not count as unreadable records either, or the profile's count of 2 would
    // become unknown.
    temp.mkdir("Default/Extensions/Temp");
    temp.mkdir("Default/Extensions/" + std::string(32, 'q'));

    const auto browser = readChrome(temp.path());
    ASSERT_EQ(browser.extensions.size(), 2u);
    ASSERT_EQ(browser.profiles.size(), 1u);
    EXPECT_EQ(browser.profiles[0].extensionCount, 2);
    const InstalledExtension* first = nullptr;
    const InstalledExtension* second = nullptr;
    // Matches by ID, so the test does not depend on the order in which the two extensions are
    // listed.
    for (const auto& e : browser.extensions) (e.extensionID == a ? first : second) = &e;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->version, "1.10.0");
    EXPECT_EQ(first->name, "Kept");  // "fr" has no file, "en" has one
    EXPECT_EQ(first->isEnabled, false);
    EXPECT_EQ(first->installSource, ExtensionInstallSource::sideloaded);
    EXPECT_EQ(first->manifestVersion, 3);
    EXPECT_EQ(first->folderPath, newest);
    EXPECT_EQ(first->iconPath, newest + "/icons/128.png");
    EXPECT_EQ(first->profileName, "Default");
    EXPECT_EQ(first->browserID, "google-chrome");
    EXPECT_GT(first->sizeOnDisk.value_or(0), 0);
    EXPECT_TRUE(first->updatedAt);
    EXPECT_EQ(second->installSource, ExtensionInstallSource::store);
    EXPECT_EQ(second->isEnabled, true);
    EXPECT_FALSE(second->iconPath);  // named outside its folder
}

// Secure Preferences is used when it holds extension settings, otherwise Preferences is tried. In
// the "secure wins" row the plain file lists only "x", so a result of false can come only from the
// secure file. With neither file readable the extension is still listed, but whether it is enabled
// stays unknown instead of defaulting to true.
TEST(ChromiumReader, SettingsFileChoice) {
    const std::string a = extensionID('c');
    const std::string settings = R"({"extensions": {"settings": {")" + a + R"(": {"state": 0}}}})";
    struct Case {
        const char* name;
        std::optional<std::string> secure;
        std::optional<std::string> plain;
        std::optional<bool> enabled;
    } cases[] = {
        {"secure only", settings, std::nullopt, false},
        {"plain only", std::nullopt, settings, false},
        {"secure without settings falls to plain", std::string("{}"), settings, false},
        {"secure wins", settings, std::string(R"({"extensions": {"settings": {"x": {}}}})"), false},
        {"neither readable", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        if (c.secure) temp.write("Default/Secure Preferences", *c.secure);
        if (c.plain) temp.write("Default/Preferences", *c.plain);
        if (!c.secure && !c.plain) temp.mkdir("Default/Secure Preferences");  // a profile, yet unreadable
        writeChromiumExtension(temp, "Default", a, "1_0", R"({"name": "X", "version": "1"})");
        const auto browser = readChrome(temp.path());
        ASSERT_EQ(browser.extensions.size(), 1u) << c.name;
        EXPECT_EQ(browser.extensions[0].isEnabled, c.enabled) << c.name;
    }
}

// One broken manifest makes the profile's total unknown, because reporting 1 would hide the
// extension that could not be read. The readable one is listed all the same. A folder without any
// version manifest does not count as a record.
TEST(ChromiumReader, UnreadableRecordsLeaveTheCountUnknown) {
    TempFolder temp;
    temp.write("Default/Preferences", "{}");
    writeChromiumExtension(temp, "Default", extensionID('d'), "1_0", "not json");
    writeChromiumExtension(temp, "Default", extensionID('e'), "1_0", R"({"name": "Fine", "version": "1"})");
    temp.mkdir("Default/Extensions/" + extensionID('f') + "/empty");  // no version with a manifest: ignored
    const auto browser = readChrome(temp.path());
    ASSERT_EQ(browser.extensions.size(), 1u);
    EXPECT_EQ(browser.extensions[0].name, "Fine");
    EXPECT_FALSE(browser.profiles[0].extensionCount);
}

TEST(ChromiumReader, OversizedJsonCountsAsUnreadable) {
    TempFolder temp;
    temp.write("Default/Preferences", "{}");
    const std::string manifest = writeChromiumExtension(temp, "Default", extensionID('g'), "1_0", "") + "/manifest.json";
    // The helper returns the version folder, so the manifest path is built from it. Here truncate
    // lengthens the empty file to one byte past the limit, which avoids building that much text in
    // memory.
    ASSERT_EQ(::truncate(manifest.c_str(), static_cast<off_t>(kBrowserJsonLimit) + 1), 0);
    const auto browser = readChrome(temp.path());
    EXPECT_TRUE(browser.extensions.empty());
    EXPECT_FALSE(browser.profiles[0].extensionCount);
}

// Extensions are not merged across profiles, since each profile has its own settings and copy.
// Both entries share the browser and the extension ID, so id() has to take the profile into
// account to stay unique in a list.
TEST(ChromiumReader, OneExtensionInTwoProfilesIsListedTwice) {
    TempFolder temp;
    for (const char* profile : {"Default", "Profile 1"}) {
        temp.write(std::string(profile) + "/Preferences", "{}");
        writeChromiumExtension(temp, profile, extensionID('h'), "1_0", R"({"name": "Twice", "version": "1"})");
    }
    const auto browser = readChrome(temp.path());
    ASSERT_EQ(browser.extensions.size(), 2u);
    EXPECT_EQ(browser.extensions[0].profileName, "Default");
    EXPECT_EQ(browser.extensions[1].profileName, "Profile 1");
    EXPECT_NE(browser.extensions[0].id(), browser.extensions[1].id());
}

TEST(ChromiumReader, AFolderThatCannotBeListedIsUnreadable) {
    TempFolder temp;
    temp.write("Chrome/Default/Preferences", "{}");
    // Declared after temp, so it is destroyed first, while the folder still exists. The folder
    // does contain a valid profile, so the unreadable outcome comes from the failed listing and
    // not from a lack of data.
    test::UnreadableFolder shut(temp / "Chrome");
    EXPECT_TRUE(ChromiumBrowserReader::readBrowser(kChrome, temp / "Chrome", parser()).isUnreadable());
}

}  // namespace
}  // namespace chromiumReaderTest
}  // namespace vantry
