// What removed apps left is known by each app's package system and its id
// there: a snap's ~/snap/<name> and a flatpak's ~/.var/app/<id> of the same
// display name are two rows, each with its own proof; a snap folder is a
// removed snap's only where a snap tool says so; a browser's snap, which
// holds its profiles, is never a leftover; and the hold of a row takes
// that row's folder alone. Real tools stand in for snap and flatpak; the
// home is a fixture.
#include "apps/InstallReceipts.h"
#include "disk/DiskRemover.h"
#include "disk/services/DiskLeftovers.h"
#include "leftovers/LeftoversWording.h"
#include "model/AuditLog.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "support/LeftoverLookParts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vantry {
namespace leftoverPackageSystemsTest {
namespace {

using namespace std::chrono;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

struct NotesHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("ada");
    Places places{Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", getuid()}};
    std::string snap = home + "/snap/notes";
    std::string flatpak = home + "/.var/app/org.example.Notes";
    std::string browserSnap = home + "/snap/firefox";

    NotesHome() {
        folder.write("ada/snap/notes/x1/Documents/note.txt", "a note");
        folder.write("ada/snap/notes/common/settings.ini", std::string(4096, 's'));
        folder.write("ada/.var/app/org.example.Notes/data/notes.db", std::string(8192, 'f'));
        folder.write("ada/snap/firefox/common/.mozilla/firefox/abcd.default/places.sqlite", std::string(4096, 'p'));
        folder.write("ada/snap/firefox/common/.mozilla/firefox/profiles.ini", "[Profile0]\nPath=abcd.default\n");
        // Written long ago: no grace period holds any of it.
        for (const auto& tree : {home + "/snap", home + "/.var/app"}) test::dateTree(tree, days(400));
    }

    // A package tool that answers `list` with `listing`.
    std::string tool(const std::string& name, const std::string& listing) {
        const std::string path = folder.write("bin/" + name, "#!/bin/sh\n[ \"$1\" = list ] || exit 1\nprintf '" + listing + "'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The look, as the page runs it; the flatpak tool lists another app, the
    // snap tool (when there is one) another snap. The ledger saw the
    // flatpak leave.
    LeftoverScan look(bool snapd) {
        InstallReceiptSources receipts;
        receipts.flatpakData = {home + "/.var/app"};
        receipts.snapData = {home + "/snap"};
        receipts.tools.dpkgQuery = folder / "bin/no-dpkg-query";
        receipts.tools.flatpak = tool("flatpak", "org.other.App\\n");
        receipts.tools.snap = snapd ? tool("snap", "Name  Version  Rev  Tracking  Publisher  Notes\\nother  1  1  stable  x  -\\n")
                                    : folder / "bin/no-snap";
        DiskLeftoverParts parts = test::leftoverLookParts({"org.other.app"}, {"Other"}, test::receiptsOf(receipts));
        LeftoversPassInput input;
        input.facts.departed = {{"notes-flatpak", "Notes", "org.example.Notes", system_clock::now() - days(90)}};
        input.facts.ledgerKeysByName = {{"notes", "notes-flatpak"}};
        input.facts.ledgerKeysByBundleID = {{"org.example.notes", "notes-flatpak"}};
        input.places = &places;
        input.fence = leftoverFence(places);
        auto scan = runLeftoversPass(input, parts, [](const LeftoverScanProgress&) {}, {});
        return scan ? *scan : LeftoverScan{};
    }
};

const LeftoverItem* itemHolding(const LeftoverScan& scan, const std::string& path) {
    for (const auto& item : scan.items) {
        if (std::ranges::find(item.paths, path) != item.paths.end()) return &item;
    }
    return nullptr;
}

TEST(LeftoverPackageSystems, ASnapAndAFlatpakOfOneNameAreTwoRowsEachWithItsOwnProof) {
    NotesHome fixture;
    const auto scan = fixture.look(true);
    ASSERT_TRUE(scan.identitySetsUsable);
    const auto* snap = itemHolding(scan, fixture.snap);
    const auto* flatpak = itemHolding(scan, fixture.flatpak);
    ASSERT_TRUE(snap && flatpak) << "both folders are listed";
    EXPECT_NE(snap, flatpak) << "the snap and the flatpak share a row";
    EXPECT_EQ(snap->paths, std::vector<std::string>{fixture.snap});
    EXPECT_EQ(flatpak->paths, std::vector<std::string>{fixture.flatpak});
    // The flatpak's departure Vantry recorded; the snap's only its tool tells.
    EXPECT_EQ(LeftoversWording::proofLine(*flatpak), std::optional<std::string>("Vantry saw this app leave"));
    EXPECT_EQ(LeftoversWording::proofLine(*snap), std::optional<std::string>("Snap no longer lists notes"));
    EXPECT_TRUE(flatpak->isWatched());
    EXPECT_FALSE(snap->isWatched());
    EXPECT_EQ(snap->proofClass(), 0);
    EXPECT_STREQ(LeftoversWording::firmNote({*snap, *flatpak}), LeftoversWording::mixedFirmNote);
    EXPECT_STREQ(LeftoversWording::firmNote({*flatpak}), LeftoversWording::watchedNote);
    // A browser's snap holds its profiles: no leftover, whoever left.
    for (const auto& item : scan.items) {
        for (const auto& path : item.paths) EXPECT_FALSE(path.starts_with(fixture.browserSnap)) << path << " is listed";
    }
}

TEST(LeftoverPackageSystems, WithoutASnapToolNoSnapFolderIsARemovedAppsAndItIsNotOffered) {
    NotesHome fixture;
    const auto scan = fixture.look(false);
    ASSERT_TRUE(scan.identitySetsUsable);
    const auto* snap = itemHolding(scan, fixture.snap);
    if (snap) {
        EXPECT_FALSE(snap->verdict.attributed()) << "offered as a removed app's: " << snap->title();
        EXPECT_FALSE(LeftoversWording::proofLine(*snap).has_value());
    }
    const auto attributed = LeftoverSelectors::attributedLeftovers(scan.items);
    for (const auto& item : attributed) {
        for (const auto& path : item.paths) {
            EXPECT_FALSE(path.starts_with(fixture.home + "/snap/")) << path << " is offered";
        }
    }
    // The flatpak's tool answered: its departed app is still offered.
    const auto* flatpak = itemHolding(scan, fixture.flatpak);
    ASSERT_TRUE(flatpak);
    EXPECT_TRUE(flatpak->verdict.attributed());
}

TEST(LeftoverPackageSystems, TheHoldOfEachRowTakesThatRowsFolderAndNothingElse) {
    NotesHome fixture;
    const auto scan = fixture.look(true);
    const auto* snap = itemHolding(scan, fixture.snap);
    const auto* flatpak = itemHolding(scan, fixture.flatpak);
    ASSERT_TRUE(snap && flatpak);
    const auto context = DisposalFunnel::Context::forPlaces(fixture.places);
    const auto guard = DeletionGuard::Lists::build(fixture.places);
    AuditLog audit(fixture.folder / "audit.jsonl");
    const auto hold = [&](const LeftoverItem& item) {
        return DiskRemover::reclaim(item.paths, item.title() + " (leftovers)", audit, true,
                                    LeftoverSurvey::removalScope(fixture.places), context, guard,
                                    DisposalFunnel::Provenance::appLeftover);
    };
    const auto snapHeld = hold(*snap);
    EXPECT_FALSE(std::holds_alternative<ReclaimOutcome::Failed>(snapHeld.status));
    EXPECT_FALSE(exists(fixture.snap)) << "the snap's row did not take its folder";
    EXPECT_TRUE(exists(fixture.flatpak + "/data/notes.db")) << "the snap's row took the flatpak's folder";
    const auto flatpakHeld = hold(*flatpak);
    EXPECT_FALSE(std::holds_alternative<ReclaimOutcome::Failed>(flatpakHeld.status));
    EXPECT_FALSE(exists(fixture.flatpak));
    EXPECT_TRUE(exists(fixture.browserSnap + "/common/.mozilla/firefox/abcd.default/places.sqlite"));
}

}  // namespace
}  // namespace leftoverPackageSystemsTest
}  // namespace vantry
