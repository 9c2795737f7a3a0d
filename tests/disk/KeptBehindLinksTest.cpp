#include "files/DeletionGuard.h"
#include "removal/DisposalFunnel.h"
#include "support/EntryExists.h"
#include "support/FileContents.h"
#include "support/SandboxMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace vantry {
namespace keptBehindLinksTest {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::contentsOf;
using test::exists;

// What a case expects of the act: removed, or refused (by a given reason,
// or by any when the reason is not the point).
struct Expected {
    bool removed = false;
    std::optional<Funnel::Refusal> refusal;
};
constexpr Expected kRemoved{true, std::nullopt};
constexpr Expected kRefusedAny{false, std::nullopt};
constexpr Expected refusedAs(Funnel::Refusal why) { return {false, why}; }

// A home whose documents hold a thesis and a file beside a cache of the same
// shape: ~/.cache/app/sub/file and ~/Documents/sub/file.
class KeptBehindLinksTest : public ::testing::Test, protected test::SandboxMachine {
protected:
    void SetUp() override {
        folder.write("homes/ada/Documents/sub/file", "document");
        folder.write("homes/ada/Documents/thesis/ch1.tex", "chapter one");
        folder.write("homes/ada/.cache/app/sub/file", "cache");
    }

    std::string documents() const { return home + "/Documents"; }

    void expectOutcome(const Funnel::Disposal& disposal, const Expected& expected) {
        if (expected.removed) {
            EXPECT_TRUE(disposal.removed());
            return;
        }
        const auto* refused = std::get_if<Funnel::Refused>(&disposal.outcome);
        ASSERT_NE(refused, nullptr) << "not refused: outcome " << disposal.outcome.index();
        if (expected.refusal) {
            EXPECT_EQ(refused->refusal, *expected.refusal);
        }
        EXPECT_EQ(disposal.bytes, 0);
    }
};

// An ancestor swapped for a link after the look: a request without the
// look's identity follows no link below its root, one with it finds another
// object, and a user folder refuses both; on both lanes what the link leads
// to stays in place.
TEST_F(KeptBehindLinksTest, AnAncestorSwappedForALinkBetweenLookAndActIsRefused) {
    folder.write("homes/ada/Projects/sub/file", "document");
    struct Case {
        const char* name;
        const char* leadsTo;  // below the home
        bool withLookIdentity;
        Funnel::Refusal refusal;
    };
    using R = Funnel::Refusal;
    const std::vector<Case> cases{
        {"into a folder of the home, no identity", "Projects", false, R::escapedItsRoot},
        {"into a folder of the home, the look's identity", "Projects", true, R::identityChanged},
        {"into the documents, no identity", "Documents", false, R::protectedStructure},
        {"into the documents, the look's identity", "Documents", true, R::protectedStructure},
    };
    for (const auto& c : cases) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            SCOPED_TRACE(std::string(c.name) + (lane == CleanDisposal::trash ? ", to the Trash" : ", for good"));
            const std::string item = home + "/.cache/app/sub/file";
            const std::string target = home + "/" + c.leadsTo;
            Funnel::Request request;
            request.path = item;
            request.lane = lane;
            request.provenance = Funnel::Provenance::handNavigated;
            if (c.withLookIdentity) request.expectedIdentity = FileIdentity::read(item);
            fs::rename(home + "/.cache/app", home + "/.cache/app-moved");
            fs::create_directory_symlink(target, home + "/.cache/app");

            Places places(sources(folder / "table"));
            const auto context = Funnel::Context::forPlaces(places);
            EXPECT_TRUE(Funnel::refusalFor(item, context).has_value()) << "the look offers it";
            expectOutcome(Funnel::dispose(request, context), refusedAs(c.refusal));
            EXPECT_EQ(contentsOf(target + "/sub/file"), "document");
            EXPECT_FALSE(exists(home + "/.local/share/Trash/files/file"));
            fs::remove(home + "/.cache/app");
            fs::rename(home + "/.cache/app-moved", home + "/.cache/app");
        }
    }
}

// A user folder's contents leave only by the user's own choice on the Disk
// page, whatever spelling, link or caller hands them over.
TEST_F(KeptBehindLinksTest, AUserFolderKeepsItsFilesFromEveryCallerButTheDiskPage) {
    folder.symlink("homes/ada/.cache/docs", home + "/Documents/thesis");
    const std::string thesis = documents() + "/thesis/ch1.tex";
    struct Case {
        const char* name;
        std::string path;
        Funnel::Provenance provenance;
        bool withLookIdentity;
        Expected expected;
    };
    using P = Funnel::Provenance;
    const std::vector<Case> cases{
        {"through a cache link, by hand", home + "/.cache/docs/ch1.tex", P::handNavigated, false, kRefusedAny},
        {"through a cache link, a finding", home + "/.cache/docs/ch1.tex", P::vantryFinding, false, kRefusedAny},
        {"through a cache link, a finding with its identity", home + "/.cache/docs/ch1.tex", P::vantryFinding, true,
         kRefusedAny},
        {"docs/../thesis spelled", home + "/.cache/docs/../thesis/ch1.tex", P::vantryFinding, false, kRefusedAny},
        {"its own spelling, by hand", thesis, P::handNavigated, true,
         refusedAs(Funnel::Refusal::protectedStructure)},
        {"its own spelling, a finding", thesis, P::vantryFinding, true, refusedAs(Funnel::Refusal::protectedStructure)},
        {"with a case variant of the folder", home + "/DOCUMENTS/thesis/ch1.tex", P::vantryFinding, false, kRefusedAny},
    };
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& c : cases) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            SCOPED_TRACE(std::string(c.name) + (lane == CleanDisposal::trash ? ", to the Trash" : ", for good"));
            Funnel::Request request;
            request.path = c.path;
            request.lane = lane;
            request.provenance = c.provenance;
            if (c.withLookIdentity) request.expectedIdentity = FileIdentity::read(thesis);
            EXPECT_TRUE(Funnel::refusalFor(c.path, context).has_value()) << "the look offers it";
            expectOutcome(Funnel::dispose(request, context), c.expected);
            EXPECT_EQ(contentsOf(thesis), "chapter one");
        }
    }
    // The one way out: chosen there, that very file.
    Funnel::Request chosen;
    chosen.path = thesis;
    chosen.provenance = P::chosenOnDiskPage;
    chosen.expectedIdentity = FileIdentity::read(thesis);
    expectOutcome(Funnel::dispose(chosen, context), kRemoved);
    EXPECT_FALSE(exists(thesis));
    EXPECT_EQ(contentsOf(documents() + "/sub/file"), "document");
}

// Links at or above the root are followed: a home under a linked folder of
// homes, and a default cache base that leads to a hidden folder of the home.
TEST_F(KeptBehindLinksTest, LinksAtOrAboveTheRootAreStillFollowed) {
    {
        SCOPED_TRACE("a linked folder of homes");
        Places places(linkedHomeSources(folder / "table"));
        folder.write("var/homes/ada/.cache/app/x", "cache");
        const auto context = Funnel::Context::forPlaces(places);
        Funnel::Request request;
        request.path = folder / "linked/ada/.cache/app/x";
        EXPECT_EQ(Funnel::refusalFor(request.path, context), std::nullopt);
        expectOutcome(Funnel::dispose(request, context), kRemoved);
    }
    {
        SCOPED_TRACE("~/.cache a link to a hidden folder of the home");
        fs::rename(home + "/.cache", home + "/.hidden-cache");
        folder.symlink("homes/ada/.cache", home + "/.hidden-cache");
        Places places(sources(folder / "table"));
        const auto context = Funnel::Context::forPlaces(places);
        Funnel::Request request;
        request.path = home + "/.cache/app/sub/file";
        EXPECT_EQ(Funnel::refusalFor(request.path, context), std::nullopt);
        expectOutcome(Funnel::dispose(request, context), kRemoved);
        EXPECT_FALSE(exists(home + "/.hidden-cache/app/sub/file"));
    }
}

// The guard gives the screen's and the act's verdict on odd bytes: a name
// the disk holds is judged as any other, and only that folder goes.
TEST_F(KeptBehindLinksTest, TheGuardTheScreenAndTheActGiveOneVerdictOnOddBytes) {
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    const char* names[] = {"x\n", "..\n", "tab\tbed", "bell\a", "esc\x1b[0m", "bad\xff"};
    for (const char* name : names) folder.write(std::string("homes/ada/.cache/") + name + "/f", name);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = home + "/.cache/" + name;
        EXPECT_FALSE(Funnel::refusalFor(path, context).has_value());
        const auto lists = DeletionGuard::Lists::build(places);
        const auto screening = DeletionGuard::screen(std::vector<std::string>{path}, {home + "/.cache"}, lists);
        EXPECT_EQ(screening.allowed.size(), 1U);
        Funnel::Request request;
        request.path = path;
        request.expectedIdentity = FileIdentity::read(path);
        EXPECT_TRUE(Funnel::dispose(request, context).goneForGood());
        EXPECT_FALSE(exists(path));
    }
    // A plain neighbour is still allowed by all three.
    const std::string plain = folder.mkdir("homes/ada/.cache/plain");
    const auto lists = DeletionGuard::Lists::build(places);
    EXPECT_EQ(DeletionGuard::screen(std::vector<std::string>{plain}, {home + "/.cache"}, lists).allowed.size(), 1U);
    EXPECT_EQ(Funnel::refusalFor(plain, context), std::nullopt);
}

}  // namespace keptBehindLinksTest
}  // namespace vantry
