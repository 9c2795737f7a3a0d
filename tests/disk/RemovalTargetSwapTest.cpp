#include "removal/DisposalFunnel.h"
#include "privileged/SafeRemoval.h"
#include "support/EntryExists.h"
#include "support/FileContents.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry {
namespace removalTargetSwapTest {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::contentsOf;
using test::exists;

// How the item's place changes after its target was made. `swap` gets the
// item's path and a folder of the sandbox to keep what it moves; it answers
// the path of what now lies in the item's place (to prove it untouched).
struct Swap {
    const char* name;
    bool folderItem;
    std::function<std::string(const std::string& item, const std::string& aside)> swap;
};

const std::vector<Swap>& swaps() {
    static const std::vector<Swap> table{
        {"another file renamed into its place", false,
         [](const std::string& item, const std::string& aside) {
             std::ofstream(aside + "/other.bin") << "other";
             fs::rename(aside + "/other.bin", item);  // one rename: the name never stands empty
             return item;
         }},
        {"another folder renamed into its place", true,
         [](const std::string& item, const std::string& aside) {
             fs::create_directories(aside + "/other/inner");
             std::ofstream(aside + "/other/inner/kept.txt") << "other";
             fs::rename(item, aside + "/moved");
             fs::rename(aside + "/other", item);
             return item + "/inner/kept.txt";
         }},
        {"a link to a file elsewhere in its place", false,
         [](const std::string& item, const std::string& aside) {
             std::ofstream(aside + "/victim.txt") << "other";
             fs::rename(item, aside + "/moved");
             fs::create_symlink(aside + "/victim.txt", item);
             return aside + "/victim.txt";
         }},
        {"a link to a folder elsewhere in its place", true,
         [](const std::string& item, const std::string& aside) {
             fs::create_directories(aside + "/victim");
             std::ofstream(aside + "/victim/kept.txt") << "other";
             fs::rename(item, aside + "/moved");
             fs::create_directory_symlink(aside + "/victim", item);
             return aside + "/victim/kept.txt";
         }},
    };
    return table;
}

class RemovalTargetSwapTest : public ::testing::Test, protected test::SandboxMachine {
protected:
    void SetUp() override {
        folder.mkdir("homes/ada/Library/Caches");
        aside = folder.mkdir("aside");
    }

    // The item the target is made of: a file, or a folder holding one.
    std::string makeItem(bool asFolder) {
        if (asFolder) return fs::path(folder.write("homes/ada/Library/Caches/app/item/data.txt", "mine")).parent_path();
        return folder.write("homes/ada/Library/Caches/app/item", "mine");
    }

    std::string aside;
};

// The target is made, the place changes, then the request acts on that
// target: whatever now lies there is refused by its identity, and left as
// it was, on both lanes, with an expected identity and without one.
TEST_F(RemovalTargetSwapTest, WhatWasSwappedInAfterTheTargetWasMadeIsRefusedByIdentity) {
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& swap : swaps()) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            for (bool withExpected : {false, true}) {
                SCOPED_TRACE(std::string(swap.name) + (lane == CleanDisposal::trash ? ", to the Trash" : ", for good") +
                             (withExpected ? ", with an expected identity" : ""));
                const std::string item = makeItem(swap.folderItem);
                Funnel::Request request;
                request.path = item;
                request.lane = lane;
                if (withExpected) request.expectedIdentity = FileIdentity::read(item);
                const RemovalTarget target = Funnel::target(item, context);
                ASSERT_TRUE(target.exists());

                const std::string kept = swap.swap(item, aside);
                const auto disposal = Funnel::dispose(request, target, context);
                EXPECT_EQ(disposal.outcome, Funnel::Outcome(Funnel::Refused{Funnel::Refusal::identityChanged}));
                EXPECT_EQ(disposal.bytes, 0);
                EXPECT_TRUE(exists(item));
                EXPECT_EQ(contentsOf(kept), "other");
                EXPECT_FALSE(exists(home + "/.local/share/Trash/files/item"));
                fs::remove_all(home + "/Library/Caches/app");
                fs::remove_all(aside);
                fs::create_directory(aside);
            }
        }
    }
}

TEST_F(RemovalTargetSwapTest, AnUnchangedTargetIsRemovedOnBothLanes) {
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    for (bool asFolder : {false, true}) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            SCOPED_TRACE(std::string(asFolder ? "a folder" : "a file") +
                         (lane == CleanDisposal::trash ? ", to the Trash" : ", for good"));
            const std::string item = makeItem(asFolder);
            Funnel::Request request;
            request.path = item;
            request.lane = lane;
            const auto disposal = Funnel::dispose(request, Funnel::target(item, context), context);
            EXPECT_TRUE(disposal.removed());
            EXPECT_FALSE(exists(item));
            fs::remove_all(home + "/.local/share/Trash");
        }
    }
}

// The privileged descent makes the same proof for the daemon's own target.
TEST_F(RemovalTargetSwapTest, ThePrivilegedDescentRefusesASwappedItem) {
    const SafeRemoval::Start start{home + "/Library/Caches"};
    for (const auto& swap : swaps()) {
        SCOPED_TRACE(swap.name);
        const std::string item = makeItem(swap.folderItem);
        const RemovalTarget target = RemovalTarget::resolve(item, nullptr);
        const std::string kept = swap.swap(item, aside);
        auto removed = SafeRemoval::remove(target, start);
        ASSERT_FALSE(removed);
        EXPECT_EQ(removed.error(), SafeRemoval::Failure(SafeRemoval::Replaced{"app"}));
        EXPECT_TRUE(exists(item));
        EXPECT_EQ(contentsOf(kept), "other");
        fs::remove_all(home + "/Library/Caches/app");
        fs::remove_all(aside);
        fs::create_directory(aside);
    }
    // Something standing where nothing stood when the target was made.
    const RemovalTarget nothing = RemovalTarget::resolve(home + "/Library/Caches/app/item", nullptr);
    ASSERT_FALSE(nothing.exists());
    makeItem(false);
    auto removed = SafeRemoval::remove(nothing, start);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error(), SafeRemoval::Failure(SafeRemoval::Replaced{"app"}));
}

}  // namespace removalTargetSwapTest
}  // namespace vantry
