#include "files/FileFacts.h"
#include "files/InventoryTriage.h"

#include <gtest/gtest.h>

namespace vantry {
namespace fileFactsTest {
namespace {

using namespace std::chrono;

const Date now = sys_days{2025y / June / 1};
constexpr seconds quietAge = hours(24 * 30);
constexpr seconds staleAge = seconds(31'536'000);

InventoryItem item(std::string name, FileFacts facts, LastOpened opened = LastOpened::unmeasured()) {
    InventoryItem value;
    value.candidate.path = "/u/" + name;
    value.candidate.name = std::move(name);
    value.candidate.bytes = 100;
    value.candidate.lastOpened = opened;
    value.facts = facts;
    return value;
}

std::vector<std::string> names(const auto& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) {
        if constexpr (requires { entry.candidate; }) {
            out.push_back(entry.candidate.name);
        } else {
            out.push_back(entry.name);
        }
    }
    return out;
}

TEST(FileFactsTest, VerdictTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        FileFacts facts;
        std::optional<EvidenceKind> safe;
        bool needsYou;
    };
    FileFacts required{.requiredByMacOS = true};
    required.concern = NeedsYouReason::onlyCopyOnThisMac;
    FileFacts concernAndTrash{.isInTrash = true};
    concernAndTrash.concern = NeedsYouReason::onlyCopyOnThisMac;
    const std::vector<Case> cases{
        {"required-with-concern", required, std::nullopt, false},
        {"concern-in-trash", concernAndTrash, std::nullopt, true},
        {"trash-and-cloud", {.copyInCloud = true, .isInTrash = true}, EvidenceKind::inTrash, false},
        {"installer-and-cloud", {.copyInCloud = true, .alreadyInstalled = true}, EvidenceKind::alreadyInstalled,
         false},
        {"mail", {.copyOnMailServer = true, .systemRecreates = true}, EvidenceKind::copyElsewhere, false},
        {"recreated", {.systemRecreates = true, .isCache = true}, EvidenceKind::systemRecreates, false},
        {"orphaned-cache", {.isCache = true, .isOrphanedCache = true}, EvidenceKind::quietCache, false},
        {"cache-unknown-use", {.isCache = true}, std::nullopt, false},
        {"cache-exactly-quiet", {.isCache = true, .owningAppLastUsed = now - quietAge}, std::nullopt, false},
        {"cache-one-second-more", {.isCache = true, .owningAppLastUsed = now - quietAge - seconds(1)},
         EvidenceKind::quietCache, false},
        {"plain", {}, std::nullopt, false},
    };
    for (const auto& test : cases) {
        auto lists = InventoryTriage::of({item(test.name, test.facts)}, now, quietAge, staleAge);
        EXPECT_EQ(lists.needsYou.size(), test.needsYou ? 1u : 0u) << test.name;
        if (test.safe) {
            ASSERT_EQ(lists.safe.size(), 1u) << test.name;
            EXPECT_EQ(lists.safe[0].evidence, *test.safe) << test.name;
        } else {
            EXPECT_TRUE(lists.safe.empty()) << test.name;
        }
    }
}

TEST(FileFactsTest, OpeningLensIsIndependentOfTheVerdictAndKeepsOrder) {
    FileFacts required{.requiredByMacOS = true};
    std::vector<InventoryItem> items{
        item("a-never", required, LastOpened::never()),
        item("b-exactly-stale", {}, LastOpened::at(now - staleAge)),
        item("c-stale", {.isInTrash = true}, LastOpened::at(now - staleAge - seconds(1))),
        item("d-unmeasured", {}, LastOpened::unmeasured()),
        item("e-never", {}, LastOpened::never()),
        item("f-recent", {}, LastOpened::at(now - hours(1))),
    };
    auto lists = InventoryTriage::of(items, now, quietAge, staleAge);
    EXPECT_EQ(names(lists.neverOpened), (std::vector<std::string>{"a-never", "e-never"}));
    EXPECT_EQ(names(lists.openedLongAgo), (std::vector<std::string>{"c-stale"}));
    EXPECT_EQ(names(lists.safe), (std::vector<std::string>{"c-stale"}));
    EXPECT_TRUE(lists.needsYou.empty());
}

TEST(FileFactsTest, LargeOldFileRule) {
    auto rule = LargeOldFileRule::standard();
    EXPECT_EQ(rule.minimumBytes, 10'000'000);
    EXPECT_FALSE(rule.matches(10'000'000, 400));
    EXPECT_TRUE(rule.matches(10'000'001, 365));
    EXPECT_FALSE(rule.matches(10'000'001, 364));
    EXPECT_EQ(LargeOldFileRule::ageDays(400, 30), 30);
    EXPECT_EQ(LargeOldFileRule::ageDays(std::nullopt, 500), 500);
    EXPECT_EQ(LargeOldFileRule::ageDays(10, 500), 10);
    EXPECT_EQ(LargeOldFileRule::ageDays(10, std::nullopt), 0);
}

TEST(FileFactsTest, EqualFactsHashAlike) {
    FileFacts a{.isCache = true, .owningAppLastUsed = now};
    FileFacts b = a;
    EXPECT_EQ(std::hash<FileFacts>{}(a), std::hash<FileFacts>{}(b));
    b.concern = NeedsYouReason::onlyCopyOnThisMac;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace fileFactsTest
}  // namespace vantry
