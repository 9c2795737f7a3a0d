#include "clean/CleanWording.h"
#include "clean/CleanlinessFixes.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanWordingTest {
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
    EXPECT_EQ(plainTitle(CleanTarget::chromeFamilyCaches), "Chromium browsers' cache");
    EXPECT_EQ(plainTitle(CleanTarget::downloadedAIModels), "Downloaded AI models");
    EXPECT_EQ(title(CleanGroup::leftovers), "Left behind by apps");
    EXPECT_EQ(symbolName(CleanDisposal::trash), "arrow.uturn.backward");
    EXPECT_EQ(plainTitle(CleanFileKind::design), "Design & drawing files");
}

// A browser card names the browsers whose folders were found, each once.
TEST(CleanWordingTest, TheBrowserCardNamesTheBrowsersFound) {
    auto found = [](std::vector<std::string> names) {
        std::vector<CleanFinding> findings;
        for (auto& name : names) findings.push_back({CleanTarget::chromeFamilyCaches, "/p/" + name, std::move(name)});
        return findings;
    };
    const struct {
        CleanTarget target;
        std::vector<CleanFinding> findings;
        std::string title;
    } cases[] = {
        {CleanTarget::chromeFamilyCaches, {}, "Chromium browsers' cache"},
        {CleanTarget::chromeFamilyCaches, found({"Google Chrome: caches", "Google Chrome: Code Cache"}),
         "Google Chrome's cache"},
        {CleanTarget::chromeFamilyCaches, found({"Brave: caches", "Google Chrome: caches"}),
         "Brave and Google Chrome's cache"},
        {CleanTarget::chromeFamilyCaches, found({"Vivaldi: caches", "Brave: GPUCache", "Opera: caches"}),
         "Vivaldi, Brave and Opera's cache"},
        {CleanTarget::chromeFamilyCaches, found({"no colon here"}), "Chromium browsers' cache"},
        {CleanTarget::firefoxCache, found({"Firefox: cache2"}), plainTitle(CleanTarget::firefoxCache)},
    };
    for (const auto& c : cases) EXPECT_EQ(browserCacheTitle(c.target, c.findings), c.title);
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
}  // namespace cleanWordingTest
}  // namespace vantry
