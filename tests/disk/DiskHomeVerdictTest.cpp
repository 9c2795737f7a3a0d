#include "DiskTestSupport.h"

#include "disk/DiskHomeBarSegments.h"
#include "disk/DiskHomeVerdict.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace diskHomeVerdictTest {
namespace {

using C = DiskCategoryID;
using R = DiskRecovery;

DiskLedger ledger(std::int64_t capacity, std::int64_t free, std::vector<DiskCategoryTotals> categories) {
    DiskLedger made;
    made.capacityBytes = capacity;
    made.freeSpace.importantUsageBytes = free;
    made.categories = std::move(categories);
    return made;
}

EvidencedFile offered(const std::string& path, std::int64_t bytes, EvidenceKind evidence) {
    return {test::candidate(path, bytes), evidence};
}

ReviewFile flagged(const std::string& path, std::int64_t bytes) {
    return {test::candidate(path, bytes), NeedsYouReason::onlyCopyOnThisMac};
}

std::vector<std::string> bandIDs(const DiskHomeVerdict& verdict) {
    std::vector<std::string> ids;
    for (const auto& band : verdict.bands()) ids.push_back(band.id);
    return ids;
}

TEST(DiskHomeVerdict, AFullDiskOrAnEmptyOneHasNothingToShare) {
    // Free space at or above the capacity: nothing is in use.
    for (std::int64_t free : {100, 120}) {
        const auto verdict = DiskHomeVerdict::make(ledger(100, free, {{C::documents, 40, 30, 2}}),
                                                   {offered("/a", 30, EvidenceKind::quietCache)}, {flagged("/b", 10)},
                                                   {});
        EXPECT_EQ(verdict.usedBytes, 0);
        EXPECT_EQ(verdict.comesBackBytes, 0);
        EXPECT_TRUE(verdict.comesBack.empty());
        EXPECT_TRUE(verdict.needsYou.empty());
        EXPECT_EQ(verdict.measuredBytes, 0);
        ASSERT_EQ(verdict.places.size(), 1u);
        EXPECT_EQ(verdict.places[0].share, 0.0);
        EXPECT_TRUE(verdict.bands().empty());
        EXPECT_EQ(verdict.coverageSentence().find("\u00b7"), std::string::npos) << verdict.coverageSentence();
    }
}

TEST(DiskHomeVerdict, WhatComesBackIsCutToTheLedgerAndKeepsItsFileCounts) {
    // 1,000 in use; the ledger says 100 come back; the offered files hold 160.
    const auto verdict = DiskHomeVerdict::make(
        ledger(1'500, 500, {{C::downloads, 600, 60, 5}, {C::trash, 400, 40, 3}}),
        {offered("/k1", 40, EvidenceKind::copyElsewhere), offered("/k2", 40, EvidenceKind::copyElsewhere),
         offered("/q", 50, EvidenceKind::quietCache), offered("/t1", 10, EvidenceKind::inTrash),
         offered("/t2", 10, EvidenceKind::inTrash), offered("/t3", 10, EvidenceKind::inTrash)},
        {}, {});
    EXPECT_EQ(verdict.comesBackBytes, 100);
    EXPECT_EQ(verdict.comesBack, (std::vector<RecoveryShare>{{R::keptSomewhereElse, 80, 2}, {R::comesBackByItself, 20, 1}}));
    EXPECT_EQ(verdict.comesBackFileCount, 3);

    // Fewer offered bytes than the ledger's: the shares fall short, the figure stays.
    const auto short_ = DiskHomeVerdict::make(ledger(1'500, 500, {{C::downloads, 600, 300, 5}}),
                                              {offered("/s", 70, EvidenceKind::systemRecreates)}, {}, {});
    EXPECT_EQ(short_.comesBackBytes, 300);
    EXPECT_EQ(short_.comesBack, (std::vector<RecoveryShare>{{R::comesBackByItself, 70, 1}}));

    // Equal bytes: "alreadyInTheTrash" before "alreadyInstalled".
    const auto tied = DiskHomeVerdict::make(ledger(1'500, 500, {{C::downloads, 600, 300, 5}}),
                                            {offered("/i", 30, EvidenceKind::alreadyInstalled),
                                             offered("/t", 30, EvidenceKind::inTrash)},
                                            {}, {});
    EXPECT_EQ(tied.comesBack,
              (std::vector<RecoveryShare>{{R::alreadyInTheTrash, 30, 1}, {R::alreadyInstalled, 30, 1}}));
}

TEST(DiskHomeVerdict, SafeBytesBeyondTheUsedSpaceLeaveNoRoomForWhatNeedsYou) {
    const auto verdict = DiskHomeVerdict::make(ledger(1'000, 400, {{C::documents, 500, 500, 1}, {C::music, 300, 300, 1}}),
                                               {}, {flagged("/only", 50)}, {});
    EXPECT_EQ(verdict.usedBytes, 600);
    EXPECT_EQ(verdict.comesBackBytes, 600);
    EXPECT_TRUE(verdict.needsYou.empty());
    EXPECT_EQ(verdict.needsYouBytes, 0);

    // With room left, the flagged bytes show up to it.
    const auto roomy = DiskHomeVerdict::make(ledger(1'000, 400, {{C::documents, 500, 570, 1}}), {},
                                             {flagged("/a", 20), flagged("/b", 20)}, {});
    EXPECT_EQ(roomy.needsYou, (std::vector<ConcernShare>{{NeedsYouReason::onlyCopyOnThisMac, 30, 2}}));
    EXPECT_EQ(roomy.needsYouBytes, 30);
    EXPECT_EQ(roomy.needsYouFileCount, 2);
}

TEST(DiskHomeVerdict, MeasuredSpaceAndItsPlaces) {
    // The ledger lists more than is in use: all of it counts as measured.
    const auto over = DiskHomeVerdict::make(ledger(1'000, 400, {{C::documents, 700, 0, 1}, {C::music, 300, 0, 1}}), {},
                                            {}, {});
    EXPECT_EQ(over.unmeasuredBytes, 0);
    EXPECT_EQ(over.measuredBytes, 600);
    EXPECT_EQ(bandIDs(over), (std::vector<std::string>{"documents"}))
        << "the used bytes are spent on the first place, so the second gets no band";

    // A locked category is listed as locked, never as a place; its bytes are measured.
    const auto locked = DiskHomeVerdict::make(
        ledger(1'000, 0, {{C::mailAttachments, 200, 0, 4}, {C::photos, 100, 0, 2}, {C::other, 50, 0, 1}}), {}, {},
        {C::other, C::mailAttachments, C::messages});
    EXPECT_EQ(locked.measuredBytes, 350);
    EXPECT_EQ(locked.unmeasuredBytes, 650);
    ASSERT_EQ(locked.places.size(), 1u);
    EXPECT_EQ(locked.places[0].id, C::photos);
    EXPECT_DOUBLE_EQ(locked.places[0].share, 100.0 / 350.0);
    EXPECT_EQ(locked.lockedPlaces, (std::vector<C>{C::mailAttachments, C::messages}));
    EXPECT_EQ(bandIDs(locked), (std::vector<std::string>{"photos", "not-looked-at"}));
    EXPECT_EQ(locked.bands().back().bytes, 650);

    // What lies loose at the top of the home is a place the scan looked at.
    const auto loose = DiskHomeVerdict::make(ledger(1'000, 0, {{C::photos, 100, 0, 2}, {C::other, 250, 0, 3}}), {}, {}, {});
    ASSERT_EQ(loose.places.size(), 2u);
    EXPECT_EQ(loose.places[0].id, C::other);
    EXPECT_EQ(loose.places[0].bytes, 250);
    EXPECT_EQ(bandIDs(loose), (std::vector<std::string>{"other", "photos", "not-looked-at"}));
}

TEST(DiskHomeVerdict, UpToFourPlacesHaveBandsOfTheirOwnAndMoreAreFolded) {
    const std::vector<DiskCategoryTotals> four{
        {C::photos, 400, 0, 1}, {C::documents, 300, 0, 1}, {C::music, 200, 0, 1}, {C::downloads, 100, 0, 1}};
    const auto fourPlaces = DiskHomeVerdict::make(ledger(2'000, 0, four), {}, {}, {});
    EXPECT_EQ(bandIDs(fourPlaces),
              (std::vector<std::string>{"photos", "documents", "music", "downloads", "not-looked-at"}));

    auto fiveCategories = four;
    fiveCategories.push_back({C::desktop, 50, 0, 1});
    const auto five = DiskHomeVerdict::make(ledger(2'000, 0, fiveCategories), {}, {}, {});
    const auto bands = five.bands();
    EXPECT_EQ(bandIDs(five), (std::vector<std::string>{"photos", "documents", "music", "smaller-places", "not-looked-at"}));
    ASSERT_EQ(bands.size(), 5u);
    EXPECT_EQ(bands[3].bytes, 150);
    EXPECT_EQ(bands[3].ground, CoverageBand::Ground::smallerPlaces(2));
    EXPECT_EQ(bands[4].bytes, 2'000 - 1'050);
}

TEST(DiskHomeVerdict, TheCoverageSentenceNamesAPercentageFromOnePercentOn) {
    test::ScopedIcuLocale locale("en_US");
    const auto below = DiskHomeVerdict::make(ledger(100'000'000'000, 0, {{C::documents, 900'000'000, 0, 1}}), {}, {}, {});
    EXPECT_EQ(below.coverageSentence(), "900 MB of the 100 GB this disk holds");
    const auto at = DiskHomeVerdict::make(ledger(100'000'000'000, 0, {{C::documents, 1'000'000'000, 0, 1}}), {}, {}, {});
    EXPECT_EQ(at.coverageSentence(), "1 GB of the 100 GB this disk holds \u00b7 1%");
    const auto half = DiskHomeVerdict::make(ledger(100'000'000'000, 0, {{C::documents, 50'000'000'000, 0, 1}}), {},
                                            {}, {});
    EXPECT_EQ(coverageSummary(half), "What Vantry can see. 50 GB of the 100 GB this disk holds \u00b7 50%");
}

TEST(DiskHomeBarSegments, EachPlaceHasItsColourAndTheFoldedPlacesShareTheLast) {
    const std::vector<DiskCategoryTotals> four{
        {C::photos, 400, 0, 1}, {C::documents, 300, 0, 1}, {C::music, 200, 0, 1}, {C::downloads, 100, 0, 1}};
    auto five = four;
    five.push_back({C::desktop, 50, 0, 1});
    const struct {
        std::vector<DiskCategoryTotals> categories;
        std::vector<std::string> colours;
        std::vector<std::string> labels;
    } cases[] = {
        {four,
         {"coverage-1", "coverage-2", "coverage-3", "coverage-4", "surface-fill"},
         {"Photos & Videos", "Documents", "Music & Audio", "Downloads", "not looked at yet"}},
        {five,
         {"coverage-1", "coverage-2", "coverage-3", "coverage-4", "surface-fill"},
         {"Photos & Videos", "Documents", "Music & Audio", "2 smaller places", "not looked at yet"}},
    };
    for (const auto& c : cases) {
        const auto segments = coverageSegments(DiskHomeVerdict::make(ledger(2'000, 0, c.categories), {}, {}, {}));
        std::vector<std::string> colours, labels;
        for (const auto& segment : segments) {
            colours.push_back(segment.color.paletteName.value_or("label"));
            labels.push_back(segment.label);
        }
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(labels, c.labels);
        ASSERT_FALSE(segments.empty());
        EXPECT_EQ(segments.back().texture, SegmentTexture::hatched);
        for (std::size_t index = 0; index + 1 < segments.size(); ++index) {
            EXPECT_EQ(segments[index].texture, SegmentTexture::solid);
        }
    }
    EXPECT_TRUE(coverageSegments(DiskHomeVerdict::make(ledger(100, 100, four), {}, {}, {})).empty());
}

// Whatever the ledger and the files, the verdict's parts never say more than
// the disk holds: the shares stay within what comes back, what needs the user
// within what is left, and the bar's spans within the used space.
// A ledger as the scanner builds it: 0 <= safe <= total.
rc::Gen<DiskCategoryTotals> genTotals() {
    return rc::gen::apply(
        [](C id, std::int64_t total, int safePercent, int files) {
            return DiskCategoryTotals{id, total, total * safePercent / 100, files};
        },
        rc::gen::element(C::photos, C::documents, C::downloads, C::music, C::movies, C::trash, C::desktop,
                         C::archives, C::other),
        rc::gen::inRange<std::int64_t>(0, 5'000), rc::gen::inRange(0, 101), rc::gen::inRange(0, 9));
}

VANTRY_PROPERTY(DiskHomeVerdictProperty, ItsPartsStayWithinTheDisk, ()) {
    const auto capacity = *rc::gen::inRange<std::int64_t>(0, 20'000);
    const auto free = *rc::gen::inRange<std::int64_t>(-100, 22'000);
    auto categories = *rc::gen::container<std::vector<DiskCategoryTotals>>(genTotals());
    std::set<C> seen;
    std::erase_if(categories, [&](const DiskCategoryTotals& totals) { return !seen.insert(totals.id).second; });
    std::vector<EvidencedFile> safe;
    const auto safeCount = *rc::gen::inRange(0, 12);
    for (int index = 0; index < safeCount; ++index) {
        safe.push_back(offered("/s/" + std::to_string(index), *rc::gen::inRange<std::int64_t>(-10, 2'000),
                               *rc::gen::element(EvidenceKind::copyElsewhere, EvidenceKind::systemRecreates,
                                                 EvidenceKind::quietCache, EvidenceKind::alreadyInstalled,
                                                 EvidenceKind::inTrash)));
    }
    std::vector<ReviewFile> needsYou;
    const auto flaggedCount = *rc::gen::inRange(0, 5);
    for (int index = 0; index < flaggedCount; ++index) {
        needsYou.push_back(flagged("/n/" + std::to_string(index), *rc::gen::inRange<std::int64_t>(0, 2'000)));
    }
    std::set<C> locked;
    for (C category : {C::photos, C::messages, C::other}) {
        if (*rc::gen::arbitrary<bool>()) locked.insert(category);
    }

    const auto verdict = DiskHomeVerdict::make(ledger(capacity, free, categories), safe, needsYou, locked);
    const std::int64_t used = std::max<std::int64_t>(capacity - free, 0);
    RC_ASSERT(verdict.usedBytes == used);
    RC_ASSERT(verdict.comesBackBytes <= used);
    RC_ASSERT(verdict.measuredBytes + verdict.unmeasuredBytes == used);

    std::int64_t shared = 0;
    int sharedFiles = 0;
    for (const auto& share : verdict.comesBack) {
        RC_ASSERT(share.bytes >= 1);
        shared += share.bytes;
        sharedFiles += share.fileCount;
    }
    RC_ASSERT(shared <= verdict.comesBackBytes);
    RC_ASSERT(sharedFiles == verdict.comesBackFileCount);
    RC_ASSERT(sharedFiles <= safeCount);
    RC_ASSERT(verdict.needsYouBytes <= used - verdict.comesBackBytes);
    RC_ASSERT(verdict.needsYouFileCount <= flaggedCount);

    for (const auto& place : verdict.places) {
        RC_ASSERT(!locked.contains(place.id));
        RC_ASSERT(place.bytes >= 1);
    }
    for (std::size_t index = 1; index < verdict.places.size(); ++index) {
        RC_ASSERT(verdict.places[index - 1].bytes >= verdict.places[index].bytes);
    }

    const auto bands = verdict.bands();
    RC_ASSERT(bands.size() <= 5u);
    std::int64_t spanned = 0;
    std::size_t placeBands = 0;
    bool folded = false;
    for (const auto& band : bands) {
        RC_ASSERT(band.bytes >= 1);
        spanned += band.bytes;
        if (band.ground.kind() == CoverageBand::Ground::Kind::place) {
            RC_ASSERT(!folded);
            ++placeBands;
        }
        if (band.ground.kind() == CoverageBand::Ground::Kind::smallerPlaces) folded = true;
    }
    RC_ASSERT(spanned <= used);
    RC_ASSERT(placeBands <= (verdict.places.size() < 5 ? verdict.places.size() : 3u));
    if (!bands.empty() && bands.back().ground.kind() != CoverageBand::Ground::Kind::notLookedAt) {
        RC_ASSERT(verdict.unmeasuredBytes == 0 || spanned == used);
    }
}

}  // namespace
}  // namespace diskHomeVerdictTest
}  // namespace vantry
