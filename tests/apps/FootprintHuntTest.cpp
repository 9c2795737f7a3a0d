#include "apps/FootprintBlindSpots.h"
#include "apps/FootprintHunt.h"
#include "apps/InstalledAppIdentity.h"
#include "files/ScanScope.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace footprintHuntTest {
namespace {

using test::TempFolder;

std::size_t logLines(std::string_view category, std::string_view containing) {
    std::size_t count = 0;
    for (const auto& record : Log::recent()) {
        if (record.category == category && record.message.find(containing) != std::string::npos) ++count;
    }
    return count;
}

InstalledApp desktopApp(const std::string& entry, std::string id, std::string name) {
    InstalledApp app(entry, std::move(name), entry, std::move(id), "1.0", 0, 0, {}, std::nullopt, std::nullopt, false,
                     false, "", false, std::nullopt);
    return app;
}

// A home and a system root of their own, with the place table they answer.
class FootprintHuntTest : public ::testing::Test {
protected:
    void SetUp() override {
        FootprintBlindSpots::clear();
        Log::clearRecent();
        temp.mkdir("home");
        temp.mkdir("root");
    }
    void TearDown() override { FootprintBlindSpots::clear(); }

    Places places() const {
        Places::Sources sources;
        sources.home = temp / "home";
        sources.systemRoot = temp / "root";
        sources.mountTableRoot = temp / "mounts";
        sources.uid = ::getuid();
        return Places(sources);
    }
    std::string home() const { return places().home(); }

    FootprintHuntInputs inputsFor(const FootprintIdentity& identity, const std::string& bundlePath) const {
        FootprintHuntInputs inputs;
        const Places table = places();
        inputs.identity = identity;
        inputs.bundlePath = bundlePath;
        inputs.surfaces = huntSurfaces(table);
        inputs.home = table.home();
        for (const auto& folder : table.counterparts(Place::userContainers)) inputs.ownerNamedContainers.insert(folder);
        return inputs;
    }

    std::vector<std::pair<std::string, AttributionEvidence>> found(const AppFootprint& footprint) const {
        std::vector<std::pair<std::string, AttributionEvidence>> result;
        for (const auto& item : footprint.paths) {
            std::string shown = item.path.starts_with(home()) ? "~" + item.path.substr(home().size()) : item.path;
            result.emplace_back(shown, item.evidence);
        }
        return result;
    }

    TempFolder temp;
    test::ScopedSystemRoot root{temp / "root"};
    test::ScopedEnv homeEnv{"HOME", temp / "home"};
};

TEST_F(FootprintHuntTest, ADesktopAppIsFoundInItsLinuxPlaces) {
    for (const char* path : {"home/.config/sketchpad/settings.ini", "home/.local/share/org.example.Sketch/db",
                             "home/.cache/sketchpad/blob", "home/.var/app/org.example.Sketch/config/x",
                             "home/.var/app/org.other.App/x", "home/.local/state/sketchpad/log",
                             "home/.config/autostart/org.example.Sketch.desktop", "home/.sketchpad/recent",
                             "home/.config/unrelated/x", "home/snap/sketchpad/common/x"}) {
        temp.write(path, "x");
    }
    InstalledApp app = desktopApp(temp / "home/.local/share/applications/org.example.Sketch.desktop",
                                  "org.example.Sketch", "Sketch Pad");
    app.executableName = "sketchpad";
    app.package = "sketchpad";
    app.owner = AppOwner::dpkg;
    temp.write("home/.local/share/applications/org.example.Sketch.desktop", "[Desktop Entry]\n");

    const FootprintIdentity identity = makeFootprintIdentity(app);
    EXPECT_EQ(identity.bundleID, "org.example.Sketch");
    EXPECT_EQ(identity.displayName, "Sketch Pad");
    EXPECT_EQ(identity.embeddedNames, (std::vector<std::string>{"sketchpad", "sketch pad"}));
    EXPECT_FALSE(identity.teamID);
    EXPECT_TRUE(identity.appGroupIDs.empty());

    const AppFootprint footprint = huntFootprint(inputsFor(identity, app.bundlePath));
    using E = AttributionEvidence;
    EXPECT_EQ(found(footprint), (std::vector<std::pair<std::string, E>>{
                                    {"~/.config/autostart/org.example.Sketch.desktop", E::bundleIDAnchored},
                                    {"~/.local/share/org.example.Sketch", E::bundleIDAnchored},
                                    {"~/.var/app/org.example.Sketch", E::containerMetadata},
                                    {"~/.config/sketchpad", E::appPrivateName},
                                    {"~/.sketchpad", E::appPrivateName},
                                    {"~/.cache/sketchpad", E::normalizedName},
                                    {"~/.local/state/sketchpad", E::normalizedName},
                                }));
    const auto& container = footprint.paths[2];
    EXPECT_EQ(container.domain, "Container");
    EXPECT_EQ(container.confidence, Confidence::certain);
    EXPECT_FALSE(container.requiresPrivilege);
    EXPECT_EQ(footprint.bundlePath, app.bundlePath);
    EXPECT_EQ(logLines("footprint-hunt", "hunted Sketch Pad in"), 1u);
}

TEST_F(FootprintHuntTest, TheAppItselfIsNeverPartOfItsFootprint) {
    temp.write("home/.config/com.acme.tool/Contents/MacOS/tool", "x");
    temp.write("home/.config/com.acme.tool.settings", "x");
    FootprintIdentity identity;
    identity.bundleID = "com.acme.Tool";
    identity.displayName = "Tool";
    // Lexical standardisation, the same for the bundle and every entry.
    const AppFootprint footprint = huntFootprint(inputsFor(identity, "~/.config/./com.acme.tool/"));
    ASSERT_EQ(footprint.paths.size(), 1u);
    EXPECT_EQ(footprint.paths[0].path, home() + "/.config/com.acme.tool.settings");
    EXPECT_EQ(footprint.bundlePath, "~/.config/./com.acme.tool/");
}

TEST_F(FootprintHuntTest, SurfacesEntriesAndBlindSpots) {
    temp.write("home/Library/Caches", "a file where a folder belongs");  // there, but will not open
    temp.write("home/.tool/x", "x");
    temp.write("home/tool/x", "x");
    temp.write("home/Library/Preferences/com.acme.tool.plist", "x");
    temp.write("home/Library/tool/x", "x");
    temp.write("home/Library/.tool/x", "x");
    FootprintIdentity identity;
    identity.bundleID = "com.acme.tool";
    identity.displayName = "Tool";
    FootprintHuntInputs inputs = inputsFor(identity, temp / "root/Applications/Tool.app");
    for (int run = 0; run < 2; ++run) {
        const AppFootprint footprint = huntFootprint(inputs);
        std::vector<std::string> paths;
        for (const auto& item : footprint.paths) paths.push_back(item.path.substr(home().size()));
        // The home admits hidden names only, the Library visible ones only;
        // the Library's own surfaces are not Library items again.
        EXPECT_EQ(paths, (std::vector<std::string>{"/Library/Preferences/com.acme.tool.plist", "/.tool", "/Library/tool"}));
    }
    EXPECT_EQ(FootprintBlindSpots::unsearchedPlaces(), (std::vector<std::string>{"~/Library/Caches"}));
    EXPECT_EQ(logLines("footprint-blind-spots", "could not read ~/Library/Caches — the folder would not open"), 1u);
    // A surface that is not there leaves no trace.
    EXPECT_EQ(FootprintBlindSpots::allPlaces().size(), 1u);
}

TEST_F(FootprintHuntTest, ContainerOwnersComeFromTheirMetadata) {
    auto plist = [&](const std::string& relative, const char* key, std::string value) {
        temp.mkdir(std::filesystem::path(relative).parent_path().string());
        ASSERT_TRUE(writePropertyListFile(temp / relative,
                                          PropertyValue(PropertyValue::Dictionary{{key, std::move(value)}})));
    };
    plist("c1/Data/.com.apple.containermanagerd.metadata.plist", "MCMMetadataIdentifier", "com.acme.one");
    plist("c2/Data/.com.apple.containermanagerd.metadata.plist", "Other", "x");
    plist("c2/.com.apple.containermanagerd.metadata.plist", "MCMMetadataIdentifier", "com.acme.two");
    plist("c3/Container.plist", "Identifier", "com.acme.three");
    plist("c4/Container.plist", "MCMMetadataIdentifier", "com.acme.four");
    plist("c5/.com.apple.containermanagerd.metadata.plist", "MCMMetadataIdentifier", "");
    EXPECT_EQ(containerMetadataIdentifier(temp / "c1"), "com.acme.one");
    EXPECT_EQ(containerMetadataIdentifier(temp / "c2"), "com.acme.two");
    EXPECT_EQ(containerMetadataIdentifier(temp / "c3"), "com.acme.three");
    EXPECT_EQ(containerMetadataIdentifier(temp / "c4"), std::nullopt);
    EXPECT_EQ(containerMetadataIdentifier(temp / "c5"), std::nullopt);
    EXPECT_EQ(containerMetadataIdentifier(temp / "missing"), std::nullopt);
}

TEST_F(FootprintHuntTest, MakerFoldersAreOpenedWithinTheirBudget) {
    // An app whose name begins with its maker's: a folder named after the
    // maker alone is looked into, two levels deep at most.
    for (const char* place : {"home/.local/share", "home/.config", "home/.cache", "home/.local/state"}) {
        temp.write(std::string(place) + "/Northwind/Northwind Sketch/data", "x");
    }
    temp.write("home/.local/share/Northwind/North/Northwind Sketch/x", "x");
    temp.write("home/.local/share/Northwind/North/North/Northwind Sketch/x", "x");  // a third level
    for (const char* name : {"a", "b"}) temp.write("home/.cache/Northwind/" + std::string(name), "x");

    FootprintIdentity identity;
    identity.bundleID = "org.sketchapp";
    identity.displayName = "Northwind Sketch";
    FootprintHuntInputs inputs = inputsFor(identity, temp / "root/Applications/Sketch.app");
    auto shown = [&](const AppFootprint& footprint) {
        std::vector<std::string> paths;
        for (const auto& item : footprint.paths) {
            paths.push_back(item.path.substr(home().size()));
            EXPECT_EQ(item.evidence, AttributionEvidence::appPrivateName) << item.path;
        }
        return paths;
    };

    inputs.limits = {2, 3, 512};
    EXPECT_EQ(shown(huntFootprint(inputs)),
              (std::vector<std::string>{"/.config/Northwind/Northwind Sketch",
                                        "/.local/share/Northwind/North/Northwind Sketch",
                                        "/.local/share/Northwind/Northwind Sketch"}));
    EXPECT_EQ(logLines("footprint-hunt", "stopped after 3 maker folders — 2 more went unopened"), 1u);

    Log::clearRecent();
    inputs.limits = {2, 64, 2};
    EXPECT_EQ(shown(huntFootprint(inputs)),
              (std::vector<std::string>{"/.cache/Northwind/Northwind Sketch", "/.config/Northwind/Northwind Sketch",
                                        "/.local/share/Northwind/North/Northwind Sketch",
                                        "/.local/share/Northwind/Northwind Sketch",
                                        "/.local/state/Northwind/Northwind Sketch"}));
    EXPECT_EQ(logLines("footprint-hunt", "stopped after"), 0u);
    // Three names in a folder one look covers two of.
    EXPECT_EQ(FootprintBlindSpots::unsearchedPlaces(), (std::vector<std::string>{"~/.cache/Northwind"}));
}

TEST_F(FootprintHuntTest, StrongerEvidenceReplacesWeakerForOneItem) {
    FootprintFindings findings;
    auto found = [](AttributionEvidence evidence, std::string domain) {
        return AttributedPath{"/x", 0, evidence, confidence(evidence), "m", std::move(domain), false};
    };
    keepStronger(findings, "/x", found(AttributionEvidence::teamID, "first"));
    keepStronger(findings, "/x", found(AttributionEvidence::embeddedName, "weaker"));
    EXPECT_EQ(findings.at("/x").domain, "first");
    keepStronger(findings, "/x", found(AttributionEvidence::appGroup, "equal"));
    EXPECT_EQ(findings.at("/x").domain, "first");
    keepStronger(findings, "/x", found(AttributionEvidence::bundleIDAnchored, "stronger"));
    EXPECT_EQ(findings.at("/x").domain, "stronger");
}

TEST_F(FootprintHuntTest, MeasurementSizesAndSortsByConfidenceThenSize) {
    temp.write("home/.config/small", std::string(10, 'x'));
    temp.write("home/.config/large/a", std::string(200'000, 'x'));
    temp.write("home/.config/sure", std::string(10, 'x'));
    temp.symlink("home/.config/linked/elsewhere", "/etc");
    AppFootprint footprint;
    footprint.bundlePath = "/b";
    auto item = [&](const char* name, AttributionEvidence evidence) {
        return AttributedPath{home() + "/.config/" + name, 0, evidence, confidence(evidence), "", "Config", false};
    };
    footprint.paths = {item("small", AttributionEvidence::normalizedName), item("sure", AttributionEvidence::bundleIDAnchored),
                       item("large", AttributionEvidence::normalizedName), item("linked", AttributionEvidence::normalizedName)};
    ScanScope::setCurrent(true);
    AppFootprint measured = measureFootprint(footprint);
    std::vector<std::string> order;
    for (const auto& found : measured.paths) order.push_back(found.path.substr(home().size() + 9));
    EXPECT_EQ(order, (std::vector<std::string>{"sure", "large", "small", "linked"}));
    EXPECT_GT(measured.paths[1].sizeBytes, 100'000);
    EXPECT_EQ(FootprintBlindSpots::snapshot(), (std::map<std::string, FootprintBlindSpots::Kind>{
                                                   {"~/.config/linked", FootprintBlindSpots::Kind::sizeIsAFloor}}));
    EXPECT_EQ(logLines("footprint-blind-spots", "part of it lives elsewhere and is only pointed at from here"), 1u);

    AppFootprint empty{"/b", {}, {}};
    EXPECT_EQ(measureFootprint(empty).paths.size(), 0u);
}

TEST_F(FootprintHuntTest, HuntSurfacesAddTheLinuxCounterpartsOnce) {
    const Places table = places();
    const auto surfaces = huntSurfaces(table);
    std::set<std::string> seen;
    for (const auto& surface : surfaces) EXPECT_TRUE(seen.insert(surface.path).second) << surface.path;
    auto find = [&](const std::string& path) {
        return std::find_if(surfaces.begin(), surfaces.end(), [&](const FootprintSurface& s) { return s.path == path; });
    };
    auto literal = find(table.home() + "/Library/Caches");
    ASSERT_NE(literal, surfaces.end());
    auto cache = find(table.home() + "/.cache");
    ASSERT_EQ(cache, literal + 1);
    EXPECT_EQ(cache->domain, "Cache");
    auto flatpaks = find(table.home() + "/.var/app");
    ASSERT_NE(flatpaks, surfaces.end());
    EXPECT_TRUE(flatpaks->resolvesContainerMetadata);
    EXPECT_EQ(flatpaks->domain, "Container");
    EXPECT_NE(find(table.home() + "/snap"), surfaces.end());
    auto config = find(table.home() + "/.config");
    ASSERT_NE(config, surfaces.end());
    EXPECT_EQ(config->domain, "Application Support");  // first named beside Application Support
    EXPECT_EQ(config->nameClass, CandidateSurface::appPrivate);
    auto varCache = find(temp / "root/var/cache");
    ASSERT_NE(varCache, surfaces.end());
    EXPECT_TRUE(varCache->privileged);
}

}  // namespace
}  // namespace footprintHuntTest
}  // namespace vantry
