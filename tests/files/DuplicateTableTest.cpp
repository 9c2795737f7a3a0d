// The ladder over a walk's items, set beside `jdupes -r -q` on the same small
// tree: the same sets of files, a file known by its identity (jdupes names
// one file of several hard links, and which one is its own choice).
#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace vantry {
namespace duplicateTableTest {
namespace {

using Identity = std::pair<dev_t, ino_t>;
using Sets = std::set<std::set<Identity>>;

Identity identityOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return {info.st_dev, info.st_ino};
}

// jdupes prints each set as its paths, one a line, sets apart by a blank line.
std::optional<Sets> jdupesSets(const std::string& root) {
    std::FILE* pipe = ::popen(("jdupes -r -q '" + root + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return std::nullopt;
    Sets sets;
    std::set<Identity> current;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string path(line);
        if (!path.empty() && path.back() == '\n') path.pop_back();
        if (path.empty()) {
            if (current.size() >= 2) sets.insert(current);
            current.clear();
        } else {
            current.insert(identityOf(path));
        }
    }
    if (current.size() >= 2) sets.insert(current);
    return ::pclose(pipe) == 0 ? std::optional(sets) : std::nullopt;
}

bool haveJdupes() { return std::system("command -v jdupes >/dev/null 2>&1") == 0; }

TEST(DuplicateTableTest, TheSetsAreJdupesSets) {
    if (!haveJdupes()) GTEST_SKIP() << "jdupes is not installed (scripts/bootstrap installs it)";
    test::TempFolder temp;
    const std::string root = temp.mkdir("tree");
    // Copies across folders and depths, at lengths around the ladder's first
    // page and its comparing step, beside files that differ only late.
    struct Shape {
        const char* path;
        std::size_t size;
        std::uint32_t seed;
    };
    const Shape shapes[] = {
        {"a/one.bin", 100, 1},        {"b/one copy.bin", 100, 1},   {"b/c/d/one again", 100, 1},
        {"a/page.bin", 4096, 2},      {"b/page.bin", 4096, 2},      {"a/page+1", 4097, 3},
        {"c/page+1", 4097, 3},        {"a/step", 65'536, 4},        {"d/step", 65'536, 4},
        {"a/big", 300'000, 5},        {"b/big", 300'000, 5},        {"c/big", 300'000, 5},
        {"a/alone", 300'000, 6},      {"a/tiny", 1, 7},             {"e/tiny", 1, 7},
        {"e/other tiny", 1, 8},
    };
    for (const auto& shape : shapes) test::writeBytes(temp / ("tree/" + std::string(shape.path)), shape.size, shape.seed);
    // Same length and first pages as `big`, one byte apart far in.
    {
        std::ifstream in(temp / "tree/a/big", std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), {});
        data[250'000] ^= 1;
        std::ofstream(temp / "tree/d/big but not", std::ios::binary) << data;
    }
    // Empty files, a second name of a copy and links are no copies of anything.
    std::ofstream(temp / "tree/a/empty");
    std::ofstream(temp / "tree/b/empty");
    ASSERT_EQ(::link((temp / "tree/a/alone").c_str(), (temp / "tree/e/alone's other name").c_str()), 0);
    ASSERT_EQ(::link((temp / "tree/a/big").c_str(), (temp / "tree/e/big's other name").c_str()), 0);
    temp.symlink("tree/e/link to one", temp / "tree/a/one.bin");
    temp.symlink("tree/e/link to a", temp / "tree/a");

    const auto walk = FileInventory::files(root, DiskCategoryID::documents, 1000, [] { return false; });
    const auto table = FileDigest::identicalFiles(walk.items, {}, [] { return false; });
    const auto byPath = FileDigest::confirmIdentical(walk.items, {}, [] { return false; });

    std::map<std::uint32_t, std::set<Identity>> grouped;
    for (const auto& entry : table.entries) {
        const std::string path = walk.items.path(entry.item);
        grouped[entry.digest].insert(identityOf(path));
        ASSERT_TRUE(byPath.contains(path)) << path;
        EXPECT_EQ(byPath.at(path), table.key(entry.digest)) << path;
    }
    EXPECT_EQ(byPath.size(), table.entries.size());
    Sets ours;
    for (const auto& [digest, files] : grouped) {
        EXPECT_GE(files.size(), 2u) << table.key(digest);
        ours.insert(files);
    }
    const auto theirs = jdupesSets(root);
    ASSERT_TRUE(theirs.has_value()) << "jdupes failed";
    EXPECT_EQ(ours.size(), 6u);  // one, page, page+1, step, big, tiny
    EXPECT_EQ(ours, *theirs);
}

// The ladder groups a walk's files by the lengths the walk read, not by the
// space they take: a copy stored with holes is a copy. And a file the walk
// read that has changed since is no one's twin, whatever it holds now.
TEST(DuplicateTableTest, TheWalksLengthsDecide) {
    test::TempFolder temp;
    const std::string root = temp.mkdir("tree");
    const std::size_t length = 300'000;
    // Zeros but for the last page: one written out, one a hole.
    std::string content(length, '\0');
    for (std::size_t at = length - 4096; at < length; ++at) content[at] = static_cast<char>(at * 31);
    std::ofstream(root + "/dense", std::ios::binary) << content;
    {
        std::ofstream sparse(root + "/sparse", std::ios::binary);
        sparse.seekp(static_cast<std::streamoff>(length - 4096));
        sparse << content.substr(length - 4096);
    }
    struct stat dense {}, sparse {};
    ASSERT_EQ(::stat((root + "/dense").c_str(), &dense), 0);
    ASSERT_EQ(::stat((root + "/sparse").c_str(), &sparse), 0);
    if (sparse.st_blocks >= dense.st_blocks) GTEST_SKIP() << "this file system stores no holes";
    // Two pairs the walk reads, changed after it so that each pair is alike
    // again: both grown by the same bytes, and one replaced by a copy of its
    // twin (another file at the same name).
    test::writeBytes(root + "/rewritten-a", 50'000, 1);
    test::writeBytes(root + "/rewritten-b", 50'000, 1);
    test::writeBytes(root + "/replaced-a", 20'000, 2);
    test::writeBytes(root + "/replaced-b", 20'000, 2);

    const auto walk = FileInventory::files(root, DiskCategoryID::documents, 1000, [] { return false; });
    ASSERT_EQ(walk.items.size(), 6u);
    for (const char* grown : {"/rewritten-a", "/rewritten-b"}) {
        std::ofstream(root + grown, std::ios::binary | std::ios::app) << std::string(100, 'x');
    }
    std::filesystem::copy_file(root + "/replaced-a", root + "/replaced-b.new");
    ASSERT_EQ(::rename((root + "/replaced-b.new").c_str(), (root + "/replaced-b").c_str()), 0);

    const auto byPath = FileDigest::confirmIdentical(walk.items, {}, [] { return false; });
    std::set<std::string> found;
    for (const auto& [path, key] : byPath) found.insert(std::filesystem::path(path).filename().string());
    EXPECT_EQ(found, (std::set<std::string>{"dense", "sparse"}));
    EXPECT_EQ(byPath.at(root + "/dense"), byPath.at(root + "/sparse"));
    EXPECT_TRUE(byPath.at(root + "/dense").starts_with("300000-"));
}

}  // namespace
}  // namespace duplicateTableTest
}  // namespace vantry
