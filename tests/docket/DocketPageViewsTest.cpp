/*
 * Drives the docket's widgets with clicks, wheel events and accessible actions, and checks what
 * they show and which callbacks they run. The tests build a widget from cards, words or a docket,
 * change its input or the shared state, then read back geometry, text and tone. The rail's anchor
 * moves at once while its scroll offset is animated, so offsets are polled after a step. A second
 * group puts a counting event filter on a shown page, to prove which widgets a state change paints
 * or lays out again.
 */
#include "DocketFixtures.h"
#include "DocketViewsFixture.h"
#include "support/TestEnvironment.h"

#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "docket/views/DocketBoneCard.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketCardHero.h"
#include "docket/views/DocketDecisions.h"
#include "docket/views/DocketPageHeader.h"
#include "docket/views/DocketRail.h"
#include "docket/views/DocketSheets.h"
#include "docket/views/DocketText.h"
#include "docket/views/DocketVerb.h"
#include "platform/PreferenceDomain.h"
#include "quicktools/views/QuickActionSheet.h"
#include "quicktools/views/QuickPlungePanel.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/DetailSheet.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/Shimmer.h"

#include <QAccessibleActionInterface>
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantry {
namespace docketPageViewsTest {
namespace {

using test::bareTask;
using K = DocketTaskKind;

// A rail of `count` task cards on a lattice of `columns`, shown.
struct RailFixture {
    // Declared before the rail, so it outlives the rail, whose act callback writes into it.
    std::vector<std::string> acted;
    std::unique_ptr<DocketRail> rail;
    RailFixture(int count, int columns) {
        std::vector<DocketRailCard> cards;
        for (int index = 0; index < count; ++index) {
            // Only the first card is of the urgent kind, so a test can tell the amber tone on t0
            // from the standard one on t1.
            DocketTask made = bareTask(index == 0 ? K::almostOutOfSpace : K::backup, "t" + std::to_string(index));
            made.lede = "Task " + std::to_string(index);
            made.verb = "Do it";
            cards.push_back(DocketRailCard::job(made));
        }
        // Room for exactly the asked columns at 240 each with gaps of 20: three columns need 3 *
        // 240 + 2 * 20 = 760.
        const BentoLattice lattice(columns * 240.0 + (columns - 1) * 20.0);
        // The extra 80 is split over both sides, which is why the first cell is expected at x =
        // 40.
        const double pane = lattice.lane + 80;
        DocketRailActions actions;
        // The callback captures this, so the fixture must stay where it was constructed; a moved
        // one would leave the rail writing into the old object.
        actions.act = [this](const DocketTask& task) { acted.push_back(task.id); };
        rail = std::make_unique<DocketRail>(cards, lattice, pane, actions);
        // The height depends on the width, so it is asked for at the very width the rail is given.
        rail->resize(static_cast<int>(pane), rail->heightForWidth(static_cast<int>(pane)));
        rail->show();
    }
};

// Five cards on three columns leave two hidden, so the window can start at t0, t1 or t2 and
// nowhere else. Each arrow is active only while cards are hidden on its side, and the trailing one
// counts them: 2, then 1.
TEST_F(DocketViews, TheRailPagesOneCardAtATimeBetweenItsArrows) {
    RailFixture fixture(5, 3);
    DocketRail& rail = *fixture.rail;
    EXPECT_FALSE(rail.leadingArrow()->isActive());
    EXPECT_TRUE(rail.trailingArrow()->isActive());
    EXPECT_EQ(rail.trailingArrow()->countText(), "2");
    // The stops are optional, as a rail with nothing to page has none. The first and the fourth
    // are the two outer edges, and a true second value means that edge is drawn in full.
    auto stops = rail.fadeStops();
    ASSERT_TRUE(stops);
    EXPECT_TRUE((*stops)[0].second);   // nothing hidden before: not faded
    EXPECT_FALSE((*stops)[3].second);  // cards hidden after: faded

    // The arrow is clicked once and the later moves call step directly, so both ways of paging are
    // covered.
    QTest::mouseClick(rail.trailingArrow(), Qt::LeftButton, {}, rail.trailingArrow()->rect().center());
    EXPECT_EQ(rail.anchor(), "t1");
    EXPECT_TRUE(rail.leadingArrow()->isActive());
    EXPECT_EQ(rail.trailingArrow()->countText(), "1");
    rail.step(1);
    EXPECT_EQ(rail.anchor(), "t2");
    EXPECT_FALSE(rail.trailingArrow()->isActive());
    // A step past the end is ignored: t2 is the last possible start, since 5 - 3 = 2.
    rail.step(1);
    EXPECT_EQ(rail.anchor(), "t2");
    // The anchor is already t2, but the lane is still gliding there. One column is 240 + 20 = 260,
    // so two steps come to rest at 520.
    QTRY_COMPARE_WITH_TIMEOUT(rail.scrollOffset(), 2 * 260, 5000);
    // The stops were copied out earlier and have to be fetched again; at the far end the faded
    // side has swapped.
    stops = rail.fadeStops();
    EXPECT_FALSE((*stops)[0].second);
    EXPECT_TRUE((*stops)[3].second);
}

// The digest hands the rail its cards again with every reading: the same
// cards keep their cells; a card that reads differently is made afresh.
TEST_F(DocketViews, TheSameCardsAgainKeepTheirCells) {
    // Three cards on three columns keep every cell in view, so a cell that changes here does so
    // because of its content and not because of paging.
    RailFixture fixture(3, 3);
    DocketRail& rail = *fixture.rail;
    DocketCard* before = rail.card("t1");
    ASSERT_NE(before, nullptr);
    // This is a copy, so the edit below leaves the rail's own cards as they were and gives
    // setCards a real difference to find.
    std::vector<DocketRailCard> cards = rail.cards();
    rail.setCards(cards);
    EXPECT_EQ(rail.card("t1"), before);
    // Only the lede changes. The id stays t1, so the card is still found under its old name, but
    // in a new widget.
    std::get<DocketRailCard::Job>(cards[1].slot).task.lede = "Task 1, read again";
    rail.setCards(cards);
    ASSERT_NE(rail.card("t1"), nullptr);
    EXPECT_NE(rail.card("t1"), before);
}

// With as many cards as columns there is nothing to page, so both arrows are hidden and there are
// no fade stops.
TEST_F(DocketViews, RailCardsStandOnTheColumnsAndUrgentOnesAreAmber) {
    RailFixture fixture(3, 3);
    DocketRail& rail = *fixture.rail;
    EXPECT_FALSE(rail.leadingArrow()->isVisible());
    EXPECT_FALSE(rail.trailingArrow()->isVisible());
    EXPECT_FALSE(rail.fadeStops());
    const QRect first = rail.cellRect("t0");
    const QRect second = rail.cellRect("t1");
    EXPECT_EQ(first.width(), 240);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: the first cell
    // runs from 40 to 279, the second starts at 300, and 300 - 279 - 1 is the gap of 20.
    EXPECT_EQ(second.left() - first.right() - 1, 20);
    EXPECT_EQ(first.left(), 40);
    // Cells share one height whatever their own content needs, so the row keeps a straight lower
    // edge.
    EXPECT_EQ(first.height(), second.height());
    EXPECT_EQ(rail.card("t0")->tone(), WidgetTone::amber);
    EXPECT_EQ(rail.card("t1")->tone(), WidgetTone::standard);
    // Shown explicitly, so the press does not depend on whether the card is displaying its verb at
    // that moment.
    rail.card("t1")->verb()->show();
    QTest::mouseClick(rail.card("t1")->verb(), Qt::LeftButton, {}, rail.card("t1")->verb()->rect().center());
    EXPECT_EQ(fixture.acted, std::vector<std::string>{"t1"});
}

// Covers a trackpad gesture: the lane follows the fingers freely and settles on a card only when
// the gesture ends.
TEST_F(DocketViews, ASidewaysScrollComesToRestOnACardsEdge) {
    RailFixture fixture(6, 2);
    DocketRail& rail = *fixture.rail;
    QWidget* viewport = rail.scroller()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    for (int step = 0; step < 4; ++step) {
        // The movement is in the pixel delta and the angle delta is zero, as a trackpad may send
        // it. The ScrollUpdate phase marks the gesture as still under way.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(-90, 0), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::ScrollUpdate, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    // Four moves of 90 add up to 360 with no snapping between them: 100 past the edge of t1 at
    // 260, and 160 short of t2 at 520.
    EXPECT_EQ(rail.scrollOffset(), 360);
    // The closing event carries no movement. Its ScrollEnd phase alone makes the rail choose the
    // nearer edge, 260.
    QWheelEvent end(at, viewport->mapToGlobal(at), QPoint(0, 0), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                    Qt::ScrollEnd, false);
    QApplication::sendEvent(viewport, &end);
    EXPECT_EQ(rail.anchor(), "t1");
    // The anchor is set straight away and the lane glides back to it, so the offset has to be
    // polled.
    QTRY_COMPARE_WITH_TIMEOUT(rail.scrollOffset(), 260, 5000);
    // An up-and-down scroll is not the rail's.
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(0, -120), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // The offset must stay at 260, which leaves vertical scrolling to the page around the rail.
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(rail.scrollOffset(), 260);
}

// The bones are given in the card's own coordinates and checked at a narrow, a normal and a wide
// size. The third never grows beyond 120, even on a card 600 wide.
TEST_F(DocketViews, TheBoneCardKeepsItsFixedBones) {
    for (int width : {120, 240, 600}) {
        DocketBoneCard bone;
        bone.resize(width, static_cast<int>(DocketBoneCard::kHeight));
        const auto bones = bone.boneRects();
        ASSERT_EQ(bones.size(), 4u);
        EXPECT_LE(bones[2].width(), 120);
        // The exact widths of 78 and 96 are only required from one full column upwards; a card 120
        // wide is free to shrink them.
        if (width >= 240) {
            EXPECT_DOUBLE_EQ(bones[0].width(), 78);
            EXPECT_DOUBLE_EQ(bones[3].width(), 96);
        }
        // The last bone is tied to the card's lower edge, 14 above it, at every width tried.
        EXPECT_DOUBLE_EQ(bones[3].bottom(), DocketBoneCard::kHeight - 14);
    }
}

// Two steps share the name openRecord: the page's method opens the panel, and the context's
// callback leaves for the record. The counter shows that the second runs only when the link inside
// the panel is clicked.
TEST_F(DocketViews, TheRecordOpensQuickPlungeWhoseLinkGoesWhereTheRecordWent) {
    auto state = freshState();
    int cleanPages = 0;
    DocketBandContext context;
    context.openRecord = [&cleanPages] { ++cleanPages; };
    DocketPage page(*state, context);
    page.resize(1080, 800);
    page.show();
    page.openRecord();
    ASSERT_TRUE(page.sheets()->panel());
    auto* plunge = page.sheets()->panel()->findChild<QuickPlungePanel*>();
    ASSERT_TRUE(plunge);
    EXPECT_EQ(cleanPages, 0);  // opening the panel is not leaving the page
    plunge->link()->click();
    EXPECT_EQ(cleanPages, 1);
}

// The foot arrives with the digest's first look, and the rail grows with its
// tasks: the band is as tall as they make it at once, so no moment shows the
// foot laid out beyond the band (where nothing of it would be drawn).
TEST_F(DocketViews, TheFootArrivesInsideTheBand) {
    // The band is built before any look, so it starts without a foot; the foot and the taller rail
    // then arrive together in one setDocket call.
    auto state = freshState();
    DocketPage page(*state, DocketBandContext{});
    page.resize(1080, 800);
    page.show();
    QCoreApplication::processEvents();
    DocketBand* band = page.band();
    ASSERT_FALSE(band->foot());
    auto* below = new QWidget;
    // At 900 the content below is taller than the page's 800, so the page has no spare height to
    // lend the band.
    below->setMinimumHeight(900);
    page.setBelow(below);
    QCoreApplication::processEvents();
    Docket looked;
    looked.looked = true;
    looked.tasks = {task(K::microphoneMuted, "microphoneMuted"), task(K::backup, "backup")};
    // No events are processed between this call and the check, so the band has to take its new
    // height within setDocket itself. A resize left to a later layout pass would fail here.
    state->setDocket(looked);
    ASSERT_TRUE(band->foot());
    EXPECT_TRUE(band->rect().contains(band->foot()->geometry()))
        << "the foot at " << band->foot()->y() << " to " << band->foot()->geometry().bottom() << ", the band "
        << band->height() << " tall";
}

// The header holds a pointer to the scroll model and follows it, so the model is declared first
// and outlives it. Setting the travelled distance is all it takes to fold the header.
TEST_F(DocketViews, TheHeaderFoldsAsThePageScrolls) {
    DocketHeaderScroll scroll;
    DocketPageHeader header(&scroll, VantryExpression::calm,
                            {"Good morning, Ada", "Friday 18 December", "Running well, and nothing needs you",
                             {"Running well"}},
                            std::nullopt, false, {});
    header.resize(900, header.heightForWidth(900));
    header.show();
    // The spoken label joins the greeting and the verdict and leaves the date out.
    EXPECT_EQ(header.accessibleLabel(), "Good morning, Ada. Running well, and nothing needs you");
    EXPECT_EQ(header.verdictFont().pixelSize(), 34);
    EXPECT_FALSE(header.verdictOnOneLine());
    EXPECT_FALSE(header.reviewButton());
    const int open = header.heightForWidth(900);
    // Without an ask band, 44 is the full folding distance: the verdict goes from 34 to 19 pixels
    // and onto one line.
    scroll.setTravelled(44);
    EXPECT_EQ(header.verdictFont().pixelSize(), 19);
    EXPECT_TRUE(header.verdictOnOneLine());
    // The drop has to exceed 30, the height of the open greeting, so hiding the greeting alone may
    // not be enough.
    EXPECT_LT(header.heightForWidth(900), open - 30);
    // The review button exists only while there is a label; the header was built with none.
    header.setReviewLabel(QString("See all 3"));
    ASSERT_TRUE(header.reviewButton());
    EXPECT_EQ(header.reviewButton()->text(), "See all 3");
}

// The ask band sits under the greeting only while the header asks about
// the computer, 14 below the greeting at the top and folding as it scrolls.
TEST_F(DocketViews, TheAskBandSitsUnderTheGreetingWhileTheHeaderAsks) {
    // The band is handed over once and then shown or hidden by setAsksAbout, so asking again needs
    // no new widget.
    DocketHeaderScroll scroll;
    DocketPageHeader header(&scroll, VantryExpression::calm,
                            {"Good morning, Ada", "Friday 18 December", "Running well", {}}, std::nullopt, false, {});
    auto* band = new QWidget;
    band->setFixedHeight(40);
    std::vector<double> folds;
    // The callback receives the fold from 0 to 1, so the band's content can fold in step with the
    // header.
    header.setAskBand(band, [&](double c) { folds.push_back(c); });
    header.resize(900, header.heightForWidth(900));
    header.show();
    // Measured with the band already handed over but not asked for, which also shows that a hidden
    // band takes no height.
    const int without = header.heightForWidth(900);
    EXPECT_FALSE(band->isVisible());
    header.setAsksAbout(true);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(header.heightForWidth(900), without + 40 + 14);
    // The greeting is 30 high when open and the gap is 14, so the band starts at 44.
    EXPECT_EQ(band->y(), 30 + 14);
    EXPECT_LT(band->geometry().bottom(), header.verdictRect().top());
    // With the ask band showing, the fold is spread over 80 instead of 44, so 40 is exactly half
    // way.
    scroll.setTravelled(40);
    ASSERT_FALSE(folds.empty());
    EXPECT_DOUBLE_EQ(folds.back(), 0.5);
    header.setAsksAbout(false);
    EXPECT_FALSE(band->isVisible());
    // Hiding the band does not let go of it.
    EXPECT_EQ(header.askBand(), band);
}

// The header is measured at every layout and painted under whatever moves
// beneath it: its verdict is laid out again only for new words or a new width,
// never for a repaint.
TEST_F(DocketViews, TheHeaderLaysItsVerdictOutOnlyForNewWordsOrANewWidth) {
    DocketHeaderScroll scroll;
    const DocketHeaderWords words{"Good morning, Ada", "Friday 18 December", "Running well", {}};
    DocketPageHeader header(&scroll, VantryExpression::calm, words, std::nullopt, false, {});
    header.resize(900, header.heightForWidth(900));
    header.show();
    // The first exposure paints and lays out by itself; waiting for it keeps that work out of the
    // counts below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    QCoreApplication::processEvents();
    DocketHeaderWords longer = words;
    longer.verdict = "Two things need you today";
    struct Step {
        const char* what;
        std::function<void()> act;
        // How many more layouts the step may cause, not a running total.
        int layouts;
    };
    // The steps run in order on one header and build on each other. Measuring at 600 replaces the
    // layout kept for 900, so the last repaint, at the real width, has to lay out once more.
    const Step steps[] = {
        {"repainted", [&] { header.repaint(); }, 0},
        {"measured again", [&] { (void)header.heightForWidth(900); }, 0},
        {"the same words", [&] { header.setWords(words); }, 0},
        {"new words", [&] { header.setWords(longer); }, 1},
        {"measured narrower", [&] { (void)header.heightForWidth(600); }, 1},
        {"painted at its width", [&] { header.repaint(); }, 1},
    };
    for (const Step& step : steps) {
        const int before = header.verdictLayouts();
        step.act();
        // Updates that Qt has posted are delivered here, so their layouts count towards the step
        // that caused them.
        QCoreApplication::processEvents();
        EXPECT_EQ(header.verdictLayouts() - before, step.layouts) << step.what;
    }
    // Reusing a layout must not leave a stale height: after all the steps the header has to agree
    // with a new one built from the same words.
    EXPECT_EQ(header.heightForWidth(900), [&] {
        DocketPageHeader fresh(&scroll, VantryExpression::calm, longer, std::nullopt, false, {});
        return fresh.heightForWidth(900);
    }());
}

// The foot is built from the number set aside, the checks that could not be made, whether to offer
// a checkup, and its callbacks. One is spelled out as a word while 3 stays a figure.
TEST_F(DocketViews, TheFootOffersWhatIsSetAsideAndTheChecksNotMade) {
    int brought = 0;
    DocketAnytimeFoot one(1, {}, true, [&] { ++brought; }, {}, {});
    ASSERT_TRUE(one.setAsideButton());
    EXPECT_EQ(one.setAsideButton()->text(), "One set aside");
    EXPECT_EQ(one.checkupButton()->text(), "Run a checkup");
    EXPECT_EQ(one.askButton()->text(), "Ask Vantry");
    one.setAsideButton()->click();
    EXPECT_EQ(brought, 1);
    DocketAnytimeFoot three(3, {{"backup", "clock", "Backups could not be read"}}, false, {}, {}, {});
    EXPECT_EQ(three.setAsideButton()->text(), "3 set aside");
    EXPECT_FALSE(three.checkupButton());
    ASSERT_EQ(three.quietRows().size(), 1u);
    EXPECT_EQ(three.quietRows()[0]->sentence(), "Backups could not be read");
    // With nothing set aside, no failed check and no checkup to offer, the foot takes no room at
    // all, not even its padding.
    DocketAnytimeFoot nothing(0, {}, false, {}, {}, {});
    EXPECT_DOUBLE_EQ(nothing.topPadding(), 0);
    EXPECT_EQ(nothing.heightForWidth(600), 0);
}

// The sheet takes its rows and texts from the docket it is given, while bringing back works on the
// shared state. The two are set up separately here.
TEST_F(DocketViews, TheReviewListsEveryTaskAndBringsBackWhatWasSetAside) {
    auto state = freshState();
    Docket docket;
    docket.looked = true;
    docket.tasks = {task(K::almostOutOfSpace, "almostOutOfSpace"), task(K::backup, "backup"),
                    task(K::updates, "updates")};
    docket.putAside = 2;
    docket.silenced = 1;
    std::vector<std::string> explained;
    // The words callback answers only for a count of three, so the headline also proves which
    // count it was given. The sheet capitalises the first letter itself.
    DocketReviewSheet sheet(docket, *state, [&](const DocketTask& t) { explained.push_back(t.id); },
                            [](int count) { return count == 3 ? std::string("three things are worth doing") : ""; });
    EXPECT_EQ(sheet.headline(), "Three things are worth doing");
    EXPECT_EQ(sheet.detail(), "One of them is costing you something now.");
    ASSERT_EQ(sheet.rows().size(), 3u);
    auto* first = qobject_cast<DocketCard*>(sheet.rows()[0]);
    EXPECT_EQ(first->tone(), WidgetTone::amber);
    EXPECT_EQ(qobject_cast<DocketCard*>(sheet.rows()[1])->tone(), WidgetTone::standard);
    sheet.resize(420, 900);
    sheet.show();
    // The press lands 4 pixels from the right edge, on the card itself, and has to explain the
    // task.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 4, first->height() / 2));
    EXPECT_EQ(explained, std::vector<std::string>{"almostOutOfSpace"});

    // These are set after the sheet was built, so the link must clear what the state holds when it
    // is clicked, both muted and skipped.
    state->mute("backup");
    state->skip("updates");
    ASSERT_TRUE(sheet.bringBack());
    auto* link = sheet.bringBack()->findChild<QAbstractButton*>();
    ASSERT_TRUE(link);
    link->click();
    EXPECT_TRUE(state->muted().empty());
    EXPECT_TRUE(state->skipped().empty());

    // An empty docket that has been looked at still gets a headline and a detail, but no row for
    // bringing things back.
    Docket none;
    none.looked = true;
    DocketReviewSheet quiet(none, *state, {}, [](int) { return std::string("nothing needs you"); });
    EXPECT_EQ(quiet.headline(), "Nothing needs you");
    EXPECT_EQ(quiet.detail(), "None of them is urgent.");
    EXPECT_FALSE(quiet.bringBack());
}

TEST_F(DocketViews, TheTaskSheetHoldsAnIrreversibleFixAndMutesByItsKey) {
    auto state = freshState();
    DocketTask quit = task(K::runningSlow, "slow:mail", true);
    // The key differs from the id slow:mail on purpose, so the check on muted() can tell which of
    // the two is used.
    quit.muteKey = "runningSlow:Mail";
    quit.evidence = {{"1", "Mail", std::string("2 GB"), std::nullopt}, {"2", "Safari", {}, {}}};
    std::vector<std::string> performed;
    const QuickActionSheetContent content =
        docketTaskSheet(quit, [&](const DocketTask& t) { performed.push_back(t.id); }, *state);
    EXPECT_EQ(content.title, "What is waiting");
    EXPECT_EQ(content.itemsLabel, "What Vantry counted");
    ASSERT_EQ(content.items.size(), 2u);
    // The evidence is only listed; the rows carry no action of their own.
    EXPECT_FALSE(content.items[0].action);
    EXPECT_EQ(content.outcome, "This one cannot be undone, so the band asks you to hold it.");
    EXPECT_TRUE(content.actionHolds);
    // The sheet's link is the mute: calling it must put the key into the shared state.
    content.link();
    EXPECT_TRUE(state->muted().contains("runningSlow:Mail"));

    QuickActionSheet sheet(content);
    EXPECT_TRUE(qobject_cast<HoldToConfirmButton*>(sheet.actionControl()));
    // The sheet's own press of the fix runs it only through the hold.
    sheet.show();
    // This press is released at once, so it is not a hold. The wait of 1800 ms gives a late run
    // time to show up before the empty list is checked.
    QTest::mouseClick(sheet.actionControl(), Qt::LeftButton, {}, sheet.actionControl()->rect().center());
    QTest::qWait(1800);
    EXPECT_TRUE(performed.empty());

    // The counterpart: a task that can be undone gets a plain button and a calmer outcome line.
    DocketTask backup = task(K::backup, "backup");
    const auto plain = docketTaskSheet(backup, {}, *state);
    EXPECT_EQ(plain.outcome, "Nothing changes until you press it.");
    EXPECT_FALSE(plain.actionHolds);
    EXPECT_FALSE(plain.itemsLabel);
}

// One band is taken through its stages by setDocket alone: not looked yet, looked with nothing
// found, two tasks, then one. It has to refresh itself after each call.
TEST_F(DocketViews, TheBandFollowsTheSharedState) {
    auto state = freshState();
    DocketBandContext context;
    std::vector<std::string> performed;
    context.perform = [&](const DocketTask& t) { performed.push_back(t.id); };
    bool needsYouNow = false;
    // The flag is captured by reference, so flipping it later changes the words without a new
    // docket.
    context.words = [&needsYouNow](const Docket&) {
        return DocketHeaderWords{"Good evening", "Friday", "Running well", {}, needsYouNow};
    };
    DocketHeaderScroll scroll;
    DocketBand band(*state, context, &scroll);
    band.resize(1080, band.heightForWidth(1080));
    band.show();
    EXPECT_EQ(band.expression(), VantryExpression::looking);
    ASSERT_FALSE(band.rail()->cards().empty());
    EXPECT_EQ(band.rail()->cards()[0].id(), "bone-0");
    // Before the first look the rail shows one bone for each column, so the row is full at any
    // width.
    EXPECT_EQ(band.rail()->cards().size(), static_cast<std::size_t>(band.lattice().columns));
    EXPECT_FALSE(band.foot());

    Docket looked;
    looked.looked = true;
    state->setDocket(looked);
    // Once looked at with no tasks, the bones give way to the record and the foot appears.
    EXPECT_EQ(band.rail()->cards()[0].id(), "record");
    EXPECT_EQ(band.expression(), VantryExpression::calm);
    EXPECT_TRUE(band.foot());

    looked.tasks = {task(K::microphoneMuted, "microphoneMuted"), task(K::backup, "backup")};
    state->setDocket(looked);
    EXPECT_EQ(band.expression(), VantryExpression::concerned);
    // Two tasks: "Review all", counted only when something needs the user now.
    EXPECT_EQ(band.reviewLabel(), "Review all");
    // The label changes with no setDocket in between, so reviewLabel has to ask for the words
    // afresh when it is called.
    needsYouNow = true;
    EXPECT_EQ(band.reviewLabel(), "Review all 2");
    needsYouNow = false;
    DocketCard* backup = band.rail()->card("backup");
    ASSERT_TRUE(backup);
    ASSERT_TRUE(backup->decisionsButton());
    // Mute from the card's decisions goes to the shared state.
    backup->doAccessibleAction(backup->accessibleActionNames().at(2));
    // The action above is picked by position, so the order of the card's accessible actions
    // matters to this test.
    EXPECT_TRUE(state->muted().contains("backup"));
    band.rail()->card("microphoneMuted")->verb()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(performed, std::vector<std::string>{"microphoneMuted"});
    // One task has no review label, however pressing.
    looked.tasks = {task(K::microphoneMuted, "microphoneMuted")};
    // The flag is raised again below to show that the number of tasks decides first: with one
    // there is no label at all.
    state->setDocket(looked);
    needsYouNow = true;
    EXPECT_EQ(band.reviewLabel(), std::nullopt);
}

}  // namespace
}  // namespace docketPageViewsTest
}  // namespace vantry

namespace vantry {
namespace docketPageViewsTest {
namespace {

// Counts the paint events and layout requests the widgets under a root get
// (widgets made after it are not watched).
class RepaintCount : public QObject {
public:
    // The children are listed once, here, so the counter has to be made after the widgets it
    // should watch and before the change under test.
    explicit RepaintCount(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* inside : root->findChildren<QWidget*>()) inside->installEventFilter(this);
    }
    int paintsOf(const QObject* widget) const { return countOf(paints_, widget); }
    int paints() const { return sum(paints_); }
    int layoutRequestsOf(const QObject* widget) const { return countOf(layoutRequests_, widget); }
    int layoutRequests() const { return sum(layoutRequests_); }

protected:
    // Returning false lets the event go on to its widget; returning true would swallow paints and
    // layouts and change what is being measured.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_[watched];
        if (event->type() == QEvent::LayoutRequest) ++layoutRequests_[watched];
        return false;
    }

private:
    using Counts = std::map<const QObject*, int>;
    // Zero means either that no such event came or that the widget was never watched, so a zero
    // for a widget made later proves nothing.
    static int countOf(const Counts& counts, const QObject* widget) {
        const auto found = counts.find(widget);
        return found == counts.end() ? 0 : found->second;
    }
    static int sum(const Counts& counts) {
        int total = 0;
        for (const auto& [widget, count] : counts) total += count;
        return total;
    }
    // The keys are only compared and never followed, so a widget may be deleted while its count is
    // kept.
    Counts paints_;
    Counts layoutRequests_;
};

// Puts a band with two plain tasks on a shown page and lets it come to rest, so that whatever is
// counted afterwards was caused by the test's own change.
class DocketBandRepaints : public DocketViews {
protected:
    void SetUp() override {
        DocketViews::SetUp();
        state_ = freshState();
        // The words never vary with the docket, so the header has no reason to change in these
        // tests.
        context_.words = [](const Docket&) { return DocketHeaderWords{"Good evening", "Friday", "Running well", {}, false}; };
        docket_.looked = true;
        docket_.tasks = {withLede("backup", "Your last backup is a week old"),
                         withLede("updates", "Two updates are waiting")};
        state_->setDocket(docket_);
        // The band stands in a page's column, as on the overview.
        page_ = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(page_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The layout gives the band to the page, which deletes it; band_ is only a way to reach
        // it.
        band_ = new DocketBand(*state_, context_, &scroll_);
        column->addWidget(band_);
        // The stretch takes the spare height, so the band keeps its own and is not pulled to the
        // full 900.
        column->addStretch(1);
        page_->resize(1080, 900);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
        // Lets the first paints and posted layouts finish before a test starts counting.
        QTest::qWait(100);
    }

    // Clears the emphasis and the running state, so two tasks made here differ only in id and
    // lede.
    static DocketTask withLede(std::string id, std::string lede) {
        DocketTask made = task(DocketTaskKind::backup, std::move(id));
        made.lede = std::move(lede);
        made.ledeEmphasis.clear();
        made.running.reset();
        return made;
    }

    // Members are destroyed in reverse order, so the page and its band go before the scroll model,
    // the context and the state they use.
    std::unique_ptr<DocketState> state_;
    DocketBandContext context_;
    Docket docket_;
    DocketHeaderScroll scroll_;
    std::unique_ptr<QWidget> page_;
    DocketBand* band_ = nullptr;
};

// The digest refreshes with every reading: one that shows what is shown
// already must neither lay the page out again nor repaint any of it.
TEST_F(DocketBandRepaints, AQuietRefreshLaysOutAndPaintsNothing) {
    // Kept to compare at the end: a card that was replaced would be unwatched and its paints
    // missed, so zero counts alone would not be enough.
    DocketCard* backup = band_->rail()->card("backup");
    ASSERT_NE(backup, nullptr);
    RepaintCount count(page_.get());
    band_->refresh();
    state_->setDocket(docket_);
    // No card has this id, so setting and dropping its ending must leave the page as it is.
    state_->setEnding("nothing", {});
    state_->dropEnding("nothing");
    // Paints and layout requests are delivered later through the event loop; without the wait the
    // counts would be zero in any case.
    QTest::qWait(100);
    EXPECT_EQ(count.layoutRequests(), 0);
    EXPECT_EQ(count.paints(), 0);
    EXPECT_EQ(band_->rail()->card("backup"), backup);
}

// A row that reads differently is made again in its own place: the other
// cards and the header keep their widgets and paint nothing.
TEST_F(DocketBandRepaints, AChangedRowRepaintsItsOwnCardOnly) {
    DocketCard* updates = band_->rail()->card("updates");
    const QRect before = band_->rail()->cellRect("backup");
    QWidget* lane = band_->rail()->scroller()->widget();
    RepaintCount count(page_.get());
    // Index 0 is the backup task, whose card stands first in the rail.
    docket_.tasks[0].lede = "Your last backup is two weeks old";
    state_->setDocket(docket_);
    QTest::qWait(100);
    DocketCard* backup = band_->rail()->card("backup");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->lede()->text(), "Your last backup is two weeks old");
    // The new card takes over the old one's rectangle, so its neighbour has no need to move.
    EXPECT_EQ(band_->rail()->cellRect("backup"), before);
    EXPECT_EQ(band_->rail()->card("updates"), updates);
    // The new card was made after the counter and is not watched, so the paint of the lane beneath
    // it is what shows that the row was redrawn.
    EXPECT_GT(count.paintsOf(lane), 0);
    EXPECT_EQ(count.paintsOf(updates), 0);
    EXPECT_EQ(count.paintsOf(band_->header()), 0);
    // The page is not laid out again (the rail's lane hears of the cell it lost).
    EXPECT_EQ(count.layoutRequestsOf(page_.get()), 0);
    // The request from the lost cell must stop inside the rail; reaching the band or the page
    // would lay out everything again.
    EXPECT_EQ(count.layoutRequestsOf(band_), 0);
}

}  // namespace
}  // namespace docketPageViewsTest
}  // namespace vantry
