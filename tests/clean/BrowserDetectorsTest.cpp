#include "CleanDetectorFixture.h"

#include "clean/BrowserCacheDetectors.h"
#include "clean/ContainerCachesDetector.h"
#include "clean/StaleBrowserUpdaterDetector.h"

#include <gtest/gtest.h>

namespace vantry {
namespace browserDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

class BrowserDetectorsTest : public test::CleanDetectorFixture {
protected:
    // A Chromium framework's Versions folder with its Current link.
    std::string versions(const std::string& applications, const std::string& app, const std::string& framework) {
        return temp.mkdir(applications + "/" + app + "/Contents/Frameworks/" + framework + "/Versions");
    }
    void version(const std::string& folder, const std::string& name, double days) {
        temp.write(folder.substr(temp.path().size() + 1) + "/" + name + "/Resources/blob", std::string(5000, 'v'));
        dateTree(folder + "/" + name, days);
    }
};

TEST_F(BrowserDetectorsTest, ChromeCachesWholeAndPerProfileNeverServiceWorkers) {
    file("Library/Caches/Google/Chrome/Default/Cache/blob");
    const std::string profiles = "Library/Application Support/Google/Chrome/";
    file(profiles + "Default/Cache/blob");
    file(profiles + "Default/Code Cache/js/blob");
    temp.mkdir("home/" + profiles + "Default/GPUCache");  // measures nothing
    file(profiles + "Profile 1/GPUCache/blob");
    file(profiles + "GrShaderCache/blob");
    file(profiles + "Service Worker/Cache/blob");
    file(profiles + "Default/Service Worker/CacheStorage/blob");
    file("elsewhere/Profile 9/Cache/blob");
    temp.symlink("home/" + profiles + "Linked", home + "/elsewhere/Profile 9");

    auto findings = detect(ChromeFamilyCachesDetector(chromeFamilyCaches));
    EXPECT_EQ(relativePaths(findings), (Paths{"Library/Caches/Google/Chrome", profiles + "GrShaderCache",
                                              profiles + "Default/Cache", profiles + "Default/Code Cache",
                                              profiles + "Profile 1/GPUCache"}));
    ASSERT_EQ(findings.size(), 5u);
    EXPECT_EQ(findings[0].displayName, "Google Chrome: caches");
    EXPECT_EQ(findings[3].displayName, "Google Chrome: Code Cache");
    for (const auto& finding : findings) EXPECT_EQ(finding.target, chromeFamilyCaches);
}

TEST_F(BrowserDetectorsTest, ArcFoldersReachedTwiceAreOfferedOnce) {
    file("Library/Application Support/Arc/User Data/Default/Cache/blob");
    auto findings = detect(ChromeFamilyCachesDetector(chromeFamilyCaches));
    EXPECT_EQ(relativePaths(findings), (Paths{"Library/Application Support/Arc/User Data/Default/Cache"}));
}

TEST_F(BrowserDetectorsTest, LinuxBrowserFoldersAndTheirRunningNames) {
    file(".cache/google-chrome/Default/Cache/blob");
    file(".config/google-chrome/Default/GPUCache/blob");
    file(".cache/BraveSoftware/Brave-Browser/Default/Cache/blob");
    file(".config/BraveSoftware/Brave-Browser/Default/Code Cache/blob");
    file(".cache/chromium/Default/Cache/blob");
    // Chrome's wrapper starts a program called chrome.
    context.runningBundleIDs = std::set<std::string>{"chrome"};
    auto findings = detect(ChromeFamilyCachesDetector(chromeFamilyCaches));
    EXPECT_EQ(relativePaths(findings), (Paths{".cache/BraveSoftware/Brave-Browser",
                                              ".config/BraveSoftware/Brave-Browser/Default/Code Cache", ".cache/chromium"}));

    context.runningBundleIDs = std::set<std::string>{"com.brave.Browser"};
    EXPECT_EQ(relativePaths(detect(ChromeFamilyCachesDetector(chromeFamilyCaches))),
              (Paths{".cache/google-chrome", ".config/google-chrome/Default/GPUCache", ".cache/chromium"}));
    context.runningBundleIDs.reset();
    EXPECT_TRUE(detect(ChromeFamilyCachesDetector(chromeFamilyCaches)).empty());
}

TEST_F(BrowserDetectorsTest, FirefoxOnMacOSAndLinux) {
    file("Library/Caches/Firefox/Profiles/x/cache2/blob");
    file("Library/Application Support/Firefox/Profiles/abc.default/cache2/entries/blob");
    file(".cache/mozilla/firefox/abc.default-esr/cache2/entries/blob");
    FirefoxCacheDetector detector(firefoxCache);
    auto findings = detect(detector);
    EXPECT_EQ(relativePaths(findings), (Paths{"Library/Caches/Firefox", ".cache/mozilla/firefox",
                                              "Library/Application Support/Firefox/Profiles/abc.default/cache2"}));
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[2].displayName, "Firefox: cache2");

    for (const char* running : {"firefox-esr", "org.mozilla.firefox", "Firefox"}) {
        context.runningBundleIDs = std::set<std::string>{running};
        EXPECT_TRUE(detect(detector).empty()) << running;
    }
}

TEST_F(BrowserDetectorsTest, FirefoxAsSnapAndFlatpakOffersItsCachesNeverItsProfiles) {
    file("snap/firefox/common/.cache/mozilla/firefox/abc.default/cache2/entries/blob");
    file("snap/firefox/common/.mozilla/firefox/abc.default/places.sqlite");
    file("snap/firefox/common/.mozilla/firefox/abc.default/cache2/blob");
    file(".var/app/org.mozilla.firefox/cache/mozilla/firefox/xyz.default/cache2/blob");
    file(".var/app/org.mozilla.firefox/.mozilla/firefox/xyz.default/places.sqlite");
    FirefoxCacheDetector detector(firefoxCache);
    EXPECT_EQ(relativePaths(detect(detector)),
              (Paths{"snap/firefox/common/.cache/mozilla/firefox", ".var/app/org.mozilla.firefox/cache",
                     "snap/firefox/common/.mozilla/firefox/abc.default/cache2"}));

    // The container row offers the same cache folders, and nothing else of theirs.
    ContainerCachesDetector containers(containerCaches);
    EXPECT_EQ(relativePaths(detect(containers)),
              (Paths{".var/app/org.mozilla.firefox/cache", "snap/firefox/common/.cache"}));

    // Either one running keeps every Firefox cache.
    for (const char* running : {"org.mozilla.firefox", "firefox"}) {
        context.runningBundleIDs = std::set<std::string>{running};
        EXPECT_TRUE(detect(detector).empty()) << running;
    }
    context.runningBundleIDs = std::set<std::string>{"firefox"};
    EXPECT_EQ(relativePaths(detect(containers)), (Paths{})) << "the snap runs as firefox, the flatpak as its id too";
}

TEST_F(BrowserDetectorsTest, SafariOnlyItsOneCacheRoot) {
    file("Library/Caches/com.apple.Safari/Cache.db");
    file("Library/Safari/History.db");
    EXPECT_EQ(relativePaths(detect(SafariCacheDetector(safariCache))), (Paths{"Library/Caches/com.apple.Safari"}));
}

TEST_F(BrowserDetectorsTest, OldFrameworkVersionsExceptTheCurrentAndAStagedUpdate) {
    auto chrome = versions("root/Applications", "Google Chrome.app", "Google Chrome Framework.framework");
    version(chrome, "120.0", 30);
    version(chrome, "121.0", 10);
    version(chrome, "122.0", 1);
    temp.symlink(chrome.substr(temp.path().size() + 1) + "/Current", "121.0");
    auto brave = versions("home/Applications", "Brave Browser.app", "Brave Browser Framework.framework");
    version(brave, "1.0", 30);
    version(brave, "1.1", 20);
    version(brave, "1.2", 10);
    temp.symlink(brave.substr(temp.path().size() + 1) + "/Current", "1.2");
    auto edge = versions("root/Applications", "Microsoft Edge.app", "Microsoft Edge Framework.framework");
    version(edge, "9", 40);  // no Current link: left alone

    StaleBrowserUpdaterDetector detector(staleBrowserUpdaters,
                                         std::vector<std::string>{temp / "root/Applications", home + "/Applications"});
    auto findings = detect(detector);
    EXPECT_EQ(findings.size(), 3u);
    std::vector<std::string> names;
    for (const auto& finding : findings) names.push_back(finding.displayName);
    EXPECT_EQ(names, (std::vector<std::string>{"Google Chrome: old version 120.0", "Brave: old version 1.0",
                                               "Brave: old version 1.1"}));
    EXPECT_EQ(findings[0].evidence, CleanEvidence::of(CleanEvidence::Case::supersededByNewerVersion));

    context.runningBundleIDs = std::set<std::string>{"com.brave.Browser"};
    EXPECT_EQ(detect(detector).size(), 1u);
}

}  // namespace
}  // namespace browserDetectorsTest
}  // namespace vantry
