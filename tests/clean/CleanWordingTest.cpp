#include "clean/CleanWording.h"
#include "clean/CleanlinessFixes.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

TEST(CleanWordingTest, EveryValueHasItsWords) {
    for (auto target : allCases<CleanTarget>()) {
        EXPECT_FALSE(plainTitle(target).empty()) << rawValue(target);
        EXPECT_FALSE(plainExplanation(target).empty()) << rawValue(target);
        EXPECT_FALSE(plainConsequence(target).empty()) << rawValue(target);
    }
    for (auto group : allCases<CleanGroup>()) {
        EXPECT_FALSE(title(group).empty());
        EXPECT_FALSE(detail(group).empty());
    }
    for (auto disposal : allCases<CleanDisposal>()) {
        EXPECT_FALSE(title(disposal).empty());
        EXPECT_FALSE(explanation(disposal).empty());
        EXPECT_FALSE(putBackNote(disposal).empty());
        EXPECT_FALSE(symbolName(disposal).empty());
    }
    for (auto kind : allCases<CleanFileKind>()) {
        EXPECT_FALSE(plainTitle(kind).empty());
        EXPECT_FALSE(plainExplanation(kind).empty());
    }
    for (auto evidence : allCases<CleanEvidence::Case>()) {
        EXPECT_FALSE(plainReason(CleanEvidence::of(evidence)).empty()) << rawValue(evidence);
    }
    EXPECT_EQ(plainTitle(CleanTarget::chromeFamilyCaches), "Chrome, Edge and Arc's cache");
    EXPECT_EQ(plainTitle(CleanTarget::downloadedAIModels), "Downloaded AI models");
    EXPECT_EQ(title(CleanGroup::leftovers), "Left behind by apps");
    EXPECT_EQ(symbolName(CleanDisposal::trash), "arrow.uturn.backward");
    EXPECT_EQ(plainTitle(CleanFileKind::design), "Design & drawing files");
}

TEST(CleanWordingTest, EvidenceReasons) {
    EXPECT_EQ(plainReason(CleanEvidence::staleFor(0)), "Last touched today.");
    EXPECT_EQ(plainReason(CleanEvidence::staleFor(-3)), "Last touched today.");
    EXPECT_EQ(plainReason(CleanEvidence::staleFor(45)), "Untouched for 45 days.");
    EXPECT_EQ(plainReason(CleanEvidence::staleFor(1)), "Untouched for 1 day.");
    EXPECT_EQ(plainReason(CleanEvidence::ownerUninstalled("Reader")),
              "Reader isn't on this computer anymore, so nothing uses this.");
}

TEST(CleanlinessFixesTest, AtMostThreeBiggestFirst) {
    auto ids = [](const std::vector<CleanlinessFix>& fixes) {
        std::vector<std::string> result;
        for (const auto& fix : fixes) result.push_back(fix.id);
        return result;
    };
    auto fixes = topCleanlinessFixes(3, 2.0, 0.05, 0.5);
    EXPECT_EQ(ids(fixes), (std::vector<std::string>{"leftovers", "caches", "dotfiles"}));
    EXPECT_EQ(fixes.back().text, "Review 3 forgotten config files");
    EXPECT_EQ(fixes.back().gb, 0);
    EXPECT_EQ(fixes.back().category, StorageCategory::dotfiles);

    EXPECT_EQ(ids(topCleanlinessFixes(5, 1.0, 1.0, 1.0)), (std::vector<std::string>{"leftovers", "graveyard", "caches"}));
    EXPECT_EQ(ids(topCleanlinessFixes(0, 0.1, 0.3, 0.09)), (std::vector<std::string>{"graveyard", "leftovers"}));
    EXPECT_TRUE(topCleanlinessFixes(0, 0.09, 0.0, 0.05).empty());
}

}  // namespace
}  // namespace vantry
