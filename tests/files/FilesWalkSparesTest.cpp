#include "files/FilesWalkSpares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vantry {
namespace filesWalkSparesTest {

using filesWalk::FolderNode;
using filesWalk::SpareNodes;

// A folder as the commit is done with it: listed, its names handed on.
std::unique_ptr<FolderNode> committedFolder(std::size_t room, std::size_t textRoom) {
    auto node = std::make_unique<FolderNode>("/walked/folder");
    node->entries.reserve(room);
    node->entries.resize(std::min<std::size_t>(room, 3));
    node->text.reserve(textRoom);
    node->text = "/walked/folder/abc";
    node->namesAt = 15;
    node->state = FolderNode::State::done;
    node->interrupted = true;
    return node;
}

// Retired folders come back to a listing empty and not yet listed, with the
// room of their records; a folder of many records, and room past the bound
// of all kept, is freed instead; a listing gets no more than it asks for.
TEST(FilesWalkSparesTest, KeepsSmallFoldersUpToTheBoundAndGivesThemBackEmpty) {
    struct Case {
        const char* name;
        std::size_t folders;
        std::size_t room;
        std::size_t asked;
        std::size_t given;
        std::size_t textRoom = 0;
    };
    constexpr std::size_t each = SpareNodes::kRecordsEach;
    // The bound in bytes: a folder's text room weighs what records of as many bytes would.
    constexpr std::size_t boundBytes = SpareNodes::kRecordsAtMost * sizeof(filesWalk::Pending);
    constexpr std::size_t longText = 8000;
    const Case cases[] = {
        {"small folders", 256, 40, 1000, 256},
        {"fewer asked for than kept", 256, 40, 10, 10},
        {"a folder of many records", 256, each + 1, 1000, 0},
        {"room past the bound", 1024, each, 1000, SpareNodes::kRecordsAtMost / each},
        {"text room past the bound", 1024, 16, 1000, boundBytes / (16 * sizeof(filesWalk::Pending) + longText),
         longText},
        {"none retired", 0, 40, 10, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SpareNodes spares;
        for (std::size_t index = 0; index < test.folders; ++index) {
            spares.retire(committedFolder(test.room, test.textRoom));
        }
        std::vector<std::unique_ptr<FolderNode>> taken;
        spares.take(test.asked, taken);
        ASSERT_EQ(taken.size(), test.given);
        for (const auto& node : taken) {
            EXPECT_TRUE(node->entries.empty());
            EXPECT_GE(node->entries.capacity(), test.room);
            EXPECT_TRUE(node->text.empty());
            EXPECT_GE(node->text.capacity(), test.textRoom);
            EXPECT_EQ(node->namesAt, 0u);
            EXPECT_EQ(node->state, FolderNode::State::pending);
            EXPECT_FALSE(node->interrupted);
        }
        // What was taken is no longer kept, and the rest goes at the release.
        std::vector<std::unique_ptr<FolderNode>> again;
        spares.take(test.asked, again);
        for (const auto& node : again) {
            EXPECT_TRUE(std::none_of(taken.begin(), taken.end(), [&](const auto& first) { return first == node; }));
        }
        spares.release();
        EXPECT_EQ(spares.kept(), 0u);
    }
}

}  // namespace filesWalkSparesTest
}  // namespace vantry
