#include "apps/UpdateEntries.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

InstalledApp app(std::string name) {
    std::string id = "/apps/" + name;
    return InstalledApp(id, name, id, std::nullopt, "1", 0, 0, {}, std::nullopt, std::nullopt, false, false, "",
                        false, std::nullopt);
}

AppUpdate update(std::string name, bool inPlace) {
    AppUpdate made;
    made.id = "u:" + name;
    made.name = std::move(name);
    made.inPlace = inPlace;
    return made;
}

std::vector<std::string> names(const UpdateSection& section) {
    std::vector<std::string> out;
    for (const auto& entry : section.entries) out.push_back(entry.name);
    return out;
}

TEST(UpdateEntries, SectionsAndTheirOrder) {
    const std::vector<AppUpdate> updates{update("Tile Maker", false), update("firefox-esr", true)};
    const std::vector<InstalledApp> installed{app("zed"), app("tile-maker"), app("Firefox ESR"), app("Atlas")};
    auto sections = updateSections(updates, installed, "");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].id, "inplace");
    EXPECT_EQ(sections[1].id, "openers");
    EXPECT_EQ(sections[2].id, "current");
    EXPECT_EQ(sections[2].title, "Up to date \u00B7 2");
    // Names alike in letters and digits stay out of "Up to date", sorted A to Z.
    EXPECT_EQ(names(sections[2]), (std::vector<std::string>{"Atlas", "zed"}));
    // Only an exact name ties an update to its installed app.
    EXPECT_FALSE(sections[1].entries[0].app);
}

TEST(UpdateEntries, KeysContainEachOtherEitherWay) {
    struct Case {
        std::string update;
        std::string app;
        bool hidden;
    };
    const std::vector<Case> cases{
        {"Code", "Visual Studio Code", true},  // the update's key inside the app's
        {"GIMP Image Editor", "gimp", true},   // the app's key inside the update's
        {"Maps", "Calculator", false},
        {"···", "Calculator", false},          // an update with an empty key hides nothing
        {"Maps", "★", false},                  // nor is an app with an empty key hidden
    };
    for (const Case& c : cases) {
        auto sections = updateSections({update(c.update, true)}, {app(c.app)}, "");
        const bool listed = sections.back().id == "current" && !sections.back().entries.empty();
        EXPECT_EQ(!listed, c.hidden) << c.update << " / " << c.app;
    }
}

TEST(UpdateEntries, SearchNarrowsSectionsButNotTheSubtitle) {
    const std::vector<AppUpdate> updates{update("Maps", true)};
    const std::vector<InstalledApp> installed{app("Atlas"), app("Calendar")};
    auto sections = updateSections(updates, installed, "  CAL\t");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "Up to date \u00B7 1");
    EXPECT_TRUE(updateSections(updates, installed, "zzz").empty());
    EXPECT_EQ(updatesEmptyText(" zzz "), "No apps match \u201C zzz \u201D.");
    EXPECT_EQ(updatesEmptyText(" \t"), "Everything Vantry can verify is up to date.");
    EXPECT_EQ(updateSections({}, {}, "").size(), 0u);
}

}  // namespace
}  // namespace vantry
