#include "DiskTestSupport.h"

#include "disk/VersionComparison.h"
#include "disk/VersionWording.h"
#include "files/DiskFormat.h"

#include <gtest/gtest.h>

namespace vantry {
namespace versionComparisonTest {
namespace {

using test::candidate;

std::vector<std::string> pathsOf(const std::vector<FileCandidate>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.path);
    return paths;
}

TEST(VersionComparisonTest, TheVerdictChecksSizesBeforeDigests) {
    const FileCandidate a = candidate("/d/a.pdf", 100);
    const FileCandidate b = candidate("/e/a.pdf", 100);
    const FileCandidate bigger = candidate("/e/b.pdf", 200);
    struct Case {
        const char* label;
        std::optional<FileCandidate> right;
        DocumentDigests digests;
        std::optional<VersionVerdict> verdict;
    };
    const std::vector<Case> cases{
        {"no second file", std::nullopt, {}, std::nullopt},
        {"equal digests, other size", bigger, {{a.path, "x"}, {bigger.path, "x"}}, VersionVerdict::differentSize},
        {"no digests at all", b, {}, VersionVerdict::unmeasured},
        {"one digest missing", b, {{a.path, "x"}}, VersionVerdict::unmeasured},
        {"equal digests", b, {{a.path, "x"}, {b.path, "x"}}, VersionVerdict::identical},
        {"other digests", b, {{a.path, "x"}, {b.path, "y"}}, VersionVerdict::differentContent},
    };
    for (const auto& c : cases) EXPECT_EQ(versionVerdict(a, c.right, c.digests), c.verdict) << c.label;
    EXPECT_EQ(difference(VersionVerdict::unmeasured), "Not known \u2014 one of them couldn't be read");
    EXPECT_EQ(headline(VersionVerdict::differentContent), headline(VersionVerdict::differentSize));
    EXPECT_NE(difference(VersionVerdict::differentContent), difference(VersionVerdict::differentSize));
}

TEST(VersionComparisonTest, ThreeCopiesAndADraft) {
    const std::vector<FileCandidate> family{candidate("/d/Report.pdf", 50), candidate("/d/Report copy.pdf", 50),
                                            candidate("/e/Report.pdf", 50), candidate("/d/Report draft.pdf", 70)};
    const DocumentDigests digests{{family[0].path, "50-a"}, {family[1].path, "50-a"}, {family[2].path, "50-a"},
                                  {family[3].path, "70-b"}};
    const auto groups = identicalGroups(family, digests);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(pathsOf(groups.at("50-a")), (std::vector<std::string>{family[0].path, family[1].path, family[2].path}));
    EXPECT_EQ(copiesSummary(family, digests), "2 of these 4 are copies.");
    EXPECT_EQ(copiesAdvice(family, digests),
              "2 are the same file down to the byte, so removing them loses nothing. The other one is a different "
              "draft \u2014 Vantry won't tick it for you.");
    const auto labels = twinLabels(family, digests);
    EXPECT_EQ(labels.size(), 3u);
    for (int index = 0; index < 3; ++index) EXPECT_EQ(labels.at(family[index].path), "2 others");
    EXPECT_FALSE(labels.contains(family[3].path));
    EXPECT_EQ(readStatusLine(family[3].path, digests), "Read right through");
    EXPECT_EQ(readStatusLine("/d/unread.pdf", digests), "Couldn't read it");
}

TEST(VersionComparisonTest, TwinLabelsNameTheOtherOne) {
    struct Case {
        const char* first;
        const char* second;
        const char* firstLabel;
        const char* secondLabel;
    };
    const std::vector<Case> cases{
        {"Budget V3.numbers", "Budget V3 copy.numbers", "v3", "v3"},
        {"notes.txt", "notes backup.txt", "notes backup.txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        const std::vector<FileCandidate> family{candidate(std::string("/d/") + c.first, 9),
                                                candidate(std::string("/e/") + c.second, 9)};
        const DocumentDigests digests{{family[0].path, "9-z"}, {family[1].path, "9-z"}};
        const auto labels = twinLabels(family, digests);
        EXPECT_EQ(labels.at(family[0].path), c.firstLabel) << c.first;
        EXPECT_EQ(labels.at(family[1].path), c.secondLabel) << c.first;
        EXPECT_EQ(copiesAdvice(family, digests), "They're the same file down to the byte, so keeping one loses nothing.");
        EXPECT_EQ(copiesSummary(family, digests), "One of these 2 is a copy.");
    }
}

TEST(VersionComparisonTest, KeeperAndCounterpartWithoutDigestsFollowVersions) {
    const std::vector<FileCandidate> family{candidate("/d/plan 3.pdf", 30), candidate("/d/plan.pdf", 90),
                                            candidate("/d/plan 2.pdf", 20)};
    const DocumentDigests none;
    EXPECT_EQ(versionKeeper(family, none)->path, "/d/plan.pdf");
    EXPECT_EQ(versionCounterpart("/d/plan.pdf", family, none)->path, "/d/plan 3.pdf");
    // Compare From This One: the right file becomes the focus and the next-highest other comes in.
    EXPECT_EQ(versionCounterpart("/d/plan 3.pdf", family, none)->path, "/d/plan 2.pdf");
    EXPECT_EQ(copiesSummary(family, none), "No two of these 3 are the same file.");
    EXPECT_EQ(copiesAdvice(family, none).substr(0, 40), "Every one of these is a different draft.");
    EXPECT_TRUE(twinLabels(family, none).empty());
    EXPECT_EQ(pathsOf(versionChipOrder(family)),
              (std::vector<std::string>{"/d/plan.pdf", "/d/plan 2.pdf", "/d/plan 3.pdf"}));
    EXPECT_EQ(versionChipLabel(family[1]), "plan.pdf");
    EXPECT_EQ(versionChipLabel(family[0]), "v3");
    EXPECT_FALSE(versionKeeper({}, none));
    EXPECT_FALSE(versionCounterpart("/d/plan.pdf", {family[1]}, none));
}

TEST(VersionComparisonTest, IdenticalFilesWinOverNumbersAndPairWithTheirTwin) {
    const std::vector<FileCandidate> family{candidate("/d/draft 5.doc", 40), candidate("/d/draft.doc", 10),
                                            candidate("/e/draft 5.doc", 40)};
    const DocumentDigests digests{{family[0].path, "40-q"}, {family[2].path, "40-q"}};
    EXPECT_EQ(versionKeeper(family, digests)->path, family[0].path);
    EXPECT_EQ(versionCounterpart(family[0].path, family, digests)->path, family[2].path);
    // A focus without a digest goes with the highest other; equal sizes leave the pair unmeasured.
    const std::vector<FileCandidate> sameSize{candidate("/d/a 1.doc", 40), candidate("/d/a 2.doc", 40)};
    const DocumentDigests one{{sameSize[1].path, "40-r"}};
    const auto right = versionCounterpart(sameSize[0].path, sameSize, one);
    EXPECT_EQ(right->path, sameSize[1].path);
    EXPECT_EQ(versionVerdict(sameSize[0], right, one), VersionVerdict::unmeasured);
}

TEST(VersionComparisonTest, ChipsThatTieKeepTheFamilyOrder) {
    const std::vector<FileCandidate> family{candidate("/d/b.txt", 5), candidate("/d/a.txt", 5),
                                            candidate("/d/c v2.txt", 1)};
    EXPECT_EQ(pathsOf(versionChipOrder(family)), (std::vector<std::string>{"/d/b.txt", "/d/a.txt", "/d/c v2.txt"}));
}

TEST(VersionWordingTest, SubtitleStripAndFacts) {
    DocumentDuplicateSet family;
    family.kind = DuplicateKind::versions;
    family.files = {candidate("/home/ada/Documents/plan.pdf", 1'000), candidate("/home/ada/Documents/plan 2.pdf", -5)};
    EXPECT_EQ(VersionWording::subtitle(family, "/home/ada"), "2 versions in ~/Documents · 995 bytes total");
    EXPECT_EQ(VersionWording::stripTitle(family), "2 versions, oldest first");
    family.kind = DuplicateKind::exactCopies;
    EXPECT_EQ(VersionWording::stripTitle(family), "2 copies, smallest first");
    const std::string zero = diskByteFormatter().string(0);
    EXPECT_EQ(VersionWording::subtitle(DocumentDuplicateSet{}, "/home/ada"), "0 copies in  · " + zero + " total");

    // Neither opened nor created: the facts end after the size or the pages, the chip reads "—".
    const FileCandidate negative = family.files[1];
    EXPECT_EQ(VersionWording::paneFacts(negative, std::nullopt, "/home/ada"), "~/Documents · " + zero);
    EXPECT_EQ(VersionWording::paneFacts(negative, 12, "/home/ada"), "~/Documents · " + zero + " · 12 pages");
    EXPECT_EQ(VersionWording::chipSpoken("v2", negative, std::nullopt, false), "v2, " + zero + ", \u2014");
    EXPECT_EQ(VersionWording::chipSpoken("v2", negative, std::string("3 others"), true),
              "v2, " + zero + ", \u2014, identical to 3 others, selected");

    FileCandidate dated = family.files[0];
    dated.created = Date(std::chrono::seconds(1'710'504'000));
    const auto date = VersionWording::shownDate(dated);
    ASSERT_TRUE(date);
    EXPECT_NE(date->find("2024"), std::string::npos);
    EXPECT_EQ(VersionWording::paneFacts(dated, std::nullopt, "/home/ada"), "~/Documents · 1 kB · " + *date);
    EXPECT_EQ(VersionWording::evidenceSpoken(VersionVerdict::identical),
              "Evidence. These two are identical. Only the folder they're in");
}

}  // namespace
}  // namespace versionComparisonTest
}  // namespace vantry
