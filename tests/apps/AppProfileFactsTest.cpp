#include "apps/AppProfileFacts.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace appProfileFactsTest {
namespace {

using namespace AppProfileFacts;

InstalledApp profiledApp(std::string name, std::string path, std::string developer = "") {
    return InstalledApp(path, std::move(name), path, std::nullopt, "1", 1000, 500, {}, std::nullopt, std::nullopt,
                        false, false, std::move(developer), false, std::nullopt);
}

AppUpdate update(std::string name, std::optional<std::string> openPath = std::nullopt) {
    AppUpdate made;
    made.id = "u:" + name;
    made.name = std::move(name);
    made.openPath = std::move(openPath);
    return made;
}

TEST(AppProfileFacts, RecencyWordsAndCaptions) {
    struct Case {
        int days;
        const char* word;
        bool ago;
    };
    for (Case c : {Case{-3, "Today", false}, Case{0, "Today", false}, Case{1, "Yesterday", false}, Case{2, "2d", true},
                   Case{29, "29d", true}, Case{30, "1mo", true}, Case{59, "1mo", true}, Case{364, "12mo", true},
                   Case{365, "1y", true}, Case{730, "2y", true}}) {
        EXPECT_EQ(recencyWord(c.days), c.word) << c.days;
        EXPECT_EQ(recencyCaption(c.days).has_value(), c.ago) << c.days;
    }
}

TEST(AppProfileFacts, PendingUpdateByOpenPathThenByNameKey) {
    const auto maker = profiledApp("Tile Maker", "/opt/Tile Maker.app");
    EXPECT_EQ(pendingUpdate(maker, {update("Other", "/opt/Tile Maker.app/")})->id, "u:Other");
    EXPECT_EQ(pendingUpdate(maker, {update("tile-maker")})->id, "u:tile-maker");
    EXPECT_FALSE(pendingUpdate(maker, {update("tile maker pro")}));
    // A name with no letters or digits matches only by its open path.
    const auto symbols = profiledApp("★★", "/opt/stars.app");
    EXPECT_FALSE(pendingUpdate(symbols, {update("··")}));
    EXPECT_TRUE(pendingUpdate(symbols, {update("··", "/opt/./stars.app")}));
}

TEST(AppProfileFacts, RemovableSizesLeaveOutWhatNeedsAnUnreachableHelper) {
    const auto editor = profiledApp("Editor", "/apps/editor.desktop");
    AppFootprint footprint;
    footprint.paths = {AttributedPath{"/h/.cache/editor", 10, AttributionEvidence::normalizedName, Confidence::low, "", "Cache", false},
                       AttributedPath{"/var/cache/editor", 20, AttributionEvidence::normalizedName, Confidence::low, "", "Cache", true},
                       AttributedPath{"/etc/editor", 40, AttributionEvidence::normalizedName, Confidence::low, "", "Locked", true},
                       AttributedPath{"/h/.cache/editor", 15, AttributionEvidence::normalizedName, Confidence::low, "", "Cache", false}};
    // Without a footprint: the app's known sizes, one candidate.
    EXPECT_EQ(spaceYouCanFree(editor, nullptr, removableSizes(editor, nullptr, false, {})), 1500);
    EXPECT_EQ(removableSizes(editor, nullptr, false, {}).size(), 1u);
    auto off = removableSizes(editor, &footprint, false, {"Locked"});
    EXPECT_EQ(off, (std::map<std::string, std::int64_t>{{"/apps/editor.desktop", 1000}, {"/h/.cache/editor", 15}}));
    auto on = removableSizes(editor, &footprint, true, {"Locked"});
    EXPECT_EQ(on.size(), 3u);
    EXPECT_EQ(spaceYouCanFree(editor, &footprint, on), 1035);
    // Select all compares counts only.
    EXPECT_TRUE(allSelected({"a", "b", "c"}, on));
    EXPECT_FALSE(allSelected({"/h/.cache/editor"}, on));
    EXPECT_EQ(tally({}, on), "0/3 \u00B7 " + formatByteCount(0));
}

TEST(AppProfileFacts, LocationLineLeavesOutAMissingDeveloper) {
    EXPECT_EQ(locationLine(profiledApp("A", "/home/sam/Applications/A.AppImage"), "/home/sam"), "~/Applications");
    EXPECT_EQ(locationLine(profiledApp("A", "/usr/share/applications/a.desktop", "KDE"), "/home/sam"),
              "KDE \u00B7 /usr/share/applications");
}

}  // namespace
}  // namespace appProfileFactsTest
}  // namespace vantry
