#include "quicktools/QuickToolCatalogue.h"
#include "quicktools/QuickToolOptions.h"

#include "base/RawEnum.h"

#include <gtest/gtest.h>

namespace vantry {
namespace quickToolCatalogueTest {
namespace {

using Row = QuickToolOptionRow;

TEST(QuickToolCatalogue, EveryToolHasItsSymbolsTitleAndExplanation) {
    const struct {
        QuickToolID tool;
        const char* on;
        const char* off;
        const char* longTitle;
        bool isSwitch;
    } cases[] = {
        {QuickToolID::dns, "arrow.triangle.2.circlepath", "arrow.triangle.2.circlepath", "Forget saved website addresses", false},
        {QuickToolID::ip, "globe", "globe", "Copy this computer's address", false},
        {QuickToolID::ports, "powerplug", "powerplug", "See what is listening", false},
        {QuickToolID::strip, "wand.and.stars", "wand.and.stars", "Paste what you copied as plain text", false},
        {QuickToolID::mic, "mic.slash.fill", "mic.fill", "Mute the microphone", true},
        {QuickToolID::files, "eye.fill", "eye", "Show hidden files", true},
        {QuickToolID::present, "tv.fill", "tv", "Sharing my screen", true},
        {QuickToolID::awake, "cup.and.saucer.fill", "cup.and.saucer", "Keep this computer awake", true},
        {QuickToolID::eject, "eject.fill", "eject.fill", "Eject every external drive", false},
    };
    ASSERT_EQ(std::size(cases), allCases<QuickToolID>().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.tool)));
        EXPECT_EQ(QuickToolCatalogue::symbol(c.tool), c.on);
        EXPECT_EQ(QuickToolCatalogue::faceSymbol(c.tool, true), c.on);
        EXPECT_EQ(QuickToolCatalogue::faceSymbol(c.tool, false), c.off);
        EXPECT_EQ(QuickToolCatalogue::longTitle(c.tool), c.longTitle);
        EXPECT_EQ(QuickToolCatalogue::isSwitch(c.tool), c.isSwitch);
        const std::string explanation = QuickToolCatalogue::explanation(c.tool);
        ASSERT_FALSE(explanation.empty());
        EXPECT_EQ(explanation.back(), '.');
    }
}

TEST(QuickToolOptionBuilders, EmptyListsGiveNoPortsOrEjectOptions) {
    EXPECT_FALSE(QuickToolOptions::ports({}));
    EXPECT_FALSE(QuickToolOptions::eject({}));
    EXPECT_EQ(QuickToolOptions::ip({}).rows.size(), 3u);
}

TEST(QuickToolOptionBuilders, OnePortGivesTheAllRowAndItsOwnBothHeld) {
    const auto options = QuickToolOptions::ports({{"5173", 5173, "web"}});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->tool, QuickToolID::ports);
    EXPECT_EQ(options->title, "End what is holding");
    EXPECT_EQ(options->footnote, "Anything unsaved in these is lost.");
    const std::vector<Row> expected{
        {"all", "All 1 of them", std::nullopt, Row::Role::plainPress, Row::Glyph{"powerplug"}, true, std::nullopt},
        {"5173", "Port 5173", "web", Row::Role::subject, Row::Glyph{"powerplug"}, true, std::nullopt},
    };
    EXPECT_EQ(options->rows, expected);
}

TEST(QuickToolOptionBuilders, DrivesInUseAreUnavailableAndAllOfThemOnlyWhenEveryOneIs) {
    const QuickToolDrive stick{"d1", "Stick", std::string("32 GB"), std::nullopt};
    const QuickToolDrive backup{"d2", "Backup", std::string("2 TB"), std::string("rsync")};
    const QuickToolDrive bare{"d3", "Bare", std::nullopt, std::nullopt};

    const auto some = QuickToolOptions::eject({stick, backup, bare});
    ASSERT_TRUE(some);
    EXPECT_EQ(some->title, "Eject");
    EXPECT_EQ(some->footnote, "Wait for the light to go out before unplugging.");
    const std::vector<Row> expected{
        {"all", "All of them", std::nullopt, Row::Role::plainPress, Row::Glyph{"eject.fill"}, false, std::nullopt},
        {"d1", "Stick", "32 GB", Row::Role::subject, Row::Glyph{"externaldrive"}, false, std::nullopt},
        {"d2", "Backup", "in use by rsync", Row::Role::subject, Row::Glyph{"externaldrive"}, false, "in use by rsync"},
        {"d3", "Bare", std::nullopt, Row::Role::subject, Row::Glyph{"externaldrive"}, false, std::nullopt},
    };
    EXPECT_EQ(some->rows, expected);

    const auto every = QuickToolOptions::eject({backup});
    ASSERT_TRUE(every);
    EXPECT_EQ(every->rows[0].unavailable, "every drive is in use");
}

TEST(QuickToolOptionBuilders, AddressesShowWhatIsKnownAndStayAvailable) {
    const auto options = QuickToolOptions::ip({std::string("192.168.1.20"), std::nullopt, std::string("studio")});
    EXPECT_EQ(options.title, "Copy this computer's");
    EXPECT_FALSE(options.footnote);
    const std::vector<Row> expected{
        {"network", "Network address", "192.168.1.20", Row::Role::plainPress, Row::Chosen{true}, false, std::nullopt},
        {"internet", "Internet address", std::nullopt, Row::Role::subject, Row::Chosen{false}, false, std::nullopt},
        {"name", "Computer name", "studio", Row::Role::subject, Row::Chosen{false}, false, std::nullopt},
    };
    EXPECT_EQ(options.rows, expected);
}

}  // namespace
}  // namespace quickToolCatalogueTest
}  // namespace vantry
