#include "removal/DisposalFunnel.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "support/EntryExists.h"
#include "support/FileContents.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry {
namespace trashInfoCompanionTest {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::contentsOf;
using test::exists;

bool saidInfoStayed() {
    for (const auto& line : Log::recent()) {
        if (line.message.starts_with("a Trash item's info file stayed")) return true;
    }
    return false;
}

Funnel::Request permanently(const std::string& path) {
    Funnel::Request request;
    request.path = path;
    request.lane = CleanDisposal::permanent;
    return request;
}

class TrashInfoCompanionTest : public ::testing::Test, protected test::SandboxMachine {
protected:
    void SetUp() override {
        trash = folder.mkdir("homes/ada/.local/share/Trash");
        folder.mkdir("homes/ada/.local/share/Trash/info");
        aside = folder.mkdir("aside");
    }

    std::string trash;
    std::string aside;
};

// The info file is judged at the door with its item and removed in the same
// trip, below the same held folders: only the regular file the door saw,
// and only once the item has left.
TEST_F(TrashInfoCompanionTest, AnInfoFileGoesWithItsItemOnlyAsTheFileTheDoorSaw) {
    using Change = std::function<void(const std::string& info)>;
    const std::string victim = folder.write("aside/victim.trashinfo", "[Trash Info]\nPath=/elsewhere\n");
    const Change asFile = [](const std::string& info) { std::ofstream(info) << "[Trash Info]\nPath=/report\n"; };
    const Change nothing = [](const std::string&) {};
    struct Case {
        const char* what;
        Change before;  // lays the info file down before the door
        Change after;   // changes it between the door and the removal
        bool itemStays; // the item is a folder holding an entry the system refuses to remove
        bool infoGoes;
        bool saidStayed;
    };
    const std::vector<Case> cases{
        {"a regular file", asFile, nothing, false, true, false},
        {"a link to a file elsewhere", [&](const std::string& info) { fs::create_symlink(victim, info); }, nothing,
         false, false, false},
        {"a file swapped for a link after the door", asFile,
         [&](const std::string& info) {
             fs::rename(info, aside + "/moved.trashinfo");
             fs::create_symlink(victim, info);
         },
         false, false, true},
        {"a file written anew under its name after the door", asFile,
         [&](const std::string& info) {
             std::ofstream(aside + "/new.trashinfo") << "[Trash Info]\nPath=/new\n";
             fs::rename(aside + "/new.trashinfo", info);
         },
         false, false, true},
        {"a file whose item stays", asFile, nothing, true, false, false},
    };
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string item = trash + "/files/report";
        const std::string info = trash + "/info/report.trashinfo";
        if (c.itemStays) {
            folder.write("homes/ada/.local/share/Trash/files/report/locked/keep.txt", "keep");
            ASSERT_EQ(::chmod((item + "/locked").c_str(), 0555), 0);
        } else {
            folder.write("homes/ada/.local/share/Trash/files/report", "report");
        }
        c.before(info);
        const RemovalTarget target = Funnel::target(item, context);
        c.after(info);

        Log::clearRecent();
        Funnel::Disposal disposal;
        {
            test::ScopedFilePermissionsEnforced enforced;
            disposal = Funnel::dispose(permanently(item), target, context);
        }
        EXPECT_EQ(disposal.removed(), !c.itemStays);
        EXPECT_EQ(exists(item), c.itemStays);
        EXPECT_EQ(exists(info), !c.infoGoes);
        EXPECT_EQ(saidInfoStayed(), c.saidStayed);
        // Nothing reached through a link is touched.
        EXPECT_EQ(contentsOf(victim), "[Trash Info]\nPath=/elsewhere\n");

        if (c.itemStays) ::chmod((item + "/locked").c_str(), 0755);
        fs::remove_all(item);
        fs::remove(info);
    }
}

// What a removal answers is read back by the path as the caller named it,
// not through the descriptors the act used: when that path still names
// something (here the linked folder it passes was pointed elsewhere once
// the target was made), the removal failed, and a Trash item keeps its
// info file.
TEST_F(TrashInfoCompanionTest, WhatStillLiesAtTheNamedPathAfterTheActIsAFailure) {
    const std::string real = folder.mkdir("var/homes/ada");
    folder.mkdir("var/homes/ada/.local/share/Trash/info");
    Places places(linkedHomeSources(folder / "table"));
    ASSERT_EQ(places.home(), real);
    const auto context = Funnel::Context::forPlaces(places);
    struct Case {
        CleanDisposal lane;
        std::string item;  // below the home
        bool hasInfo;
    };
    const std::vector<Case> cases{
        {CleanDisposal::permanent, "Library/Caches/app/old.log", false},
        {CleanDisposal::trash, "Library/Caches/app/old.log", false},
        {CleanDisposal::permanent, ".local/share/Trash/files/report", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.lane)) + " " + c.item);
        const std::string mine = folder.write("var/homes/ada/" + c.item, "mine");
        const std::string info = real + "/.local/share/Trash/info/report.trashinfo";
        if (c.hasInfo) std::ofstream(info) << "[Trash Info]\nPath=/report\n";
        const std::string theirs = folder.write("other/ada/" + c.item, "theirs");
        const std::string named = folder / ("linked/ada/" + c.item);
        const RemovalTarget target = Funnel::target(named, context);
        fs::remove(folder / "linked");
        folder.symlink("linked", "other");

        Funnel::Request request = permanently(named);
        request.lane = c.lane;
        const auto disposal = Funnel::dispose(request, target, context);
        ASSERT_TRUE(disposal.failure());
        EXPECT_EQ(disposal.failure()->error.description, "The item is still in place after its removal.");
        EXPECT_EQ(disposal.bytes, 0);
        // The act itself went where the target was made, and nowhere else.
        EXPECT_FALSE(exists(mine));
        EXPECT_EQ(contentsOf(theirs), "theirs");
        if (c.hasInfo) {
            EXPECT_TRUE(exists(info));
        }

        fs::remove(folder / "linked");
        folder.symlink("linked", "var/homes");
        fs::remove(info);
    }
}

}  // namespace trashInfoCompanionTest
}  // namespace vantry
