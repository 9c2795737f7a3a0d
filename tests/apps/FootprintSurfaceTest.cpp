#include "files/FootprintSurface.h"
#include "apps/FootprintSurfaceCategory.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vantry {
namespace footprintSurfaceTest {
namespace {

using test::ScopedSystemRoot;
using test::TempFolder;

TEST(FootprintSurfaceTest, TheCatalogueHas38FixedSurfacesAndTheReportedUserFolders) {
    auto fixed = FootprintSurface::catalog("/home/ada", {});
    ASSERT_EQ(fixed.size(), 38u);
    EXPECT_EQ(fixed.front().path, "/home/ada/Library/Application Support");
    EXPECT_EQ(fixed[3].domain, "Container");
    EXPECT_TRUE(fixed[3].resolvesContainerMetadata);
    EXPECT_EQ(fixed[22].path, "/home/ada/.config");
    EXPECT_EQ(fixed[23].path, "/home/ada");
    EXPECT_TRUE(fixed[23].isDoorway);
    EXPECT_EQ(fixed[23].entries, SurfaceEntries::hiddenOnly);
    EXPECT_EQ(fixed[24].entries, SurfaceEntries::visibleOnly);
    EXPECT_EQ(fixed.back().path, "/private/var/db/receipts");
    EXPECT_EQ(std::count_if(fixed.begin(), fixed.end(), [](const auto& s) { return s.privileged; }), 13);

    auto both = FootprintSurface::catalog("/home/ada", {"/var/folders/x/C/", "/var/folders/x/T/"});
    ASSERT_EQ(both.size(), 40u);
    EXPECT_EQ(both[38].domain, "Darwin Cache");
    EXPECT_EQ(both[38].path, "/var/folders/x/C/");  // used unchanged
    EXPECT_EQ(both[39].domain, "Darwin Temp");
    EXPECT_EQ(FootprintSurface::catalog("/home/ada", {std::nullopt, "/t/"}).back().domain, "Darwin Temp");

    // This system reports neither folder.
    EXPECT_EQ(FootprintSurface::catalog("/home/ada").size(), 38u);
}

TEST(FootprintSurfaceTest, SystemSurfacesAreReachedThroughTheSystemRoot) {
    TempFolder root;
    ScopedSystemRoot scoped(root.path());
    auto paths = FootprintSurface::paths("/home/ada");
    EXPECT_EQ(paths[0], "/home/ada/Library/Application Support");
    EXPECT_EQ(paths[25], root / "Library/Application Support");
    EXPECT_EQ(paths[37], root / "private/var/db/receipts");
    // The helper is asked about the path as the system names it.
    EXPECT_EQ(FootprintSurface::reachabilityProbePath(paths[37]), "/var/db/receipts/.vantry-reachability-probe");
}

TEST(FootprintSurfaceTest, ConfigurationStringsFollowTheTwoCallRule) {
    auto reader = [](std::string value, bool secondFails = false) {
        return [value, secondFails](int, char* buffer, std::size_t length) -> std::size_t {
            if (buffer == nullptr) return value.size() + 1;
            if (secondFails) return 0;
            std::memcpy(buffer, value.c_str(), std::min(length, value.size() + 1));
            return value.size() + 1;
        };
    };
    EXPECT_EQ(FootprintSurface::configurationString(1, reader("/var/folders/ab/C/")), "/var/folders/ab/C/");
    EXPECT_EQ(FootprintSurface::configurationString(1, reader(std::string("/a\0/b", 5))), "/a");
    EXPECT_EQ(FootprintSurface::configurationString(1, reader("")), std::nullopt);
    EXPECT_EQ(FootprintSurface::configurationString(1, reader("/x", true)), std::nullopt);
    EXPECT_EQ(FootprintSurface::configurationString(1, [](int, char*, std::size_t) -> std::size_t { return 0; }),
              std::nullopt);
    EXPECT_EQ(FootprintSurface::configurationString(1, reader("/x\xff")), "/x\xEF\xBF\xBD");
}

TEST(FootprintSurfaceTest, PlacesOpenTheDoorwaysWithoutRepeatingSurfaces) {
    TempFolder home;
    home.mkdir("Library/Caches");
    home.mkdir("Library/Application Support");
    home.mkdir("Library/Fonts");
    home.mkdir("Library/.hidden");
    home.mkdir(".config");
    home.mkdir(".vscode");
    home.write(".profile");
    home.mkdir("Documents");
    auto places = FootprintSurface::places(home.path());

    auto count = [&](const std::string& path) { return std::count(places.begin(), places.end(), path); };
    EXPECT_EQ(count(home / ".config"), 1);
    EXPECT_EQ(count(home / "Library/Caches"), 1);
    EXPECT_EQ(count(home / ".vscode"), 1);
    EXPECT_EQ(count(home / ".profile"), 1);
    EXPECT_EQ(count(home / "Library/Fonts"), 1);
    EXPECT_EQ(count(home / "Library/.hidden"), 0);
    EXPECT_EQ(count(home / "Documents"), 0);
    EXPECT_EQ(count(home.path()), 0);
    EXPECT_EQ(count(home / "Library"), 0);
    EXPECT_EQ(count(home / "."), 0);
    EXPECT_EQ(count(home / ".."), 0);
    // Surfaces first in catalogue order, the doorway items where the doorways stand.
    EXPECT_EQ(places[0], home / "Library/Application Support");
    EXPECT_EQ(places[22], home / ".config");
    auto position = [&](const std::string& path) { return std::find(places.begin(), places.end(), path) - places.begin(); };
    EXPECT_LT(position(home / ".vscode"), position(home / "Library/Fonts"));
    EXPECT_GT(position(home / ".vscode"), position(home / ".config"));
    EXPECT_EQ(places.size(), 36u + 3u);  // 36 plain surfaces and three doorway items

    TempFolder bare;  // no Library: its doorway gives nothing and raises nothing
    EXPECT_EQ(FootprintSurface::places(bare.path()).size(), 36u);
}

TEST(FootprintSurfaceTest, DomainsAreOutOfReachOnlyWhenNoSurfaceOfThemIsReachable) {
    auto catalog = FootprintSurface::catalog("/home/ada", {});
    std::vector<std::string> asked;
    auto none = FootprintSurface::outOfReachDomains(catalog, [&](const std::string& probe) {
        asked.push_back(probe);
        return false;
    });
    EXPECT_FALSE(none.contains("Crash Report"));  // the user surface is not privileged
    EXPECT_TRUE(none.contains("Install Receipt"));
    EXPECT_TRUE(none.contains("Cache (system)"));
    EXPECT_FALSE(none.contains("Cache"));
    EXPECT_EQ(none.size(), 12u);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/var/db/receipts/.vantry-reachability-probe"), asked.end());

    auto receiptsOnly = FootprintSurface::outOfReachDomains(catalog, [](const std::string& probe) {
        return probe.starts_with("/var/db/receipts/");
    });
    EXPECT_FALSE(receiptsOnly.contains("Install Receipt"));
    EXPECT_EQ(receiptsOnly.size(), 11u);
    EXPECT_TRUE(FootprintSurface::outOfReachDomains(catalog, [](const std::string&) { return true; }).empty());
}

TEST(FootprintSurfaceTest, EachSurfaceFallsIntoItsCategory) {
    using enum FootprintCategory;
    const FootprintCategory expected[] = {
        appSupport, logs, appSupport, container, sharedWithOthers, caches, webData, webData, webData,
        preferences, preferences, preferences, savedState, savedState, logs, logs, backgroundItems, other,
        preferences, other, other, other, other, appSupport, appSupport, system, system, system, system,
        system, launchDaemon, launchDaemon, system, system, systemPreferences, launchDaemon, system,
        installReceipt, caches, other};
    auto catalog = FootprintSurface::catalog("/home/ada", {"/c/", "/t/"});
    ASSERT_EQ(catalog.size(), std::size(expected));
    for (std::size_t index = 0; index < catalog.size(); ++index) {
        EXPECT_EQ(classifyFootprintCategory(catalog[index].domain, catalog[index].privileged), expected[index])
            << catalog[index].domain;
    }
    // An unreadable item of a user surface needs privilege and is shown as system.
    EXPECT_EQ(classifyFootprintCategory("Cache", true), system);
    EXPECT_EQ(classifyFootprintCategory("Application Support", true), system);
    EXPECT_EQ(classifyFootprintCategory("Application", false), appBundle);
    EXPECT_EQ(classifyFootprintCategory("APPLICATION", false), appBundle);
    EXPECT_EQ(classifyFootprintCategory("Applications", false), other);
    EXPECT_EQ(classifyFootprintCategory("Helper", false), backgroundItems);
    EXPECT_EQ(classifyFootprintCategory("Helper", true), launchDaemon);
    // "log" is tested before "login", so a login item's domain reads as logs.
    EXPECT_EQ(classifyFootprintCategory("Login Item", false), logs);
}

TEST(FootprintSurfaceTest, CategoryTextsAndOrder) {
    auto cases = allCases<FootprintCategory>();
    ASSERT_EQ(cases.size(), 15u);
    EXPECT_EQ(rawValue(cases.front()), "appBundle");
    EXPECT_EQ(rawValue(cases.back()), "other");
    for (auto category : cases) {
        EXPECT_FALSE(title(category).empty());
        EXPECT_FALSE(symbolName(category).empty());
        if (category != FootprintCategory::caches) {
            EXPECT_EQ(explanation(category, true), explanation(category, false)) << rawValue(category);
        }
    }
    EXPECT_NE(explanation(FootprintCategory::caches, true), explanation(FootprintCategory::caches, false));
    EXPECT_EQ(explanation(FootprintCategory::caches, true),
              "Working files it made while you used it. The app is gone, so nothing will ever make them again.");
    EXPECT_EQ(title(FootprintCategory::savedState), "Saved windows & drafts");
    EXPECT_EQ(symbolName(FootprintCategory::launchDaemon), "bolt.shield.fill");
}

struct Attributed {
    std::string path;
    std::int64_t sizeBytes = 0;
    std::string domain;
    bool requiresPrivilege = false;
};

TEST(FootprintSurfaceTest, ReachableSizesAndOutOfReachPaths) {
    std::vector<Attributed> paths{
        {"/home/ada/Library/Caches/x", 10, "Cache", false},
        {"/Library/LaunchDaemons/x.plist", 4, "Launch Daemon", true},
        {"/private/var/db/receipts/x.bom", 2, "Install Receipt", true},
        {"/home/ada/Library/Caches/x", 12, "Cache", false},
    };
    std::set<std::string> outOfReach{"Install Receipt"};
    auto sizes = reachableSizes(paths, "/Applications/X.app", 100, true, outOfReach);
    std::map<std::string, std::int64_t> expected{
        {"/Applications/X.app", 100}, {"/home/ada/Library/Caches/x", 12}, {"/Library/LaunchDaemons/x.plist", 4}};
    EXPECT_EQ(sizes, expected);
    auto withoutHelper = reachableSizes(paths, "/Applications/X.app", 100, false, {});
    EXPECT_EQ(withoutHelper.size(), 2u);
    EXPECT_TRUE(withoutHelper.contains("/Applications/X.app"));

    auto unreachable = outOfReachPaths(paths, outOfReach);
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable[0].path, "/private/var/db/receipts/x.bom");
    EXPECT_TRUE(outOfReachPaths(paths, {}).empty());
}

}  // namespace
}  // namespace footprintSurfaceTest
}  // namespace vantry
