#include "model/AttributionEvidence.h"
#include "model/FootprintIdentity.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace footprintIdentityTest {
namespace {

FootprintIdentity fullIdentity() {
    return FootprintIdentity{"com.example.app", "TEAM123456", {"group.com.example"}, {"iCloud.com.example.app"},
                             {"Example", "ExampleHelper"}, "Example", "Example Corp"};
}

TEST(FootprintIdentityTest, RoundTripsThroughItsStoredForm) {
    FootprintIdentity identity = fullIdentity();
    nlohmann::json json = identity;
    EXPECT_EQ(json.size(), 7u);
    EXPECT_EQ(json.get<FootprintIdentity>(), identity);

    FootprintIdentity bare;
    bare.displayName = "Tool";
    nlohmann::json bareJson = bare;
    EXPECT_FALSE(bareJson.contains("bundleID"));
    EXPECT_FALSE(bareJson.contains("teamID"));
    EXPECT_FALSE(bareJson.contains("publisher"));
    EXPECT_TRUE(bareJson.at("appGroupIDs").is_array());
    EXPECT_EQ(bareJson.get<FootprintIdentity>(), bare);
}

TEST(FootprintIdentityTest, RequiredMembersMustBePresent) {
    for (const char* key : {"appGroupIDs", "iCloudContainerIDs", "embeddedNames", "displayName"}) {
        nlohmann::json json = fullIdentity();
        json.erase(key);
        EXPECT_THROW(json.get<FootprintIdentity>(), nlohmann::json::exception) << key;
    }
    nlohmann::json noOptionals = fullIdentity();
    noOptionals.erase("teamID");
    noOptionals.erase("publisher");
    FootprintIdentity read = noOptionals.get<FootprintIdentity>();
    EXPECT_FALSE(read.teamID);
    EXPECT_FALSE(read.publisher);
    EXPECT_EQ(read.bundleID, "com.example.app");
}

TEST(FootprintIdentityTest, EqualityComparesArraysInOrder) {
    FootprintIdentity a = fullIdentity();
    FootprintIdentity b = a;
    std::swap(b.embeddedNames[0], b.embeddedNames[1]);
    EXPECT_NE(a, b);
}

TEST(AttributionEvidenceTest, ConfidenceAndLabelsFollowTheKind) {
    struct Case {
        AttributionEvidence evidence;
        Confidence confidence;
        const char* raw;
    } cases[] = {
        {AttributionEvidence::containerMetadata, Confidence::certain, "containerMetadata"},
        {AttributionEvidence::spotlightIndex, Confidence::certain, "spotlightIndex"},
        {AttributionEvidence::bundleIDAnchored, Confidence::certain, "bundleIDAnchored"},
        {AttributionEvidence::appGroup, Confidence::high, "appGroup"},
        {AttributionEvidence::teamID, Confidence::high, "teamID"},
        {AttributionEvidence::embeddedName, Confidence::medium, "embeddedName"},
        {AttributionEvidence::appPrivateName, Confidence::medium, "appPrivateName"},
        {AttributionEvidence::normalizedName, Confidence::low, "normalizedName"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(confidence(c.evidence), c.confidence) << c.raw;
        EXPECT_EQ(rawValue(c.evidence), c.raw);
        EXPECT_FALSE(label(c.evidence).empty());
    }
    EXPECT_EQ(label(AttributionEvidence::containerMetadata), "Its private folder");
    EXPECT_LT(Confidence::low, Confidence::medium);
    EXPECT_LT(Confidence::high, Confidence::certain);
}

}  // namespace
}  // namespace footprintIdentityTest
}  // namespace vantry
