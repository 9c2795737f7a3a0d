/*
 * Checks two things used when looking through files: a position that moves along a list of paths
 * while verdicts are recorded and undone, and a lookup that turns file extensions into kinds. The
 * position tests read and set the public index, paths and history directly to reach states in
 * between. The lookup tests use a fake type registry that counts its questions, which shows when a
 * cached answer was used, and then the Qt one.
 */
#include "files/DiskQuickLook.h"
#include "files/FileKindLookup.h"
#include "files/FileReviewWalk.h"
#include "platform/qt/QtFileTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace vantry {
namespace fileReviewWalkTest {
namespace {

using Verdict = FileReviewWalk::Verdict;

// Gives "a", "b", "c" and so on, so a path's letter shows its position. Counts above 26 would run
// past "z".
std::vector<std::string> letters(int count) {
    std::vector<std::string> out;
    for (int index = 0; index < count; ++index) out.push_back(std::string(1, static_cast<char>('a' + index)));
    return out;
}

TEST(FileReviewWalkTest, OpensAtTheStartPathOrTheFirstFile) {
    EXPECT_EQ(FileReviewWalk({"a", "b", "c"}, "c").index, 2);
    EXPECT_EQ(FileReviewWalk({"a", "b", "c"}, "zz").index, 0);
    EXPECT_EQ(FileReviewWalk({"a", "b", "c"}).index, 0);
    // With duplicates the first match wins, so the index is 1 and not 2. An unknown start path, or
    // an empty list, gives 0.
    EXPECT_EQ(FileReviewWalk({"a", "b", "b"}, "b").index, 1);
    EXPECT_EQ(FileReviewWalk({}, "a").index, 0);
}

TEST(FileReviewWalkTest, DecidingNeverRunsPastTheEndAndUndoReturnsTheSelection) {
    FileReviewWalk walk({"a", "b", "c"}, "c");
    auto first = walk.decide(Verdict::added, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "c");
    EXPECT_EQ(walk.index, 2);
    // At the last file the position cannot advance, so a second decision is made on "c" again.
    // Both stay in the history.
    walk.decide(Verdict::kept, true);
    EXPECT_EQ(walk.history.size(), 2u);
    EXPECT_EQ(walk.history[1].path, "c");

    FileReviewWalk steps({"a", "b", "c"});
    steps.decide(Verdict::added, false);
    steps.decide(Verdict::kept, true);
    EXPECT_EQ(steps.index, 2);
    // Undo takes back the latest decision, returns its path with the selection flag stored at the
    // time, and moves the position to that path.
    EXPECT_EQ(steps.undo(), std::make_pair(std::string("b"), true));
    EXPECT_EQ(steps.index, 1);
    EXPECT_EQ(steps.history.size(), 1u);
    EXPECT_EQ(steps.undo(), std::make_pair(std::string("a"), false));
    // The copy shows that an undo without history changes no field, besides returning nothing.
    auto before = steps;
    EXPECT_EQ(steps.undo(), std::nullopt);
    EXPECT_EQ(steps, before);

    FileReviewWalk empty;
    EXPECT_EQ(empty.decide(Verdict::added, false), std::nullopt);
    EXPECT_TRUE(empty.history.empty());
}

TEST(FileReviewWalkTest, UndoOfAPathNoLongerReviewedKeepsTheIndex) {
    FileReviewWalk walk({"a", "b", "c"});
    walk.decide(Verdict::added, true);
    // Replacing the list directly keeps the history, so the undone path "a" has no position to go
    // back to. Path and flag are still returned.
    walk.paths = {"b", "c"};
    walk.index = 1;
    EXPECT_EQ(walk.undo(), std::make_pair(std::string("a"), true));
    EXPECT_EQ(walk.index, 1);
}

TEST(FileReviewWalkTest, RetainingPaths) {
    FileReviewWalk walk(letters(5), "d");
    walk.decide(Verdict::added, false);  // d, now at e
    walk.index = 3;
    walk.retainPaths({"a", "b", "c", "d"});
    EXPECT_EQ(walk.index, 3);  // still on d

    // The current "d" goes away, so index 3 is cut down to 1, the last of two. Its decision leaves
    // the history with it.
    walk.retainPaths({"a", "b"});
    EXPECT_EQ(walk.paths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(walk.index, 1);  // old index clamped to the new last position
    EXPECT_TRUE(walk.history.empty());

    FileReviewWalk kept(letters(3), "b");
    kept.decide(Verdict::kept, false);
    kept.index = 1;
    // The position follows the path and not the number: "b" moves from 1 to 0. Its decision stays,
    // because the path does.
    kept.retainPaths({"b", "c"});
    EXPECT_EQ(kept.index, 0);  // b moved to the front
    EXPECT_EQ(kept.history.size(), 1u);

    kept.retainPaths({});
    EXPECT_TRUE(kept.paths.empty());
    EXPECT_TRUE(kept.history.empty());
    EXPECT_EQ(kept.index, 0);
}

TEST(FileReviewWalkTest, NeighboursAndAddedPaths) {
    FileReviewWalk walk(letters(10));
    EXPECT_EQ(walk.neighbours(3), (std::vector<std::string>{"b", "c", "d"}));
    walk.index = 5;
    // From "f" at index 5 the order alternates outwards, next before previous, up to 3 on each
    // side. At an end only the existing side is listed.
    EXPECT_EQ(walk.neighbours(3), (std::vector<std::string>{"g", "e", "h", "d", "i", "c"}));
    EXPECT_TRUE(walk.neighbours(0).empty());
    EXPECT_TRUE(FileReviewWalk().neighbours(3).empty());

    FileReviewWalk review({"a", "b"});
    review.decide(Verdict::added, false);
    review.decide(Verdict::added, false);
    review.index = 0;
    // The later verdict on "a" replaces the earlier one, leaving "b" as the only added path.
    review.decide(Verdict::kept, true);
    EXPECT_EQ(review.addedPaths(), std::vector<std::string>{"b"});
}

TEST(FileReviewWalkTest, QuickLookValuesCompareAndHashOverEveryField) {
    DiskQuickLook a{FileReviewWalk({"a", "b"}), DiskCategoryID::downloads};
    DiskQuickLook b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DiskQuickLook>{}(a), std::hash<DiskQuickLook>{}(b));
    b.category.reset();
    // Only equal values are required to have equal hashes. Different ones may collide, so the
    // hashes are not compared here.
    EXPECT_NE(a, b);
    b = a;
    b.walk.index = 1;
    EXPECT_NE(a, b);
}

// Knows two extensions and counts how often it is asked. The counter is mutable because the query
// is const.
class CountingTypes final : public FileTypes {
public:
    mutable std::atomic<int> asked{0};
    std::optional<ContentType> typeForExtension(std::string_view extension) const override {
        asked++;
        if (extension == "pdf") return ContentType{"application/pdf", "PDF document"};
        // The empty description makes the lookup fall back to a text built from the extension,
        // "Heic file".
        if (extension == "heic") return ContentType{"image/heif", ""};
        return std::nullopt;
    }
    std::optional<ContentType> typeOfFile(const std::string&) const override { return std::nullopt; }
    bool conforms(std::string_view, Family) const override { return false; }
    std::optional<ImageHeader> imageHeader(const std::string&) const override { return std::nullopt; }
};

FileCandidate named(std::string path) {
    FileCandidate candidate;
    // The name has to be taken before the path is moved away. Without a slash, npos + 1 wraps to 0
    // and the whole path becomes the name.
    candidate.name = path.substr(path.rfind('/') + 1);
    candidate.path = std::move(path);
    return candidate;
}

TEST(FileKindLookupTest, DescribesExtensionsWithFallbacks) {
    CountingTypes types;
    EXPECT_EQ(describeFileKind("", types), (FileKind{"public.item", "Other"}));
    EXPECT_EQ(describeFileKind("xyz", types), (FileKind{"public.item", "Other"}));
    EXPECT_EQ(describeFileKind("heic", types), (FileKind{"image/heif", "Heic file"}));
    EXPECT_EQ(describeFileKind("pdf", types), (FileKind{"application/pdf", "PDF document"}));
}

TEST(FileKindLookupTest, OneDescriptionPerExtensionAndLaterPathsWin) {
    CountingTypes types;
    FileKindCache cache;
    auto kinds = fileKindsByPath({named("/d/a.PDF"), named("/d/b.pdf"), named("/d/Makefile"), named("/d/.profile"),
                                  named("/d/c.heic")},
                                 types, &cache);
    EXPECT_EQ(kinds.size(), 5u);
    // Extensions are compared without case, so "PDF" and "pdf" share one entry and one question.
    EXPECT_EQ(kinds.at("/d/a.PDF"), kinds.at("/d/b.pdf"));
    EXPECT_EQ(kinds.at("/d/Makefile"), (FileKind{"public.item", "Other"}));
    EXPECT_EQ(kinds.at("/d/.profile"), (FileKind{"public.item", "Other"}));
    EXPECT_EQ(cache.count(), 3u);  // "pdf", "" and "heic"
    // Files without an extension, among them .profile, take a cache entry but are never asked
    // about, hence 3 entries and 2 questions.
    EXPECT_EQ(types.asked.load(), 2);

    fileKindsByPath({named("/e/x.pdf")}, types, &cache);
    EXPECT_EQ(types.asked.load(), 2);  // from the cache

    FileCandidate first = named("/d/same.pdf");
    FileCandidate second = named("/d/same.pdf");
    // Path and name now disagree: the kind follows the name's extension, and of two candidates
    // with one path the later is kept.
    second.name = "same.heic";
    auto overwritten = fileKindsByPath({first, second}, types, &cache);
    EXPECT_EQ(overwritten.at("/d/same.pdf").id, "image/heif");
}

// A registry that knows no type answers nothing for a later one that does:
// what one registry said is never taken for another's answer.
TEST(FileKindLookupTest, EachRegistryAnswersForItself) {
    const auto unknown = fileKindsByPath({named("/d/a.pdf")}, FileTypes::absent());
    EXPECT_EQ(unknown.at("/d/a.pdf"), (FileKind{"public.item", "Other"}));
    CountingTypes types;
    EXPECT_EQ(fileKindsByPath({named("/d/a.pdf")}, types).at("/d/a.pdf"), (FileKind{"application/pdf", "PDF document"}));
    EXPECT_EQ(fileKindsByPath({named("/d/b.pdf")}, QtFileTypes::shared()).at("/d/b.pdf").id, "application/pdf");
    // Asks the empty registry again after two that know the extension, so an answer carried over
    // in this direction would show as well.
    EXPECT_EQ(fileKindsByPath({named("/d/c.pdf")}, FileTypes::absent()).at("/d/c.pdf").id, "public.item");
}

TEST(FileKindLookupTest, SharedMimeInfoKnowsCommonKinds) {
    FileKindCache cache;
    // No file is created at these paths, so the kinds come from the names alone. The unknown
    // ending takes the same fallback as a missing one.
    auto kinds = fileKindsByPath({named("/d/a.pdf"), named("/d/b.png"), named("/d/c.weird-ext-xyz")},
                                 QtFileTypes::shared(), &cache);
    EXPECT_EQ(kinds.at("/d/a.pdf").id, "application/pdf");
    EXPECT_EQ(kinds.at("/d/b.png").id, "image/png");
    EXPECT_EQ(kinds.at("/d/c.weird-ext-xyz"), (FileKind{"public.item", "Other"}));
}

}  // namespace
}  // namespace fileReviewWalkTest
}  // namespace vantry
