#include "disk/DiskHomeBarSegments.h"
#include "disk/DiskHomeReadout.h"
#include "disk/DiskHomeVerdict.h"

#include "DiskTestSupport.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

using test::candidate;
using Cat = DiskCategoryID;

DiskLedger ledgerOf(std::int64_t capacity, std::int64_t free, std::vector<DiskCategoryTotals> categories,
                    std::optional<std::int64_t> posix = std::nullopt) {
    return DiskLedger{capacity, VolumeFreeSpace{free, posix}, std::move(categories), {}};
}

EvidencedFile offered(const std::string& path, std::int64_t bytes, EvidenceKind evidence, Cat category = Cat::documents) {
    return EvidencedFile{candidate(path, bytes, category), evidence};
}

ReviewFile flagged(const std::string& path, std::int64_t bytes, Cat category = Cat::documents) {
    return ReviewFile{candidate(path, bytes, category), NeedsYouReason::onlyCopyOnThisMac};
}

TEST(DiskHomeVerdictTest, RecoverySharesAreCutToTheBudgetSmallestFirst) {
    std::vector<EvidencedFile> files{offered("/a", 500, EvidenceKind::quietCache),
                                     offered("/b", 100, EvidenceKind::systemRecreates),
                                     offered("/c", 300, EvidenceKind::alreadyInstalled),
                                     offered("/d", 200, EvidenceKind::inTrash),
                                     offered("/e", 200, EvidenceKind::inTrash),
                                     offered("/f", -50, EvidenceKind::copyElsewhere)};
    auto shares = recoveryShares(files, 850);
    EXPECT_EQ(shares, (std::vector<RecoveryShare>{{DiskRecovery::comesBackByItself, 600, 2},
                                                  {DiskRecovery::alreadyInTheTrash, 250, 2}}));
    // Equal bytes: by raw value, "alreadyInTheTrash" before "alreadyInstalled".
    auto tied = recoveryShares({offered("/x", 10, EvidenceKind::alreadyInstalled), offered("/y", 10, EvidenceKind::inTrash)},
                               100);
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].recovery, DiskRecovery::alreadyInTheTrash);
    EXPECT_TRUE(recoveryShares(files, -1).empty());
}

TEST(DiskHomeVerdictTest, VerdictOfALedger) {
    auto ledger = ledgerOf(1000, 200,
                           {{Cat::documents, 300, 100, 3}, {Cat::photos, 200, 0, 2}, {Cat::other, 50, 0, 1},
                            {Cat::messages, 100, 0, 1}, {Cat::apps, 0, 0, 0}});
    std::vector<EvidencedFile> safe{offered("/a", 60, EvidenceKind::copyElsewhere)};
    std::vector<ReviewFile> needsYou{flagged("/n", 80)};
    auto verdict = DiskHomeVerdict::make(ledger, safe, needsYou, {Cat::messages, Cat::other});
    EXPECT_EQ(verdict.usedBytes, 800);
    EXPECT_EQ(verdict.comesBackBytes, 100);  // from the ledger, though the offered files hold only 60
    EXPECT_EQ(verdict.comesBack, (std::vector<RecoveryShare>{{DiskRecovery::keptSomewhereElse, 60, 1}}));
    EXPECT_EQ(verdict.comesBackFileCount, 1);
    EXPECT_EQ(verdict.needsYouBytes, 80);
    EXPECT_EQ(verdict.needsYouFileCount, 1);
    EXPECT_EQ(verdict.unmeasuredBytes, 150);
    EXPECT_EQ(verdict.measuredBytes, 650);
    ASSERT_EQ(verdict.places.size(), 2u);  // other, locked and empty categories are no places
    EXPECT_EQ(verdict.places[0].id, Cat::documents);
    EXPECT_DOUBLE_EQ(verdict.places[0].share, 300.0 / 650.0);
    EXPECT_EQ(verdict.lockedPlaces, std::vector<Cat>{Cat::messages});
}

TEST(DiskHomeVerdictTest, EdgesOfTheUsedSpace) {
    // Free at or above capacity: nothing is used.
    auto empty = DiskHomeVerdict::make(ledgerOf(100, 150, {{Cat::documents, 10, 10, 1}}),
                                       {offered("/a", 10, EvidenceKind::quietCache)}, {flagged("/b", 5)}, {});
    EXPECT_EQ(empty.usedBytes, 0);
    EXPECT_EQ(empty.comesBackBytes, 0);
    EXPECT_TRUE(empty.comesBack.empty());
    EXPECT_TRUE(empty.needsYou.empty());
    EXPECT_EQ(empty.measuredBytes, 0);
    ASSERT_EQ(empty.places.size(), 1u);
    EXPECT_EQ(empty.places[0].share, 0.0);
    EXPECT_TRUE(empty.bands().empty());

    // Safe bytes above the used space leave no budget for concerns.
    auto spent = DiskHomeVerdict::make(ledgerOf(1000, 900, {{Cat::documents, 100, 500, 1}}), {}, {flagged("/b", 5)}, {});
    EXPECT_EQ(spent.comesBackBytes, 100);
    EXPECT_TRUE(spent.needsYou.empty());
    EXPECT_EQ(spent.needsYouBytes, 0);

    // Totals above the used space: everything used counts as measured.
    auto over = DiskHomeVerdict::make(ledgerOf(1000, 900, {{Cat::documents, 400, 0, 1}}), {}, {}, {});
    EXPECT_EQ(over.unmeasuredBytes, 0);
    EXPECT_EQ(over.measuredBytes, 100);
}

TEST(DiskHomeVerdictTest, CoverageBandsFoldSmallerPlaces) {
    auto verdictWith = [](std::vector<std::int64_t> sizes, std::int64_t used, std::int64_t unmeasured) {
        DiskHomeVerdict verdict;
        verdict.usedBytes = used;
        verdict.unmeasuredBytes = unmeasured;
        const Cat order[] = {Cat::photos, Cat::documents, Cat::music, Cat::movies, Cat::downloads, Cat::trash};
        for (std::size_t index = 0; index < sizes.size(); ++index) {
            verdict.places.push_back(MeasuredPlace{order[index], sizes[index], 1, 0});
        }
        return verdict;
    };
    auto ids = [](const std::vector<CoverageBand>& bands) {
        std::vector<std::string> out;
        for (const auto& band : bands) out.push_back(band.id + ":" + std::to_string(band.bytes));
        return out;
    };
    EXPECT_EQ(ids(verdictWith({40, 30, 20, 10}, 200, 50).bands()),
              (std::vector<std::string>{"photos:40", "documents:30", "music:20", "movies:10", "not-looked-at:50"}));
    auto five = verdictWith({40, 30, 20, 10, 5}, 200, 0).bands();
    EXPECT_EQ(ids(five), (std::vector<std::string>{"photos:40", "documents:30", "music:20", "smaller-places:15"}));
    EXPECT_EQ(five.back().ground, CoverageBand::Ground::smallerPlaces(2));
    // The used bytes run out: later places get no band.
    EXPECT_EQ(ids(verdictWith({40, 30, 20}, 55, 10).bands()), (std::vector<std::string>{"photos:40", "documents:15"}));
}

TEST(DiskHomeVerdictTest, CoverageSentence) {
    test::ScopedLocale locale("en_US");
    DiskHomeVerdict verdict;
    verdict.usedBytes = 200'000'000'000;
    verdict.measuredBytes = 150'000'000'000;
    EXPECT_EQ(verdict.coverageSentence(), "150 GB of the 200 GB this disk holds \u00b7 75%");
    verdict.measuredBytes = 1'000'000'000;
    EXPECT_EQ(verdict.coverageSentence(), "1 GB of the 200 GB this disk holds");
    verdict.usedBytes = 0;
    verdict.measuredBytes = 0;
    EXPECT_EQ(verdict.coverageSentence(), "Zero KB of the Zero KB this disk holds");
    EXPECT_EQ(coverageSummary(verdict), "What Vantry can see. Zero KB of the Zero KB this disk holds");
}

TEST(DiskHomeSegmentsTest, CapacitySegments) {
    struct Case {
        const char* what;
        DiskLedger ledger;
        std::vector<std::int64_t> bytes;  // safe, used, purgeable, available
    };
    const std::vector<Case> cases{
        {"with purgeable space", ledgerOf(1000, 300, {{Cat::documents, 500, 100, 1}}, 200), {100, 600, 100, 200}},
        {"no POSIX figure", ledgerOf(1000, 300, {{Cat::documents, 500, 100, 1}}), {100, 600, 0, 300}},
        {"POSIX above important usage", ledgerOf(1000, 300, {}, 400), {0, 700, 0, 300}},
    };
    for (const auto& item : cases) {
        auto segments = capacitySegments(item.ledger);
        ASSERT_EQ(segments.size(), 4u);
        std::vector<std::int64_t> bytes;
        for (const auto& segment : segments) bytes.push_back(segment.bytes);
        EXPECT_EQ(bytes, item.bytes) << item.what;
    }
    auto segments = capacitySegments(ledgerOf(1000, 300, {}, 200));
    EXPECT_EQ(segments[0].id, "safe");
    EXPECT_EQ(segments[0].label, "can be removed");
    EXPECT_EQ(segments[0].color, SegmentColor::named("brand-2"));
    EXPECT_TRUE(segments[0].isRemovable);
    EXPECT_EQ(segments[1].color, SegmentColor::label(0.62));
    EXPECT_EQ(segments[2].label, "System can reclaim");
    EXPECT_EQ(segments[2].texture, SegmentTexture::hatched);
    EXPECT_EQ(segments[3].label, "available");
    EXPECT_FALSE(segments[3].isRemovable);
}

TEST(DiskHomeSegmentsTest, CoverageSegmentsTakeTheirColoursInOrder) {
    test::ScopedLocale locale("en_US");
    DiskHomeVerdict verdict;
    verdict.usedBytes = 10'000;
    verdict.unmeasuredBytes = 100;
    for (auto [category, bytes] : std::vector<std::pair<Cat, std::int64_t>>{
             {Cat::photos, 500}, {Cat::music, 400}, {Cat::documents, 300}, {Cat::trash, 200}, {Cat::apps, 100}}) {
        verdict.places.push_back(MeasuredPlace{category, bytes, 1, 0});
    }
    auto segments = coverageSegments(verdict);
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0].label, "Photos & Videos");
    EXPECT_EQ(segments[0].category, Cat::photos);
    EXPECT_EQ(segments[1].label, "Music & Audio");
    std::vector<std::string> colors;
    for (const auto& segment : segments) colors.push_back(*segment.color.paletteName);
    EXPECT_EQ(colors, (std::vector<std::string>{"coverage-1", "coverage-2", "coverage-3", "coverage-4", "surface-fill"}));
    EXPECT_EQ(segments[3].label, "2 smaller places");
    EXPECT_EQ(segments[3].category, std::nullopt);
    EXPECT_EQ(segments[4].label, "not looked at yet");
    EXPECT_EQ(segments[4].texture, SegmentTexture::hatched);

    verdict.places.pop_back();
    auto four = coverageSegments(verdict);
    EXPECT_EQ(*four[3].color.paletteName, "coverage-4");
    EXPECT_EQ(four[3].label, "Trash");
    EXPECT_TRUE(coverageSegments(DiskHomeVerdict{}).empty());
}

TEST(DiskHomeReadoutTest, DecisionPilesAndTheirFiles) {
    std::vector<FileCandidate> everything{
        candidate("/h/app", 900, Cat::apps),        // apps never pile
        candidate("/h/twice.pdf", 40, Cat::apps),   // an app occurrence does not use up the path
        candidate("/h/twice.pdf", 40, Cat::documents),
        candidate("/h/twice.pdf", 40, Cat::downloads),  // counted already
        candidate("/h/b.pdf", 60, Cat::documents),
        candidate("/h/a.pdf", 60, Cat::documents),
        candidate("/h/zero", 0, Cat::music),         // a category of 0 bytes has no pile
        candidate("/h/negative", -10, Cat::music),
        candidate("/h/dl.zip", 160, Cat::downloads),
        candidate("/h/offered.mov", 999, Cat::movies),
    };
    auto taken = offeredPaths({offered("/h/offered.mov", 999, EvidenceKind::inTrash, Cat::movies)},
                              {flagged("/h/offered.mov", 999, Cat::movies)});
    EXPECT_EQ(taken.size(), 1u);
    auto piles = decisionPiles(everything, taken);
    // Equal bytes: "documents" before "downloads".
    EXPECT_EQ(piles, (std::vector<DecisionPile>{{Cat::documents, 160, 3}, {Cat::downloads, 160, 1}}));
    EXPECT_EQ(pileFiles(Cat::documents, everything, taken),
              (std::vector<std::string>{"/h/a.pdf", "/h/b.pdf", "/h/twice.pdf"}));
    EXPECT_TRUE(decisionPiles({}, {}).empty());
}

TEST(DiskHomeReadoutTest, KeptPathsLowerOnlyTheOfferableSums) {
    auto ledger = ledgerOf(1000, 200, {{Cat::documents, 500, 100, 3}});
    std::vector<EvidencedFile> safe{offered("/h/a", 70, EvidenceKind::quietCache), offered("/h/b", 30, EvidenceKind::inTrash)};
    std::vector<ReviewFile> needsYou{flagged("/h/c", 20), flagged("/h/d", 5)};
    std::vector<FileCandidate> everything{candidate("/h/a", 70), candidate("/h/e", 11), candidate("/h/f", 4, Cat::music)};

    auto open = DiskHomeReadout::make(ledger, safe, needsYou, everything, {}, {});
    EXPECT_EQ(open.offerableBytes, 100);
    EXPECT_EQ(open.offerableConcernBytes, 25);
    EXPECT_EQ(open.piles, (std::vector<DecisionPile>{{Cat::documents, 11, 1}, {Cat::music, 4, 1}}));
    EXPECT_EQ(open.onlyYouBytes, 15);
    EXPECT_EQ(open.onlyYouFileCount, 2);

    auto kept = DiskHomeReadout::make(ledger, safe, needsYou, everything, {"/h/a", "/h/c"}, {Cat::music});
    EXPECT_EQ(kept.offerableBytes, 30);
    EXPECT_EQ(kept.offerableConcernBytes, 5);
    EXPECT_EQ(kept.piles, open.piles);  // neither kept paths nor locked categories change the piles
    EXPECT_EQ(kept.verdict.comesBack, open.verdict.comesBack);
    EXPECT_EQ(kept.verdict, DiskHomeVerdict::make(ledger, safe, needsYou, {Cat::music}));
}

}  // namespace
}  // namespace vantry
