#include "files/ScanBeacon.h"
#include "clean/DetectorFS.h"
#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace detectorFSTest {
namespace {

using test::TempFolder;
using Candidate = DetectorFS::Candidate;
using namespace std::chrono;

using test::allocated;

void setModified(const std::string& path, std::int64_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

Date at(std::int64_t seconds) { return Date(std::chrono::seconds(seconds)); }

std::vector<std::string> listingOrder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(directory);
    return names;
}

Candidate candidate(const std::string& path) {
    return {path, std::filesystem::path(path).filename().string(),
            CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)};
}

class DetectorFSFindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = temp.mkdir("home");
        context.homeDirectory = home;
        real = temp.write("home/Library/Caches/real/blob.bin", std::string(20000, 'r'));
        temp.mkdir("home/Library/Caches/empty");
        temp.symlink("home/Library/Caches/link", home + "/Library/Caches/real");
        temp.write("volume/data/file.bin", std::string(9000, 'v'));
        temp.symlink("home/Library/Caches/on-volume", temp / "volume");
    }

    TempFolder temp;
    std::string home;
    std::string real;
    CleanScanContext context;
};

TEST_F(DetectorFSFindingsTest, OnlySafeCandidatesBecomeFindingsInInputOrder) {
    std::vector<Candidate> candidates{
        candidate(home + "/Library/Caches/on-volume/data"),  // reached through a link
        candidate(temp / "volume/data"),                     // the same folder by its real path
        candidate(home + "/Library/Caches/link"),            // itself a link
        candidate(home + "/Library/Caches/missing"),
        candidate(home + "/Library/Caches/empty"),
        candidate("/usr/share/doc"),                         // refused by the path policy
        candidate(home + "/Library/Caches/real/../real"),
        candidate(home + "/Library/Caches/real"),
    };
    auto findings = DetectorFS::findings(CleanTarget::appCaches, candidates, context, false);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].path, temp / "volume/data");
    EXPECT_EQ(findings[0].bytes, allocated(temp / "volume/data/file.bin"));
    EXPECT_EQ(findings[1].path, home + "/Library/Caches/real");
    EXPECT_EQ(findings[1].bytes, allocated(real));
    EXPECT_EQ(findings[1].target, CleanTarget::appCaches);
    EXPECT_EQ(findings[1].displayName, "real");
    EXPECT_EQ(findings[1].evidence, CleanEvidence::of(CleanEvidence::Case::regenerableBySystem));
    ASSERT_TRUE(findings[1].identity);
    EXPECT_TRUE(findings[1].identity->isDirectory);
    EXPECT_EQ(findings[1].identity, FileIdentity::read(home + "/Library/Caches/real"));

    // The Trash and half-finished downloads keep what measures nothing.
    auto trash = DetectorFS::findings(CleanTarget::trash, {candidate(home + "/Library/Caches/empty")}, context, true);
    ASSERT_EQ(trash.size(), 1u);
    EXPECT_EQ(trash[0].bytes, 0);
}

TEST_F(DetectorFSFindingsTest, AHomeReachedThroughALinkIsFollowedOnlyThere) {
    std::string linkedHome = temp.symlink("home-link", home);
    context.homeDirectory = linkedHome;
    auto findings = DetectorFS::findings(
        CleanTarget::appCaches,
        {candidate(linkedHome + "/Library/Caches/real"), candidate(linkedHome + "/Library/Caches/on-volume/data")},
        context, false);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].path, linkedHome + "/Library/Caches/real");
}

TEST_F(DetectorFSFindingsTest, NothingIsSizedWhenEveryCandidateIsDropped) {
    auto beacon = std::make_shared<ScanBeacon>();
    ScanBeacon::HandScope scope({beacon, 3});
    auto none = DetectorFS::findings(
        CleanTarget::appCaches, {candidate(home + "/Library/Caches/link"), candidate(home + "/nothing")}, context, false);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(beacon->snapshot().sequence, 0);
    DetectorFS::findings(CleanTarget::appCaches, {candidate(home + "/Library/Caches/real")}, context, false);
    EXPECT_GT(beacon->snapshot().sequence, 0);

    // A stopped sizing yields no findings rather than empty ones.
    std::stop_source stopped;
    stopped.request_stop();
    for (int index = 0; index < 130; ++index) temp.write("home/Library/Caches/many/f" + std::to_string(index), "x");
    auto cancelled = DetectorFS::findings(CleanTarget::trash, {candidate(home + "/Library/Caches/many")}, context,
                                          true, stopped.get_token());
    EXPECT_TRUE(cancelled.empty());
}

TEST(DetectorFSTest, SortedContentsUseByteOrder) {
    TempFolder temp;
    temp.write("folder/a.txt");
    temp.write("folder/B.txt");
    temp.write("folder/.hidden");
    std::string file = temp.write("file.txt");
    EXPECT_EQ(DetectorFS::sortedContents(temp / "folder"), (std::vector<std::string>{".hidden", "B.txt", "a.txt"}));
    EXPECT_EQ(DetectorFS::sortedContents(file), std::vector<std::string>{});
    EXPECT_EQ(DetectorFS::sortedContents(temp / "missing"), std::vector<std::string>{});
    EXPECT_TRUE(DetectorFS::isSymbolicLink(temp.symlink("link", file)));
    EXPECT_FALSE(DetectorFS::isSymbolicLink(file));
    EXPECT_FALSE(DetectorFS::isSymbolicLink(temp / "missing"));
}

TEST(DetectorFSTest, NewestDatesDeepShallowAndVisible) {
    TempFolder temp;
    std::string folder = temp.mkdir("f");
    temp.write("f/top.txt");
    temp.write("f/sub/deep.txt");
    std::string link = temp.symlink("f/link", "/usr");
    setModified(folder + "/top.txt", 2000);
    setModified(folder + "/sub/deep.txt", 5000);
    setModified(folder + "/sub", 1500);
    setModified(link, 9000);  // a link's own date counts, its target is not visited
    setModified(folder, 1000);

    EXPECT_EQ(DetectorFS::newestModification(folder), at(9000));
    setModified(link, 100);
    EXPECT_EQ(DetectorFS::newestModification(folder), at(5000));
    EXPECT_EQ(DetectorFS::newestShallowModification(folder), at(2000));
    EXPECT_EQ(DetectorFS::newestModification(temp / "missing"), std::nullopt);
    EXPECT_EQ(DetectorFS::newestShallowModification(temp / "missing"), std::nullopt);
    EXPECT_EQ(DetectorFS::newestModification(folder + "/top.txt"), at(2000));
    EXPECT_EQ(DetectorFS::modificationDateExpandingTilde("~/.config"), DetectorFS::modificationDate(homeFolder() + "/.config"));

    std::stop_source stopped;
    stopped.request_stop();
    for (int index = 0; index < 130; ++index) temp.write("f/many/x" + std::to_string(index));
    auto cancelled = DetectorFS::newestModification(folder, stopped.get_token());
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), DetectorFSError::cancelled);
    EXPECT_FALSE(DetectorFS::regularFiles(folder, stopped.get_token()));
}

TEST(DetectorFSTest, NewestVisibleLooksAtTheFirst200EntriesOnly) {
    TempFolder temp;
    std::string folder = temp.mkdir("many");
    for (int index = 0; index < 250; ++index) temp.write("many/e" + std::to_string(index));
    for (int index = 0; index < 50; ++index) temp.write("many/.h" + std::to_string(index));
    auto order = listingOrder(folder);
    ASSERT_EQ(order.size(), 300u);
    for (const auto& name : order) setModified(folder + "/" + name, 1000);
    setModified(folder, 500);
    auto firstVisibleFrom = [&](std::size_t start) {
        while (order[start].starts_with('.')) ++start;
        return order[start];
    };

    // Hidden entries never count, wherever they stand.
    for (const auto& name : order) {
        if (name.starts_with('.')) setModified(folder + "/" + name, 8000);
    }
    EXPECT_EQ(DetectorFS::newestVisibleModification(folder), at(1000));
    // The entry in place 201 (and any later one) is not looked at, even
    // though hidden entries before it took some of the 200 places.
    setModified(folder + "/" + firstVisibleFrom(200), 9000);
    EXPECT_EQ(DetectorFS::newestVisibleModification(folder), at(1000));
    setModified(folder + "/" + firstVisibleFrom(150), 7000);
    EXPECT_EQ(DetectorFS::newestVisibleModification(folder), at(7000));
    EXPECT_EQ(DetectorFS::newestVisibleModification(temp / "missing"), std::nullopt);
    std::string file = temp.write("plain.txt");
    setModified(file, 4242);
    EXPECT_EQ(DetectorFS::newestVisibleModification(file), at(4242));  // cannot be listed: its own date
}

TEST(DetectorFSTest, RegularFilesSizesAndVisibleCounts) {
    TempFolder temp;
    temp.write("r/b.txt", "b");
    temp.write("r/a/z.txt", std::string(12000, 'z'));
    temp.write("r/.hidden/h.txt");
    temp.symlink("r/link.txt", temp / "r/b.txt");
    auto files = DetectorFS::regularFiles(temp / "r");
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::vector<std::string>{temp / "r/.hidden/h.txt", temp / "r/a/z.txt", temp / "r/b.txt"}));
    EXPECT_EQ(DetectorFS::regularFiles(temp / "missing"), std::vector<std::string>{});

    std::int64_t bytes = allocated(temp / "r/a/z.txt") + allocated(temp / "r/b.txt") + allocated(temp / "r/.hidden/h.txt");
    EXPECT_DOUBLE_EQ(DetectorFS::sizeGB(temp / "r"), static_cast<double>(bytes) / 1e9);
    EXPECT_EQ(DetectorFS::sizeGB(temp / "missing"), 0.0);

    EXPECT_EQ(DetectorFS::visibleEntryCount(temp / "r", false), 3);  // a, b.txt, link.txt
    EXPECT_EQ(DetectorFS::visibleEntryCount(temp / "missing", true), 0);
    std::filesystem::create_directories(homeFolder() + "/Library/Caches/com.example/x");
    EXPECT_EQ(DetectorFS::visibleEntryCount("~/Library/Caches", false), 0);
    EXPECT_EQ(DetectorFS::visibleEntryCount("~/Library/Caches", true), 1);
    std::filesystem::remove_all(homeFolder() + "/Library");
}

}  // namespace
}  // namespace detectorFSTest
}  // namespace vantry
