#include "CleanFindings.h"

#include "clean/CleanFindingArtwork.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vantry {
namespace cleanFindingArtworkTest {
namespace {

using namespace CleanFindingArtwork;
using enum CleanTarget;
using Kind = Choice::Kind;

// A file system and desktop told by tables.
struct World {
    std::set<std::string> files;
    std::set<std::string> folders;
    std::vector<std::string> applications;
    std::map<std::string, std::string> desktopIDs;  // id -> icon
    std::map<std::string, std::string> appNames;    // lower-cased name -> icon
    mutable int lookups = 0;

    Probe probe() const {
        Probe probe;
        probe.exists = [this](const std::string& path) {
            ++lookups;
            return files.contains(path) || folders.contains(path);
        };
        probe.isDirectory = [this](const std::string& path) { return folders.contains(path); };
        probe.applicationNames = [this] { return applications; };
        probe.iconForDesktopID = [this](const std::string& id) -> std::optional<std::string> {
            auto found = desktopIDs.find(id);
            return found == desktopIDs.end() ? std::nullopt : std::optional(found->second);
        };
        probe.iconForAppName = [this](const std::string& name) -> std::optional<std::string> {
            auto found = appNames.find(name);
            return found == appNames.end() ? std::nullopt : std::optional(found->second);
        };
        return probe;
    }
};

CleanFinding named(CleanTarget target, std::string path, std::string name) {
    auto made = test::finding(target, std::move(path));
    made.displayName = std::move(name);
    return made;
}

TEST(CleanFindingArtworkTest, ToolKeysFromPathCuesThenTheDisplayName) {
    struct Case {
        std::string path;
        std::string name;
        std::string key;
    };
    const Case cases[] = {
        {"/Users/a/Library/Caches/HOMEBREW/downloads", "x", "homebrew"},  // cue 1 before cue 2
        {"/Users/a/.npm", "x", "npm"},                                       // anchored
        {"/Users/a/.npmrc-cache", "Npmrc", "npmrc"},                         // no npm cue: the name
        {"/Users/a/.npm/_cacache", "x", "npm"},
        {"/Users/a/Library/pip", "x", "pip"},
        {"/Users/a/Library/pipeline", "Pipeline", "pipeline"},
        {"/Users/a/Library/Caches/pip-tools", "x", "pip"},  // "/caches/pip" anywhere
        {"/p", "Xcode: DerivedData", "xcode"},
        {"/p", "  iPhone Simulator : runtime", "iphone simulator"},
        {"/p", ":", ":"},
    };
    for (const Case& c : cases) EXPECT_EQ(toolKey(c.path, c.name), c.key) << c.path << " " << c.name;
}

TEST(CleanFindingArtworkTest, ToolIconIsTheFirstToolPathThatExists) {
    World world;
    world.files = {"/usr/local/bin/brew", "/System/Applications/Utilities/Terminal.app"};
    const auto cache = named(devToolCaches, "/Users/a/Library/Caches/Homebrew", "Homebrew");
    EXPECT_EQ(choose(cache, world.probe()), (Choice{Kind::fileIcon, "/usr/local/bin/brew"}));
    world.files.erase("/usr/local/bin/brew");
    EXPECT_EQ(choose(cache, world.probe()),
              (Choice{Kind::fileIcon, "/System/Applications/Utilities/Terminal.app"}));
}

TEST(CleanFindingArtworkTest, JetBrainsIdesAreTheFirstFourInListingOrderThenTerminal) {
    World world;
    world.applications = {"Safari.app", "PyCharm.app", "GoLand.app", "x.app",       "WebStorm.app",
                          "CLion.app",  "Rider.app",   "IntelliJ IDEA.app", "intellij"};
    const auto paths = toolPaths("jetbrains", world.probe());
    EXPECT_EQ(paths, (std::vector<std::string>{"/Applications/PyCharm.app", "/Applications/GoLand.app",
                                               "/Applications/WebStorm.app", "/Applications/CLion.app",
                                               "/System/Applications/Utilities/Terminal.app"}));
    World empty;
    EXPECT_EQ(toolPaths("jetbrains", empty.probe()),
              (std::vector<std::string>{"/System/Applications/Utilities/Terminal.app"}));
}

TEST(CleanFindingArtworkTest, CandidateNamesInOrderWithoutRepeats) {
    const auto cache = named(appCaches, "/home/a/Library/Caches/com.example.Editor/blobs", " Editor: blobs ");
    EXPECT_EQ(candidateNames(cache),
              (std::vector<std::string>{"Editor: blobs", "Editor", "blobs", "com.example.Editor"}));
}

TEST(CleanFindingArtworkTest, BundleIdentifiersAreAskedOnlyAsDesktopIds) {
    World world;
    world.files = {"/Applications/org.gnome.Maps.app"};
    world.desktopIDs = {{"org.gnome.Calculator", "calc-icon"}};
    EXPECT_EQ(choose(named(appCaches, "/c/org.gnome.Calculator", "org.gnome.Calculator"), world.probe()),
              (Choice{Kind::desktopIcon, "calc-icon"}));
    // An unknown id is not tried as an app name, even when such a bundle exists.
    EXPECT_EQ(choose(named(appCaches, "/c/org.gnome.Maps", "org.gnome.Maps"), world.probe()), std::nullopt);
}

TEST(CleanFindingArtworkTest, AppNamesFindBundlesOnceThenDesktopEntriesByLowerCasedName) {
    World world;
    world.files = {"/Applications/Slack.app", "/Applications/Utilities/Disk Tool.app"};
    EXPECT_EQ(appPath(" Disk Tool.app ", world.probe()), "/Applications/Utilities/Disk Tool.app");  // not doubled
    EXPECT_EQ(appPath("Slack.app", world.probe()), std::nullopt);  // reads as a bundle identifier
    EXPECT_EQ(appPath("S", world.probe()), std::nullopt);
    EXPECT_EQ(choose(named(appCaches, "/c/Slack", "Slack"), world.probe()),
              (Choice{Kind::fileIcon, "/Applications/Slack.app"}));

    world.appNames = {{"google-chrome", "google-chrome"}};
    EXPECT_EQ(choose(named(chromeFamilyCaches, "/home/a/.cache/google-chrome", "Google-Chrome"), world.probe()),
              (Choice{Kind::desktopIcon, "google-chrome"}));
}

TEST(CleanFindingArtworkTest, OwnIconOnlyForAFileThatExists) {
    World world;
    world.files = {"/home/a/Downloads/setup.run"};
    world.folders = {"/home/a/build"};
    EXPECT_EQ(choose(named(appInstallers, "/home/a/Downloads/setup.run", "setup.run"), world.probe()),
              (Choice{Kind::ownIcon, "/home/a/Downloads/setup.run"}));
    EXPECT_EQ(choose(named(projectBuildArtifacts, "/home/a/build", "build"), world.probe()), std::nullopt);
    EXPECT_EQ(choose(named(appLogs, "/home/a/gone.log", "gone.log"), world.probe()), std::nullopt);
}

}  // namespace
}  // namespace cleanFindingArtworkTest
}  // namespace vantry
