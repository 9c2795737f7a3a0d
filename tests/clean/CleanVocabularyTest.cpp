#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "clean/CleanKeepList.h"
#include "clean/CleanScanContext.h"
#include "removal/CleanTarget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantry {
namespace cleanVocabularyTest {
namespace {

using namespace std::chrono;

TEST(CleanTargetTest, RawValuesAndTheFixedTable) {
    EXPECT_EQ(enumFromRaw<CleanTarget>("appCaches"), CleanTarget::appCaches);
    EXPECT_EQ(enumFromRaw<CleanTarget>("AppCaches"), std::nullopt);
    EXPECT_EQ(allCases<CleanTarget>().size(), 30u);
    EXPECT_THROW((void)nlohmann::json::parse(R"(["appCaches","nope"])").get<std::vector<CleanTarget>>(),
                 nlohmann::json::exception);

    int userFiles = 0;
    for (auto target : allCases<CleanTarget>()) {
        if (!group(target)) {
            ++userFiles;
            EXPECT_FALSE(isPreselected(target)) << rawValue(target);
            EXPECT_TRUE(isUserFiles(target));
        }
    }
    EXPECT_EQ(userFiles, 11);
    EXPECT_EQ(group(CleanTarget::purgeableSpace), CleanGroup::extras);
    EXPECT_FALSE(isPreselected(CleanTarget::purgeableSpace));
    EXPECT_FALSE(isOfferedForCleaning(CleanTarget::purgeableSpace));
    EXPECT_EQ(disposal(CleanTarget::iosDeviceBackups), CleanDisposal::trash);
    EXPECT_TRUE(needsPrivilegedHelper(CleanTarget::rosettaCaches));
    EXPECT_FALSE(startsCollapsed(CleanTarget::orphanedAppData));
    EXPECT_TRUE(isDeveloperOrAITarget(CleanTarget::downloadedAIModels));

    using enum CleanTarget;
    const std::array<CleanTarget, 30> expectedClaims{
        trash, iosDeviceBackups, deviceFirmware, macOSInstallers, appInstallers, failedTimeMachineBackups,
        downloadedAIModels, halfFinishedDownloads, mailAttachmentCopies, messagesPreviewCaches, safariCache,
        chromeFamilyCaches, firefoxCache, staleBrowserUpdaters, devToolCaches, aiToolCaches, projectBuildArtifacts,
        orphanedAppData, containerCaches, appCaches, appLogs, crashReports, savedWindowStates, thumbnailCaches,
        systemCaches, systemLogs, gpuShaderCaches, rosettaCaches, purgeableSpace, largeOldFiles};
    EXPECT_EQ(claimOrder(), expectedClaims);
    std::set<CleanTarget> distinct(claimOrder().begin(), claimOrder().end());
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(userFilesOrder().front(), largeOldFiles);
}

// Every attribute of every target, as the fixed table gives it.
TEST(CleanTargetTest, EveryTargetCarriesItsFixedAttributes) {
    using G = CleanGroup;
    using D = CleanDisposal;
    using R = CleanRegrowth;
    struct Row {
        const char* raw;
        std::optional<CleanGroup> group;
        CleanDisposal disposal;
        CleanRegrowth regrowth;
        bool fullDiskAccess, privilegedHelper, preselected, collapsed, smartPlunge;
        int claimRank;
    };
    const Row rows[] = {
        {"trash", std::nullopt, D::permanent, R::staysGone, true, false, false, false, false, 0},
        {"appCaches", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 19},
        {"containerCaches", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 18},
        {"appLogs", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 20},
        {"crashReports", G::everydayBuildup, D::permanent, R::onlyIfItHappensAgain, false, false, true, true, true, 21},
        {"savedWindowStates", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 22},
        {"thumbnailCaches", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 23},
        {"halfFinishedDownloads", std::nullopt, D::permanent, R::onlyIfItHappensAgain, false, false, false, false,
         false, 7},
        {"safariCache", G::browsers, D::permanent, R::comesBack, true, false, true, true, true, 10},
        {"chromeFamilyCaches", G::browsers, D::permanent, R::comesBack, false, false, true, true, true, 11},
        {"firefoxCache", G::browsers, D::permanent, R::comesBack, false, false, true, true, true, 12},
        {"staleBrowserUpdaters", G::browsers, D::permanent, R::onlyIfItHappensAgain, false, false, true, true, true,
         13},
        {"mailAttachmentCopies", std::nullopt, D::permanent, R::comesBack, true, false, false, false, false, 8},
        {"messagesPreviewCaches", std::nullopt, D::permanent, R::comesBack, true, false, false, false, false, 9},
        {"iosDeviceBackups", std::nullopt, D::trash, R::onlyIfItHappensAgain, true, false, false, false, false, 1},
        {"deviceFirmware", std::nullopt, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 2},
        {"macOSInstallers", std::nullopt, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 3},
        {"appInstallers", std::nullopt, D::trash, R::onlyIfItHappensAgain, false, false, false, false, false, 4},
        {"largeOldFiles", std::nullopt, D::trash, R::staysGone, false, false, false, false, false, 29},
        {"failedTimeMachineBackups", std::nullopt, D::permanent, R::onlyIfItHappensAgain, false, false, false, false,
         false, 5},
        {"orphanedAppData", G::leftovers, D::permanent, R::staysGone, false, false, true, false, true, 17},
        {"systemCaches", G::system, D::permanent, R::comesBack, false, true, true, true, false, 24},
        {"systemLogs", G::system, D::permanent, R::comesBack, false, true, true, true, false, 25},
        {"gpuShaderCaches", G::system, D::permanent, R::comesBack, false, true, true, true, false, 26},
        {"rosettaCaches", G::system, D::permanent, R::comesBack, false, true, true, true, false, 27},
        {"purgeableSpace", G::extras, D::reportOnly, R::handledByMacOS, false, false, false, false, false, 28},
        {"devToolCaches", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 14},
        {"projectBuildArtifacts", G::leftovers, D::permanent, R::comesBack, false, false, true, true, false, 16},
        {"aiToolCaches", G::everydayBuildup, D::permanent, R::comesBack, false, false, true, true, true, 15},
        {"downloadedAIModels", std::nullopt, D::trash, R::staysGone, false, false, false, false, false, 6},
    };
    ASSERT_EQ(std::size(rows), allCases<CleanTarget>().size());
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        const CleanTarget target = allCases<CleanTarget>()[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(rawValue(target), row.raw);
        EXPECT_EQ(group(target), row.group);
        EXPECT_EQ(disposal(target), row.disposal);
        EXPECT_EQ(regrowth(target), row.regrowth);
        EXPECT_EQ(needsFullDiskAccess(target), row.fullDiskAccess);
        EXPECT_EQ(needsPrivilegedHelper(target), row.privilegedHelper);
        EXPECT_EQ(isPreselected(target), row.preselected);
        EXPECT_EQ(startsCollapsed(target), row.collapsed);
        EXPECT_EQ(isSmartPlungeEligible(target), row.smartPlunge);
        EXPECT_EQ(claimRank(target), row.claimRank);
        EXPECT_EQ(claimOrder()[static_cast<std::size_t>(row.claimRank)], target);
        EXPECT_EQ(isOfferedForCleaning(target), row.disposal != D::reportOnly);
    }

    using enum CleanTarget;
    const std::array<CleanTarget, 11> expectedUserFiles{largeOldFiles,
                                                        iosDeviceBackups,
                                                        deviceFirmware,
                                                        macOSInstallers,
                                                        appInstallers,
                                                        downloadedAIModels,
                                                        trash,
                                                        halfFinishedDownloads,
                                                        mailAttachmentCopies,
                                                        messagesPreviewCaches,
                                                        failedTimeMachineBackups};
    EXPECT_EQ(userFilesOrder(), expectedUserFiles);
    for (auto target : userFilesOrder()) EXPECT_TRUE(isUserFiles(target)) << rawValue(target);

    std::set<CleanTarget> developer;
    for (auto target : allCases<CleanTarget>()) {
        if (isDeveloperOrAITarget(target)) developer.insert(target);
        EXPECT_EQ(isLargeOldFiles(target), target == largeOldFiles);
    }
    EXPECT_EQ(developer, (std::set{devToolCaches, projectBuildArtifacts, aiToolCaches, downloadedAIModels}));
}

TEST(CleanTargetTest, RawValuedEnumerationsCodeAsTheirRawString) {
    auto roundTrips = []<class E>(E) {
        for (auto value : allCases<E>()) {
            nlohmann::json json = value;
            ASSERT_TRUE(json.is_string());
            EXPECT_EQ(json.get<std::string>(), rawValue(value));
            EXPECT_EQ(json.get<E>(), value);
            EXPECT_EQ(enumFromRaw<E>(rawValue(value)), value);
        }
    };
    roundTrips(CleanTarget{});
    roundTrips(CleanGroup{});
    roundTrips(CleanDisposal{});
    roundTrips(CleanRegrowth{});

    EXPECT_EQ(nlohmann::json(std::vector{CleanTarget::appCaches, CleanTarget::trash}).dump(),
              R"(["appCaches","trash"])");
    EXPECT_EQ(allCases<CleanGroup>(), (std::array{CleanGroup::everydayBuildup, CleanGroup::browsers,
                                                  CleanGroup::leftovers, CleanGroup::system, CleanGroup::extras}));
    EXPECT_EQ(rawValue(CleanRegrowth::handledByMacOS), "handledByMacOS");
    EXPECT_EQ(rawValue(CleanDisposal::reportOnly), "reportOnly");

    // An unknown, differently cased or non-string value fails that value.
    for (const char* text : {R"("AppCaches")", R"("")", R"("appCaches ")", "3", "null", R"({"appCaches":{}})"}) {
        EXPECT_THROW((void)nlohmann::json::parse(text).get<CleanTarget>(), nlohmann::json::exception) << text;
    }
    EXPECT_THROW((void)nlohmann::json::parse(R"("Browsers")").get<CleanGroup>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json::parse(R"("trashed")").get<CleanDisposal>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json::parse(R"("comesback")").get<CleanRegrowth>(), nlohmann::json::exception);
}

TEST(CleanEvidenceTest, JsonHasOneKeyPerCase) {
    using Case = CleanEvidence::Case;
    EXPECT_EQ(nlohmann::json(CleanEvidence::ownerUninstalled("Sketchpad")).dump(),
              R"({"ownerUninstalled":{"appName":"Sketchpad"}})");
    EXPECT_EQ(nlohmann::json(CleanEvidence::staleFor(3)).dump(), R"({"staleFor":{"days":3}})");
    const std::pair<Case, const char*> bare[] = {
        {Case::regenerableBySystem, R"({"regenerableBySystem":{}})"},
        {Case::incompleteLeftover, R"({"incompleteLeftover":{}})"},
        {Case::supersededByNewerVersion, R"({"supersededByNewerVersion":{}})"},
        {Case::userDiscarded, R"({"userDiscarded":{}})"},
        {Case::userChoice, R"({"userChoice":{}})"},
        {Case::reclaimedByMacOS, R"({"reclaimedByMacOS":{}})"},
    };
    for (const auto& [value, text] : bare) EXPECT_EQ(nlohmann::json(CleanEvidence::of(value)).dump(), text);

    // Every case comes back as it went, payloads included.
    std::vector<CleanEvidence> all{CleanEvidence::ownerUninstalled("Über App"), CleanEvidence::staleFor(-2),
                                   CleanEvidence::staleFor(INT64_MAX)};
    for (auto value : allCases<Case>()) {
        if (value != Case::ownerUninstalled && value != Case::staleFor) all.push_back(CleanEvidence::of(value));
    }
    for (const auto& evidence : all) {
        EXPECT_EQ(nlohmann::json::parse(nlohmann::json(evidence).dump()).get<CleanEvidence>(), evidence)
            << nlohmann::json(evidence).dump();
    }
}

TEST(CleanEvidenceTest, DecodingNeedsExactlyOneKnownKey) {
    auto decode = [](const char* text) { return nlohmann::json::parse(text).get<CleanEvidence>(); };
    EXPECT_EQ(decode(R"({"userChoice":{"x":1}})"), CleanEvidence::of(CleanEvidence::Case::userChoice));
    EXPECT_EQ(decode(R"({"staleFor":{"days":9},"other":1})"), CleanEvidence::staleFor(9));
    EXPECT_EQ(decode(R"({"ownerUninstalled":{"appName":"Gone","days":3}})"), CleanEvidence::ownerUninstalled("Gone"));

    // Two known keys, or none, is the type mismatch with its fixed words.
    for (const char* text : {R"({"staleFor":{"days":3},"userChoice":{}})", R"({"unknown":{}})", "{}"}) {
        try {
            decode(text);
            ADD_FAILURE() << text << " decoded";
        } catch (const nlohmann::json::type_error& error) {
            EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos)
                << text;
        }
    }

    // A missing or mistyped payload fails; so does anything but an object.
    for (const char* text : {R"({"ownerUninstalled":{}})", R"({"ownerUninstalled":{"appName":7}})",
                             R"({"staleFor":{}})", R"({"staleFor":{"days":3.5}})", R"({"staleFor":{"days":"3"}})",
                             R"({"staleFor":{"days":9223372036854775808}})", R"({"userChoice":true})",
                             R"(["userChoice"])", R"("userChoice")"}) {
        EXPECT_THROW(decode(text), nlohmann::json::exception) << text;
    }
}

TEST(CleanEvidenceTest, EqualityAndHashingFollowTheCaseAndItsPayload) {
    using Case = CleanEvidence::Case;
    EXPECT_NE(CleanEvidence::staleFor(1), CleanEvidence::staleFor(2));
    EXPECT_NE(CleanEvidence::ownerUninstalled("A"), CleanEvidence::ownerUninstalled("a"));
    EXPECT_NE(CleanEvidence::of(Case::userChoice), CleanEvidence::of(Case::userDiscarded));
    // A payload a case does not carry does not count.
    const CleanEvidence stray{Case::userChoice, "x", 4};
    EXPECT_EQ(CleanEvidence::of(Case::userChoice), stray);
    EXPECT_EQ(std::hash<CleanEvidence>()(CleanEvidence::of(Case::userChoice)), std::hash<CleanEvidence>()(stray));

    std::unordered_set<CleanEvidence> set{CleanEvidence::staleFor(3), CleanEvidence::staleFor(3), stray,
                                          CleanEvidence::of(Case::userChoice), CleanEvidence::staleFor(4)};
    EXPECT_EQ(set.size(), 3u);
}

TEST(CleanFindingTest, IdentifierAndEquality) {
    FileIdentity identity{1, 2, system_clock::time_point(seconds(10)), false};
    CleanFinding finding{CleanTarget::appCaches,
                         "/Users/a/Library/Caches/x",
                         "x",
                         10,
                         CleanEvidence::of(CleanEvidence::Case::regenerableBySystem),
                         identity};
    EXPECT_EQ(finding.id(), "appCaches:/Users/a/Library/Caches/x");
    CleanFinding moved = finding;
    moved.identity->modified = system_clock::time_point(seconds(11));
    EXPECT_NE(finding, moved);
}

TEST(CleanScanContextTest, DerivedAnswers) {
    CleanScanContext context;
    context.now = system_clock::time_point(hours(1000));
    EXPECT_EQ(context.isNotRunning("com.example"), std::nullopt);
    context.runningBundleIDs = std::set<std::string>{};
    EXPECT_EQ(context.isNotRunning("com.example"), true);
    EXPECT_FALSE(context.isKnownUninstalled("com.example"));
    context.installedBundleIDs = std::set<std::string>{"com.example"};
    EXPECT_FALSE(context.isKnownUninstalled("com.example"));
    EXPECT_TRUE(context.isKnownUninstalled("com.Example"));
    EXPECT_EQ(context.daysSince(context.now - hours(36)), 1);
    EXPECT_EQ(context.daysSince(context.now + hours(1)), 0);

    CleanKeepList keep{{"/Users/a/Library/Caches/keep"}};
    EXPECT_TRUE(keep.contains("/Users/a/Library/Caches/keep//"));
    EXPECT_TRUE(keep.contains("/Users/a/Library/Caches/keep/inner"));
    EXPECT_FALSE(keep.contains("/Users/a/Library/Caches/keeper"));
}

}  // namespace
}  // namespace cleanVocabularyTest
}  // namespace vantry
