#include "apps/PackageManagerUpdates.h"
#include "apps/UpdateEntries.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace vantry {
namespace updateEntriesTest {
namespace {

InstalledApp namedApp(std::string name) {
    std::string id = "/apps/" + name;
    return InstalledApp(id, name, id, std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt, false, false, "",
                        false, std::nullopt);
}

AppUpdate update(std::string name, bool inPlace) {
    AppUpdate made;
    made.id = "u:" + name;
    made.name = std::move(name);
    made.inPlace = inPlace;
    return made;
}

std::vector<std::string> names(const UpdateSection& section) {
    std::vector<std::string> out;
    for (const auto& entry : section.entries) out.push_back(entry.name);
    return out;
}

TEST(UpdateEntries, SectionsAndTheirOrder) {
    const std::vector<AppUpdate> updates{update("Tile Maker", false), update("firefox-esr", true)};
    const std::vector<InstalledApp> installed{namedApp("zed"), namedApp("tile-maker"), namedApp("Firefox ESR"), namedApp("Atlas")};
    auto sections = updateSections(updates, installed, "");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].id, "inplace");
    EXPECT_EQ(sections[1].id, "openers");
    EXPECT_EQ(sections[2].id, "current");
    EXPECT_EQ(sections[2].title, "Up to date \u00B7 2");
    // Names alike in letters and digits stay out of "Up to date", sorted A to Z.
    EXPECT_EQ(names(sections[2]), (std::vector<std::string>{"Atlas", "zed"}));
    // Only an exact name ties an update to its installed app.
    EXPECT_FALSE(sections[1].entries[0].app);
}

// One reading of two upgradable packages, one of them an installed app's:
// each package is listed once, the app's as the app's update; an outdated
// reading calls nothing up to date, and a failed listing leaves the package
// system's apps unjudged and says why in apt's words.
TEST(UpdateEntries, APackageAndItsAppAreOneItemWithOneVerdict) {
    InstalledApp packaged = namedApp("vtt6app Fixture");
    packaged.owner = AppOwner::dpkg;
    packaged.package = "vtt6app:amd64";
    const std::vector<InstalledApp> installed{packaged, namedApp("Atlas")};
    const std::vector<PendingUpdate> packages{{"vtt6app", "1.1-1", "apt:vtt6app", true, 10, "1.0-1"},
                                              {"libvtt", "1.1-1", "apt:libvtt", true, 20, "1.0-1"}};
    Outcome failed = Outcome::failedStep("apt", "list the package updates", true,
                                         "WARNING: apt does not have a stable CLI interface.\n"
                                         "E: Unable to parse package file /var/lib/apt/lists/x (1)\n"
                                         "E: The package cache file is corrupted\n");
    struct Case {
        const char* name;
        bool outdated;
        bool unread;
        std::vector<std::string> ids;            // the sections, in order
        std::vector<std::string> inPlace, system, current;
    };
    const Case cases[] = {
        {"read", false, false, {"inplace", "system", "current"}, {"vtt6app Fixture"}, {"libvtt"}, {"Atlas"}},
        {"outdated", true, false, {"inplace", "system"}, {"vtt6app Fixture"}, {"libvtt"}, {}},
        {"unread", false, true, {"system", "current"}, {}, {}, {"Atlas"}},
    };
    for (const Case& c : cases) {
        WaitingUpdates waiting = WaitingUpdates::make(c.unread ? std::vector<PendingUpdate>{} : packages, {},
                                                      std::nullopt, std::nullopt);
        waiting.outdated = c.outdated;
        if (c.unread) waiting.packagesUnread = failed;
        const auto updates =
            AppUpdateFeeds::debianUpdates(waiting.packages, installed, {"/usr/bin/pkexec", "/usr/bin/apt-get", ""});
        const auto sections = updateSections(updates, installed, "", waiting);
        std::vector<std::string> ids;
        std::map<std::string, std::vector<std::string>> listed;
        for (const auto& section : sections) {
            ids.push_back(section.id);
            listed[section.id] = names(section);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(listed["inplace"], c.inPlace) << c.name;
        EXPECT_EQ(listed["system"], c.system) << c.name;
        EXPECT_EQ(listed["current"], c.current) << c.name;
        if (c.unread) {
            const auto system = std::ranges::find(sections, std::string("system"), &UpdateSection::id);
            ASSERT_NE(system, sections.end());
            EXPECT_EQ(system->title, "System packages");
            ASSERT_TRUE(system->subtitle);
            EXPECT_TRUE(system->subtitle->ends_with("apt said: \u201CThe package cache file is corrupted\u201D"))
                << *system->subtitle;
        }
    }
}

TEST(UpdateEntries, KeysContainEachOtherEitherWay) {
    struct Case {
        std::string update;
        std::string app;
        bool hidden;
    };
    const std::vector<Case> cases{
        {"Code", "Visual Studio Code", true},  // the update's key inside the app's
        {"GIMP Image Editor", "gimp", true},   // the app's key inside the update's
        {"Maps", "Calculator", false},
        {"···", "Calculator", false},          // an update with an empty key hides nothing
        {"Maps", "★", false},                  // nor is an app with an empty key hidden
    };
    for (const Case& c : cases) {
        auto sections = updateSections({update(c.update, true)}, {namedApp(c.app)}, "");
        const bool listed = sections.back().id == "current" && !sections.back().entries.empty();
        EXPECT_EQ(!listed, c.hidden) << c.update << " / " << c.app;
    }
}

TEST(UpdateEntries, SearchNarrowsSectionsButNotTheSubtitle) {
    const std::vector<AppUpdate> updates{update("Maps", true)};
    const std::vector<InstalledApp> installed{namedApp("Atlas"), namedApp("Calendar")};
    auto sections = updateSections(updates, installed, "  CAL\t");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "Up to date \u00B7 1");
    EXPECT_TRUE(updateSections(updates, installed, "zzz").empty());
    EXPECT_EQ(updatesEmptyText(" zzz "), "No apps match \u201C zzz \u201D.");
    EXPECT_EQ(updatesEmptyText(" \t"), "Everything Vantry can verify is up to date.");
    EXPECT_EQ(updateSections({}, {}, "").size(), 0u);
}

TEST(UpdateEntries, TheHeaderNamesOnlyTheSourcesGiven) {
    using enum UpdateSource;
    const struct {
        std::vector<UpdateSource> sources;
        const char* header;
        const char* checking;
    } cases[] = {
        {{}, "3 available", "Checking for updates\u2026"},
        {{apt}, "3 available \u00B7 APT", "Checking APT\u2026"},
        {{apt, flatpak}, "3 available \u00B7 APT \u00B7 Flatpak", "Checking APT & Flatpak\u2026"},
        {{apt, flatpak, snap, homebrew}, "3 available \u00B7 APT \u00B7 Flatpak \u00B7 Snap \u00B7 Homebrew",
         "Checking APT, Flatpak, Snap & Homebrew\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updatesSubtitle(3, c.sources), c.header);
        EXPECT_EQ(updatesCheckingText(c.sources), c.checking);
    }
}

// The sources come from the programs the runner would find: a PATH holding
// flatpak and no brew names Flatpak and leaves Homebrew out of the header.
TEST(UpdateEntries, ASourceIsNamedOnlyWhenItsProgramIsFound) {
    test::TempFolder temp;
    const std::string bin = temp.mkdir("bin");
    const std::string flatpak = temp.write("bin/flatpak", "#!/bin/sh\n");
    ::chmod(flatpak.c_str(), 0755);
    temp.write("bin/brew", "not executable");  // a file without the execute bit is no program
    test::ScopedEnv path("PATH", bin);
    test::ScopedEnv home("HOME", temp.mkdir("home"));
    for (const char* place : {"/opt/homebrew/bin/brew", "/home/linuxbrew/.linuxbrew/bin/brew", "/usr/local/bin/brew"}) {
        struct stat info {};
        if (::stat(place, &info) == 0) GTEST_SKIP() << "this machine has Homebrew at " << place;
    }
    const std::vector<UpdateSource> present = presentUpdateSources();
    EXPECT_NE(std::ranges::find(present, UpdateSource::flatpak), present.end());
    EXPECT_EQ(std::ranges::find(present, UpdateSource::homebrew), present.end());
    const std::string header = updatesSubtitle(0, present);
    EXPECT_NE(header.find("Flatpak"), std::string::npos) << header;
    EXPECT_EQ(header.find("Homebrew"), std::string::npos) << header;

    const std::string brew = temp.write("bin/brew", "#!/bin/sh\n");
    ::chmod(brew.c_str(), 0755);
    EXPECT_NE(updatesSubtitle(0, presentUpdateSources()).find("Homebrew"), std::string::npos)
        << "read afresh: brew put on PATH is named";
}

}  // namespace
}  // namespace updateEntriesTest
}  // namespace vantry
