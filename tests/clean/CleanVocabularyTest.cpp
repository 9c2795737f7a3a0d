#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "clean/CleanKeepList.h"
#include "clean/CleanScanContext.h"
#include "clean/CleanTarget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace vantry {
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

TEST(CleanEvidenceTest, JsonHasOneKeyPerCase) {
    EXPECT_EQ(nlohmann::json(CleanEvidence::ownerUninstalled("Sketchpad")).dump(),
              R"({"ownerUninstalled":{"appName":"Sketchpad"}})");
    EXPECT_EQ(nlohmann::json(CleanEvidence::staleFor(3)).dump(), R"({"staleFor":{"days":3}})");
    EXPECT_EQ(nlohmann::json(CleanEvidence::of(CleanEvidence::Case::reclaimedByMacOS)).dump(),
              R"({"reclaimedByMacOS":{}})");

    auto decode = [](const char* text) { return nlohmann::json::parse(text).get<CleanEvidence>(); };
    EXPECT_EQ(decode(R"({"userChoice":{"x":1}})"), CleanEvidence::of(CleanEvidence::Case::userChoice));
    EXPECT_EQ(decode(R"({"staleFor":{"days":9},"other":1})"), CleanEvidence::staleFor(9));
    try {
        decode(R"({"staleFor":{"days":3},"userChoice":{}})");
        ADD_FAILURE() << "two keys decoded";
    } catch (const nlohmann::json::type_error& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos);
    }
    EXPECT_THROW(decode(R"({"unknown":{}})"), nlohmann::json::type_error);
    EXPECT_THROW(decode(R"({"ownerUninstalled":{}})"), nlohmann::json::exception);

    EXPECT_NE(CleanEvidence::staleFor(1), CleanEvidence::staleFor(2));
    EXPECT_EQ(CleanEvidence::of(CleanEvidence::Case::userChoice), (CleanEvidence{CleanEvidence::Case::userChoice, "x", 4}));
}

TEST(CleanFindingTest, IdentifierAndEquality) {
    FileIdentity identity{1, 2, system_clock::time_point(seconds(10)), false};
    CleanFinding finding{CleanTarget::appCaches, "/Users/a/Library/Caches/x", "x", 10,
                         CleanEvidence::of(CleanEvidence::Case::regenerableBySystem), identity};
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
}  // namespace vantry
