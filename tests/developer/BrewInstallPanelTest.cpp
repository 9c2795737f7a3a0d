// The Homebrew install sheet says what is true here: without Homebrew it
// offers no search at all, and a search that found nothing says so for the
// query that was searched.
#include "ToolsPageFixture.h"

namespace vantry {
namespace brewInstallPanelTest {
namespace {

BrewInstallPanel* openSheet(DesktopToolsView& view) {
    view.show();
    view.setTab(ToolsSubTab::homebrew);
    view.showInstall(true);
    return view.installSheet() ? view.installSheet()->findChild<BrewInstallPanel*>() : nullptr;
}

TEST_F(ToolsPageTest, WithoutHomebrewTheSheetSaysSoAndTakesNoSearch) {
    state.setBrewInstalled(false);
    auto view = page();
    auto* panel = openSheet(*view);
    ASSERT_TRUE(panel);
    callsAndClear();
    EXPECT_TRUE(test::findText(panel, "Homebrew is not installed on this computer, so there is nothing to search or "
                                      "install from it."));
    EXPECT_FALSE(test::findText(panel, "Type at least 2 characters, then Search."));
    EXPECT_FALSE(panel->field()->isEnabled());
    EXPECT_FALSE(panel->searchButton()->isEnabled());
    panel->field()->setText("wget");
    EXPECT_FALSE(panel->searchButton()->isEnabled()) << "a query long enough still has nothing to search";
    QTest::keyClick(panel->field(), Qt::Key_Return);
    EXPECT_TRUE(callsAndClear().empty()) << "nothing is asked of a tool that is not here";
    // Results left from before are not offered for install either.
    state.setBrewSearchResults({"wget"});
    EXPECT_FALSE(test::findButton(panel, "Install"));

    // Homebrew found by a later scan: the sheet searches again.
    state.setBrewInstalled(true);
    EXPECT_TRUE(panel->field()->isEnabled());
    EXPECT_TRUE(panel->searchButton()->isEnabled());
    EXPECT_TRUE(test::findButton(panel, "Install"));
}

TEST_F(ToolsPageTest, ASearchThatFindsNothingSaysSo) {
    auto view = page();
    auto* panel = openSheet(*view);
    ASSERT_TRUE(panel);
    callsAndClear();
    QTest::keyClicks(panel->field(), "wge");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->searchPending(), 5000);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"searchBrew wge"}));
    // Before the service has run it, the sheet does not claim a result.
    EXPECT_TRUE(test::findText(panel, "Type at least 2 characters, then Search."));
    state.setBrewSearching(true);
    EXPECT_TRUE(test::findText(panel, "Searching\u2026"));
    state.setBrewSearchResults({});
    state.setBrewSearching(false);
    EXPECT_TRUE(test::findText(panel, "No formula or cask matches \u201Cwge\u201D."));
    EXPECT_FALSE(test::findText(panel, "Type at least 2 characters, then Search."));

    // A query too short asks nothing, and the note goes back to what to type.
    panel->field()->clear();
    QTest::keyClicks(panel->field(), "w");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->searchPending(), 5000);
    EXPECT_TRUE(test::findText(panel, "Type at least 2 characters, then Search."));

    // A search by Return that finds something lists it, and no note.
    panel->field()->setText("jq");
    QTest::keyClick(panel->field(), Qt::Key_Return);
    state.setBrewSearching(true);
    state.setBrewSearchResults({"jq"});
    state.setBrewSearching(false);
    EXPECT_TRUE(test::findButton(panel, "Install"));
    EXPECT_FALSE(test::findText(panel, "No formula or cask matches \u201Cjq\u201D."));
}

}  // namespace
}  // namespace brewInstallPanelTest
}  // namespace vantry
