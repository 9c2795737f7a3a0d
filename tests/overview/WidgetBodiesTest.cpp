#include "overview/views/AlmanacBody.h"
#include "overview/views/DialBody.h"
#include "overview/views/LedgerBody.h"
#include "overview/views/ListBody.h"
#include "overview/views/PortraitBody.h"
#include "overview/views/ProposalBody.h"
#include "overview/views/RankingBody.h"
#include "overview/views/ReceiptBody.h"
#include "overview/views/RosterBody.h"
#include "overview/views/SentenceBody.h"
#include "overview/views/SplitBody.h"
#include "overview/views/StatBlockBody.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetDeviceRing.h"
#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFoot.h"
#include "overview/views/WidgetGlyphTile.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetTrace.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ModeStrip.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace vantry {
namespace {

class WidgetBodiesTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

// The board's cell on a lane of 1300, and two of them with the gap.
constexpr int kCell = 244;
constexpr int kDouble = 2 * kCell + 20;

QSize cardSize(WidgetSize size) {
    const BentoSpan cells = span(size);
    auto measure = [](int n) { return kCell * n + 20 * (n - 1); };
    return {measure(cells.columns), measure(cells.rows)};
}

// A shown card of `size` around `body`.
std::unique_ptr<WidgetCard> inCard(QWidget* body, WidgetSize size, WidgetGround ground = WidgetGround::paper,
                                   WidgetTone tone = WidgetTone::standard, BentoWidget widget = BentoWidget::speed) {
    auto card = std::make_unique<WidgetCard>(widget, WidgetCardLook{ground, tone, WidgetState::resting, span(size)},
                                             body);
    card->resize(cardSize(size));
    card->show();
    return card;
}

QRectF placed(const WidgetPart* part) {
    return part->box().translated(part->pos());
}

QRectF placedWidget(const QWidget* widget) {
    if (auto* part = qobject_cast<const WidgetPart*>(widget)) return placed(part);
    return QRectF(widget->geometry());
}

QString spokenValue(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value);
}

QString spokenName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

const std::vector<WidgetSize> kEverySize{WidgetSize::small, WidgetSize::wide, WidgetSize::tall, WidgetSize::large};

// --- stat block

StatBlockContent temperature() {
    StatBlockContent content;
    content.title = "Temperature";
    content.hero = "52";
    content.heroUnit = "°C";
    return content;
}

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
        auto* body = new StatBlockBody(content, nullptr);
        auto card = inCard(body, WidgetSize::wide);
        if (c.stateSymbol) {
            ASSERT_NE(body->stateLine(), nullptr);
            EXPECT_EQ(body->stateLine()->symbol(), c.stateSymbol);
            EXPECT_EQ(body->artwork(), nullptr);
        } else {
            EXPECT_EQ(body->stateLine(), nullptr);
            ASSERT_NE(body->artwork(), nullptr);
            EXPECT_EQ(body->artwork()->iconCount(), 0u);
        }
        EXPECT_EQ(body->arc() != nullptr, c.arcShown);
        EXPECT_EQ(body->cornerMark() != nullptr, c.markShown);
        // Whatever ends the header sits at the trailing edge, 20 in.
        if (QWidget* trailing = body->arc() ? static_cast<QWidget*>(body->arc()) : body->cornerMark()) {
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
    body->setContent(content);
    ASSERT_NE(body->foot(), nullptr);
    EXPECT_EQ(body->stats(), nullptr);
    // One stat is a foot line at the bottom of the card.
    EXPECT_NEAR(placed(body->foot()).bottom(), kCell - 20, 1);
    EXPECT_EQ(spokenValue(body), "52 ");

    content.stats.push_back({"cpu", "Processor", "52 °C"});
    body->setContent(content);
    EXPECT_EQ(body->foot(), nullptr);
    ASSERT_NE(body->stats(), nullptr);
}

TEST_F(WidgetBodiesTest, TheFanStripHandsTheChosenModeOnAndIsIdleUnlessFanControlIsLive) {
    std::vector<FanMode> chosen;
    StatBlockContent content = temperature();
    content.fan = WidgetFanControl{WidgetFanControl::Kind::live, FanMode::automatic};
    auto* body = new StatBlockBody(content, [&](FanMode mode) { chosen.push_back(mode); });
    auto card = inCard(body, WidgetSize::wide);
    ModeStrip* strip = body->fanStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->labels(), (QStringList{"Auto", "Cool", "Max"}));
    EXPECT_FALSE(strip->busy());
    strip->doAccessibleAction(QAccessibleActionInterface::increaseAction());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), FanMode::cool);
    // The strip shows the control's selection, not the pick, until the board hands a new one.
    EXPECT_EQ(strip->selected(), 0);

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
        auto* body = new DialBody({{"icloud", "Cloud storage", false}, 1.7, "64%", "used", "3.2 GB of 5 GB in use"});
        auto card = inCard(body, size);
        const QRectF line = placed(body->stateLine());
        const QRectF dial = placed(body->dial());
        const QRectF headline = placed(body->headline());
        EXPECT_NEAR(dial.top() - line.bottom(), headline.top() - dial.bottom(), 1);
        EXPECT_NEAR(dial.center().x(), cardSize(size).width() / 2.0, 1);
        EXPECT_NEAR(headline.bottom(), cardSize(size).height() - 20, 1);
        // The body passes an out-of-range fraction on; the dial clamps it.
        const WidgetDial full(1.0, {}, {});
        EXPECT_DOUBLE_EQ(body->dial()->fillTarget(), full.fillTarget());
        EXPECT_EQ(spokenName(body), "3.2 GB of 5 GB in use");
        EXPECT_EQ(spokenValue(body), "64% used");
    }
}

// --- ledger

LedgerContent disk() {
    LedgerContent content;
    content.artwork = WidgetArtworkRef::volume("/");
    content.title = "Internal drive";
    content.value = "212";
    content.unit = "GB";
    content.whole = "of 500 GB";
    content.parts = {{"apps", "Apps", "80 GB", 0.16, WidgetTone::violet},
                     {"files", "Files", "120 GB", 0.24, WidgetTone::teal}};
    content.remainder = 0.6;
    content.foot = LedgerContent::Foot{std::nullopt, WidgetTone::teal, "Could be freed", std::string("4 GB")};
    return content;
}

TEST_F(WidgetBodiesTest, ALedgerDrawsAGaugeWithoutPartsAndTheLearningNoteInsteadOfItsFoot) {
    LedgerContent content = disk();
    content.parts.clear();
    content.remainder = 0.25;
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
    content.foot.reset();
    body->setContent(content);
    EXPECT_EQ(body->footLine(), nullptr);
    // The card ends with the bar.
    EXPECT_NEAR(placed(body->gauge()).bottom(), kCell - 20, 1);
}

TEST_F(WidgetBodiesTest, PointingAtALedgerSegmentNamesItToTheBoardAndFadesTheFoot) {
    std::vector<std::optional<std::string>> told;
    auto* body = new LedgerBody(disk(), std::nullopt, [&](const auto& id) { told.push_back(id); });
    auto card = inCard(body, WidgetSize::large);
    ASSERT_NE(body->segments(), nullptr);
    ASSERT_NE(body->footLine(), nullptr);
    EXPECT_DOUBLE_EQ(body->footOpacity(), 1.0);
    EXPECT_EQ(spokenName(body), "Internal drive");
    EXPECT_EQ(spokenValue(body), "212 GB");

    WidgetSegments* bar = body->segments();
    const QPointF at = bar->targetRects()[1].center();
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::optional<std::string>("files"));
    EXPECT_DOUBLE_EQ(body->footOpacity(), 0.22);

    // The board's binding clears it again.
    body->setHoveredPart(std::nullopt);
    EXPECT_DOUBLE_EQ(body->footOpacity(), 1.0);
    EXPECT_EQ(bar->hovered(), std::nullopt);
}

TEST_F(WidgetBodiesTest, ALedgersPictureAndTitlesLeadItsHeaderAndTheMarkEndsIt) {
    LedgerContent content = disk();
    auto* body = new LedgerBody(content, std::nullopt, nullptr);
    auto card = inCard(body, WidgetSize::small);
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
        const QWidget* tab = body->findChildren<WidgetPart*>().front();
        for (WidgetPart* part : body->findChildren<WidgetPart*>()) {
            if (part->testAttribute(Qt::WA_TransparentForMouseEvents)) tab = part;
        }
        EXPECT_NEAR(tab->width(), whole.width() * 0.27, 1);
        EXPECT_NEAR(tab->height(), whole.height() * 0.58, 1);
        EXPECT_EQ(tab->geometry().topRight(), QPoint(whole.width() - 1, 0));
        const QRectF level = placed(body->level());
        EXPECT_NEAR(level.left(), 0, 0.5);
        EXPECT_NEAR(level.right(), whole.width(), 0.5);
        EXPECT_NEAR(level.bottom(), whole.height(), 0.5);
        EXPECT_EQ(body->caption()->shownText(), "ON BATTERY");
        EXPECT_EQ(spokenName(body), "On battery");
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
        if (c.foot) content.foot = WidgetActionFoot{"Empty Trash", std::nullopt, true, false, std::nullopt};
        auto* body = new ProposalBody(content, [] {});
        auto card = inCard(body, WidgetSize::wide);
        const QRectF caption = placed(body->caption());
        if (c.hero) {
            EXPECT_NEAR(caption.top() - placed(body->figure()).bottom(), c.captionAbove, 0.5);
        }
        if (body->evidence()) {
            EXPECT_EQ(body->evidence()->iconCount(), 0u);
            EXPECT_NEAR(placed(body->evidence()).top() - caption.bottom(), c.captionBelow, 0.5);
            // The band keeps 14 above it after the pictures.
            EXPECT_NEAR(placed(body->band()).top() - placed(body->evidence()).bottom(), 14, 0.5);
        } else if (body->band()) {
            EXPECT_NEAR(placed(body->band()).top() - caption.bottom(), c.captionBelow, 0.5);
        } else {
            EXPECT_NEAR(caption.bottom(), kCell - 20, 1);
        }
        if (body->band()) {
            // The band runs from edge to edge on the card's bottom.
            EXPECT_EQ(placed(body->band()), QRectF(0, kCell - 52, kDouble, 52));
        }
        // No headline: read as the subject's label.
        EXPECT_EQ(spokenName(body), "Trash");
    }
}

TEST_F(WidgetBodiesTest, AProposalsBleedingPictureLiesBehindAndMovesNothing) {
    ProposalContent content;
    content.subject = {"trash", "Trash", false};
    content.headline = "The Trash is full";
    auto* plain = new ProposalBody(content, [] {});
    auto plainCard = inCard(plain, WidgetSize::small);
    content.bleedArtwork = WidgetArtworkRef::trash(true);
    auto* bled = new ProposalBody(content, [] {});
    auto bledCard = inCard(bled, WidgetSize::small);
    EXPECT_EQ(plain->bleedArtwork(), nullptr);
    ASSERT_NE(bled->bleedArtwork(), nullptr);
    EXPECT_EQ(placed(bled->headline()), placed(plain->headline()));
    // 42 of its 126 past the content's trailing edge, 6 below the top inset.
    EXPECT_EQ(placed(bled->bleedArtwork()), QRectF(kCell - 20 + 42 - 126, 26, 126, 126));
    EXPECT_TRUE(bled->bleedArtwork()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(spokenName(bled), "The Trash is full");
}

// --- almanac

std::vector<MonthDay> days(int count, int today) {
    std::vector<MonthDay> month;
    for (int day = 1; day <= count; ++day) {
        month.push_back(day < today ? MonthDay::inRun : day == today ? MonthDay::today : MonthDay::ahead);
    }
    return month;
}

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
        const double bottom = cardSize(c.size).height() - 20;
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
        const int columns = body->grid()->columns();
        EXPECT_EQ(columns, 11);  // a row is 204 wide: (204 + 5) / 19 = 11 cells
        const auto cells = body->grid()->cellRects();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(length));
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
        EXPECT_EQ(body->footLine() != nullptr, c.foot);
        if (body->footLine()) {
            EXPECT_NEAR(placed(body->footLine()).top() - placed(body->headline()).bottom(), 6, 0.5);
        }
        const QRectF curve = placed(body->trace());
        EXPECT_EQ(curve.left(), 0);
        EXPECT_EQ(curve.right(), kDouble);
        EXPECT_EQ(curve.bottom(), kCell);
        EXPECT_EQ(spokenName(body), "Quiet");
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
    content.shares = {0.5};
    content.strip = std::vector<RankingHour>(24, RankingHour::of(RankingHour::Kind::asleep));
    auto* body = new RankingBody(content);
    auto card = inCard(body, WidgetSize::tall, WidgetGround::ink);
    EXPECT_EQ(spokenValue(body), "A 5, B ");
    ASSERT_EQ(body->rows().size(), 2u);
    EXPECT_DOUBLE_EQ(body->rows()[1]->drawnShare(), 0.0);
    const WidgetCardLook look = card->look();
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
    EXPECT_EQ(body->rings()[1]->colour(), WidgetInk::ofTone(WidgetTone::green));
    card->setLook({WidgetGround::paper, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    EXPECT_EQ(body->rings()[1]->colour(), WidgetInk::ofTone(WidgetTone::amber));
    EXPECT_EQ(body->stateLine()->text(), "");
}

TEST_F(WidgetBodiesTest, RosterRingsShareTheRowEquallyEachCentredInItsShare) {
    for (std::size_t count : {1u, 3u}) {
        RosterContent content{"keyboard", std::string("Devices"), {}, 0, "All charged", std::string("Three devices"), {}};
        for (std::size_t i = 0; i < count; ++i) {
            content.rings.push_back({std::to_string(i), "Device", "keyboard", 1.4, "140%", false});
        }
        auto* body = new RosterBody(content);
        auto card = inCard(body, WidgetSize::wide, WidgetGround::paper, WidgetTone::green, BentoWidget::devices);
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
    body->setContent(content);
    EXPECT_EQ(body->glyphTile(), nullptr);
    EXPECT_NE(body->stateLine(), nullptr);
    EXPECT_EQ(body->rings().size(), 1u);
}

// --- receipt

TEST_F(WidgetBodiesTest, AReceiptSetsEachValueOnItsLabelsFirstBaselineAtTheTrailingEdge) {
    ReceiptContent content{{"gauge.with.dots.needle.67percent", "Memory", false},
                           "Memory freed",
                           {{"free", "Free memory", "2.1 GB"},
                            {"long", "Pages read back from the disk over the whole of the last hour", "0"},
                            {"cut", "Swap", std::string(120, '9')}}};
    auto* body = new ReceiptBody(content);
    auto card = inCard(body, WidgetSize::small);
    ASSERT_EQ(body->lines().size(), 3u);
    EXPECT_EQ(spokenName(body), "Memory freed");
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
    EXPECT_NEAR(picture.right(), kDouble - 20 + 30, 0.5);
    EXPECT_NEAR(picture.center().y(), kCell / 2.0, 0.5);
    // The text column ends 18 − 4 before the picture.
    EXPECT_LE(placed(body->nameLine()).right(), picture.left() - 14 + 0.5);
    EXPECT_NEAR(placed(body->nameLine()).top(), 22, 0.5);
    EXPECT_NEAR(placed(body->accumulation()).bottom(), kCell - 22, 1);
    auto* line = static_cast<PortraitNameLine*>(body->nameLine());
    EXPECT_EQ(line->dotInk(), WidgetInk::ofTone(WidgetTone::green));
    EXPECT_EQ(line->dotRect().size(), QSizeF(9, 9));
    EXPECT_EQ(spokenName(body), "In good shape");
    EXPECT_EQ(spokenValue(body), "Ryzen 7, 32 GB memory");

    // While arranged the whole portrait fades, its headline too.
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::arranging, span(WidgetSize::wide)});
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
    EXPECT_NEAR(placed(body->headline()).bottom(), kCell - 22, 1);

    content.specs = {"AMD Ryzen 7 PRO 5850U with Radeon Graphics", "32 GB memory", "Debian GNU/Linux 12 (bookworm)"};
    body->setContent(content);
    line = static_cast<PortraitNameLine*>(body->nameLine());
    EXPECT_TRUE(line->shownSpecs().startsWith(QStringLiteral("AMD")));
    EXPECT_TRUE(line->shownSpecs().endsWith(QChar(0x2026)));
    EXPECT_LE(line->specsRect().right(), line->width() + 0.5);
}

// --- list

TEST_F(WidgetBodiesTest, AListWritesItsCountWithoutGroupingAndPicturesOnlySymbols) {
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

// --- sentence

SentenceContent twoApps() {
    SentenceContent content;
    content.subject = {"bolt", "Speed", false};
    content.sentence = "\uFFFC Vim is idle and holding **1 GB** that \uFFFC Python needs.";
    content.subjects = {WidgetArtworkRef::file("/nowhere/a.txt"), WidgetArtworkRef::file("/nowhere/b.pdf")};
    content.subjectNames = {"Vim", "Python"};
    content.foot = WidgetActionFoot{"Quit Vim", std::nullopt, true, false, std::nullopt};
    return content;
}

TEST_F(WidgetBodiesTest, ASentenceFollowsItsCardsWidthClassInTypePicturesAndBand) {
    struct Case {
        WidgetSize size;
        double font;
        double edge;
        bool band;
    };
    for (const Case& c : {Case{WidgetSize::wide, 29, 30, true}, Case{WidgetSize::small, 19, 22, false}}) {
        SCOPED_TRACE(static_cast<int>(c.size));
        auto* body = new SentenceBody(twoApps(), [] {});
        auto card = inCard(body, c.size);
        const auto pictures = body->sentence()->pictureRects();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].size(), QSizeF(c.edge, c.edge));
        // Lowered into the line: its bottom 0.2 of its edge under the baseline.
        EXPECT_NEAR(pictures[0].bottom(), body->sentence()->baselines().front() + 0.2 * c.edge, 0.01);
        EXPECT_EQ(body->band() != nullptr && body->band()->isVisible(), c.band);
        if (c.band) {
            EXPECT_EQ(placed(body->band()), QRectF(0, kCell - 52, kDouble, 52));
        }
        EXPECT_NEAR(placed(body->sentence()).bottom(), c.band ? placed(body->band()).top() - 16 : kCell - 20, 1);
        EXPECT_EQ(spokenName(body), "Vim is idle and holding 1 GB that Python needs.");
    }
}

TEST_F(WidgetBodiesTest, ASentenceTurnsToTheNewWidthClassWhenItsCardIsResized) {
    auto* body = new SentenceBody(twoApps(), [] {});
    auto card = inCard(body, WidgetSize::small);
    EXPECT_EQ(body->sentence()->pictureRects().front().width(), 22);
    card->setLook({WidgetGround::paper, WidgetTone::standard, WidgetState::resting, span(WidgetSize::wide)});
    card->resize(cardSize(WidgetSize::wide));
    EXPECT_EQ(body->sentence()->pictureRects().front().width(), 30);
    EXPECT_TRUE(body->band()->isVisible());
}

TEST_F(WidgetBodiesTest, ASentencesToneChangeNeitherRebuildsNorLaysItOutAgain) {
    auto* body = new SentenceBody(twoApps(), [] {});
    auto card = inCard(body, WidgetSize::wide);
    QPointer<WidgetSentenceText> before = body->sentence();
    const int layouts = before->layouts();
    card->setLook({WidgetGround::paper, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(body->sentence(), before.data());
    EXPECT_EQ(before->layouts(), layouts);
    // A new ground inks it anew.
    card->setLook({WidgetGround::ink, WidgetTone::amber, WidgetState::resting, span(WidgetSize::wide)});
    EXPECT_NE(body->sentence(), before.data());
    EXPECT_NE(body->sentence(), nullptr);
    // The old one goes once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
}

TEST_F(WidgetBodiesTest, ASentencesSegmentsPutEachPlacesSubjectsBetweenItsPieces) {
    const WidgetArtworkRef a = WidgetArtworkRef::file("/nowhere/a.txt");
    const WidgetArtworkRef b = WidgetArtworkRef::file("/nowhere/b.pdf");
    const WidgetArtworkRef c = WidgetArtworkRef::file("/nowhere/c.zip");
    struct Case {
        const char* name;
        std::string sentence;
        std::vector<WidgetArtworkRef> subjects;
        std::string shape;  // t: a text run, p: a picture, g: a glyph
    };
    const Case cases[] = {
        {"one place, three subjects", "Quit \uFFFC now", {a, b, c}, "tpppt"},
        {"two places, two subjects", "\uFFFC and \uFFFC", {a, b}, "ptp"},
        {"three places, two subjects", "\uFFFC, \uFFFC, \uFFFC.", {a, b}, "ptptppt"},
        {"places without subjects", "\uFFFC idle \uFFFC", {}, "t"},
        {"no places", "All quiet", {a, b}, "t"},
        {"a symbol is a glyph, a volume nothing", "\uFFFC and \uFFFC", {WidgetArtworkRef::symbol("gear"),
                                                                        WidgetArtworkRef::volume("/")}, "gt"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SentenceContent content;
        content.sentence = k.sentence;
        content.subjects = k.subjects;
        std::string shape;
        for (const auto& segment : SentenceBody::segments(content, WidgetGround::paper, true)) {
            shape += segment.symbol ? 'g' : segment.picture ? 'p' : 't';
        }
        EXPECT_EQ(shape, k.shape);
    }
}

TEST_F(WidgetBodiesTest, ASentenceInksItsMarkedAndEmphasisedWordsAndDimsTheRest) {
    const Color full("widget-ink-body");
    const Color dim = full.opacity(0.34);
    struct Case {
        const char* name;
        std::string sentence;
        std::vector<std::string> emphasis;
        std::vector<std::pair<std::string, Color>> runs;
    };
    const Case cases[] = {
        {"nothing marked: all inked", "All is well", {}, {{"All is well", full}}},
        {"a word that does not occur: all dimmed", "All is well", {"Mail"}, {{"All is well", dim}}},
        {"every occurrence, case kept", "Mail and mail and Mail", {"Mail"},
         {{"Mail", full}, {" and mail and ", dim}, {"Mail", full}}},
        {"a mark", "Free *2 GB* now", {}, {{"Free ", dim}, {"2 GB", full}, {" now", dim}}},
        {"an unmatched mark stays literal", "A *lone star", {}, {{"A *lone star", full}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SentenceContent content;
        content.sentence = c.sentence;
        content.emphasis = c.emphasis;
        std::vector<std::pair<std::string, Color>> runs;
        for (const auto& segment : SentenceBody::segments(content, WidgetGround::ink, false)) {
            ASSERT_TRUE(segment.text.foreground.has_value());
            runs.emplace_back(segment.text.text, *segment.text.foreground);
        }
        EXPECT_EQ(runs, c.runs);
    }
}

// --- what assistive technology reaches inside

TEST_F(WidgetBodiesTest, BodiesThatContainTheirPiecesLetTheBandTheStripAndTheRowsBeReachedAndTheOthersHideThem) {
    auto childRoles = [](QWidget* body) {
        std::multiset<QAccessible::Role> roles;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(body);
        for (int i = 0; i < element->childCount(); ++i) roles.insert(element->child(i)->role());
        return roles;
    };
    ProposalContent proposal;
    proposal.subject = {"trash", "Trash", false};
    proposal.foot = WidgetActionFoot{"Empty Trash", std::nullopt, true, false, std::nullopt};
    auto* withBand = new ProposalBody(proposal, [] {});
    auto bandCard = inCard(withBand, WidgetSize::wide);
    EXPECT_EQ(childRoles(withBand).count(QAccessible::Button), 1u);

    StatBlockContent fan = temperature();
    fan.fan = WidgetFanControl{WidgetFanControl::Kind::live, FanMode::cool};
    auto* withStrip = new StatBlockBody(fan, nullptr);
    auto stripCard = inCard(withStrip, WidgetSize::wide);
    EXPECT_EQ(childRoles(withStrip).count(QAccessible::PageTabList), 1u);

    RankingContent ranking;
    ranking.headline = "Kept awake";
    ranking.rows = {{"a", WidgetArtworkRef::symbol("gear"), "A", std::string("5"), std::nullopt},
                    {"b", WidgetArtworkRef::symbol("gear"), "B", std::string("2"), std::nullopt}};
    auto* withRows = new RankingBody(ranking);
    auto rowsCard = inCard(withRows, WidgetSize::tall);
    EXPECT_EQ(childRoles(withRows).count(QAccessible::StaticText), 2u);

    // The dial, split, trace, receipt and portrait are one element each, nothing inside read apart.
    auto* dial = new DialBody({{"icloud", "Cloud", false}, 0.5, "50%", "used", "Half full"});
    auto dialCard = inCard(dial, WidgetSize::small);
    EXPECT_TRUE(childRoles(dial).empty());
    auto* receipt = new ReceiptBody({{"bolt", "Speed", false}, "Freed", {{"a", "Free", "2 GB"}}});
    auto receiptCard = inCard(receipt, WidgetSize::small);
    EXPECT_TRUE(childRoles(receipt).empty());
}

// --- a new reading in place

// What a shown card draws, with every posted layout request and animation step done.
QImage drawn(WidgetCard& card) {
    QApplication::processEvents();
    return card.grab().toImage();
}

// The pieces a body shows now.
std::vector<QPointer<QWidget>> pieces(QWidget* body) {
    std::vector<QPointer<QWidget>> kept;
    for (QWidget* piece : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) kept.emplace_back(piece);
    return kept;
}

// A live card's next reading goes into the pieces its body shows, and the
// body then draws and reads exactly as a body made for that reading; a
// reading that needs other pieces is refused and leaves the body as it was.
TEST_F(WidgetBodiesTest, ALiveBodyTakesItsNextReadingInPlaceAndDrawsWhatANewBodyWouldDraw) {
    struct Case {
        const char* name;
        std::function<QWidget*(bool next)> make;  // a body for the first or the next reading
        std::function<bool(QWidget*)> refill;     // hands the next reading to a body of the first
        bool inPlace;
        bool samePieces;  // no piece made or dropped
    };
    auto trace = [](const std::string& down, const std::optional<std::string>& label, const std::string& up,
                    std::vector<double> samples) {
        return TraceContent{{"dot.radiowaves.up.forward", "Network", false}, down + " down", label, up + " up",
                            std::move(samples), {0.1, 0.2}};
    };
    const TraceContent traceFirst = trace("12 KB/s", std::string("Ethernet"), "3 KB/s", {0.2, 0.4, 0.3});
    const TraceContent traceNext = trace("40 KB/s", std::string("Ethernet"), "9 KB/s", {0.4, 0.3, 0.9});
    TraceContent traceNoFoot = traceNext;
    traceNoFoot.footLabel.reset();
    traceNoFoot.footValue.reset();
    TraceContent traceOtherSubject = traceNext;
    traceOtherSubject.subject = {"wifi", "Wi-Fi", false};

    LedgerContent ledgerFirst = disk();
    ledgerFirst.parts.clear();
    ledgerFirst.foot = LedgerContent::Foot{std::nullopt, std::nullopt, "Room to spare", std::string("60% free")};
    LedgerContent ledgerNext = ledgerFirst;
    ledgerNext.value = "205";
    ledgerNext.numeric = 205;
    ledgerNext.remainder = 0.58;
    ledgerNext.foot->value = "58% free";
    LedgerContent ledgerParts = disk();
    LedgerContent ledgerPartsNext = disk();
    ledgerPartsNext.parts[1].value = "121 GB";
    ledgerPartsNext.parts[1].share = 0.25;
    LedgerContent ledgerLearning = ledgerNext;
    ledgerLearning.learning = "Still learning how this disk fills";

    StatBlockContent statFirst = temperature();
    statFirst.stats = {{"fan", "Fan", "1200 rpm"}};
    statFirst.arc = 0.3;
    StatBlockContent statNext = statFirst;
    statNext.hero = "55";
    statNext.stats[0].value = "1500 rpm";
    statNext.arc = 0.5;
    StatBlockContent statTwoStats = statNext;
    statTwoStats.stats.push_back({"cpu", "Speed", "100%"});
    StatBlockContent statNote = statNext;
    statNote.note = "Fans are running fast";

    auto traces = [](TraceContent first, TraceContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new TraceBody(isNext ? next : first);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<TraceBody*>(body)->refill(next); })};
    };
    auto ledgers = [](LedgerContent first, LedgerContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new LedgerBody(isNext ? next : first, std::nullopt, nullptr);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<LedgerBody*>(body)->refill(next); })};
    };
    auto stats = [](StatBlockContent first, StatBlockContent next) {
        return std::pair{std::function<QWidget*(bool)>([first, next](bool isNext) {
                             return new StatBlockBody(isNext ? next : first, nullptr);
                         }),
                         std::function<bool(QWidget*)>(
                             [next](QWidget* body) { return static_cast<StatBlockBody*>(body)->refill(next); })};
    };
    auto with = [](const char* name, auto made, bool inPlace, bool samePieces) {
        return Case{name, made.first, made.second, inPlace, samePieces};
    };
    const Case cases[] = {
        with("the network's next tick", traces(traceFirst, traceNext), true, true),
        with("a trace losing its foot line", traces(traceFirst, traceNoFoot), false, true),
        with("a trace of another subject", traces(traceFirst, traceOtherSubject), false, true),
        with("less free space", ledgers(ledgerFirst, ledgerNext), true, true),
        with("a ledger part grown", ledgers(ledgerParts, ledgerPartsNext), true, false),
        with("a ledger starting to learn", ledgers(ledgerNext, ledgerLearning), false, true),
        with("a warmer processor and faster fan", stats(statFirst, statNext), true, true),
        with("a second figure", stats(statFirst, statTwoStats), false, true),
        with("a note", stats(statFirst, statNote), false, true),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* body = c.make(false);
        auto card = inCard(body, WidgetSize::wide);
        KitEnvironment::setOverrides(card.get(), {.reduceMotion = true});
        const QImage before = drawn(*card);
        const auto kept = pieces(body);

        ASSERT_EQ(c.refill(body), c.inPlace);
        QWidget* fresh = c.make(true);
        auto freshCard = inCard(fresh, WidgetSize::wide);
        KitEnvironment::setOverrides(freshCard.get(), {.reduceMotion = true});
        if (c.inPlace) {
            EXPECT_EQ(drawn(*card), drawn(*freshCard));
            EXPECT_EQ(spokenName(body), spokenName(fresh));
            EXPECT_EQ(spokenValue(body), spokenValue(fresh));
        } else {
            EXPECT_EQ(drawn(*card), before);
        }
        if (c.samePieces) {
            for (const auto& piece : kept) EXPECT_FALSE(piece.isNull());
            EXPECT_EQ(pieces(body).size(), kept.size());
        }
    }
}

// --- artwork

TEST_F(WidgetBodiesTest, WidgetArtworkFillsItsSquareAndAMissingRememberedIconTakesNoWidth) {
    WidgetArtwork remembered(WidgetArtworkRef::remembered("no-such-ledger-key"), 44);
    EXPECT_EQ(remembered.sizeFor(300), QSizeF(0, 44));
    EXPECT_FALSE(remembered.picture().has_value());
    WidgetArtwork symbol(WidgetArtworkRef::symbol("gear"), 126);
    EXPECT_EQ(symbol.sizeFor(300), QSizeF(126, 126));
    EXPECT_FALSE(symbol.picture().has_value());
    WidgetArtwork missing(WidgetArtworkRef::file("/nowhere/Report.pdf"), 52);
    EXPECT_TRUE(missing.picture().has_value());  // the type's icon, though nothing is there
    // Any volume is the internal drive; the Trash differs full and empty.
    const auto one = WidgetArtwork::pictureOf(WidgetArtworkRef::volume("/"), 40);
    const auto two = WidgetArtwork::pictureOf(WidgetArtworkRef::volume("/media/usb"), 40);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->cacheKey(), two->cacheKey());
    for (const auto& ref : {WidgetArtworkRef::trash(true), WidgetArtworkRef::trash(false), WidgetArtworkRef::thisMac()}) {
        EXPECT_TRUE(WidgetArtwork::pictureOf(ref, 40).has_value());
    }
}

}  // namespace
}  // namespace vantry
