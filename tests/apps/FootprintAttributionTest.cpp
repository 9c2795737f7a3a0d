#include "apps/FootprintCandidate.h"
#include "apps/FootprintMatchKeys.h"
#include "base/TextCase.h"

#include <gtest/gtest.h>

namespace vantry {
namespace footprintAttributionTest {
namespace {

TEST(FootprintMatchKeysTest, NormalizedTokenFoldsToLatinLettersAndDigits) {
    struct Case {
        const char* text;
        const char* token;
    } cases[] = {
        {"Sketch Pad 3", "sketchpad3"}, {"SKETCHPAD", "sketchpad"}, {"--- !!", ""},  {"Ελληνικά", ""},
        {"İstanbul", "istanbul"},       {"Café Noir", "cafnoir"},   {"x_y.z-9", "xyz9"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedToken(c.text), c.token) << c.text;
}

TEST(FootprintMatchKeysTest, VendorTokensAreTheLongMiddlePieces) {
    struct Case {
        const char* identifier;
        std::vector<std::string> tokens;
    } cases[] = {
        {"com.acme.app", {"acme"}},
        {"com.ibm.app", {}},  // three letters are never a vendor
        {"acme.app", {}},     // two pieces
        {"org.big-maker.labs.Tool", {"bigmaker", "labs"}},
        {"..com..acme..app..", {"acme"}},  // empty pieces dropped
    };
    for (const auto& c : cases) EXPECT_EQ(vendorTokens(c.identifier), c.tokens) << c.identifier;
}

TEST(FootprintMatchKeysTest, KeysFollowTheIdentity) {
    // The worked example: a two-word name that begins with the maker's name,
    // signed with maker.product.
    FootprintIdentity identity;
    identity.bundleID = "com.acme.Sketch";
    identity.displayName = "Acme Sketch";
    identity.embeddedNames = {"AcmeSketch", "Help", "Sketcher.app"};
    const FootprintMatchKeys keys(identity);
    EXPECT_EQ(keys.declaredVendorTokens, (std::set<std::string>{"acme"}));
    EXPECT_EQ(keys.resemblingVendorTokens, (std::set<std::string>{"acmesketch"}));
    EXPECT_EQ(keys.productTokens, (std::set<std::string>{"acmesketch", "sketch"}));
    EXPECT_EQ(keys.embeddedNames, (std::set<std::string>{"acmesketch", "sketcherapp"}));
    EXPECT_EQ(keys.vendorInitials, (std::set<char>{'a'}));

    FootprintIdentity noIdentifier;
    noIdentifier.displayName = "Zip";  // three letters: a product token, not a vendor
    noIdentifier.appGroupIDs = {"group.com.NorthWind.shared"};
    noIdentifier.publisher = "NorthWind Labs Inc";
    const FootprintMatchKeys fromGroups(noIdentifier);
    // "com" is a middle piece of the group identifier, but too short.
    EXPECT_EQ(fromGroups.declaredVendorTokens, (std::set<std::string>{"northwind"}));
    EXPECT_EQ(fromGroups.resemblingVendorTokens, (std::set<std::string>{"northwind", "labs"}));
    EXPECT_EQ(fromGroups.productTokens, (std::set<std::string>{"zip"}));
    EXPECT_EQ(fromGroups.vendorInitials, (std::set<char>{'n', 'l'}));
}

FootprintIdentity sketchIdentity() {
    FootprintIdentity identity;
    identity.bundleID = "com.acme.Sketch";
    identity.teamID = "TEAM42";
    identity.appGroupIDs = {"group.com.acme.shared"};
    identity.iCloudContainerIDs = {"iCloud.com.acme.Sketch"};
    identity.embeddedNames = {"SketchRenderer"};
    identity.displayName = "Acme Sketch";
    return identity;
}

FootprintCandidate candidate(std::string name, CandidateSurface surface = CandidateSurface::shared) {
    std::string lower = lowercased(name);
    return {"/x/" + name, lower, std::nullopt, std::nullopt, surface};
}

// Each of the nine steps, and what stops a step from deciding.
TEST(FootprintAttributionTest, JudgeTakesTheFirstStepThatDecides) {
    using E = AttributionEvidence;
    const FootprintIdentity identity = sketchIdentity();
    const std::set<std::string> siblings{"com.acme.sketch.viewer", "com.acme"};
    const std::set<std::string> siblingNames{"viewer", "sketch"};

    auto withContainer = [](std::string id) {
        FootprintCandidate c = candidate("com.acme.sketch");
        c.containerMetadataID = std::move(id);
        return c;
    };
    auto withIndex = [](std::string id) {
        FootprintCandidate c = candidate("copy.app");
        c.spotlightBundleID = std::move(id);
        return c;
    };
    struct Case {
        const char* what;
        FootprintCandidate candidate;
        std::optional<Attribution> expected;
    } cases[] = {
        {"container of the app", withContainer("COM.ACME.SKETCH"), Attribution{E::containerMetadata, "COM.ACME.SKETCH"}},
        {"container of another app, named like this one", withContainer("com.other"), std::nullopt},
        {"index copy", withIndex("com.acme.sketch"), Attribution{E::spotlightIndex, "com.acme.sketch"}},
        {"index copy of another app", withIndex("com.other"), std::nullopt},
        {"anchored", candidate("com.acme.Sketch.plist"), Attribution{E::bundleIDAnchored, "com.acme.Sketch"}},
        {"a longer sibling identifier claims it", candidate("com.acme.sketch.viewer.savedState"), std::nullopt},
        {"app group", candidate("group.com.acme.shared"), Attribution{E::appGroup, "group.com.acme.shared"}},
        {"iCloud container", candidate("icloud.com.acme.sketch.data"), Attribution{E::appGroup, "icloud.com.acme.sketch"}},
        {"team", candidate("TEAM42.com.acme"), Attribution{E::teamID, "TEAM42"}},
        {"shared: the display name of 5 or more", candidate("Acme Sketch.log"), Attribution{E::normalizedName, "Acme Sketch"}},
        {"shared: a product token alone does not count", candidate("sketch"), std::nullopt},
        {"app-private: a product token", candidate("Acme-Sketch", CandidateSurface::appPrivate),
         Attribution{E::appPrivateName, "Acme Sketch"}},
        {"app-private: another app has that name", candidate("Sketch", CandidateSurface::appPrivate),
         Attribution{E::normalizedName, "Acme Sketch"}},
        {"embedded name", candidate("sketch-renderer"), Attribution{E::embeddedName, "sketchrenderer"}},
        {"inside the declared maker's folder", candidate("Anything", CandidateSurface::vendorDeclared),
         Attribution{E::teamID, "TEAM42"}},
        {"inside a folder that only resembles the maker", candidate("Anything", CandidateSurface::vendorNamed),
         std::nullopt},
        {"nothing", candidate("unrelated"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judgeCandidate(c.candidate, identity, nullptr, siblings, siblingNames), c.expected) << c.what;
    }

    FootprintIdentity unsigned_ = identity;
    unsigned_.teamID.reset();
    EXPECT_EQ(judgeCandidate(candidate("Anything", CandidateSurface::vendorDeclared), unsigned_, nullptr, {}, {}),
              (Attribution{E::teamID, "Acme Sketch"}));
}

TEST(FootprintAttributionTest, ASnapContainerIsNamedByTheSnapItsDesktopIdStartsWith) {
    EXPECT_TRUE(containerNamesApp("firefox", "firefox_firefox"));
    EXPECT_TRUE(containerNamesApp("org.gnome.Calculator", "org.gnome.calculator"));
    EXPECT_FALSE(containerNamesApp("fire", "firefox_firefox"));
    EXPECT_FALSE(containerNamesApp("org.gnome", "org.gnome.Calculator"));
    EXPECT_FALSE(containerNamesApp("", "x"));
}

TEST(FootprintAttributionTest, MakerFoldersAndSiblingFolders) {
    const std::set<std::string> declared{"acmesoftware"};
    const std::set<std::string> resembling{"acmesketch", "northwind"};
    const std::set<char> initials{'a', 'n'};
    struct Case {
        const char* name;
        std::optional<VendorFolder> expected;
    } cases[] = {
        {"Acme Software", VendorFolder{"acmesoftware", true}},
        {"Acme", VendorFolder{"acme", true}},
        {"acm", std::nullopt},  // shorter than four when folded
        {"_North", VendorFolder{"north", false}},
        {"Zeta", std::nullopt},  // not a vendor initial
        {"Acmexyz", std::nullopt},
        {"...", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vendorFolderMatch(c.name, declared, resembling, initials), c.expected) << c.name;
    }
    EXPECT_FALSE(vendorFolderMatch("Acme", declared, resembling, {}));

    const std::set<std::string> ids{"com.acme.viewer"};
    const std::set<std::string> names{"viewer", "zip"};
    EXPECT_TRUE(isSiblingFolder("com.acme.viewer", ids, names));
    EXPECT_TRUE(isSiblingFolder("COM.ACME.VIEWER.helper", ids, names));
    EXPECT_TRUE(isSiblingFolder("Viewer Pro", ids, names));
    EXPECT_FALSE(isSiblingFolder("ZipFiles", ids, names));  // a sibling name under four characters
    EXPECT_FALSE(isSiblingFolder("com.acme.viewerx", ids, names));  // no "." after the identifier
    EXPECT_FALSE(isSiblingFolder("Sketch", ids, names));
}

}  // namespace
}  // namespace footprintAttributionTest
}  // namespace vantry
