#include "ai/AIResidueScan.h"
#include "apps/InstalledIdentityHarvest.h"
#include "disk/services/DiskLeftovers.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A home named "cachet" where gimp (a .deb) and spotify (a .deb, still there
// as a snap) have left: the look offers what gimp left, and never the keys,
// the keyrings, a project named like gimp, the snap's own settings, or the
// home itself as a cache.
namespace vantry {
namespace leftoverLookKeepsOthersFoldersTest {
namespace {

using namespace std::chrono;

struct CachetHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("cachet");
    Places places{Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", getuid()}};

    // A folder with one file, both dated a year back so no grace period holds them.
    std::string oldFolder(const std::string& relative) {
        const std::string file = folder.write("cachet/" + relative + "/data", std::string(4096, 'x'));
        const auto old = static_cast<time_t>(
            duration_cast<seconds>((system_clock::now() - days(365)).time_since_epoch()).count());
        const struct utimbuf times{old, old};
        ::utime(file.c_str(), &times);
        const std::string path = home + "/" + relative;
        ::utime(path.c_str(), &times);
        return path;
    }
};

// The snap tool of this machine, as it answers `snap list`.
std::string snapListing(test::TempFolder& folder) {
    const std::string tool = folder.write("bin/snap",
                                          "#!/bin/sh\n"
                                          "[ \"$1\" = list ] || exit 1\n"
                                          "printf 'Name     Version  Rev  Tracking       Publisher  Notes\\n'\n"
                                          "printf 'spotify  1.2.31   80   latest/stable  spotify    -\\n'\n");
    ::chmod(tool.c_str(), 0755);
    return tool;
}

bool under(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

TEST(LeftoverLookKeepsOthersFolders, KeysProjectsASnapsSettingsAndACachetHomeAreNeverOfferedAsLeftoversOrCaches) {
    CachetHome fixture;
    const std::string gimpsOwn = fixture.oldFolder(".config/GIMP");
    const std::vector<std::string> neverOffered = {
        fixture.oldFolder(".config/spotify"),  // the snap still reads it
        fixture.oldFolder("snap/spotify/common"),
        fixture.oldFolder(".ssh"),
        fixture.oldFolder(".gnupg"),
        fixture.oldFolder(".local/share/keyrings"),
        fixture.oldFolder("gimp-notes"),
        fixture.oldFolder("Projects/gimp-notes"),
        fixture.oldFolder(".local/share/gimp-notes"),
        fixture.home,
    };
    fixture.oldFolder(".claude/projects/app");
    fixture.oldFolder(".ollama/models/blobs");

    // What this machine's registers say: the bundle walk and the snap tool, for real.
    const std::string snap = snapListing(fixture.folder);
    DiskLeftoverParts parts;
    parts.readRegisters = [&] {
        SystemInstalledIdentities::Sources sources;
        sources.roots = {fixture.folder.mkdir("root/usr/share/applications-bundles")};
        sources.runner = std::make_shared<SystemCommandRunner>();
        sources.tools = {fixture.folder / "bin/no-dpkg-query", fixture.folder / "bin/no-flatpak", snap};
        const auto harvest = SystemInstalledIdentities(sources).harvest();
        LeftoverRegisters registers;
        registers.bundleIDs = harvest.bundleIDs;
        registers.names = harvest.names;
        registers.walkSucceeded = harvest.succeeded;
        registers.indexTrustworthy = true;
        return registers;
    };
    parts.orphanedReceipts = []() -> std::expected<std::set<std::string>, std::string> { return std::set<std::string>{}; };
    parts.packageState = [](const std::string&) -> std::optional<DebianPackageState> { return std::nullopt; };
    parts.loadedJobs = []() -> std::expected<LeftoverLiveness::LoadedJobs, std::string> { return LeftoverLiveness::LoadedJobs{}; };
    parts.probeOpenFiles = [](const std::vector<std::string>&) {
        LeftoverLiveness::OpenFiles open;
        open.processesRead = 3;
        return open;
    };
    parts.corpusPath = [] { return std::string(); };

    LeftoversPassInput input;
    const Date left = system_clock::now() - days(90);
    input.facts.departed = {{"gimp", "gimp", "org.gimp.GIMP", left}, {"spotify", "spotify", "spotify-client", left}};
    input.facts.ledgerKeysByName = {{"gimp", "gimp"}, {"spotify", "spotify"}};
    input.places = &fixture.places;
    input.fence = leftoverFence(fixture.places);
    const auto scan = runLeftoversPass(input, parts, [](const LeftoverScanProgress&) {}, {});
    ASSERT_TRUE(scan);
    ASSERT_TRUE(scan->identitySetsUsable) << "the snap tool's answer made no usable register";

    std::vector<std::string> offered;
    for (const auto& item : LeftoverSelectors::attributedLeftovers(scan->items)) offered.insert(offered.end(), item.paths.begin(), item.paths.end());
    EXPECT_TRUE(std::ranges::find(offered, gimpsOwn) != offered.end()) << "what gimp left is not offered";
    for (const auto& path : offered) {
        for (const auto& kept : neverOffered) {
            // The home holds gimp's own folder; only the home itself is never offered.
            const bool inside = kept != fixture.home && under(path, kept);
            EXPECT_FALSE(inside || under(kept, path)) << path << " is offered as a leftover";
        }
    }

    // The AI footprint of the same home: the tools' folders are found, and
    // nothing of the above is offered, nor read as a cache for the home's name.
    const auto report = AIResidueScan(fixture.places, {}, ScanScope{true}).scan();
    EXPECT_TRUE(std::ranges::any_of(report.items, [&](const AIResidueItem& item) {
        return under(item.path, fixture.home + "/.claude");
    })) << "the AI footprint found nothing of ~/.claude";
    for (const auto& item : report.items) {
        EXPECT_NE(item.kind, AIResidueKind::caches) << item.path << " is offered as a cache";
        for (const auto& kept : neverOffered) {
            if (kept == fixture.home) continue;
            EXPECT_FALSE(under(item.path, kept) || under(kept, item.path)) << item.path << " is in the AI footprint";
        }
    }
}

}  // namespace
}  // namespace leftoverLookKeepsOthersFoldersTest
}  // namespace vantry
