// An old archive and a link to another, neither opened since they were
// written: the Clean preview, Quick Look, the type sniff and the thumbnail
// look at both, and neither access time moves, and no unpacking program is
// started, through the runner or behind it.
#include "clean/CleanInsideLoading.h"
#include "disk/views/DiskQuickLookInside.h"
#include "disk/views/DiskQuickLookModal.h"
#include "platform/StartedPrograms.h"
#include "platform/qt/QtFileTypes.h"
#include "support/ArchiveFixtures.h"
#include "support/TestEnvironment.h"
#include "support/UntouchedFile.h"
#include "ui/services/ThumbnailSources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace archiveLookingLeavesNoTraceTest {
namespace {

// The unpacking programs, each a stand-in on the search path that leaves a
// mark of its name when it is run.
const std::vector<std::string> kUnpackers{"tar", "bsdtar", "unzip", "zipinfo", "gzip", "gunzip", "zcat",
                                          "xz",  "7z",     "7za",   "file",    "unar", "lsar"};

std::string standIns(test::TempFolder& folder, const std::string& marks) {
    const std::string bin = folder.mkdir("bin");
    for (const auto& name : kUnpackers) {
        const std::string script = folder.write("bin/" + name, "#!/bin/sh\ntouch '" + marks + "/" + name + "'\nexit 1\n");
        ::chmod(script.c_str(), 0755);
    }
    return bin;
}

struct Act {
    const char* name;
    std::function<void(const std::string& path)> run;
};

TEST(ArchiveLookingLeavesNoTrace, ThePreviewQuickLookTheSniffAndTheThumbnailMoveNoAccessTimeAndStartNoUnpacker) {
    test::ensureApp();
    test::TempFolder folder;
    const std::string tarball = folder / "old.tar.gz";
    const std::string zip = folder / "old.zip";
    ASSERT_TRUE(test::writeTar(tarball, {{"notes/", ""}, {"notes/a.txt", "hello"}}));
    ASSERT_TRUE(test::writeZip(zip, {{"notes/", ""}, {"notes/b.txt", "hello again"}}));
    const std::string link = folder.symlink("old-link.zip", zip);
    if (auto why = test::accessTimesUnwatchable(folder.path())) GTEST_SKIP() << *why;

    const std::string marks = folder.mkdir("marks");
    const char* searchPath = std::getenv("PATH");
    const test::ScopedEnv path("PATH", standIns(folder, marks) + ":" + (searchPath ? searchPath : "/usr/bin:/bin"));
    const std::set<std::string> startedBefore = startedPrograms();

    const std::vector<Act> acts{
        {"the Clean preview",
         [](const std::string& path) { (void)CleanInsideLoading::load(path, CleanInsideLoading::standardTools()); }},
        {"Quick Look",
         [](const std::string& path) {
             (void)DiskQuickLookInside::read(path);
             (void)DiskQuickLookModal::opensWithItsApp(path);
         }},
        {"the type sniff",
         [](const std::string& path) {
             (void)QtFileTypes::shared().typeOfFile(path);
             (void)QtFileTypes::mimeTypeOfFile(path);
         }},
        {"the thumbnail",
         [](const std::string& path) {
             const ThumbnailSources::Limits limits;
             (void)ThumbnailSources::cachedThumbnail(path, 256, limits);
             (void)ThumbnailSources::generate(path, 256, limits);
         }},
    };
    // Each look at the tarball itself, and at the zip through its link.
    const std::vector<std::pair<std::string, std::string>> looked{{tarball, tarball}, {link, zip}};
    for (const Act& act : acts) {
        for (const auto& [path, target] : looked) {
            ASSERT_TRUE(test::backdateAccess(target)) << target;
            const long long before = test::accessNanos(target);
            act.run(path);
            EXPECT_EQ(test::accessNanos(target), before) << act.name << " moved the access time of " << target;
        }
    }

    // The looks did read: the archive's entries are there, without unpacking it.
    const CleanInside inside = CleanInsideLoading::load(tarball, CleanInsideLoading::standardTools());
    const auto* archive = std::get_if<CleanInside::Archive>(&inside.value);
    ASSERT_NE(archive, nullptr) << "the Clean preview did not list old.tar.gz";
    EXPECT_EQ(archive->count, 2);
    const auto listed = DiskQuickLookInside::read(tarball);
    ASSERT_TRUE(listed) << "Quick Look did not list old.tar.gz";

    std::set<std::string> startedNow = startedPrograms();
    std::vector<std::string> started;
    std::ranges::set_difference(startedNow, startedBefore, std::back_inserter(started));
    EXPECT_TRUE(started.empty()) << "the runner started " << started.front();
    std::vector<std::string> marked;
    for (const auto& entry : std::filesystem::directory_iterator(marks)) marked.push_back(entry.path().filename().string());
    EXPECT_TRUE(marked.empty()) << marked.front() << " was started";
}

}  // namespace
}  // namespace archiveLookingLeavesNoTraceTest
}  // namespace vantry
