#include "files/CandidateList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace candidateListTest {
namespace {

using namespace std::chrono;

FileCandidate file(std::string path, std::int64_t bytes) {
    FileCandidate made;
    made.path = std::move(path);
    made.name = made.path.substr(made.path.rfind('/') + 1);
    made.bytes = bytes;
    return made;
}

FileIdentity identity(std::int64_t device, std::uint64_t inode, std::optional<Date> modified, bool folder) {
    FileIdentity made;
    made.device = device;
    made.inode = inode;
    made.modified = modified;
    made.isDirectory = folder;
    return made;
}

// The scan's files as the classification hands them over, with every field
// a candidate can carry and the rare values the rows keep aside.
std::vector<FileCandidate> cases() {
    const Date day = sys_days{2025y / March / 9} + 987654321ns;
    std::vector<FileCandidate> files;
    files.push_back(file("/h/u/Documents/report.pdf", 8192));
    files.back().lastOpened = LastOpened::at(day);
    files.back().created = day - hours(30);
    files.back().category = DiskCategoryID::documents;
    files.back().setIdentity(identity(2049, 77, day, false));
    files.push_back(file("/h/u/Documents/Projects", 4096));
    files.back().isDirectory = true;
    files.back().lastOpened = LastOpened::never();
    files.back().useCount = 12;
    files.back().setIdentity(identity(2049, 78, std::nullopt, true));
    // Another device within the same folder (a mount point).
    files.push_back(file("/h/u/Documents/mounted", 0));
    files.back().setIdentity(identity(64769, 2, day, true));
    // A package: listed as a file, read as a folder.
    files.push_back(file("/h/u/Documents/Bundle.app", 1 << 20));
    files.back().setIdentity(identity(2049, 79, day, true));
    // A cache group shown under its app's name.
    files.push_back(file("/h/u/.cache/org.example.tool", 5000));
    files.back().name = "Example Tool";
    files.back().category = DiskCategoryID::systemData;
    // The first folder comes back after another one.
    files.push_back(file("/h/u/Documents/later.txt", 3));
    files.back().category = DiskCategoryID::documents;
    files.push_back(file("/", 1));
    files.push_back(file("no-slash", 2));
    files.push_back(file("/h/u/trailing/", 4));
    files.push_back(file("/h/u/" + std::string(70'000, 'n'), 5));
    files.push_back(file("/h/u/Documents/report.pdf", 8192));  // the same path twice
    files.push_back(file("/h/u/Downloads/negative", -1));
    files.back().lastOpened = LastOpened::at(Date(Date::duration(-5)));
    return files;
}

TEST(CandidateListTest, EveryFileComesBackAsItWasPutInScanOrder) {
    const auto given = cases();
    CandidateList list;
    EXPECT_TRUE(list.empty());
    for (const auto& one : given) list.push_back(one);
    ASSERT_EQ(list.size(), given.size());
    for (std::size_t index = 0; index < given.size(); ++index) {
        EXPECT_EQ(list[index], given[index]) << index;
        EXPECT_EQ(list[index].identity(), given[index].identity()) << index;
        EXPECT_EQ(list.path(index), given[index].path) << index;
        EXPECT_EQ(list.bytes(index), given[index].bytes) << index;
        EXPECT_EQ(list.category(index), given[index].category) << index;
        const auto [folder, rest] = list.pathParts(index);
        EXPECT_EQ(std::string(folder) + std::string(rest), given[index].path) << index;
    }
    EXPECT_EQ(std::vector<FileCandidate>(list.begin(), list.end()), given);
    EXPECT_EQ(CandidateList(given), list);
}

TEST(CandidateListTest, AManyFolderListKeepsItsFilesAcrossStorageBlocks) {
    std::vector<FileCandidate> given;
    for (int folder = 0; folder < 300; ++folder) {
        for (int index = 0; index < 40; ++index) {
            given.push_back(file("/t/d" + std::to_string(folder) + "/f" + std::to_string(index) + ".dat",
                                 folder * 1000 + index));
            given.back().setIdentity(identity(7, static_cast<std::uint64_t>(given.size()), std::nullopt, false));
        }
    }
    const CandidateList list(given);
    ASSERT_EQ(list.size(), given.size());
    EXPECT_EQ(std::vector<FileCandidate>(list.begin(), list.end()), given);
}

TEST(CandidateListTest, EqualPathsHaveEqualPartsWhereverTheyStand) {
    const auto given = cases();
    const CandidateList list(given);
    const std::size_t first = 0;
    const std::size_t again = given.size() - 2;
    ASSERT_EQ(given[first].path, given[again].path);
    EXPECT_EQ(list.pathParts(first), list.pathParts(again));
    CandidateList::PathPartsHash hash;
    EXPECT_EQ(hash(list.pathParts(first)), hash(list.pathParts(again)));
    EXPECT_NE(list.pathParts(first), list.pathParts(1));
}

TEST(CandidateListTest, LeavingPathsOutKeepsTheRestInOrder) {
    const auto given = cases();
    const CandidateList list(given);
    const std::set<std::string> gone = {"/h/u/Documents/report.pdf", "/", "/nowhere", "/h/u/.cache/org.example.tool"};
    std::vector<FileCandidate> expected;
    for (const auto& one : given) {
        if (!gone.contains(one.path)) expected.push_back(one);
    }
    const CandidateList kept = list.without(gone);
    EXPECT_EQ(std::vector<FileCandidate>(kept.begin(), kept.end()), expected);
    EXPECT_EQ(list.without({}), list);
    EXPECT_TRUE(CandidateList({file("/a", 1)}).without({"/a"}).empty());
    EXPECT_TRUE(noCandidates()->empty());
    EXPECT_EQ(shareCandidates(list)->size(), given.size());
}

}  // namespace
}  // namespace candidateListTest
}  // namespace vantry
