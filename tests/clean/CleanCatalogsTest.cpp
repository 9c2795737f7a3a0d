#include "clean/CleanAppleSignatures.h"
#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanQuietFindSignatures.h"
#include "clean/MacOSInstallerPolicy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vantry {
namespace cleanCatalogsTest {
namespace {

using enum CleanTarget;

std::vector<std::string> names(const std::vector<BrowserSignature>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) result.push_back(row.name);
    return result;
}

TEST(CleanBrowserSignaturesTest, RowsByFamilyTarget) {
    EXPECT_EQ(names(CleanBrowserSignatures::all()),
              (std::vector<std::string>{"Safari", "Google Chrome", "Microsoft Edge", "Arc", "Brave", "Opera", "Vivaldi",
                                        "Firefox"}));
    EXPECT_EQ(names(CleanBrowserSignatures::signatures(safariCache)), std::vector<std::string>{"Safari"});
    EXPECT_EQ(names(CleanBrowserSignatures::signatures(chromeFamilyCaches)),
              (std::vector<std::string>{"Google Chrome", "Microsoft Edge", "Arc", "Brave", "Opera", "Vivaldi",
                                        "Chromium"}));
    EXPECT_EQ(names(CleanBrowserSignatures::signatures(firefoxCache)), std::vector<std::string>{"Firefox"});
    EXPECT_TRUE(CleanBrowserSignatures::signatures(appCaches).empty());
    EXPECT_EQ(CleanBrowserUpdaterSignatures::all().size(), 3u);
}

TEST(CleanBrowserSignaturesTest, LinuxRowsNameEveryWayTheBrowserRuns) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"Firefox", {"firefox", "firefox-esr", "org.mozilla.firefox"}},
        {"Google Chrome", {"google-chrome", "chrome"}},
        {"Chromium", {"chromium"}},
        {"Brave", {"brave-browser"}},
        {"Microsoft Edge", {"microsoft-edge", "msedge"}},
        {"Vivaldi", {"vivaldi"}},
        {"Opera", {"opera"}},
    };
    std::vector<BrowserSignature> rows = CleanBrowserSignatures::all();
    rows.insert(rows.end(), CleanBrowserSignatures::linuxOnly().begin(), CleanBrowserSignatures::linuxOnly().end());
    for (const auto& [name, runningAs] : expected) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& candidate) { return candidate.name == name; });
        ASSERT_NE(row, rows.end()) << name;
        auto all = row->runningNames();
        for (const auto& one : runningAs) EXPECT_NE(std::find(all.begin(), all.end(), one), all.end()) << name << " " << one;
    }
}

TEST(CleanBrowserSignaturesTest, FamiliesByRawValueAndTheirProfileFolders) {
    EXPECT_EQ(enumFromRaw<BrowserFamily>("chromium"), BrowserFamily::chromium);
    EXPECT_FALSE(enumFromRaw<BrowserFamily>("Safari"));
    EXPECT_EQ(nlohmann::json(BrowserFamily::firefox).dump(), "\"firefox\"");
    EXPECT_THROW(nlohmann::json("Opera").get<BrowserFamily>(), nlohmann::json::exception);
    EXPECT_TRUE(profileCacheFolders(BrowserFamily::safari).empty());
    EXPECT_EQ(profileCacheFolders(BrowserFamily::firefox), std::vector<std::string>{"cache2"});
    EXPECT_EQ(profileCacheFolders(BrowserFamily::chromium).size(), 6u);
    EXPECT_EQ(target(BrowserFamily::chromium), chromeFamilyCaches);
}

TEST(CleanQuietFindSignaturesTest, RowsByTarget) {
    EXPECT_EQ(CleanQuietFindSignatures::all().size(), 12u);
    auto developer = CleanQuietFindSignatures::signatures(devToolCaches);
    ASSERT_EQ(developer.size(), 11u) << "nine rows and the two Linux-only ones";
    EXPECT_EQ(developer.front().toolName, "npm");
    EXPECT_EQ(developer.back().markerSubpath, ".cache/yarn");
    EXPECT_EQ(CleanQuietFindSignatures::signatures(aiToolCaches).size(), 1u);
    EXPECT_EQ(CleanQuietFindSignatures::signatures(downloadedAIModels).size(), 2u);
    EXPECT_TRUE(CleanQuietFindSignatures::signatures(trash).empty());
}

TEST(CleanAppleSignaturesTest, ClaimedCacheFoldersAreTheFirstFolderOfEveryOtherDetectorsPlace) {
    const auto& claimed = CleanAppleSignatures::claimedCacheFolders();
    for (const char* name : {"com.apple.Safari", "Google", "com.microsoft.edgemac", "company.thebrowser.Browser",
                             "BraveSoftware", "com.operasoftware.Opera", "com.vivaldi.Vivaldi", "Firefox", "Yarn", "pip",
                             "Homebrew", "JetBrains", "com.apple.QuickLook.thumbnailcache", "Quick Look",
                             // the Linux cache folders of browsers, tools and thumbnails
                             "mozilla", "google-chrome", "chromium", "microsoft-edge", "vivaldi", "opera",
                             "thumbnails", "yarn", "uv", "huggingface"}) {
        EXPECT_TRUE(claimed.contains(name)) << name;
    }
    for (const char* name : {"Chrome", "Brave-Browser", "downloads", "xet", ".yarn", "fontconfig"}) {
        EXPECT_FALSE(claimed.contains(name)) << name;
    }
}

TEST(MacOSInstallerPolicyTest, ReleaseNamesAndOtherMajors) {
    EXPECT_EQ(MacOSInstallerPolicy::versionName("Install macOS Sonoma.app"), "Sonoma");
    EXPECT_FALSE(MacOSInstallerPolicy::versionName("Install macOS .app"));
    EXPECT_FALSE(MacOSInstallerPolicy::versionName("Install macOS    .app"));
    EXPECT_FALSE(MacOSInstallerPolicy::versionName("Install macOS Sonoma"));
    EXPECT_FALSE(MacOSInstallerPolicy::versionName("install macOS Sonoma.app"));
    EXPECT_TRUE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Sonoma.app", 15));
    EXPECT_FALSE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Sequoia.app", 15));
    EXPECT_TRUE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Sequoia.app", 14));
    EXPECT_FALSE(MacOSInstallerPolicy::isForAnotherMajor("Install macOS Big Sur.app", 15));
}

}  // namespace
}  // namespace cleanCatalogsTest
}  // namespace vantry
