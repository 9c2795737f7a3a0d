/*
 * Feeds literal JSON to the decoders for Chromium's profile list, extension settings and
 * manifests, and to the function that resolves localized names, without touching the disk. The
 * decoders take each value only when it has the expected type, so one bad entry does not spoil its
 * neighbours. Input that is no JSON object gives empty results from the first two decoders, while
 * the manifest decoder returns no value at all. Most tests are tables whose failure message prints
 * the offending input.
 */
#include "browsers/ChromiumFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace chromiumFilesTest {
namespace {

using nlohmann::json;

// A blank value counts as absent, but a value with text keeps its spaces: "  Work  " stays as
// written while "   " and a tab become nullopt. An empty gaia_name falls back to gaia_given_name,
// giving "Ana". "Profile 2" is not an object and is dropped, so three entries yield two profiles.
TEST(ChromiumLocalState, NamesAccountsAndTheLastUsedProfile) {
    const auto state = decodeLocalState(R"({"profile": {"last_used": "Profile 1", "info_cache": {
        "Default": {"name": "  Work  ", "user_name": "ana@example.com", "gaia_name": "Ana Example"},
        "Profile 1": {"name": "   ", "user_name": "\t", "gaia_name": "", "gaia_given_name": "Ana"},
        "Profile 2": "not an object"}}})");
    EXPECT_EQ(state.lastUsed, "Profile 1");
    ASSERT_EQ(state.profiles.size(), 2u);
    EXPECT_EQ(state.profiles.at("Default"), (ChromiumProfileInfo{"  Work  ", "ana@example.com", "Ana Example"}));
    EXPECT_EQ(state.profiles.at("Profile 1"), (ChromiumProfileInfo{std::nullopt, std::nullopt, "Ana"}));
}

// The two parts of the file are read independently: an info_cache of the wrong type leaves
// last_used intact. An empty last_used is reported as nullopt, and text cut off in the middle
// gives nothing, even for keys that came before the cut.
TEST(ChromiumLocalState, PartialOrBrokenFilesGiveWhatTheyHold) {
    struct Case {
        const char* bytes;
        std::optional<std::string> lastUsed;
    } cases[] = {
        {R"({"profile": {"last_used": "Default"}})", "Default"},
        {R"({"profile": {"last_used": "", "info_cache": {}}})", std::nullopt},
        {R"({"profile": {"last_used": "Default", "info_cache": []}})", "Default"},
        {R"({"profile": "x"})", std::nullopt},
        {R"([1, 2])", std::nullopt},
        {R"({"profile": {"last_used": "Def)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto state = decodeLocalState(c.bytes);
        EXPECT_TRUE(state.profiles.empty()) << c.bytes;
        EXPECT_EQ(state.lastUsed, c.lastUsed) << c.bytes;
    }
}

// An extension counts as enabled unless state is the number 0, so a missing state or the string
// "0" leaves it on. For the source, the installed-by-default flag beats location 10 and
// from_webstore beats location 4. Flags must be real booleans: from_webstore as 1 is ignored and
// location 5 decides.
TEST(ChromiumPreferences, StateAndInstallSourceOfEachEntry) {
    const auto settings = decodeChromiumPreferences(R"({"extensions": {"settings": {
        "off": {"state": 0},
        "nostate": {},
        "stringstate": {"state": "0"},
        "store": {"state": 1, "from_webstore": true, "location": 4},
        "policy": {"location": 10},
        "unpacked": {"location": 4},
        "external": {"location": 7},
        "component": {"location": 9},
        "default": {"was_installed_by_default": true, "location": 10},
        "oem": {"was_installed_by_oem": true},
        "notbool": {"from_webstore": 1, "location": 5},
        "skipped": 12}}})");
    struct Case {
        const char* id;
        bool enabled;
        ExtensionInstallSource source;
    } cases[] = {
        {"off", false, ExtensionInstallSource::unknown},
        {"nostate", true, ExtensionInstallSource::unknown},
        {"stringstate", true, ExtensionInstallSource::unknown},
        {"store", true, ExtensionInstallSource::store},
        {"policy", true, ExtensionInstallSource::policy},
        {"unpacked", true, ExtensionInstallSource::sideloaded},
        {"external", true, ExtensionInstallSource::sideloaded},
        {"component", true, ExtensionInstallSource::unknown},
        {"default", true, ExtensionInstallSource::bundledDefault},
        {"oem", true, ExtensionInstallSource::bundledDefault},
        {"notbool", true, ExtensionInstallSource::sideloaded},
    };
    // Twelve entries go in and eleven come out, because "skipped" is a number and not an object.
    // Comparing sizes catches an entry that should have been dropped, which the loop over the
    // expected IDs would miss.
    EXPECT_EQ(settings.size(), std::size(cases));
    for (const auto& c : cases) {
        ASSERT_TRUE(settings.contains(c.id)) << c.id;
        EXPECT_EQ(settings.at(c.id), (ChromiumExtensionState{c.enabled, c.source})) << c.id;
    }
}

// Covers each level where the path to the settings can break off: missing, of the wrong type, not
// JSON, or wrapped in an array.
TEST(ChromiumPreferences, AFileWithoutSettingsGivesNone) {
    for (const char* bytes : {R"({})", R"({"extensions": {}})", R"({"extensions": {"settings": []}})",
                              R"({"extensions": 3})", "not json", R"([{"extensions": {}}])"}) {
        EXPECT_TRUE(decodeChromiumPreferences(bytes).empty()) << bytes;
    }
}

// URL patterns found among the ordinary permissions are moved to the host list, behind the entries
// of host_permissions, and each group keeps its own order. Entries that are not strings are
// dropped from both lists without failing the manifest.
TEST(ChromiumManifest, PermissionsSplitIntoApiAndHostEntries) {
    const auto manifest = decodeChromiumManifest(R"({"name": "Reader", "version": "2.1", "manifest_version": 3,
        "default_locale": "de",
        "permissions": ["storage", "https://example.com/*", "tabs", "<all_urls>", {"x": 1}, 5],
        "host_permissions": ["*://*.example.org/*", 7]})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->rawName, "Reader");
    EXPECT_EQ(manifest->version, "2.1");
    EXPECT_EQ(manifest->manifestVersion, 3);
    EXPECT_EQ(manifest->defaultLocale, "de");
    EXPECT_EQ(manifest->permissions, (std::vector<std::string>{"storage", "tabs"}));
    EXPECT_EQ(manifest->hostPermissions,
              (std::vector<std::string>{"*://*.example.org/*", "https://example.com/*", "<all_urls>"}));
}

// Tells two kinds of trouble apart. Wrong types inside an object still give a manifest with empty
// fields, and "3" as a string is not converted to a number. A document that is cut short, empty or
// an array gives no manifest, which callers can treat as unreadable.
TEST(ChromiumManifest, MissingOrWrongTypedKeysGiveDefaults) {
    const auto manifest = decodeChromiumManifest(R"({"name": 4, "manifest_version": "3", "permissions": "tabs"})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->rawName, "");
    EXPECT_EQ(manifest->version, "");
    EXPECT_FALSE(manifest->manifestVersion);
    EXPECT_FALSE(manifest->defaultLocale);
    EXPECT_TRUE(manifest->permissions.empty());
    EXPECT_FALSE(manifest->iconRelativePath);
    for (const char* bytes : {"[1]", "not json", "", "{\"name\": \"cut"}) {
        EXPECT_FALSE(decodeChromiumManifest(bytes)) << bytes;
    }
}

// Sizes compare as numbers, so "128" wins although "48" sorts higher as text. A key such as
// "16x16" is no size, "+64" is accepted, "-200" does not win, and a size whose value is not a
// string is passed over. When icons gives nothing usable, the toolbar keys are tried, where a
// default_icon may be a single path or a size table: of 19 and 38, the 38 entry is taken.
TEST(ChromiumManifest, IconChoice) {
    struct Case {
        const char* manifest;
        std::optional<std::string> icon;
    } cases[] = {
        {R"({"icons": {"16": "a.png", "128": "c.png", "48": "b.png"}})", "c.png"},
        {R"({"action": {"default_icon": "act.png"}})", "act.png"},
        {R"({"icons": {"16x16": "a.png"}})", std::nullopt},
        {R"({"icons": {"16x16": "a.png"}, "browser_action": {"default_icon": {"19": "s.png", "38": "l.png"}}})",
         "l.png"},
        {R"({"icons": {"+64": "plus.png", "-200": "neg.png", "32": 5}})", "plus.png"},
        {R"({"action": {"default_icon": 3}, "page_action": {"default_icon": "page.png"}})", "page.png"},
        {R"({"action": "x", "browser_action": {}})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto manifest = decodeChromiumManifest(c.manifest);
        ASSERT_TRUE(manifest) << c.manifest;
        EXPECT_EQ(manifest->iconRelativePath, c.icon) << c.manifest;
    }
}

// An exact key is preferred, and a key that differs only in case is used when there is no exact
// one. The message text is returned untouched, including outer spaces and "%1". Whenever no usable
// message is found, the raw reference comes back, so the caller always has something to show.
TEST(ChromiumMessages, ReferencesResolveThroughTheMessages) {
    struct Case {
        const char* raw;
        std::optional<std::string> messages;
        // The last two table rows mark the edges of the reference syntax. "__MSG___" is the prefix
        // "__MSG_" plus the closing "__" with an empty key between them, which is looked up like
        // any other. "__MSG_" has no closing part and is therefore plain text.
        const char* name;
    } cases[] = {
        {"__MSG_appName__", R"({"appname": {"message": "Tab Keeper"}})", "Tab Keeper"},
        {"__MSG_appName__", R"({"appName": {"message": " Exact %1 "}, "appname": {"message": "Lower"}})",
         " Exact %1 "},
        {"__MSG_appName__", std::nullopt, "__MSG_appName__"},
        {"__MSG_appName__", R"({"appName": {"message": 5}})", "__MSG_appName__"},
        {"__MSG_appName__", R"({"appName": "text"})", "__MSG_appName__"},
        {"__MSG_appName__", "not json", "__MSG_appName__"},
        {"Plain name", R"({"Plain name": {"message": "No"}})", "Plain name"},
        {"__MSG___", R"({"": {"message": "Empty key"}})", "Empty key"},
        {"__MSG_", R"({})", "__MSG_"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveLocalizedName(c.raw, c.messages), c.name) << c.raw;
}

}  // namespace
}  // namespace chromiumFilesTest
}  // namespace vantry
