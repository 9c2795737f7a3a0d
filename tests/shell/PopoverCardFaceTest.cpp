/*
 * Checks how a card's face is derived from its content. The PopoverCardFace functions are called
 * directly with hand-built content: they choose the value area, the spoken text, the evidence
 * rows, the text sizes and the share segments. Two tests go through PopoverWidgetCard instead, one
 * for fitting a sentence's font and one for a reading that failed, and only those two need the
 * application object.
 */
#include "app/PopoverCardFace.h"
#include "app/views/PopoverWidgetCard.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverCardFaceTest {
namespace {

using namespace PopoverCardFace;
using AreaKind = ValueArea::Kind;

// Rows differ only in their id, which is enough to see which of them were kept and in what order.
WidgetEvidenceRow row(const std::string& id) { return {id, WidgetArtworkRef::symbol("app"), id, std::nullopt, {}}; }

TEST(PopoverCardFace, EachArchetypeFillsItsValueArea) {
    SplitContent split{"42", "%", "of memory in use", {}, 0.42, "memorychip"};
    DialContent dial{{"gauge", "Speed"}, 0.3, "Calm", "30 %", "Nothing is slowing it"};
    SentenceContent sentence{{"sparkles", "Apps"}, "Three apps were never opened", {}, {}, {}, {}, {}};
    ListContent list{{"doc", "Downloads"}, 12, "4.1 GB in all", 0.2, {row("a"), row("b"), row("c")}};
    // Five artworks and no text: with nothing to read, the pictures take the value area, and it
    // keeps three of them.
    ProposalContent artworkOnly{{"trash", "Trash"}, {}, {}, {}, {},
                                {WidgetArtworkRef::symbol("a"), WidgetArtworkRef::symbol("b"),
                                 WidgetArtworkRef::symbol("c"), WidgetArtworkRef::symbol("d"),
                                 WidgetArtworkRef::symbol("e")},
                                {}, {}};
    ProposalContent bare{{"trash", "Trash"}, {}, {}, {}, {}, {}, {}, {}};
    ProposalContent captioned{{"trash", "Trash"}, {}, {}, {}, "Empty for now", {}, {}, {}};
    struct Case {
        const char* what;
        WidgetContent content;
        AreaKind kind;
        std::string text;  // the figure's value or the sentence
        std::string spoken;
    };
    // The spoken text is the value and its caption joined by a comma. Units and secondary figures
    // stay out of it: neither the split's "%" nor the dial's "30 %" is spoken.
    const std::vector<Case> cases{
        {"split: figure, caption spoken after the value (not the unit)", split, AreaKind::figure, "42",
         "42, of memory in use"},
        {"dial: figure and its headline", dial, AreaKind::figure, "Calm", "Calm, Nothing is slowing it"},
        {"sentence: the sentence", sentence, AreaKind::sentence, "Three apps were never opened",
         "Three apps were never opened"},
        {"list: the found count", list, AreaKind::figure, "12", "12, 4.1 GB in all"},
        {"proposal with a caption only", captioned, AreaKind::sentence, "Empty for now", "Empty for now"},
        {"proposal with artworks only: three of them, nothing spoken", artworkOnly, AreaKind::artwork, "", ""},
        {"proposal with nothing", bare, AreaKind::nothing, "", ""},
    };
    for (const auto& c : cases) {
        const ValueArea area = valueArea(c.content);
        EXPECT_EQ(area.kind, c.kind) << c.what;
        // The figure is read only when the kind says there is one. For the other kinds the
        // sentence is compared, and it must be empty for artwork and for nothing.
        EXPECT_EQ(area.kind == AreaKind::figure ? area.figure->value : area.sentence, c.text) << c.what;
        EXPECT_EQ(spokenValue(c.content), c.spoken) << c.what;
    }
    EXPECT_EQ(valueArea(artworkOnly).artworks.size(), 3u);
    EXPECT_EQ(valueArea(split).figure->unit, std::optional<std::string>("%"));
}

// A block takes the first two of three rows, while a wide cell or a band lists none even though
// the content has them. A list with a single row gives that one, without filling up to two.
TEST(PopoverCardFace, OnlyABlockListsTwoEvidenceRows) {
    ListContent list{{"doc", "Downloads"}, 3, "", 0, {row("a"), row("b"), row("c")}};
    EXPECT_EQ(evidenceRows(list, PopoverSize::block).size(), 2u);
    EXPECT_TRUE(evidenceRows(list, PopoverSize::wide).empty());
    EXPECT_TRUE(evidenceRows(list, PopoverSize::band).empty());
    ListContent one{{"doc", "Downloads"}, 1, "", 0, {row("a")}};
    ASSERT_EQ(evidenceRows(one, PopoverSize::block).size(), 1u);
    EXPECT_EQ(evidenceRows(one, PopoverSize::block)[0].id, "a");
}

// The narrow small cell gets two lines for a sentence, whereas the wide cell and the band keep to
// one.
TEST(PopoverCardFace, TextSizesFollowTheCell) {
    EXPECT_EQ(metrics(PopoverSize::small).figure, 15);
    EXPECT_EQ(metrics(PopoverSize::wide).sentenceLines, 1);
    EXPECT_EQ(metrics(PopoverSize::band).sentenceLines, 1);
    EXPECT_EQ(metrics(PopoverSize::small).sentenceLines, 2);
    EXPECT_EQ(metrics(PopoverSize::block).figure, 21);
    EXPECT_EQ(metrics(PopoverSize::slab).unit, 12);
}

TEST(PopoverCardFace, ASentenceShrinksRatherThanBreakAWord) {
    test::ensureApp();
    QFont semibold = kitFont(FontSpec{15, FontWeight::semibold});
    const QFontMetricsF full(semibold);
    const QString text = QStringLiteral("Restarted today");
    // A cell a little narrower than its longest word at full size.
    const double width = full.horizontalAdvance(QStringLiteral("Restarted")) * 0.9;
    // With two lines allowed the sentence can wrap between words, so only the longest word limits
    // the size. At 0.9 of the room it needs, the font has to drop below 15 but may not go under
    // 11.
    const QFont two = PopoverWidgetCard::sentenceFont(semibold, text, width, 2);
    EXPECT_LT(two.pixelSize(), 15);
    EXPECT_GE(two.pixelSize(), 11);
    EXPECT_LE(QFontMetricsF(two).horizontalAdvance(QStringLiteral("Restarted")), width);
    // Room enough: the full size.
    EXPECT_EQ(PopoverWidgetCard::sentenceFont(semibold, text, full.horizontalAdvance(text), 2).pixelSize(), 15);
    // One line fits the whole sentence's width, no smaller than three quarters.
    const QFont one = PopoverWidgetCard::sentenceFont(semibold, text, 10, 1);
    // Ten pixels are too few at any size, so this shows the lower limit: three quarters of 15 is
    // 11.25, held as 11 whole pixels.
    EXPECT_EQ(one.pixelSize(), 11);
}

// Shares are scaled only when their sum exceeds one: 2 and 2 add up to 4, so each becomes 0.5,
// while 0.3 and 0.2 stay as they are. A sum of zero yields no segments at all.
TEST(PopoverCardFace, ShareSegmentsAreFractionsOfOneWhole) {
    struct Case {
        const char* what;
        std::vector<double> shares;
        std::vector<double> segments;
    };
    const std::vector<Case> cases{
        {"under one: their own size", {0.3, 0.2}, {0.3, 0.2}},
        {"over one: scaled to fill", {2, 2}, {0.5, 0.5}},
        {"five: four drawn", {0.1, 0.1, 0.1, 0.1, 0.1}, {0.1, 0.1, 0.1, 0.1}},
        {"a negative share counts in the sum", {-0.2, 0.5}, {-0.2, 0.5}},
        {"a sum of zero: the track alone", {0.5, -0.5}, {}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        const auto segments = shareSegments(c.shares);
        // Sizes are asserted first, because the loop indexes both vectors with the same i.
        ASSERT_EQ(segments.size(), c.segments.size()) << c.what;
        for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_NEAR(segments[i], c.segments[i], 1e-9) << c.what;
    }
}

// A card still waiting for its reading stands as bones; one whose reading
// failed says so and never waits for good.
TEST(PopoverCardFace, AFailedReadingSaysWhatItCouldNotRead) {
    test::ensureApp();
    struct Case {
        const char* name;
        std::optional<BentoCard> card;
        bool unavailable;
        QString spoken;
    };
    // Applicable but without a returned scan: the card exists and still has no answer, so it must
    // speak the same words as having no card at all.
    BentoCard waiting;
    waiting.widget = BentoWidget::awake;
    waiting.reading.widget = BentoWidget::awake;
    waiting.reading.applicable = true;
    // Starts as a copy of the waiting card, so the returned scan and the failed probe are the only
    // differences between the two cases.
    BentoCard failed = waiting;
    failed.reading.scanReturned = true;
    failed.reading.probeFailed = true;
    const std::vector<Case> cases{
        {"no card yet", std::nullopt, false, QStringLiteral("still reading")},
        {"waiting for its answer", waiting, false, QStringLiteral("still reading")},
        {"the read failed", failed, true, QStringLiteral("Couldn't read what kept this computer awake")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopoverWidgetCard card(BentoWidget::awake);
        card.setReading(c.card, WidgetGround::ink, PopoverSize::small, {});
        EXPECT_EQ(card.unavailable(), c.unavailable);
        EXPECT_EQ(card.accessibleValue(), c.spoken);
        // Gives the card a real size before it is grabbed, so that each of the three states runs
        // through its painting code.
        card.resize(120, 60);
        card.grab();  // paints without a warning either way
    }
}

}  // namespace
}  // namespace popoverCardFaceTest
}  // namespace vantry
