#include "overview/BentoCard.h"
#include "overview/ColorFromHex.h"
#include "overview/TileChart.h"
#include "overview/WidgetCardLook.h"
#include "overview/WidgetState.h"
#include "support/TestEnvironment.h"

#include "ui/ColorMath.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace widgetCardVocabularyTest {
namespace {

using test::kNaN;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

WidgetReading reading(BentoWidget widget = BentoWidget::space) {
    WidgetReading r;
    r.widget = widget;
    r.applicable = true;
    r.scanReturned = true;
    return r;
}

TEST(WidgetStateTest, TheFirstRuleThatHoldsDecides) {
    using S = WidgetState;
    struct Case {
        const char* name;
        WidgetReading reading;
        bool arranging;
        S pointer;
        std::optional<S> expected;
    };
    auto with = [](auto change) {
        WidgetReading r = reading();
        change(r);
        return r;
    };
    const Case cases[] = {
        {"not applicable, whatever else", with([](auto& r) { r.applicable = false, r.needsYou = true; }), false,
         S::hover, std::nullopt},
        {"not applicable while arranging", with([](auto& r) { r.applicable = false; }), true, S::resting,
         std::nullopt},
        {"arranging before the probe answered", with([](auto& r) { r.scanReturned = false; }), true, S::resting,
         S::arranging},
        {"arranging over a failed probe", with([](auto& r) { r.probeFailed = true; }), true, S::hover, S::arranging},
        {"failed but not returned is loading", with([](auto& r) { r.probeFailed = true, r.scanReturned = false; }),
         false, S::resting, S::loading},
        {"failed outranks needs you", with([](auto& r) { r.probeFailed = true, r.needsYou = true; }), false,
         S::resting, S::unavailable},
        {"needs you outranks learning", with([](auto& r) { r.needsYou = true, r.learning = true; }), false, S::hover,
         S::needsYou},
        {"learning outranks hover", with([](auto& r) { r.learning = true; }), false, S::hover, S::learning},
        {"otherwise the pointer", reading(), false, S::hover, S::hover},
        {"otherwise at rest", reading(), false, S::resting, S::resting},
    };
    for (const Case& c : cases) EXPECT_EQ(widgetState(c.reading, c.arranging, c.pointer), c.expected) << c.name;
}

TEST(WidgetStateTest, RawValuesMatchOnlyExactly) {
    EXPECT_EQ(enumFromRaw<WidgetGround>("ink"), WidgetGround::ink);
    for (const char* text : {"Ink", "paper ", "", "inks"}) EXPECT_FALSE(enumFromRaw<WidgetGround>(text)) << text;
    EXPECT_EQ(enumFromRaw<WidgetState>("needsYou"), WidgetState::needsYou);
    EXPECT_FALSE(enumFromRaw<WidgetState>("needsyou"));
    EXPECT_EQ(enumFromRaw<WidgetTone>("magenta"), WidgetTone::magenta);
    EXPECT_FALSE(enumFromRaw<WidgetTone>("Magenta"));
}

TEST(WidgetToneTest, TheReadingOutranksTheWidgetsOwnTone) {
    struct Case {
        const char* name;
        BentoWidget widget;
        bool needsYou, isGain, isNeutral;
        WidgetTone expected;
    } cases[] = {
        {"needs you and good news", BentoWidget::battery, true, true, false, WidgetTone::amber},
        {"good news and neutral", BentoWidget::space, false, true, true, WidgetTone::green},
        {"neutral", BentoWidget::temperature, false, false, true, WidgetTone::neutral},
        {"battery's own", BentoWidget::battery, false, false, false, WidgetTone::green},
        {"the Trash's own", BentoWidget::bin, false, false, false, WidgetTone::teal},
        {"space's own", BentoWidget::space, false, false, false, WidgetTone::violet},
        {"iCloud's own", BentoWidget::iCloud, false, false, false, WidgetTone::blue},
        {"temperature's own", BentoWidget::temperature, false, false, false, WidgetTone::pink},
        {"this computer's own", BentoWidget::thisMac, false, false, false, WidgetTone::standard},
    };
    for (const auto& c : cases) {
        BentoCard card;
        card.widget = BentoWidget::apps;  // the tone follows the reading's widget
        card.reading = reading(c.widget);
        card.reading.needsYou = c.needsYou;
        card.reading.isGain = c.isGain;
        card.reading.isNeutral = c.isNeutral;
        EXPECT_EQ(card.tone(), c.expected) << c.name;
    }
}

TEST(WidgetToneTest, OnlyFourTonesChangeWithTheGround) {
    for (WidgetTone tone : allCases<WidgetTone>()) {
        const bool differs = toneColor(tone, WidgetGround::paper) != toneColor(tone, WidgetGround::ink);
        const bool expected = tone == WidgetTone::standard || tone == WidgetTone::green ||
                              tone == WidgetTone::amber || tone == WidgetTone::neutral;
        EXPECT_EQ(differs, expected) << rawValue(tone);
    }
    EXPECT_EQ(toneColor(WidgetTone::standard, WidgetGround::ink).name(), "violet");
    EXPECT_EQ(toneColor(WidgetTone::amber, WidgetGround::ink).name(), "widget-amber-ink");
    // Neutral is the ground's own text colour.
    EXPECT_EQ(toneColor(WidgetTone::neutral, WidgetGround::paper).name(), "widget-ink");
    EXPECT_EQ(toneColor(WidgetTone::neutral, WidgetGround::ink).name(), "widget-ink-body");
    // A tile is drawn in the paper colour, but the standard tile in its own violet.
    EXPECT_EQ(tileColor(WidgetTone::standard).name(), "widget-tile-violet");
    EXPECT_EQ(tileColor(WidgetTone::green).name(), "widget-battery-paper");
    EXPECT_EQ(tileColor(WidgetTone::neutral).name(), "widget-ink-deep");
}

// Each card reads in the scheme the desktop chose: in dark both grounds are
// dark (the paper at decision 18's starting value), under a light ink, and
// no lighter than in light; every tone reads on both dark grounds.
TEST(WidgetCardLookTest, BothGroundsReadDarkInTheDarkScheme) {
    EXPECT_EQ(paletteColor(WidgetCardLook{WidgetGround::paper}.groundColor(), ColorScheme::dark), Rgba::hex(0x1D2127));
    for (WidgetGround ground : {WidgetGround::paper, WidgetGround::ink}) {
        const WidgetCardLook look{ground};
        const double dark = luminance(paletteColor(look.groundColor(), ColorScheme::dark));
        const double light = luminance(paletteColor(look.groundColor(), ColorScheme::light));
        const double ink = luminance(paletteColor(look.ink(), ColorScheme::dark));
        EXPECT_LT(dark, 0.03) << rawValue(ground) << " reads dark";
        EXPECT_LE(dark, light) << rawValue(ground);
        EXPECT_GE(contrastRatio(ink, dark), 7.0) << rawValue(ground) << "'s ink on it";
        for (WidgetTone tone : allCases<WidgetTone>()) {
            const double accent = luminance(paletteColor(toneColor(tone, ground), ColorScheme::dark));
            EXPECT_GE(contrastRatio(accent, dark), 3.0) << rawValue(tone) << " on " << rawValue(ground);
        }
    }
}

BentoCard dialCard(double fraction) {
    return BentoCard{BentoWidget::iCloud, reading(BentoWidget::iCloud),
                     WidgetContent(DialContent{{"icloud", "iCloud", false}, fraction, "62%", "used", "Plenty left"})};
}

TEST(BentoCardTest, CardsAreEqualFieldByFieldAndANumberThatIsNoneBecomesZero) {
    EXPECT_EQ(dialCard(0.4), dialCard(0.4));
    EXPECT_NE(dialCard(0.4), dialCard(0.41));
    // Without content, widget and reading decide.
    EXPECT_EQ((BentoCard{BentoWidget::bin, reading(BentoWidget::bin), std::nullopt}),
              (BentoCard{BentoWidget::bin, reading(BentoWidget::bin), std::nullopt}));
    EXPECT_NE((BentoCard{BentoWidget::bin, reading(BentoWidget::bin), std::nullopt}), dialCard(0));

    for (double bad : {kNaN, kInfinity, -kInfinity}) {
        const BentoCard card = dialCard(bad);
        EXPECT_EQ(card, card);
        EXPECT_EQ(card, dialCard(0));
    }

    LedgerContent ledger;
    ledger.parts = {{"apps", "Apps", "12 GB", kNaN, WidgetTone::violet}};
    ledger.remainder = kInfinity;
    ledger.numeric = kNaN;
    const WidgetContent content(ledger);
    EXPECT_EQ(content, content);
    EXPECT_EQ(content.as<LedgerContent>()->parts[0].share, 0);
    EXPECT_EQ(content.as<LedgerContent>()->remainder, 0);
    EXPECT_FALSE(content.as<LedgerContent>()->numeric);  // no figure to roll to

    TraceContent trace;
    trace.samples = {0.2, kNaN, 0.4};
    trace.second = {-kInfinity};
    const WidgetContent traced(trace);
    EXPECT_EQ(traced.as<TraceContent>()->samples, (std::vector<double>{0.2, 0, 0.4}));
    EXPECT_EQ(traced.as<TraceContent>()->second, (std::vector<double>{0}));

    StatBlockContent block;
    block.arc = kNaN;
    RosterContent roster;
    roster.rings = {{"mouse", "Mouse", "computermouse", kNaN, "—", false}};
    RankingContent ranking;
    ranking.shares = {kNaN, 0.5};
    for (const WidgetContent& made : {WidgetContent(block), WidgetContent(roster), WidgetContent(ranking)})
        EXPECT_EQ(made, made);
    EXPECT_EQ(WidgetContent(block).as<StatBlockContent>()->arc, 0.0);
}

TEST(BentoCardTest, ArtworkReferencesCompareByCaseAndPayload) {
    EXPECT_EQ(WidgetArtworkRef::trash(true), WidgetArtworkRef::trash(true));
    EXPECT_NE(WidgetArtworkRef::trash(true), WidgetArtworkRef::trash(false));
    EXPECT_EQ(WidgetArtworkRef::thisMac(), WidgetArtworkRef::thisMac());
    EXPECT_NE(WidgetArtworkRef::app("/Applications/Foo.app"), WidgetArtworkRef::file("/Applications/Foo.app"));
    // The case's position in the content model's order is what is hashed.
    using K = WidgetArtworkRef::Kind;
    const K order[] = {K::app, K::file, K::symbol, K::remembered, K::thisMac, K::volume, K::trash};
    for (int position = 0; position < 7; ++position) EXPECT_EQ(static_cast<int>(order[position]), position);
    EXPECT_NE(std::hash<WidgetArtworkRef>()(WidgetArtworkRef::trash(true)),
              std::hash<WidgetArtworkRef>()(WidgetArtworkRef::trash(false)));
}

TEST(BentoCardTest, ThePopoverReadsOneFieldPerAccessor) {
    LedgerContent bare;
    bare.title = "Macintosh HD";
    bare.value = "212";
    bare.unit = "GB";
    const WidgetContent ledger(bare);
    EXPECT_EQ(ledger.symbol(), std::nullopt);
    EXPECT_EQ(ledger.title(), "Macintosh HD");
    EXPECT_EQ(ledger.figure(), (WidgetContent::Figure{"212", "GB"}));
    EXPECT_EQ(ledger.summary(), std::nullopt);  // no subtitle, no whole
    EXPECT_TRUE(ledger.shares().empty());
    bare.whole = "of 500 GB";
    EXPECT_EQ(WidgetContent(bare).summary(), "of 500 GB");
    bare.subtitle = "Startup disk";
    EXPECT_EQ(WidgetContent(bare).summary(), "Startup disk");

    ProposalContent proposal;
    proposal.subject = {"trash", "Trash", false};
    proposal.heroUnit = "GB";
    proposal.caption = "Nothing waiting to be removed";
    const WidgetContent bin(proposal);
    EXPECT_EQ(bin.figure(), std::nullopt);  // a unit without a figure is no figure
    EXPECT_EQ(bin.summary(), "Nothing waiting to be removed");
    EXPECT_EQ(bin.symbol(), "trash");

    ListContent list;
    list.totalCaption = "found";
    list.fraction = 0.3;
    EXPECT_EQ(WidgetContent(list).figure(), (WidgetContent::Figure{"0", std::nullopt}));
    EXPECT_EQ(WidgetContent(list).shares(), (std::vector<double>{0.3}));

    RosterContent roster;
    roster.symbol = "square.grid.2x2";
    roster.title = "3 apps unused";
    EXPECT_EQ(WidgetContent(roster).title(), std::nullopt);  // the label, absent here
    EXPECT_EQ(WidgetContent(roster).summary(), "3 apps unused");
    EXPECT_EQ(WidgetContent(roster).archetype(), WidgetArchetype::roster);

    // A sentence card's line is the sentence as read: no emphasis marks, no
    // picture places, each subject named once.
    const struct {
        const char* sentence;
        std::vector<std::string> names;
        const char* line;
    } sentences[] = {
        {"\uFFFC dash is keeping the **processor** busy", {"dash"}, "dash is keeping the processor busy"},
        {"This computer is **running short of memory**", {}, "This computer is running short of memory"},
        {"\uFFFC and \uFFFC are *both* busy", {"Mail", "Music"}, "Mail and Music are both busy"},
        {"Keep 2 * 3 as written", {}, "Keep 2 * 3 as written"},
    };
    for (const auto& c : sentences) {
        SentenceContent sentence;
        sentence.sentence = c.sentence;
        sentence.subjectNames = c.names;
        EXPECT_EQ(WidgetContent(sentence).summary(), c.line) << c.sentence;
    }
}

TEST(TileChartTest, ChartsAreEqualOnlyWithEqualPayloads) {
    using C = TileChart;
    EXPECT_EQ(C(), C(C::None{}));
    EXPECT_NE(C(C::Area{{}, 0.0, std::nullopt}), C(C::Area{{}, std::nullopt, std::nullopt}));
    EXPECT_NE(C(C::Month{{Color("red"), Color("teal")}}), C(C::Month{{Color("teal"), Color("red")}}));
    EXPECT_NE(C(C::Icons{{"/a"}, "+2"}), C(C::Icons{{"/a"}, std::nullopt}));
    EXPECT_NE(C(C::Area{{}, std::nullopt, TrendLine{0, 1}}), C(C::Area{{}, std::nullopt, TrendLine{0, 0.9}}));
    EXPECT_NE(C(C::Composition{0.5}), C(C::Segments{{{"a", 0.5, Color("red")}}}));
    const C bad(C::Composition{kNaN});
    EXPECT_EQ(bad, bad);
}

TEST(ColorFromHexTest, LowTwentyFourBitsOfAHexNumberElseBlack) {
    const Rgba orange{1, 128 / 255.0, 0, 1};
    const Rgba black{0, 0, 0, 1};
    struct Case {
        const char* text;
        Rgba expected;
    } cases[] = {
        {"FF8000", orange},    {"#FF8000", orange}, {"#ff8000", orange},   {"1FF8000", orange},
        {"+FF8000", orange},   {"#+ff8000", orange}, {"FFFFFFFFFFFF8000", orange},
        {"", black},           {"#", black},         {"FG8000", black},   {"-FF8000", black},
        {"##FF8000", black},   {"FF 8000", black},   {"10000000000000000", black}, {"++FF", black},
    };
    for (const auto& c : cases) EXPECT_EQ(colorFromHex(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace widgetCardVocabularyTest
}  // namespace vantry
