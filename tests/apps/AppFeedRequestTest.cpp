/*
 * Follows app updates from bundles on disk to the list a user sees, one stage at a time. Feed
 * addresses are checked first, then bundles are read from a temporary folder, turned into
 * requests, and each answer is judged against the installed version. The last stage merges,
 * filters and sorts the updates. Nothing here touches the network, as answers are string literals
 * handed straight to evaluate. Small builders supply the input of the later stages, so a failure
 * points at one stage.
 */
#include "apps/AppFeedRequest.h"
#include "apps/AppsFixture.h"
#include "apps/FeedAddress.h"

#include <gtest/gtest.h>

namespace vantry {
namespace appFeedRequestTest {
namespace {

using test::TempFolder;
using namespace AppUpdateFeeds;

// None of the feed bodies below names a system version, so the results don't hinge on this value.
const SystemVersion kSystem{14, 5, 0};

TEST(FeedAddressTest, OnlyWellFormedHttpsAddresses) {
    // The scheme matches in either case, and a port, an IPv6 host or a user name is accepted.
    // Stray spaces, control characters, raw non-ASCII bytes and incomplete percent escapes make
    // the address invalid; they are not repaired or trimmed.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/appcast.xml", true},
        {"HTTPS://Example.com:8443/a?b=c&d=%20e#f", true},
        {"https://[::1]:9/x", true},
        {"https://user@example.com/", true},
        {"http://example.com/appcast.xml", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%2", false},
        {"https://example.com:80x/", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"  https://example.com", false},
        {"", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(FeedAddress::https(text).has_value(), ok) << text;
    // Letters and "-", "_", "." and "~" stay as they are. Encoding goes byte by byte, so the two
    // UTF-8 bytes of one letter become "%C3%A4". A "%" becomes "%25", which means text that is
    // already encoded would be encoded twice.
    EXPECT_EQ(FeedAddress::percentEncoded("a-b_c.d~e/f?g&h=i#j k%\xc3\xa4"),
              "a-b_c.d~e%2Ff%3Fg%26h%3Di%23j%20k%25%C3%A4");
}

class InstalledBundlesTest : public ::testing::Test {
protected:
    // Returns the bundle's path so that a test can compare it with the path the scan reports.
    std::string bundle(const std::string& relative, PropertyValue::Dictionary info) {
        return test::makeBundle(temp, relative, std::move(info), false);
    }
    TempFolder temp;
};

TEST_F(InstalledBundlesTest, BundlesOfEachFolderWithTheirFeeds) {
    // The build version is an integer here and a string in Feed.app below, which shows that only a
    // string is taken over.
    const std::string electron = bundle("Applications/Chat.app", {{"CFBundleIdentifier", "com.example.chat"},
                                                                  {"CFBundleShortVersionString", "1.2"},
                                                                  {"CFBundleVersion", 12}});
    temp.write("Applications/Chat.app/Contents/Resources/app-update.yml", "provider: github\n");
    temp.write("Applications/Chat.app/Contents/_MASReceipt/receipt", "r");
    bundle("Applications/Feed.app", {{"CFBundleVersion", "300"}, {"SUFeedURL", "https://example.com/cast.xml"}});
    // Both feeds of this bundle are unusable, one for its scheme and one for its bytes. The bundle
    // must still be listed, just without feeds.
    bundle("Applications/Plain.app", {{"SUFeedURL", "http://example.com/cast.xml"}});
    temp.write("Applications/Plain.app/Contents/Resources/app-update.yml", "version: \xff\n");
    temp.mkdir("Applications/Broken.app/Contents");  // no Info.plist: skipped
    temp.write("Applications/notes.txt", "x");
    bundle("Applications/Other.APP", {});  // the ending is case-sensitive
    bundle("home/Applications/Chat.app", {{"CFBundleIdentifier", "com.example.chat"}});

    // A folder that doesn't exist adds nothing and doesn't stop the scan. Results keep the order
    // of the folders given, so the copy under home comes last.
    auto bundles = installedBundles({temp / "Applications", temp / "missing", temp / "home/Applications"});
    ASSERT_EQ(bundles.size(), 4u);
    EXPECT_EQ(bundles[0].name, "Chat");
    EXPECT_EQ(bundles[0].path, electron);
    EXPECT_EQ(bundles[0].bundleID, "com.example.chat");
    EXPECT_EQ(bundles[0].shortVersion, "1.2");
    EXPECT_EQ(bundles[0].buildVersion, "");  // not a string
    EXPECT_TRUE(bundles[0].hasAppStoreReceipt);
    EXPECT_EQ(bundles[0].electronConfig, "provider: github\n");
    EXPECT_EQ(bundles[1].name, "Feed");
    EXPECT_EQ(bundles[1].appcastFeed, "https://example.com/cast.xml");
    EXPECT_EQ(bundles[1].buildVersion, "300");
    EXPECT_EQ(bundles[2].name, "Plain");
    EXPECT_EQ(bundles[2].appcastFeed, std::nullopt);     // only https is fetched
    EXPECT_EQ(bundles[2].electronConfig, std::nullopt);  // not UTF-8
    EXPECT_FALSE(bundles[2].hasAppStoreReceipt);
    EXPECT_EQ(bundles[3].path, temp / "home/Applications/Chat.app");  // the same app twice
}

// Feeds and the receipt keep their defaults, so each test switches on just the sources it is
// about. An empty version string stands for a missing one.
InstalledBundle installedBundle(std::string name, std::string id, std::string shortVersion, std::string build = "") {
    InstalledBundle bundle;
    bundle.name = name;
    bundle.path = "/Applications/" + name + ".app";
    bundle.bundleID = std::move(id);
    bundle.shortVersion = std::move(shortVersion);
    bundle.buildVersion = std::move(build);
    return bundle;
}

TEST(FeedRequestsTest, UpToThreeRequestsPerBundleInOrder) {
    InstalledBundle all = installedBundle("All", "com.example.all", "1.0", "10");
    all.electronConfig = "provider: generic\nurl: https://u.example.com/all\n";
    all.hasAppStoreReceipt = true;
    all.appcastFeed = "https://example.com/all.xml";
    // All three sources are set, so the two requests missing for this bundle can only be due to
    // its empty marketing version.
    InstalledBundle noShort = installedBundle("Build", "com.example.build", "", "77");
    noShort.electronConfig = "provider: github\nowner: a\nrepo: b\n";
    noShort.hasAppStoreReceipt = true;
    noShort.appcastFeed = "https://example.com/build.xml";
    InstalledBundle apple = installedBundle("Pages", "com.apple.iWork.Pages", "14.0");
    apple.hasAppStoreReceipt = true;
    apple.appcastFeed = "https://example.com/pages.xml";
    // This bundle has a valid feed but no version to compare it with.
    InstalledBundle nothing = installedBundle("Bare", "", "", "");
    nothing.appcastFeed = "https://example.com/bare.xml";
    // Unescaped, "&" would start a second query parameter and "#" would cut off the rest as a
    // fragment.
    InstalledBundle odd = installedBundle("Odd", "com.example.odd&x=1#y", "2.0");
    odd.hasAppStoreReceipt = true;

    auto requests = feedRequests({all, noShort, apple, nothing, odd}, "de");
    // Three requests come from All, one each from Build, Pages and Odd, and none from Bare, which
    // makes six. The assertion also guards the indexing below.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].kind, AppFeedKind::electron);
    // The file name is appended to the base address from the bundle's configuration.
    EXPECT_EQ(requests[0].url, "https://u.example.com/all/latest-mac.yml");
    EXPECT_EQ(requests[0].accept, "application/vnd.github+json");  // on generic feeds too
    EXPECT_FALSE(requests[0].isGitHub);
    EXPECT_EQ(requests[0].current, "1.0");
    EXPECT_EQ(requests[0].timeoutSeconds, 60);
    EXPECT_EQ(requests[1].kind, AppFeedKind::appStore);
    EXPECT_EQ(requests[1].url, "https://itunes.apple.com/lookup?bundleId=com.example.all&country=de");
    EXPECT_EQ(requests[1].accept, std::nullopt);
    EXPECT_EQ(requests[2].kind, AppFeedKind::appcast);
    EXPECT_EQ(requests[2].current, "1.0");
    EXPECT_FALSE(requests[2].comparesBuildVersions);
    // Without a marketing version: no Electron and no App Store request; the
    // appcast compares build versions.
    EXPECT_EQ(requests[3].kind, AppFeedKind::appcast);
    EXPECT_EQ(requests[3].name, "Build");
    EXPECT_EQ(requests[3].current, "77");
    EXPECT_TRUE(requests[3].comparesBuildVersions);
    // Apple's own apps: the App Store lookup but no appcast.
    EXPECT_EQ(requests[4].kind, AppFeedKind::appStore);
    EXPECT_EQ(requests[4].name, "Pages");
    // No version at all: no request. An identifier stays one query value.
    EXPECT_EQ(requests[5].kind, AppFeedKind::appStore);
    EXPECT_EQ(requests[5].url, "https://itunes.apple.com/lookup?bundleId=com.example.odd%26x%3D1%23y&country=de");
}

// Update ids are built from the path or the bundle identifier fixed here, which is why the
// expected ids below repeat them.
AppFeedRequest request(AppFeedKind kind, std::string current, bool gitHub = false) {
    AppFeedRequest r;
    r.kind = kind;
    r.name = "Chat";
    r.path = "/Applications/Chat.app";
    r.bundleID = "com.example.chat";
    r.current = std::move(current);
    r.isGitHub = gitHub;
    return r;
}

TEST(EvaluateTest, AnUpdateOnlyWhenTheFeedIsNewer) {
    // The isGitHub flag picks the format: JSON with a "tag_name" when set, YAML with a "version"
    // when not.
    auto electron = evaluate(request(AppFeedKind::electron, "2.2.9", true), R"({"tag_name":"v2.3.0"})", kSystem);
    ASSERT_TRUE(electron);
    EXPECT_EQ(*electron, (AppUpdate{"electron:/Applications/Chat.app", "Chat", "2.2.9", "2.3.0", "Electron", false,
                                    {}, "/Applications/Chat.app"}));
    EXPECT_FALSE(evaluate(request(AppFeedKind::electron, "2.3.0", true), R"({"tag_name":"v2.3.0"})", kSystem));
    // Dropping the "v" leaves an empty version, which is no update, like the empty YAML value
    // below.
    EXPECT_FALSE(evaluate(request(AppFeedKind::electron, "1", true), R"({"tag_name":"v"})", kSystem));
    EXPECT_FALSE(evaluate(request(AppFeedKind::electron, "1", false), "version: ''\n", kSystem));
    // Components compare as numbers, so 1.10 is newer than 1.9 because 10 is greater than 9. The
    // YAML value must stay text too, since read as a number it would turn into 1.1.
    auto generic = evaluate(request(AppFeedKind::electron, "1.9"), "version: 1.10\n", kSystem);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->latest, "1.10");
    // Only a lower-case "v" is dropped.
    EXPECT_EQ(evaluate(request(AppFeedKind::electron, "1", true), R"({"tag_name":"V2"})", kSystem)->latest, "V2");

    // A further component counts as newer even when it is zero, so 1.2.0 is an update for 1.2.
    auto store = evaluate(request(AppFeedKind::appStore, "1.2"),
                          R"({"resultCount":1,"results":[{"version":"1.2.0"}]})", kSystem);
    ASSERT_TRUE(store);
    EXPECT_EQ(*store, (AppUpdate{"appstore:com.example.chat", "Chat", "1.2", "1.2.0", "App Store", false, {},
                                 "macappstore://showUpdatesPage"}));
    EXPECT_FALSE(evaluate(request(AppFeedKind::appStore, "1.2"), R"({"results":[]})", kSystem));
    EXPECT_FALSE(evaluate(request(AppFeedKind::appStore, "1.2"), R"({"results":[{"version":3}]})", kSystem));
    // Only the first result is looked at, so the valid second one doesn't help. Unusable answers
    // give no update instead of an error.
    EXPECT_FALSE(evaluate(request(AppFeedKind::appStore, "1.2"), R"({"results":[1,{"version":"9"}]})", kSystem));
    EXPECT_FALSE(evaluate(request(AppFeedKind::appStore, "1.2"), "nope", kSystem));

    // The item carries both a build version, 120, and a marketing version, 1.9; the request
    // decides which one is compared.
    const std::string cast =
        "<rss><channel><item><sparkle:version>120</sparkle:version>"
        "<sparkle:shortVersionString>1.9</sparkle:shortVersionString></item></channel></rss>";
    auto appcast = evaluate(request(AppFeedKind::appcast, "1.10"), cast, kSystem);
    EXPECT_FALSE(appcast);  // 1.10 is newer than 1.9
    appcast = evaluate(request(AppFeedKind::appcast, "1.8"), cast, kSystem);
    ASSERT_TRUE(appcast);
    EXPECT_EQ(appcast->id, "sparkle:/Applications/Chat.app");
    EXPECT_EQ(appcast->source, "Sparkle");
    EXPECT_EQ(appcast->openPath, "/Applications/Chat.app");
    EXPECT_EQ(appcast->latest, "1.9");
}

TEST(EvaluateTest, ABuildNumberIsComparedWithBuildVersions) {
    const std::string cast =
        "<rss><channel><item><sparkle:version>120</sparkle:version>"
        "<sparkle:shortVersionString>1.9</sparkle:shortVersionString></item></channel></rss>";
    // With the flag set, 110 is compared with 120, and the update also reports 120 as the latest
    // version instead of 1.9.
    AppFeedRequest byBuild = request(AppFeedKind::appcast, "110");
    byBuild.comparesBuildVersions = true;
    auto update = evaluate(byBuild, cast, kSystem);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->current, "110");
    EXPECT_EQ(update->latest, "120");
    byBuild.current = "120";
    EXPECT_FALSE(evaluate(byBuild, cast, kSystem));  // compared with "1.9" it would look older, never newer
}

// Sets just the fields that the filtering, the order and the checks below depend on.
AppUpdate named(std::string id, std::string name, bool inPlace) {
    AppUpdate update;
    update.id = std::move(id);
    update.name = std::move(name);
    update.inPlace = inPlace;
    return update;
}

TEST(FinishedUpdatesTest, InPlaceFirstThenByNameWithoutIgnored) {
    // The first two lists are merged and the third holds ids to leave out. In-place updates lead,
    // so "zed" stands before "apple" despite its name. The two updates named "apple" both stay,
    // since their ids differ.
    auto list = finishedUpdates(
        {named("cask:zed", "zed", true), named("mas:1", "Alpha", true), named("cask:beta", "Beta", true)},
        {named("electron:/b", "banana", false), named("sparkle:/a", "apple", false),
         named("sparkle:/a2", "apple", false), named("appstore:x", "Cherry", false)},
        {"cask:beta", "appstore:x"});
    std::vector<std::string> ids;
    for (const auto& update : list) ids.push_back(update.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"mas:1", "cask:zed", "sparkle:/a", "sparkle:/a2", "electron:/b"}));
    EXPECT_TRUE(finishedUpdates({}, {}, {}).empty());
}

}  // namespace
}  // namespace appFeedRequestTest
}  // namespace vantry
