#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/GenProperty.h"
#include "support/PinnedCores.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace filesWalkPoolTest {
namespace {

namespace fs = std::filesystem;

// A tree of folders, each under one made before it, with files of one byte
// and empty ones (which the walk leaves out) spread over them.
struct WalkTree {
    std::vector<int> parents;      // of folder 1.., by index; folder 0 is the walk's root
    std::vector<int> fileFolders;  // the folder of each file
    std::vector<bool> emptyFiles;
    std::size_t lookahead = 0;     // 0: the walk's usual
    std::size_t cores = 0;         // 0: every core this process may use

    std::string folderPath(int folder) const {
        return folder == 0 ? std::string() : folderPath(parents[folder - 1]) + "/d" + std::to_string(folder);
    }
    friend std::ostream& operator<<(std::ostream& out, const WalkTree& tree) {
        out << "lookahead " << tree.lookahead << ", cores " << tree.cores << "\n";
        for (std::size_t index = 0; index < tree.parents.size(); ++index) {
            out << "folder" << tree.folderPath(static_cast<int>(index) + 1) << "\n";
        }
        for (std::size_t index = 0; index < tree.fileFolders.size(); ++index) {
            out << "file" << tree.folderPath(tree.fileFolders[index]) << "/x" << index
                << (tree.emptyFiles[index] ? " (empty)" : "") << "\n";
        }
        return out;
    }
};

// Many small folders, mostly: a folder hangs from one of the few made just
// before it, so chains, wide levels and their mixes all come up.
rc::Gen<WalkTree> genWalkTree() {
    return rc::gen::exec([] {
        WalkTree tree;
        const int folders = *rc::gen::inRange(0, 60);
        for (int folder = 1; folder <= folders; ++folder) {
            const int nearest = std::max(0, folder - *rc::gen::inRange(1, 9));
            tree.parents.push_back(*rc::gen::inRange(nearest, folder));
        }
        const int files = *rc::gen::inRange(0, 80);
        for (int file = 0; file < files; ++file) {
            tree.fileFolders.push_back(*rc::gen::inRange(0, folders + 1));
            tree.emptyFiles.push_back(*rc::gen::weightedElement<bool>({{7, false}, {1, true}}));
        }
        tree.lookahead = *test::evenly(rc::gen::element<std::size_t>(0, 2, 8, 64));
        tree.cores = *test::evenly(rc::gen::element<std::size_t>(0, 1, 2, 3));
        return tree;
    });
}

void materialise(const WalkTree& tree, const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(root);
    for (std::size_t index = 0; index < tree.parents.size(); ++index) {
        fs::create_directory(root + tree.folderPath(static_cast<int>(index) + 1));
    }
    for (std::size_t index = 0; index < tree.fileFolders.size(); ++index) {
        std::ofstream(root + tree.folderPath(tree.fileFolders[index]) + "/x" + std::to_string(index))
            << (tree.emptyFiles[index] ? "" : "x");
    }
}

// What a plain depth-first walk in listing order meets: every file that
// takes room on the disk, as the disk lists it now.
std::vector<std::string> diskOrder(const std::string& root) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && test::allocated(entry.path().string()) > 0) paths.push_back(entry.path());
    }
    return paths;
}

std::string difference(const std::vector<std::string>& walked, const std::vector<std::string>& expected) {
    std::ostringstream out;
    out << walked.size() << " items for " << expected.size() << " files;";
    for (std::size_t index = 0; index < std::max(walked.size(), expected.size()); ++index) {
        const std::string have = index < walked.size() ? walked[index] : "(none)";
        const std::string want = index < expected.size() ? expected[index] : "(none)";
        if (have != want) {
            out << " first apart at " << index << ": " << have << " for " << want;
            break;
        }
    }
    return out.str();
}

// Whatever the tree, the lookahead and the workers beside the caller, each
// walk of it gives every file once, in the order a serial walk meets them:
// the caller lists some folders itself, workers take others and go on to
// their first sub-folder, and committed folders come back as spares, walk
// after walk, with none lost or given twice.
TEST(FilesWalkPoolTest, EveryWalkGivesEachFileOnceInWalkOrder) {
    test::TempFolder temp;
    const std::string root = temp / "tree";
    auto run = test::runProperty("each walk gives each file once", [&] {
        const WalkTree tree = *genWalkTree();
        materialise(tree, root);
        const auto expected = diskOrder(root);
        std::optional<test::PinnedCores> pin;
        if (tree.cores > 0) pin.emplace(tree.cores);
        FileInventory::setLookaheadForTesting(tree.lookahead);
        for (int round = 0; round < 3; ++round) {
            auto result = FileInventory::files(root, DiskCategoryID::other, 256, [] { return false; });
            std::vector<std::string> walked;
            for (std::size_t index = 0; index < result.items.size(); ++index) walked.push_back(result.items.path(index));
            if (walked != expected || result.unreadableLocations != 0) {
                FileInventory::setLookaheadForTesting(0);
                RC_FAIL("round " + std::to_string(round) + ": " + difference(walked, expected) + ", " +
                        std::to_string(result.unreadableLocations) + " unreadable");
            }
        }
        FileInventory::setLookaheadForTesting(0);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace filesWalkPoolTest
}  // namespace vantry
