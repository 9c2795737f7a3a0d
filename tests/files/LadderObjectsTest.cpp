#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "support/GenProperty.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {
namespace ladderObjectsTest {
namespace {

// A made tree's file holds its written bytes and then zeros to its length,
// so two files hold the same bytes exactly when these agree.
std::pair<std::int64_t, std::int64_t> contentOf(const test::GeneratedTree::File& file) {
    return {file.length, std::min(file.written, file.length)};
}

// The sets a correct ladder finds among the names given: the files of one
// content, each file (all its hard links) once, wherever two or more are.
std::set<std::set<std::size_t>> expectedSets(const test::GeneratedTree& tree, const std::vector<std::size_t>& filesGiven) {
    std::map<std::pair<std::int64_t, std::int64_t>, std::set<std::size_t>> byContent;
    for (std::size_t file : filesGiven) {
        if (tree.files[file].length >= 1) byContent[contentOf(tree.files[file])].insert(file);
    }
    std::set<std::set<std::size_t>> sets;
    for (const auto& [content, files] : byContent) {
        if (files.size() >= 2) sets.insert(files);
    }
    return sets;
}

// Which generated file a name of the tree is (none for a folder or a link).
std::map<std::string, std::size_t> fileOfName(const test::GeneratedTree& tree, const std::string& top) {
    std::map<std::string, std::size_t> files;
    for (std::size_t file = 0; file < tree.files.size(); ++file) {
        for (const auto& name : tree.files[file].names) files[top + "/" + name] = file;
    }
    return files;
}

// Copies are found among files that share bytes, each object once: hard
// links are one file whose names never pair with each other, a copy pairs
// with one name of it, a link is never read as its target, and a copy on
// another mounted file system is still a copy. Both doors of the ladder
// (a walk's records and a list of paths) give the same sets.
TEST(LadderObjectsTest, TheSetsAreTheTreesIdenticalFilesEachOnce) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        auto ground = test::TreeGround::make(temp / "ground");
        if (!ground) return ground.error();
        test::TreeShape shape;
        shape.maxFiles = 14;
        auto run = test::runProperty("the ladder's sets are the tree's identical files", [&] {
            auto tree = *test::genTree(shape);
            // Copies, and files of a copy's length that differ from it only
            // past their first page or only in their tail.
            for (std::size_t file = 1; file < tree.files.size(); ++file) {
                const auto& other = tree.files[*rc::gen::inRange<std::size_t>(0, file)];
                switch (*rc::gen::inRange(0, 4)) {
                    case 0: tree.files[file].length = other.length, tree.files[file].written = other.written; break;
                    case 1:
                        tree.files[file].length = other.length;
                        tree.files[file].written = *rc::gen::inRange<std::int64_t>(0, other.length + 1);
                        break;
                    default: break;
                }
            }
            RC_ASSERT(ground->materialise(tree).has_value());
            const std::string top = ground->top();
            const auto files = fileOfName(tree, top);

            const auto listed = FileInventory::files(top, DiskCategoryID::other, 256, [] { return false; });
            std::vector<std::size_t> given;
            for (std::size_t index = 0; index < listed.items.size(); ++index) {
                if (auto file = files.find(listed.items.path(index)); file != files.end()) given.push_back(file->second);
            }
            const auto expected = expectedSets(tree, given);

            const auto table = FileDigest::identicalFiles(listed.items, {}, [] { return false; });
            std::map<std::uint32_t, std::set<std::size_t>> walkedSets;
            std::size_t walkedNames = 0;
            for (const auto& entry : table.entries) {
                const auto file = files.find(listed.items.path(entry.item));
                RC_ASSERT(file != files.end());
                walkedSets[entry.digest].insert(file->second);
                ++walkedNames;
            }
            std::set<std::set<std::size_t>> walked;
            std::size_t walkedFiles = 0;
            for (const auto& [digest, set] : walkedSets) {
                walked.insert(set);
                walkedFiles += set.size();
            }
            RC_ASSERT(walkedNames == walkedFiles);  // no file under two of its names
            RC_ASSERT(walked == expected);

            std::vector<FileCandidate> candidates;
            for (std::size_t index = 0; index < listed.items.size(); ++index) {
                candidates.push_back(listed.items.candidate(index));
            }
            const auto byPath = FileDigest::confirmIdentical(candidates, {}, [] { return false; });
            std::map<std::string, std::set<std::size_t>> pathSets;
            for (const auto& [path, key] : byPath) {
                const auto file = files.find(path);
                RC_ASSERT(file != files.end());
                RC_ASSERT(pathSets[key].insert(file->second).second);
            }
            std::set<std::set<std::size_t>> paths;
            for (const auto& [key, set] : pathSets) paths.insert(set);
            RC_ASSERT(paths == expected);
        });
        if (run.cases < test::kPropertyCases) return "ran " + std::to_string(run.cases) + " cases";
        return run.report;
    });
}

}  // namespace
}  // namespace ladderObjectsTest
}  // namespace vantry
