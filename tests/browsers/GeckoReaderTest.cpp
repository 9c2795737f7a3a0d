#include "browsers/GeckoBrowserReader.h"

#include "BrowserFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace geckoReaderTest {
namespace {

using nlohmann::json;
using test::TempFolder;

const BrowserDescriptor kFirefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, "Firefox"};

json record(json extra = json::object()) {
    json made = {{"id", "reader@example.org"}, {"type", "extension"}, {"location", "app-profile"}};
    made.update(extra);
    return made;
}

TEST(GeckoAddons, WhichRecordsAreExtensionsAndWhetherTheyAreOn) {
    struct Case {
        json record;
        bool listed;
        bool enabled;
    } cases[] = {
        {record(), true, true},
        {record({{"active", false}}), true, false},
        {record({{"userDisabled", true}}), true, false},
        {record({{"appDisabled", true}}), true, false},
        {record({{"active", "no"}, {"userDisabled", 1}}), true, true},
        {record({{"location", "app-system-defaults"}}), false, false},
        {record({{"type", "theme"}}), false, false},
        {record({{"id", 7}}), false, false},
    };
    for (const auto& c : cases) {
        const auto extension = GeckoBrowserReader::decodeAddon(c.record, "p");
        EXPECT_EQ(extension.has_value(), c.listed) << c.record.dump();
        if (extension) {
            EXPECT_EQ(extension->isEnabled, c.enabled) << c.record.dump();
        }
    }
}

TEST(GeckoAddons, FieldsAndInstallSource) {
    const auto extension = GeckoBrowserReader::decodeAddon(
        record({{"version", "4.2"}, {"defaultLocale", {{"name", "Reader View"}}}, {"updateDate", 1000},
                {"userPermissions", {{"permissions", {"tabs", 3}}, {"origins", {"<all_urls>"}}}},
                {"signedState", 2}}),
        "x.default");
    ASSERT_TRUE(extension);
    EXPECT_EQ(extension->name, "Reader View");
    EXPECT_EQ(extension->version, "4.2");
    EXPECT_EQ(extension->permissions, std::vector<std::string>{"tabs"});
    EXPECT_EQ(extension->hostPermissions, std::vector<std::string>{"<all_urls>"});
    EXPECT_EQ(extension->updatedAt, Date(std::chrono::seconds(1)));
    EXPECT_EQ(extension->installSource, ExtensionInstallSource::store);
    EXPECT_FALSE(extension->manifestVersion);
    EXPECT_FALSE(extension->folderPath);
    EXPECT_FALSE(extension->sizeOnDisk);
    EXPECT_EQ(extension->profileName, "x.default");
    EXPECT_EQ(GeckoBrowserReader::decodeAddon(record({{"defaultLocale", {{"x", 1}}}}), "p")->name,
              "reader@example.org");

    struct Source {
        json record;
        ExtensionInstallSource source;
    } sources[] = {
        {record({{"foreignInstall", true}, {"signedState", 2}}), ExtensionInstallSource::sideloaded},
        {record({{"signedState", 2}}), ExtensionInstallSource::store},
        {record({{"signedState", 0}}), ExtensionInstallSource::unknown},
        {record({{"signedState", -1}}), ExtensionInstallSource::unknown},
        {record(), ExtensionInstallSource::unknown},
    };
    for (const auto& s : sources) EXPECT_EQ(GeckoBrowserReader::installSource(s.record), s.source) << s.record.dump();
}

TEST(GeckoAddons, AnyNonObjectRecordEmptiesTheFile) {
    const std::string one = json({{"addons", {record(), 5}}}).dump();
    EXPECT_TRUE(GeckoBrowserReader::decodeAddons(one, "p").empty());
    for (const char* bytes : {"{}", R"({"addons": {}})", "[]", "{\"addons\": [", ""}) {
        EXPECT_TRUE(GeckoBrowserReader::decodeAddons(bytes, "p").empty()) << bytes;
    }
    EXPECT_EQ(GeckoBrowserReader::decodeAddons(json({{"addons", {record(), record({{"type", "theme"}})}}}).dump(), "p")
                  .size(),
              1u);
}

TEST(GeckoReader, ProfilesUnderProfilesSortedWithTheirAddons) {
    TempFolder temp;
    temp.write("Firefox/Profiles/zz.second/extensions.json", json({{"addons", {record()}}}).dump());
    temp.write("Firefox/Profiles/aa.default-release/extensions.json", "not json");
    temp.mkdir("Firefox/Profiles/nope.other");
    const auto outcome = GeckoBrowserReader::readBrowser(kFirefox, temp / "Firefox");
    ASSERT_TRUE(outcome.browser);
    const auto& browser = *outcome.browser;
    ASSERT_EQ(browser.profiles.size(), 2u);
    EXPECT_EQ(browser.profiles[0].directoryName, "aa.default-release");
    EXPECT_EQ(browser.profiles[0].displayName, "default-release");
    EXPECT_EQ(browser.profiles[0].extensionCount, 0);
    EXPECT_EQ(browser.profiles[1].extensionCount, 1);
    EXPECT_FALSE(browser.profiles[1].isActive);
    ASSERT_EQ(browser.extensions.size(), 1u);
    EXPECT_EQ(browser.extensions[0].profileName, "zz.second");
    EXPECT_EQ(browser.extensions[0].browserID, "firefox");
}

TEST(GeckoReader, MissingProfilesAndUnreadableFiles) {
    TempFolder temp;
    temp.mkdir("NoProfiles");
    const auto empty = GeckoBrowserReader::readBrowser(kFirefox, temp / "NoProfiles");
    ASSERT_TRUE(empty.browser);
    EXPECT_TRUE(empty.browser->profiles.empty());

    temp.mkdir("Firefox/Profiles/p.default/extensions.json");  // there, but not a file
    const auto outcome = GeckoBrowserReader::readBrowser(kFirefox, temp / "Firefox");
    ASSERT_TRUE(outcome.browser);
    ASSERT_EQ(outcome.browser->profiles.size(), 1u);
    EXPECT_FALSE(outcome.browser->profiles[0].extensionCount);

    test::UnreadableFolder shut(temp / "Firefox/Profiles");
    EXPECT_TRUE(GeckoBrowserReader::readBrowser(kFirefox, temp / "Firefox").isUnreadable());
}

TEST(GeckoReader, ProfilesIniNamesProfilesInsideTheFolderOnly) {
    TempFolder temp;
    const std::string addons = json({{"addons", {record()}}}).dump();
    temp.write("outside/extensions.json", addons);
    temp.write("root/Profiles/ab12.default-esr/extensions.json", addons);
    temp.write("root/cd34.default/extensions.json", addons);
    temp.write("root/ef56.direct/extensions.json", addons);
    temp.write("root/notes.txt", "");
    temp.symlink("root/linked", temp / "outside");
    temp.write("root/profiles.ini", "[General]\nStartWithLastProfile=1\n"
                                    "[Profile0]\nName=default-esr\nIsRelative=1\nPath=Profiles/ab12.default-esr\n"
                                    "[Profile1]\nIsRelative=0\nPath=" + temp.path() + "/root/cd34.default\n"
                                    "[Profile2]\nIsRelative=1\nPath=../outside\n"
                                    "[Profile3]\nIsRelative=0\nPath=" + temp.path() + "/outside\n"
                                    "[Profile4]\nIsRelative=1\nPath=linked\n"
                                    "[Profile5]\nIsRelative=1\nPath=notes.txt\n"
                                    "odd line without a key\n=\n[Profile6\nPath=x\n");
    const auto outcome = GeckoBrowserReader::readProfilesFolder(kFirefox, temp / "root");
    ASSERT_TRUE(outcome.browser);
    std::vector<std::string> names;
    for (const auto& profile : outcome.browser->profiles) names.push_back(profile.directoryName);
    EXPECT_EQ(names, (std::vector<std::string>{"Profiles/ab12.default-esr", "cd34.default", "ef56.direct"}));
    EXPECT_EQ(outcome.browser->profiles[0].displayName, "default-esr");
    EXPECT_EQ(outcome.browser->extensions.size(), 3u);
}

}  // namespace
}  // namespace geckoReaderTest
}  // namespace vantry
