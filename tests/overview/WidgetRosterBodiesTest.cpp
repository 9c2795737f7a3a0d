/*
 * Builds each widget body from a content value, puts it in a card of a given size and compares the
 * placed rectangles, spoken texts, colours and opacities with expected numbers. The layouts share
 * a frame: a 20 inset on ordinary content, with bands, curves and strips running to the card's
 * edge. Several tests then call setContent or setLook on the live body or card and read its parts
 * again, since content can add or remove parts and a look can recolour or fade them.
 */
#include "WidgetBodiesFixture.h"

namespace vantry {
namespace widgetRosterBodiesTest {
namespace {

// --- almanac

std::vector<MonthDay> days(int count, int today) {
    std::vector<MonthDay> month;
    // Days count from 1, and every day before today belongs to the run. days(31, 18) gives 17
    // inRun, one today and 13 ahead; days(n, n) has none ahead. MonthDay::beforeRun is not
    // produced here.
    for (int day = 1; day <= count; ++day) {
        month.push_back(day < today ? MonthDay::inRun : day == today ? MonthDay::today : MonthDay::ahead);
    }
    return month;
}

// Only a small card with a foot gives up its grid; the other three combinations keep it. The grid
// band follows the size alone, 52 on small and 74 on wide, and is the same even when the grid is
// hidden.
TEST_F(WidgetBodiesTest, AnAlmanacShowsItsGridAndBandByWidthClassAndFoot) {
    struct Case {
        WidgetSize size;
        bool foot;
        bool grid;
        double band;
    };
    const Case cases[] = {
        {WidgetSize::small, true, false, 52},
        {WidgetSize::small, false, true, 52},
        {WidgetSize::wide, true, true, 74},
        {WidgetSize::wide, false, true, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.size) << " foot " << c.foot);
        AlmanacContent content{{"restart", "Restart", false}, "Running for 15 days", std::string("Since the 3rd"),
                               days(31, 18), std::nullopt};
        if (c.foot) content.foot = WidgetActionFoot{"Restart", std::nullopt, true, false, std::nullopt};
        auto* body = new AlmanacBody(content, [] {});
        auto card = inCard(body, c.size);
        EXPECT_EQ(body->showsGrid(), c.grid);
        EXPECT_EQ(body->grid()->isVisible(), c.grid);
        EXPECT_DOUBLE_EQ(body->gridBand(), c.band);
        // This is the bottom of the inset content. A grid without a foot ends here, while a foot's
        // band bleeds through the inset, hence the bottom + 20 in the last branch.
        const double bottom = cardSize(c.size).height() - 20;
        // The last branch reads band() without a check, which holds because the one case with no
        // grid has a foot. A new case with neither would break that.
        if (c.grid && c.foot) {
            EXPECT_NEAR(placed(body->band()).top() - placed(body->grid()).bottom(), 14, 0.5);
        } else if (c.grid) {
            EXPECT_NEAR(placed(body->grid()).bottom(), bottom, 0.5);
        } else {
            EXPECT_NEAR(placed(body->band()).bottom(), bottom + 20, 0.5);
        }
        EXPECT_EQ(spokenName(body), "Running for 15 days");
        EXPECT_EQ(spokenValue(body), "Since the 3rd");
    }
}

TEST_F(WidgetBodiesTest, AWideRestartCardKeepsItsWholeHoldBandOnTheCard) {
    // The restart card after 16 days: caption, a month of two rows, and the hold band.
    for (int length : {28, 31}) {
        AlmanacContent content{{"power", "Restart", false}, "Not restarted in 16 days",
                               std::string("Closes everything you have open"), days(length, 16),
                               WidgetActionFoot{"Restart", std::string("Hold to restart"), true, false, std::nullopt}};
        auto* body = new AlmanacBody(content, [] {});
        auto card = inCard(body, WidgetSize::wide);
        const double bottom = cardSize(WidgetSize::wide).height();
        EXPECT_NEAR(placed(body->band()).bottom(), bottom, 0.5) << length;
        EXPECT_NEAR(placed(body->band()).top() - placed(body->grid()).bottom(), 14, 0.5) << length;
        // The grid is measured up from the band, so a taller month pushes it towards the caption;
        // this is the check that they don't overlap.
        EXPECT_GE(placed(body->grid()).top(), placed(body->caption()).bottom()) << length;
    }
}

TEST_F(WidgetBodiesTest, AnAlmanacGridOfAnyMonthKeepsItsBottomOnTheBandAndRowsGrowUpward) {
    // A 28-day and a 31-day month on a narrow card: the rows a month needs at its cells per row.
    for (int length : {28, 29, 30, 31}) {
        SCOPED_TRACE(length);
        AlmanacContent content{{"restart", "Restart", false}, "Running", std::nullopt, days(length, length), std::nullopt};
        auto* body = new AlmanacBody(content, [] {});
        auto card = inCard(body, WidgetSize::small);
        // The 5 is added to the width because the last cell needs no gap after it: 11 cells of 14
        // and 10 gaps of 5 make exactly 204.
        const int columns = body->grid()->columns();
        EXPECT_EQ(columns, 11);  // a row is 204 wide: (204 + 5) / 19 = 11 cells
        const auto cells = body->grid()->cellRects();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(length));
        // Integer division rounded up. 28 days give (28 + 10) / 11 = 3 rows and 31 give (31 + 10)
        // / 11 = 3, so all four lengths are 3 * 14 + 2 * 5 = 52 high, the small card's grid band.
        const int rows = (length + columns - 1) / columns;
        const QRectF grid = placed(body->grid());
        EXPECT_NEAR(grid.bottom(), kCell - 20, 0.5);
        EXPECT_NEAR(grid.height(), rows * 14 + (rows - 1) * 5, 0.5);
        EXPECT_EQ(spokenValue(body), "");
    }
}

// --- trace

TEST_F(WidgetBodiesTest, ATracesFootLineAppearsForALabelOrAValueAndItsCurveReachesTheEdges) {
    struct Case {
        std::optional<std::string> label;
        std::optional<std::string> value;
        bool foot;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, false},
                          {std::string("Downloading"), std::nullopt, true},
                          {std::nullopt, std::string("1.2 MB/s"), true}};
    for (const Case& c : cases) {
        auto* body = new TraceBody({{"globe", "Network", false}, "Quiet", c.label, c.value, {0.2, 0.5, 0.4}, {}});
        auto card = inCard(body, WidgetSize::wide);
        // footLine() is null when neither a label nor a value is given, so its position is checked
        // only when it exists.
        EXPECT_EQ(body->footLine() != nullptr, c.foot);
        if (body->footLine()) {
            EXPECT_NEAR(placed(body->footLine()).top() - placed(body->headline()).bottom(), 6, 0.5);
        }
        // The curve ignores the 20 inset and touches the left, right and bottom edges of the card.
        const QRectF curve = placed(body->trace());
        EXPECT_EQ(curve.left(), 0);
        EXPECT_EQ(curve.right(), kDouble);
        EXPECT_EQ(curve.bottom(), kCell);
        EXPECT_EQ(spokenName(body), "Quiet");
        // Only the label is spoken. The case with just "1.2 MB/s" shows a foot line but has an
        // empty spoken value.
        EXPECT_EQ(spokenValue(body), QString::fromStdString(c.label.value_or("")));
    }
}

// --- ranking

TEST_F(WidgetBodiesTest, ARankingReadsItsRowsInOrderAndGivesRowsWithoutAShareAnEmptyBar) {
    RankingContent content;
    content.subject = {"moon", "Awake", false};
    content.headline = "Kept awake for 3 hours";
    content.rows = {{"a", WidgetArtworkRef::symbol("gear"), "A", std::string("5"), WidgetIdentityTint{"#FF8000"}},
                    {"b", WidgetArtworkRef::symbol("gear"), "B", std::nullopt, std::nullopt}};
    // One share for two rows: shares match rows by position, and the row past the end of the list
    // draws 0 instead of reading beyond it.
    content.shares = {0.5};
    content.strip = std::vector<RankingHour>(24, RankingHour::of(RankingHour::Kind::asleep));
    auto* body = new RankingBody(content);
    auto card = inCard(body, WidgetSize::tall, WidgetGround::ink);
    // The trailing space is expected: each row is spoken as name, space, value, and B has no
    // value.
    EXPECT_EQ(spokenValue(body), "A 5, B ");
    ASSERT_EQ(body->rows().size(), 2u);
    EXPECT_DOUBLE_EQ(body->rows()[1]->drawnShare(), 0.0);
    const WidgetCardLook look = card->look();
    // #FF8000 is 255, 128, 0, so a row's own tint is used as given; the second row has none and
    // falls back to the accent.
    EXPECT_EQ(toQColor(body->rows()[0]->colour().resolve(look, ColorScheme::light)), QColor(255, 128, 0));
    EXPECT_EQ(body->rows()[1]->colour(), WidgetInk::accent());
    EXPECT_NEAR(placed(body->rows()[1]).top() - placed(body->rows()[0]).bottom(), 11, 0.5);
    // The strip runs along the bottom edge, 16 under the last row.
    const QRectF strip = placed(body->strip());
    EXPECT_EQ(strip.left(), 0);
    EXPECT_EQ(strip.right(), kCell);
    EXPECT_EQ(strip.bottom(), kDouble);
    EXPECT_NEAR(strip.top() - placed(body->rows()[1]).bottom(), 16, 0.5);

    content.rows.clear();
    // The share list still holds 0.5 when the rows are gone, so a share without a row must be
    // tolerated. The strip keeps its place on the bottom edge.
    body->setContent(content);
    EXPECT_EQ(spokenValue(body), "");
    EXPECT_EQ(placed(body->strip()).bottom(), kDouble);
}

// --- roster

TEST_F(WidgetBodiesTest, RosterRingsAreAmberWhenLowOrOnAnAmberCardAndGreenOtherwise) {
    const RosterRing low{"m", "Mouse", "magicmouse", 0.1, "10%", true};
    const RosterRing fine{"k", "Keyboard", "keyboard", 0.9, "90%", false};
    struct Case {
        WidgetTone card;
        const RosterRing* ring;
        WidgetTone colour;
    };
    const Case cases[] = {{WidgetTone::green, &low, WidgetTone::amber},   {WidgetTone::green, &fine, WidgetTone::green},
                          {WidgetTone::blue, &low, WidgetTone::amber},    {WidgetTone::amber, &fine, WidgetTone::amber},
                          {WidgetTone::standard, &fine, WidgetTone::green}};
    for (const Case& c : cases) {
        EXPECT_EQ(RosterBody::ringColour(c.card, *c.ring), WidgetInk::ofTone(c.colour));
    }
    // A card that turns amber turns every ring amber.
    RosterContent content{"keyboard", std::nullopt, {}, 0, "Devices", std::nullopt, {low, fine}};
    auto* body = new RosterBody(content);
    auto card = inCard(body, WidgetSize::wide, WidgetGround::paper, WidgetTone::green, BentoWidget::devices);
    // Ring 1 is the fine one, so its turn to amber can come only from the card's new tone. The
    // change arrives through setLook, with no new content.
    EXPECT_EQ(body->rings()[1]->colour(), WidgetInk::ofTone(WidgetTone::green));
    card->setLook({WidgetGround::paper, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    EXPECT_EQ(body->rings()[1]->colour(), WidgetInk::ofTone(WidgetTone::amber));
    // With rings the state line exists even when there is nothing to write in it; without rings it
    // is null.
    EXPECT_EQ(body->stateLine()->text(), "");
}

TEST_F(WidgetBodiesTest, RosterRingsShareTheRowEquallyEachCentredInItsShare) {
    for (std::size_t count : {1u, 3u}) {
        RosterContent content{"keyboard", std::string("Devices"), {}, 0, "All charged", std::string("Three devices"), {}};
        for (std::size_t i = 0; i < count; ++i) {
            // A fraction of 1.4 must draw as a full ring, 1.0.
            content.rings.push_back({std::to_string(i), "Device", "keyboard", 1.4, "140%", false});
        }
        auto* body = new RosterBody(content);
        auto card = inCard(body, WidgetSize::wide, WidgetGround::paper, WidgetTone::green, BentoWidget::devices);
        // The row is the card's width less 20 and 2 on each side: 440 - 44 = 396. One ring centres
        // at 22 + 198 = 220; three get 132 each and centre at 88, 220 and 352.
        const double share = (kDouble - 40 - 4) / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(placed(body->rings()[i]).center().x(), 22 + share * (i + 0.5), 0.5);
            EXPECT_DOUBLE_EQ(body->rings()[i]->drawnFraction(), 1.0);
        }
        EXPECT_NEAR(placed(body->caption()).top() - placed(body->rings()[0]).bottom(), 10, 0.5);
        EXPECT_NEAR(placed(body->caption()).bottom(), kCell - 20, 1);
        EXPECT_EQ(spokenName(body), "All charged");
        EXPECT_EQ(spokenValue(body), "Three devices");
    }
}

TEST_F(WidgetBodiesTest, ARosterWithoutRingsShowsATileTheMarkAndItsPicturesOverTheHeadline) {
    RosterContent content{"app.badge", std::string("Apps"), {WidgetArtworkRef::symbol("gear")}, 4, "Apps unused",
                          std::nullopt, {}};
    auto* body = new RosterBody(content);
    auto card = inCard(body, WidgetSize::small, WidgetGround::paper, WidgetTone::violet, BentoWidget::apps);
    EXPECT_EQ(body->stateLine(), nullptr);
    ASSERT_NE(body->glyphTile(), nullptr);
    EXPECT_EQ(placed(body->glyphTile()).topLeft(), QPointF(20, 20));
    ASSERT_NE(body->pictures(), nullptr);
    // The only subject is a symbol, which yields no icon but still brings up the stack. With no
    // icon shown, the whole count of 4 is written as "+4".
    EXPECT_EQ(body->pictures()->iconCount(), 0u);
    EXPECT_EQ(body->pictures()->countText(), "+4");
    EXPECT_NEAR(placed(body->headline()).top() - placed(body->pictures()).bottom(), 10, 0.5);
    EXPECT_NEAR(placed(body->headline()).bottom(), kCell - 20, 1);
    EXPECT_EQ(spokenValue(body), "");

    // No subjects: no stack, so the count is not shown.
    content.subjects.clear();
    body->setContent(content);
    EXPECT_EQ(body->pictures(), nullptr);
    // Rings switch the whole layout.
    content.rings = {{"m", "Mouse", "magicmouse", 0.5, "50%", false}};
    // Rings alone pick the layout: the tile goes and the state line appears. Parts are fetched
    // from the body again after each setContent, since a pointer taken earlier may no longer be
    // current.
    body->setContent(content);
    EXPECT_EQ(body->glyphTile(), nullptr);
    EXPECT_NE(body->stateLine(), nullptr);
    EXPECT_EQ(body->rings().size(), 1u);
}

// --- receipt

TEST_F(WidgetBodiesTest, AReceiptSetsEachValueOnItsLabelsFirstBaselineAtTheTrailingEdge) {
    // The three lines cover a label and value that fit, a label that has to wrap, and a value of
    // 120 digits that has to be cut.
    ReceiptContent content{{"gauge.with.dots.needle.67percent", "Memory", false},
                           "Memory freed",
                           {{"free", "Free memory", "2.1 GB"},
                            {"long", "Pages read back from the disk over the whole of the last hour", "0"},
                            {"cut", "Swap", std::string(120, '9')}}};
    auto* body = new ReceiptBody(content);
    auto card = inCard(body, WidgetSize::small);
    ASSERT_EQ(body->lines().size(), 3u);
    EXPECT_EQ(spokenName(body), "Memory freed");
    // The spoken value carries all 120 digits, although the drawn one ends in an ellipsis (U+2026)
    // further down.
    EXPECT_EQ(spokenValue(body), "Free memory 2.1 GB, Pages read back from the disk over the whole of the last hour 0, "
                                 "Swap " + QString(120, QLatin1Char('9')));
    auto* wrapped = static_cast<ReceiptLine*>(body->lines()[1]);
    const QRectF label = wrapped->labelRect();
    const QRectF value = wrapped->valueRect();
    EXPECT_GT(label.height(), 2 * value.height());  // the long label wraps
    EXPECT_NEAR(value.right(), wrapped->width(), 0.5);
    EXPECT_LT(value.top(), label.top() + label.height() / 3);  // on the first line
    auto* cut = static_cast<ReceiptLine*>(body->lines()[2]);
    EXPECT_TRUE(cut->shownValue().endsWith(QChar(0x2026)));
    EXPECT_NEAR(placed(body->lines()[0]).top() - placed(body->headline()).bottom(), 14, 0.5);
    EXPECT_NEAR(placed(body->lines()[1]).top() - placed(body->lines()[0]).bottom(), 2, 0.5);
    EXPECT_NEAR(placed(body->lines()[2]).bottom(), kCell - 20, 1);
}

TEST_F(WidgetBodiesTest, AReceiptWithoutLinesKeepsFourteenEmptyBelowItsHeadline) {
    auto* body = new ReceiptBody({{"bolt", "Speed", false}, "Nothing to free", {}});
    auto card = inCard(body, WidgetSize::wide);
    // The 14 gap under the headline stays when no line follows it, so the headline ends 34 above
    // the card's bottom instead of 20.
    EXPECT_NEAR(placed(body->headline()).bottom(), kCell - 20 - 14, 1);
    EXPECT_EQ(spokenValue(body), "");
}

// --- portrait

TEST_F(WidgetBodiesTest, APortraitsPictureCountsOnly166AndRunsPastTheTrailingEdge) {
    PortraitContent content{"workstation", "In good shape", {"Ryzen 7", "32 GB memory"}, std::string("4 GB freed"), true};
    auto* body = new PortraitBody(content);
    auto card = inCard(body, WidgetSize::wide, WidgetGround::paper, WidgetTone::standard, BentoWidget::thisMac);
    const QRectF picture = placed(body->picture());
    EXPECT_EQ(picture.size(), QSizeF(200, 200));
    // The picture spans 250 to 450 on a 440 wide card, 10 past its edge. Layout counts only 166 of
    // its 200: the inside ends at 420, 420 - 166 = 254, and 18 less is 236, which is 14 before the
    // drawn picture.
    EXPECT_NEAR(picture.right(), kDouble - 20 + 30, 0.5);
    EXPECT_NEAR(picture.center().y(), kCell / 2.0, 0.5);
    // The text column ends 18 − 4 before the picture.
    EXPECT_LE(placed(body->nameLine()).right(), picture.left() - 14 + 0.5);
    // A portrait's text column is inset 22 at top and bottom, not the 20 of the other bodies.
    EXPECT_NEAR(placed(body->nameLine()).top(), 22, 0.5);
    EXPECT_NEAR(placed(body->accumulation()).bottom(), kCell - 22, 1);
    auto* line = static_cast<PortraitNameLine*>(body->nameLine());
    // The content's last flag sets the dot: true is green, false is amber.
    EXPECT_EQ(line->dotInk(), WidgetInk::ofTone(WidgetTone::green));
    EXPECT_EQ(line->dotRect().size(), QSizeF(9, 9));
    EXPECT_EQ(spokenName(body), "In good shape");
    EXPECT_EQ(spokenValue(body), "Ryzen 7, 32 GB memory");

    // While arranged the whole portrait fades, its headline too.
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::arranging, span(WidgetSize::wide)});
    // The casts give every entry the type WidgetPart*, which a braced list in a range-for needs to
    // deduce its element type.
    for (WidgetPart* part : {static_cast<WidgetPart*>(body->picture()), body->nameLine(),
                             static_cast<WidgetPart*>(body->headline()), static_cast<WidgetPart*>(body->accumulation())}) {
        EXPECT_NEAR(part->drawnOpacity(), 1.0 / 3.0, 1e-9);
    }
}

TEST_F(WidgetBodiesTest, APortraitsNameLineJoinsTheSpecificationsAndCutsThemToOneLine) {
    PortraitContent content{"workstation", "Needs a look", {}, std::nullopt, false};
    auto* body = new PortraitBody(content);
    auto card = inCard(body, WidgetSize::wide, WidgetGround::ink, WidgetTone::standard, BentoWidget::thisMac);
    auto* line = static_cast<PortraitNameLine*>(body->nameLine());
    EXPECT_EQ(line->dotInk(), WidgetInk::ofTone(WidgetTone::amber));
    EXPECT_TRUE(line->specsRect().isEmpty());
    EXPECT_EQ(spokenValue(body), "");
    EXPECT_EQ(body->accumulation(), nullptr);
    // With no accumulation line the headline takes its place at the bottom, 22 above the card's
    // edge.
    EXPECT_NEAR(placed(body->headline()).bottom(), kCell - 22, 1);

    content.specs = {"AMD Ryzen 7 PRO 5850U with Radeon Graphics", "32 GB memory", "Debian GNU/Linux 12 (bookworm)"};
    body->setContent(content);
    // The line is fetched again because new content may have replaced the part.
    line = static_cast<PortraitNameLine*>(body->nameLine());
    EXPECT_TRUE(line->shownSpecs().startsWith(QStringLiteral("AMD")));
    EXPECT_TRUE(line->shownSpecs().endsWith(QChar(0x2026)));
    EXPECT_LE(line->specsRect().right(), line->width() + 0.5);
}

// --- list

TEST_F(WidgetBodiesTest, AListWritesItsCountWithoutGroupingAndPicturesOnlySymbols) {
    // The share of -0.5 checks that the rail clamps to an empty fill. The three rows have one
    // artwork kind each, and only the symbol gets a picture. Two rows share the title "Vim" but
    // differ in id, and both must appear.
    ListContent content{{"tray.and.arrow.down", "Downloads", false},
                        12345,
                        " installers",
                        -0.5,
                        {{"a", WidgetArtworkRef::symbol("shippingbox"), "setup.deb", std::string("84 MB"), {}},
                         {"b", WidgetArtworkRef::app("/usr/share/applications/vim.desktop"), "Vim", std::nullopt, {}},
                         {"c", WidgetArtworkRef::trash(true), "Vim", std::nullopt, {}}}};
    auto* body = new ListBody(content);
    auto card = inCard(body, WidgetSize::tall, WidgetGround::paper, WidgetTone::blue, BentoWidget::downloads);
    EXPECT_EQ(ListBody::countText(12345), "12345");
    EXPECT_EQ(ListBody::countText(0), "0");
    EXPECT_EQ(spokenName(body), "Downloads");
    EXPECT_EQ(spokenValue(body), "12345 installers");
    ASSERT_EQ(body->rows().size(), 3u);
    EXPECT_TRUE(body->rows()[0]->hasPicture());
    EXPECT_FALSE(body->rows()[1]->hasPicture());
    EXPECT_FALSE(body->rows()[2]->hasPicture());
    EXPECT_DOUBLE_EQ(body->rail()->drawnFraction(), 0.0);
    auto* count = static_cast<ListCountLine*>(body->countLine());
    // Count and caption are separate rectangles on one line, 2 apart; only when spoken are they
    // joined into "12345 installers".
    EXPECT_NEAR(count->captionRect().left() - count->countRect().right(), 2, 0.5);
    // Under the header (the corner mark's 40), 8 apart.
    EXPECT_NEAR(placed(body->countLine()).top(), 20 + WidgetCornerMark::kEdge + 8, 0.5);
    EXPECT_NEAR(placed(body->rows()[1]).top() - placed(body->rows()[0]).bottom(), 9, 0.5);
    // The rows sit under the rail; the room left over stays at the bottom.
    EXPECT_LT(placed(body->rows()[2]).bottom(), kDouble - 100);

    card->setLook({WidgetGround::paper, WidgetTone::blue, WidgetState::arranging, span(WidgetSize::tall)});
    EXPECT_NEAR(body->stateLine()->drawnOpacity(), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(body->rows()[0]->drawnOpacity(), 1.0 / 3.0, 1e-9);
}

}  // namespace
}  // namespace widgetRosterBodiesTest
}  // namespace vantry
