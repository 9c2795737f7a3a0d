/*
 * Checks where widget bodies put their parts and what they read aloud, going through stat block,
 * dial, ledger, split and proposal. A test fills a content struct, sets the body in a shown card
 * and compares rectangles in the card's coordinates; text and figures keep an inset of 20, so on a
 * card 244 high they end at 224. Several tests give one body new content through `setContent` and
 * ask its getters again, because a part the content does not call for comes back as null. Bodies
 * are made with `new` and not deleted here, and their pointers are used only while their card
 * lives.
 */
#include "WidgetBodiesFixture.h"

namespace vantry {
namespace widgetBodiesTest {
namespace {

// --- stat block

TEST_F(WidgetBodiesTest, AStatBlocksHeaderLeadsWithAStateLineOrItsPicturesAndEndsInTheArcOrTheMark) {
    struct Case {
        const char* name;
        std::optional<std::string> symbol;
        std::vector<WidgetArtworkRef> artwork;
        std::optional<double> arc;
        bool showsMark;
        const char* stateSymbol;  // nullptr: the pictures lead
        bool arcShown;
        bool markShown;
    };
    // The last two rows set rivals together to show which wins: an arc with the mark asked for,
    // and a symbol of its own with pictures. Without a symbol the state line falls back to
    // "circle".
    const Case cases[] = {
        {"no symbol", std::nullopt, {}, std::nullopt, false, "circle", false, false},
        {"own symbol and the mark", std::string("thermometer.medium"), {}, std::nullopt, true, "thermometer.medium", false, true},
        {"the arc wins over the mark", std::nullopt, {}, 0.4, true, "circle", true, false},
        {"pictures without icons still lead", std::string("gear"),
         {WidgetArtworkRef::symbol("gear"), WidgetArtworkRef::trash(false)}, std::nullopt, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatBlockContent content = temperature();
        content.symbol = c.symbol;
        content.artwork = c.artwork;
        content.arc = c.arc;
        content.showsMark = c.showsMark;
        // No fan control is set in this content, so there is no choice of mode to report and the
        // callback can be null.
        auto* body = new StatBlockBody(content, nullptr);
        auto card = inCard(body, WidgetSize::wide);
        if (c.stateSymbol) {
            ASSERT_NE(body->stateLine(), nullptr);
            EXPECT_EQ(body->stateLine()->symbol(), c.stateSymbol);
            EXPECT_EQ(body->artwork(), nullptr);
        } else {
            EXPECT_EQ(body->stateLine(), nullptr);
            ASSERT_NE(body->artwork(), nullptr);
            // Neither reference yields an icon, yet the artwork is there. What leads the header is
            // thus decided by the references in the content, not by how many icons came of them.
            EXPECT_EQ(body->artwork()->iconCount(), 0u);
        }
        EXPECT_EQ(body->arc() != nullptr, c.arcShown);
        EXPECT_EQ(body->cornerMark() != nullptr, c.markShown);
        // Whatever ends the header sits at the trailing edge, 20 in.
        if (QWidget* trailing = body->arc() ? static_cast<QWidget*>(body->arc()) : body->cornerMark()) {
            // The wide card is 508 across, so the trailing edge is at 488. Rows with neither arc
            // nor mark skip this check.
            EXPECT_NEAR(placedWidget(trailing).right(), kDouble - 20, 1);
            EXPECT_NEAR(placedWidget(trailing).top(), 20, 1);
        }
    }
}

TEST_F(WidgetBodiesTest, AStatBlocksFigureKeepsTwelveBelowItUnlessANoteOrPicturesFollow) {
    struct Case {
        const char* name;
        std::optional<std::string> note;
        std::vector<WidgetArtworkRef> artwork;
        std::vector<StatBlockContent::Stat> stats;
        double gap;
    };
    // Two stats are the least that make a row. With a single one the body shows a foot line
    // instead, and `stats()` below would be null.
    const std::vector<StatBlockContent::Stat> two{{"a", "Processor", "52 °C"}, {"b", "Fan", "1,840 rpm"}};
    const Case cases[] = {
        {"bare, stat row", std::nullopt, {}, two, 12},
        {"with a note", std::string("Fans are quiet."), {}, two, 3},
        {"with pictures", std::nullopt, {WidgetArtworkRef::symbol("gear")}, two, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatBlockContent content = temperature();
        content.note = c.note;
        content.artwork = c.artwork;
        content.stats = c.stats;
        auto* body = new StatBlockBody(content, nullptr);
        auto card = inCard(body, WidgetSize::tall);
        const QRectF figure = placed(body->figure());
        // The gap is measured to whatever comes next under the figure: the note if there is one,
        // otherwise the stat row. The row with pictures has no note, so its 3 is the distance to
        // the stats.
        const QRectF next = body->note() ? placed(body->note()) : placed(body->stats());
        // The stat row follows the figure directly (no spacer between) when there is no note.
        EXPECT_NEAR(next.top() - figure.bottom(), c.gap, 0.5);
    }
}

TEST_F(WidgetBodiesTest, AStatBlocksStatsBecomeNothingAFootLineOrARowAndItsValueReadsTheFigure) {
    StatBlockContent content = temperature();
    auto* body = new StatBlockBody(content, nullptr);
    auto card = inCard(body, WidgetSize::small);
    EXPECT_EQ(body->foot(), nullptr);
    EXPECT_EQ(body->stats(), nullptr);
    EXPECT_EQ(spokenName(body), "Temperature");
    EXPECT_EQ(spokenValue(body), "52 °C");

    content.heroUnit.reset();
    content.stats = {{"fan", "Fan", "1,840 rpm"}};
    // The same body goes from no stats to one and then to two, which shows that `setContent` adds
    // and removes parts and not just their text.
    body->setContent(content);
    ASSERT_NE(body->foot(), nullptr);
    EXPECT_EQ(body->stats(), nullptr);
    // One stat is a foot line at the bottom of the card.
    EXPECT_NEAR(placed(body->foot()).bottom(), kCell - 20, 1);
    // The space between figure and unit stays even when the unit is gone, hence "52 " and not
    // "52".
    EXPECT_EQ(spokenValue(body), "52 ");

    // The second stat turns the foot line into a row: the two forms exclude each other, so
    // `foot()` must go back to null as `stats()` appears.
    content.stats.push_back({"cpu", "Processor", "52 °C"});
    body->setContent(content);
    EXPECT_EQ(body->foot(), nullptr);
    ASSERT_NE(body->stats(), nullptr);
}

TEST_F(WidgetBodiesTest, TheFanStripHandsTheChosenModeOnAndIsIdleUnlessFanControlIsLive) {
    // The body's callback holds a reference to this vector. Declared before the card, it is
    // destroyed after it.
    std::vector<FanMode> chosen;
    StatBlockContent content = temperature();
    content.fan = WidgetFanControl{WidgetFanControl::Kind::live, FanMode::automatic};
    auto* body = new StatBlockBody(content, [&](FanMode mode) { chosen.push_back(mode); });
    auto card = inCard(body, WidgetSize::wide);
    ModeStrip* strip = body->fanStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->labels(), (QStringList{"Auto", "Cool", "Max"}));
    EXPECT_FALSE(strip->busy());
    // One accessible step up from index 0, Auto, lands on index 1, Cool, so the callback gets
    // `FanMode::cool` without a mouse event having to hit a label.
    strip->doAccessibleAction(QAccessibleActionInterface::increaseAction());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), FanMode::cool);
    // The strip shows the control's selection, not the pick, until the board hands a new one.
    EXPECT_EQ(strip->selected(), 0);

    // Waiting for approval and being busy look the same on the strip: both make it busy, while it
    // goes on showing the control's mode, here Max at index 2.
    for (auto kind : {WidgetFanControl::Kind::awaitingApproval, WidgetFanControl::Kind::busy}) {
        content.fan = WidgetFanControl{kind, FanMode::max};
        body->setContent(content);
        EXPECT_TRUE(body->fanStrip()->busy());
        EXPECT_EQ(body->fanStrip()->selected(), 2);
    }
    content.fan.reset();
    body->setContent(content);
    EXPECT_EQ(body->fanStrip(), nullptr);
}

// --- dial

TEST_F(WidgetBodiesTest, ADialStandsInTheMiddleOfTheRoomBetweenItsStateLineAndHeadline) {
    for (WidgetSize size : {WidgetSize::small, WidgetSize::wide, WidgetSize::tall}) {
        SCOPED_TRACE(static_cast<int>(size));
        // The fraction of 1.7 is out of range on purpose and unrelated to the "64%" text, which
        // the body shows and reads as given.
        auto* body = new DialBody({{"icloud", "Cloud storage", false}, 1.7, "64%", "used", "3.2 GB of 5 GB in use"});
        auto card = inCard(body, size);
        const QRectF line = placed(body->stateLine());
        const QRectF dial = placed(body->dial());
        const QRectF headline = placed(body->headline());
        // Equal gaps above and below are what puts the dial in the middle; no fixed height is
        // expected, so the check holds on each of the three sizes.
        EXPECT_NEAR(dial.top() - line.bottom(), headline.top() - dial.bottom(), 1);
        EXPECT_NEAR(dial.center().x(), cardSize(size).width() / 2.0, 1);
        EXPECT_NEAR(headline.bottom(), cardSize(size).height() - 20, 1);
        // The body passes an out-of-range fraction on; the dial clamps it.
        const WidgetDial full(1.0, {}, {});
        // Comparing with a dial built at exactly 1.0 shows the clamp without the test having to
        // know in what unit `fillTarget()` counts.
        EXPECT_DOUBLE_EQ(body->dial()->fillTarget(), full.fillTarget());
        EXPECT_EQ(spokenName(body), "3.2 GB of 5 GB in use");
        EXPECT_EQ(spokenValue(body), "64% used");
    }
}

// --- ledger

TEST_F(WidgetBodiesTest, ALedgerDrawsAGaugeWithoutPartsAndTheLearningNoteInsteadOfItsFoot) {
    LedgerContent content = disk();
    // With no parts there is nothing to divide the bar into, so a plain gauge takes the place of
    // the segments. It draws the used share, 1 - 0.25 = 0.75.
    content.parts.clear();
    content.remainder = 0.25;
    // `disk()` already sets a foot. Keeping it here is what shows that the learning note displaces
    // it.
    content.learning = "Still learning how this disk fills";
    auto* body = new LedgerBody(content, std::nullopt, nullptr);
    auto card = inCard(body, WidgetSize::wide);
    EXPECT_EQ(body->segments(), nullptr);
    ASSERT_NE(body->gauge(), nullptr);
    EXPECT_NEAR(body->gauge()->drawnFraction(), 0.75, 1e-9);
    ASSERT_NE(body->learning(), nullptr);
    EXPECT_EQ(body->footLine(), nullptr);
    EXPECT_NEAR(placed(body->learning()).top() - placed(body->gauge()).bottom(), 10, 0.5);

    content.learning.reset();
    // The foot has to be cleared along with the note, or its line could come back under the gauge
    // and the bar would no longer end the card.
    content.foot.reset();
    body->setContent(content);
    EXPECT_EQ(body->footLine(), nullptr);
    // The card ends with the bar.
    EXPECT_NEAR(placed(body->gauge()).bottom(), kCell - 20, 1);
}

// A card as short as the board makes it on a 1024 x 768 screen at 120 dpi:
// the learning note stays whole inside the card, and the gauge gives up the
// height it needs, down to its least.
TEST_F(WidgetBodiesTest, AShortLedgerCardKeepsItsLearningNoteWholeAndItsGaugeGivesWay) {
    // The overrides belong to an environment shared by the whole process, so those in force are
    // kept here and put back once both scales have run.
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    for (const double scale : {1.0, 1.25}) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        // Set before the body is built, so that its texts are laid out at this scale from the
        // start.
        KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = scale});
        LedgerContent content = disk();
        content.parts.clear();
        content.remainder = 0.25;
        content.learning = "Still learning what is normal for this computer";
        auto* body = new LedgerBody(content, std::nullopt, nullptr);
        auto card = inCard(body, WidgetSize::wide);
        card->resize(cardSize(WidgetSize::wide).width(), 222);
        // Lets the layout work queued by the resize run before anything is measured; otherwise the
        // rectangles could still be those of the 244 high card.
        QCoreApplication::processEvents();
        ASSERT_NE(body->learning(), nullptr);
        ASSERT_NE(body->gauge(), nullptr);
        const QRectF note = placed(body->learning());
        const QRectF gauge = placed(body->gauge());
        // On a height of 222 the note may reach down to 202, with half a pixel allowed for
        // rounding.
        EXPECT_LE(note.bottom(), card->height() - 20 + 0.5) << "the note runs past the card's inset";
        EXPECT_GE(note.top() - gauge.bottom(), 10 - 0.5) << "the note lies over the gauge";
        // Together with the next check this brackets the gauge: it must have given up some of its
        // 58, but not gone below its least height.
        EXPECT_GE(gauge.height(), WidgetGauge::kLeastHeight - 0.5);
        EXPECT_LT(gauge.height(), 58) << "a card too short for its 58 kept them";
    }
    KitEnvironment::shared().setAppOverrides(before);
}

TEST_F(WidgetBodiesTest, PointingAtALedgerSegmentNamesItToTheBoardAndFadesTheFoot) {
    std::vector<std::optional<std::string>> told;
    // The callback gets an optional id: a part's id while it is pointed at, and an empty one for
    // none.
    auto* body = new LedgerBody(disk(), std::nullopt, [&](const auto& id) { told.push_back(id); });
    auto card = inCard(body, WidgetSize::large);
    ASSERT_NE(body->segments(), nullptr);
    ASSERT_NE(body->footLine(), nullptr);
    EXPECT_DOUBLE_EQ(body->footOpacity(), 1.0);
    EXPECT_EQ(spokenName(body), "Internal drive");
    EXPECT_EQ(spokenValue(body), "212 GB");

    WidgetSegments* bar = body->segments();
    // Index 1 is the "files" part of `disk()`. The centre of its target rectangle keeps the
    // pointer clear of the neighbouring segment.
    const QPointF at = bar->targetRects()[1].center();
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // `sendEvent` delivers at once, so the callback has run by the time this returns and `told`
    // can be read without an event loop.
    QCoreApplication::sendEvent(bar, &move);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::optional<std::string>("files"));
    EXPECT_DOUBLE_EQ(body->footOpacity(), 0.22);

    // The board's binding clears it again.
    body->setHoveredPart(std::nullopt);
    EXPECT_DOUBLE_EQ(body->footOpacity(), 1.0);
    // The bar has dropped its own mark as well: the body passes the cleared choice down to the
    // segments and does not just restore the foot's opacity.
    EXPECT_EQ(bar->hovered(), std::nullopt);
}

TEST_F(WidgetBodiesTest, ALedgersPictureAndTitlesLeadItsHeaderAndTheMarkEndsIt) {
    LedgerContent content = disk();
    auto* body = new LedgerBody(content, std::nullopt, nullptr);
    auto card = inCard(body, WidgetSize::small);
    // The picture fills a 58 square starting exactly at the inset, so it spans 20 to 78 both ways.
    const QRectF picture = placed(body->artwork());
    EXPECT_EQ(picture.size(), QSizeF(58, 58));
    EXPECT_EQ(picture.topLeft(), QPointF(20, 20));
    // The figure sits 12 above the bar, which the foot line follows.
    EXPECT_NEAR(placed(body->segments()).top() - placed(body->figure()).bottom(), 12, 0.5);
    EXPECT_NEAR(placed(body->footLine()).bottom(), kCell - 20, 1);
}

// --- split

TEST_F(WidgetBodiesTest, ASplitsTabKeepsItsShareOfTheCardAndItsLevelRunsAlongTheBottomEdge) {
    SplitContent content{"78", std::string("%"), "On battery", {"0", "50", "100"}, 0.78, "battery.75"};
    for (WidgetSize size : {WidgetSize::small, WidgetSize::wide}) {
        SCOPED_TRACE(static_cast<int>(size));
        auto* body = new SplitBody(content);
        auto card = inCard(body, size, WidgetGround::paper, WidgetTone::green, BentoWidget::battery);
        const QSize whole = cardSize(size);
        // The body offers no getter for the tab, so it is found as the part that lets mouse events
        // through. If several did, the last would be taken; another such part in this body would
        // mislead the checks below.
        const QWidget* tab = body->findChildren<WidgetPart*>().front();
        for (WidgetPart* part : body->findChildren<WidgetPart*>()) {
            if (part->testAttribute(Qt::WA_TransparentForMouseEvents)) tab = part;
        }
        // The shares are of the whole card, not of the room inside the inset: a small card gives
        // 244 * 0.27, about 66 wide, and 244 * 0.58, about 142 high.
        EXPECT_NEAR(tab->width(), whole.width() * 0.27, 1);
        EXPECT_NEAR(tab->height(), whole.height() * 0.58, 1);
        // `QRect::topRight()` gives the last pixel inside, one less than the width, so this means
        // flush with the card's corner.
        EXPECT_EQ(tab->geometry().topRight(), QPoint(whole.width() - 1, 0));
        const QRectF level = placed(body->level());
        // The level's box covers the full width although the charge is 0.78; its edges ignore the
        // inset of 20.
        EXPECT_NEAR(level.left(), 0, 0.5);
        EXPECT_NEAR(level.right(), whole.width(), 0.5);
        EXPECT_NEAR(level.bottom(), whole.height(), 0.5);
        // Capitals are for the eye only: the caption shows "ON BATTERY", while the spoken name
        // keeps the text as it was given.
        EXPECT_EQ(body->caption()->shownText(), "ON BATTERY");
        EXPECT_EQ(spokenName(body), "On battery");
        // Figure and unit are joined without a space here, unlike the stat block's "52 °C".
        EXPECT_EQ(spokenValue(body), "78%");
    }
}

// --- proposal

TEST_F(WidgetBodiesTest, AProposalPadsItsCaptionAndBandByWhatIsAroundThem) {
    struct Case {
        const char* name;
        bool hero;
        bool foot;
        std::vector<WidgetArtworkRef> evidence;
        double captionAbove;  // from the figure (or the spacer)
        double captionBelow;  // to what follows
    };
    // The middle row has neither figure nor foot, so its two distances are not read; that row is
    // checked by where the caption ends.
    const Case cases[] = {
        {"figure and foot, no evidence", true, true, {}, 3, 14},
        {"no figure, no foot", false, false, {}, 0, 0},
        {"evidence of pictureless references", true, true,
         {WidgetArtworkRef::symbol("gear"), WidgetArtworkRef::thisMac()}, 3, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProposalContent content;
        content.subject = {"trash", "Trash", false};
        if (c.hero) content.hero = "1.4";
        content.heroUnit = "GB";
        content.caption = "212 items";
        content.evidence = c.evidence;
        // The foot in the content is what gives the body its band; without it `band()` stays null
        // and the caption ends the card.
        if (c.foot) content.foot = WidgetActionFoot{"Empty Trash", std::nullopt, true, false, std::nullopt};
        auto* body = new ProposalBody(content, [] {});
        auto card = inCard(body, WidgetSize::wide);
        const QRectF caption = placed(body->caption());
        if (c.hero) {
            EXPECT_NEAR(caption.top() - placed(body->figure()).bottom(), c.captionAbove, 0.5);
        }
        if (body->evidence()) {
            // References that yield no icon still make an evidence part, which takes its place
            // between caption and band.
            EXPECT_EQ(body->evidence()->iconCount(), 0u);
            EXPECT_NEAR(placed(body->evidence()).top() - caption.bottom(), c.captionBelow, 0.5);
            // The band keeps 14 above it after the pictures.
            EXPECT_NEAR(placed(body->band()).top() - placed(body->evidence()).bottom(), 14, 0.5);
        } else if (body->band()) {
            EXPECT_NEAR(placed(body->band()).top() - caption.bottom(), c.captionBelow, 0.5);
        } else {
            EXPECT_NEAR(caption.bottom(), kCell - 20, 1);
        }
        // On the wide card the band covers y from 192 to 244 over the full 508, outside the inset
        // that the texts keep.
        if (body->band()) {
            // The band runs from edge to edge on the card's bottom.
            EXPECT_EQ(placed(body->band()), QRectF(0, kCell - 52, kDouble, 52));
        }
        // No headline: read as the subject's label.
        EXPECT_EQ(spokenName(body), "Trash");
    }
}

TEST_F(WidgetBodiesTest, AProposalsBleedingPictureLiesBehindAndCoversNoText) {
    ProposalContent content;
    content.subject = {"trash", "Trash", false};
    content.headline = "The Trash is full";
    auto* plain = new ProposalBody(content, [] {});
    auto plainCard = inCard(plain, WidgetSize::small);
    // Changed only after the first body was built, so the two cards differ in nothing but the
    // picture. The null check on `plain` confirms that the later change did not reach it.
    content.bleedArtwork = WidgetArtworkRef::trash(true);
    auto* bled = new ProposalBody(content, [] {});
    auto bledCard = inCard(bled, WidgetSize::small);
    EXPECT_EQ(plain->bleedArtwork(), nullptr);
    ASSERT_NE(bled->bleedArtwork(), nullptr);
    // The headline starts at the same point with and without the picture, so the picture takes no
    // part in the text's layout from above.
    EXPECT_EQ(placed(bled->headline()).topLeft(), placed(plain->headline()).topLeft());
    // 42 of its 126 past the content's trailing edge, 6 below the top inset.
    EXPECT_EQ(placed(bled->bleedArtwork()), QRectF(kCell - 20 + 42 - 126, 26, 126, 126));
    // The picture runs from x = 140 to 266, 22 past the card's edge of 244, and lies over much of
    // its area. Letting mouse events through keeps it from catching clicks meant for what is under
    // it.
    EXPECT_TRUE(bled->bleedArtwork()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(spokenName(bled), "The Trash is full");
}

// The Trash card in both its forms, on every card size: no word lies under
// the picture (the empty Trash's "empty" once sat behind the bin).
TEST_F(WidgetBodiesTest, TheTrashPictureAndItsTextsNeverMeet) {
    ProposalContent empty;
    empty.subject = {"trash", "Trash", false};
    empty.headline = "The Trash is empty";
    empty.caption = "Nothing waiting to be removed";
    empty.bleedArtwork = WidgetArtworkRef::trash(false);
    ProposalContent full;
    full.subject = {"trash", "Trash", false};
    full.hero = "1.42 GB";
    full.caption = "212 items";
    full.bleedArtwork = WidgetArtworkRef::trash(true);
    full.foot = WidgetActionFoot{"Empty the Trash", "Keep holding\u2026", true, false, "Emptying the Trash\u2026"};
    // Two forms on four sizes make eight cards. The empty form has a headline and no figure, the
    // full one a figure and no headline, so between them the different texts are tried against the
    // picture.
    for (const auto& [form, content] : {std::pair{"empty", empty}, std::pair{"full", full}}) {
        for (const WidgetSize size : kEverySize) {
            SCOPED_TRACE(std::string(form) + " on a " + std::string(rawValue(size)) + " card");
            auto* body = new ProposalBody(content, [] {});
            auto card = inCard(body, size);
            // Taken without a null check: both forms set a bleeding picture, and the body must
            // have one on every size.
            const QRectF picture = placed(body->bleedArtwork());
            for (const WidgetPart* text : std::initializer_list<const WidgetPart*>{
                     body->stateLine(), body->headline(), body->figure(), body->caption()}) {
                // Parts that this form does not have are null and passed over.
                if (!text) continue;
                EXPECT_FALSE(placed(text).intersects(picture))
                    << text->metaObject()->className() << " at " << placed(text).x() << "," << placed(text).y() << " "
                    << placed(text).width() << "x" << placed(text).height();
                // An empty rectangle intersects nothing, so a text squeezed to no width would pass
                // the check above. Asking for more than 40 rules that out.
                EXPECT_GT(placed(text).width(), 40) << text->metaObject()->className() << " has no room left";
            }
        }
    }
}

}  // namespace
}  // namespace widgetBodiesTest
}  // namespace vantry
