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
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantry {
namespace docketViewsTest {
namespace {

using test::bareTask;
using K = DocketTaskKind;

TEST_F(DocketViews, AHeldVerbActsOnceAfterTheHoldAndNeverOnAnEarlyRelease) {
    int acted = 0;
    DocketVerb verb("Quit Mail", QString("Keep holding to quit Mail"), true, DocketVerbTone::live, std::nullopt,
                    [&acted] { ++acted; });
    verb.resize(verb.sizeHint());
    verb.show();

    // Let go at once: nothing runs, even well after the hold time.
    pressDown(&verb);
    EXPECT_EQ(verb.shownLabel(), "Keep holding to quit Mail");
    letGo(&verb);
    EXPECT_FALSE(verb.hold().holding());
    EXPECT_EQ(verb.shownLabel(), "Quit Mail");
    QTest::qWait(1800);
    EXPECT_EQ(acted, 0);

    // Held through: it acts once, and keeping the button down does not act again.
    pressDown(&verb);
    QTRY_COMPARE_WITH_TIMEOUT(acted, 1, 10000);
    EXPECT_FALSE(verb.hold().holding());
    QTest::qWait(1600);
    EXPECT_EQ(acted, 1);
    letGo(&verb);
    EXPECT_EQ(acted, 1);
}

TEST_F(DocketViews, LosingTheWindowsFocusEndsAHoldWithoutActing) {
    int acted = 0;
    DocketVerb verb("Close Xcode", std::nullopt, true, DocketVerbTone::offer, std::nullopt, [&acted] { ++acted; });
    verb.resize(verb.sizeHint());
    verb.show();
    pressDown(&verb);
    ASSERT_TRUE(verb.hold().holding());
    EXPECT_EQ(verb.shownLabel(), "Close Xcode");  // no holding label: the label stays
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&verb, &deactivate);
    EXPECT_FALSE(verb.hold().holding());
    QTest::qWait(1800);
    EXPECT_EQ(acted, 0);
}

TEST_F(DocketViews, VerbsByKindPlainClickReportingNothingAndAssistivePressAtOnce) {
    int acted = 0;
    DocketVerb plain("Turn it back on", std::nullopt, false, DocketVerbTone::offer, std::nullopt, [&acted] { ++acted; });
    plain.resize(plain.sizeHint());
    plain.show();
    QTest::mouseClick(&plain, Qt::LeftButton, {}, plain.rect().center());
    EXPECT_EQ(acted, 1);

    DocketVerb reporting("Quitting Mail…", std::nullopt, true, DocketVerbTone::reporting, std::nullopt,
                         [&acted] { ++acted; });
    reporting.resize(reporting.sizeHint());
    reporting.show();
    EXPECT_FALSE(reporting.holds());
    pressDown(&reporting);
    letGo(&reporting);
    reporting.doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(reporting.accessibleActionNames().isEmpty());
    EXPECT_EQ(acted, 1);

    DocketVerb held("Quit Mail", std::nullopt, true, DocketVerbTone::live, std::nullopt, [&acted] { ++acted; });
    EXPECT_EQ(held.accessibleDescription(), "Press and hold to confirm");
    held.doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(acted, 2);
    // No key confirms it.
    held.show();
    QTest::keyClick(&held, Qt::Key_Space);
    QTest::keyClick(&held, Qt::Key_Return);
    EXPECT_EQ(acted, 2);
}

TEST_F(DocketViews, TheLaneCardReservesTheRailsHeightsAndOffersItsDecisions) {
    int explained = 0, skipped = 0, muted = 0;
    DocketDecisions decisions{"What is this?", "Stop telling me about space", [&] { ++explained; },
                              [&] { ++skipped; }, [&] { ++muted; }};
    const DocketTask space = task(K::almostOutOfSpace, "almostOutOfSpace");
    DocketCard zero(DocketCardContent{DocketCardContent::Job{space, false}}, DocketCardArrangement::lane, {0, 0},
                    decisions, {}, {});
    EXPECT_DOUBLE_EQ(zero.minimumLaneHeight(), 115);
    DocketCard reserved(DocketCardContent{DocketCardContent::Job{space, false}}, DocketCardArrangement::lane,
                        {40, 30}, decisions, {}, {});
    EXPECT_DOUBLE_EQ(reserved.minimumLaneHeight(), 185);
    EXPECT_GE(reserved.heightForWidth(240), 185);
    DocketCard notANumber(DocketCardContent{DocketCardContent::Job{space, false}}, DocketCardArrangement::lane,
                          {std::nan(""), -12}, decisions, {}, {});
    EXPECT_DOUBLE_EQ(notANumber.minimumLaneHeight(), 115);

    EXPECT_EQ(zero.accessibleActionNames(),
              (QStringList{"What is this?", "Skip for now", "Stop telling me about space"}));
    for (const QString& action : zero.accessibleActionNames()) zero.doAccessibleAction(action);
    EXPECT_EQ(explained + skipped + muted, 3);
    EXPECT_EQ(zero.accessibleLabel(), "Your disk is almost full");
    EXPECT_EQ(zero.accessibleValue(), "Only a few gigabytes are left");

    DocketCard bare(DocketCardContent{DocketCardContent::Job{space, false}}, DocketCardArrangement::lane, {},
                    std::nullopt, {}, {});
    EXPECT_TRUE(bare.accessibleActionNames().isEmpty());
    EXPECT_FALSE(bare.decisionsButton());
}

TEST_F(DocketViews, AWorkingJobReportsAndAnIrreversibleOneIsHeld) {
    DocketDecisions decisions{"What is this?", "Mute", {}, {}, {}};
    const DocketTask quit = task(K::runningSlow, "slow:mail", true);
    DocketCard idle(DocketCardContent{DocketCardContent::Job{quit, false}}, DocketCardArrangement::lane, {},
                    decisions, {}, [] {});
    idle.setTone(WidgetTone::amber);
    ASSERT_TRUE(idle.verb());
    EXPECT_TRUE(idle.verb()->holds());
    EXPECT_EQ(idle.verb()->tone(), DocketVerbTone::live);
    EXPECT_TRUE(idle.content().sentences().warns);
    EXPECT_TRUE(idle.decisionsButton());

    DocketCard working(DocketCardContent{DocketCardContent::Job{quit, true}}, DocketCardArrangement::lane, {},
                       decisions, {}, [] {});
    ASSERT_TRUE(working.verb());
    EXPECT_EQ(working.verb()->tone(), DocketVerbTone::reporting);
    EXPECT_EQ(working.verb()->label(), "Quitting Mail…");
    EXPECT_FALSE(working.content().sentences().warns);
    EXPECT_FALSE(working.decisionsButton());
    ASSERT_TRUE(working.shimmer());
    EXPECT_TRUE(working.shimmer()->isActive());

    DocketTask standard = task(K::backup, "backup");
    DocketCard offer(DocketCardContent{DocketCardContent::Job{standard, false}}, DocketCardArrangement::lane, {},
                     decisions, {}, [] {});
    EXPECT_EQ(offer.verb()->tone(), DocketVerbTone::offer);
    EXPECT_FALSE(offer.verb()->holds());
}

TEST_F(DocketViews, WhereACardOpensAndWhereItActs) {
    int opened = 0, acted = 0;
    const DocketTask backup = task(K::backup, "backup");
    DocketCard lane(DocketCardContent{DocketCardContent::Job{backup, false}}, DocketCardArrangement::lane, {},
                    std::nullopt, [&] { ++opened; }, [&] { ++acted; });
    lane.resize(240, lane.heightForWidth(240));
    lane.show();
    QTest::mouseClick(&lane, Qt::LeftButton, {}, lane.lede()->geometry().center());
    EXPECT_EQ(opened, 1);
    QTest::mouseClick(lane.verb(), Qt::LeftButton, {}, lane.verb()->rect().center());
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(opened, 1);

    DocketCard offer(DocketCardContent{DocketAnytimeVerb{"sparkles", "Ask Vantry", "Anything"}},
                     DocketCardArrangement::lane, {}, std::nullopt, [&] { ++opened; }, {});
    offer.resize(240, offer.heightForWidth(240));
    offer.show();
    EXPECT_FALSE(offer.verb());
    QTest::mouseClick(&offer, Qt::LeftButton, {}, QPoint(offer.width() - 6, offer.height() - 6));
    EXPECT_EQ(opened, 2);

    // A row without a verb action opens wherever it is clicked.
    DocketCard row(DocketCardContent{DocketCardContent::Job{backup, false}}, DocketCardArrangement::row, {},
                   std::nullopt, [&] { ++opened; }, {});
    row.resize(420, row.heightForWidth(420));
    row.show();
    EXPECT_TRUE(row.verb() == nullptr || row.verb()->isHidden());
    EXPECT_GE(row.height(), 64);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() - 4, 4));
    EXPECT_EQ(opened, 3);

    // A record opens nothing; its verb inspects.
    DocketCard record(DocketCardContent{DocketRecord{"Nothing is waiting", "Last cleaned", "What was cleared"}},
                      DocketCardArrangement::lane, {}, std::nullopt, {}, [&] { ++acted; });
    record.resize(240, record.heightForWidth(240));
    record.show();
    EXPECT_TRUE(record.openRegion().isEmpty());
    ASSERT_TRUE(record.verb());
    QTest::mouseClick(record.verb(), Qt::LeftButton, {}, record.verb()->rect().center());
    EXPECT_EQ(acted, 2);
}

TEST_F(DocketViews, TheDecisionsMenuExplainsSkipsThenMutes) {
    std::vector<std::string> ran;
    DocketDecisions decisions{"What is this?", "Stop telling me about backups", [&] { ran.push_back("explain"); },
                              [&] { ran.push_back("skip"); }, [&] { ran.push_back("mute"); }};
    QMenu menu;
    decisions.fill(&menu);
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "What is this?");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "Skip for now");
    EXPECT_EQ(items[3]->text(), "Stop telling me about backups");
    items[3]->trigger();
    items[2]->trigger();
    items[0]->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"mute", "skip", "explain"}));
}

TEST_F(DocketViews, HeroesByArchetype) {
    // A culprit without a picture draws its symbol; so does one whose first reference is a symbol.
    DocketHero culprit{DocketArchetype::culprit, DocketFigure{"2.1", "GB"}, {}, {}, {}, {}};
    DocketCardHero bare(culprit, {}, "memorychip", std::nullopt, DocketCardArrangement::lane);
    EXPECT_TRUE(bare.drawsGlyph());
    EXPECT_EQ(bare.sizeHint().height(), 34);
    DocketCardHero symbolFirst(culprit, {WidgetArtworkRef::symbol("gear"), WidgetArtworkRef::app("/usr/share/x")},
                               "memorychip", std::nullopt, DocketCardArrangement::row);
    EXPECT_TRUE(symbolFirst.drawsGlyph());

    // A roster in a row: the count with grouping, no trailing value. Its
    // digits are LC_NUMERIC's, here set to en_US.
    const test::ScopedEnv all("LC_ALL", "");
    const test::ScopedEnv numeric("LC_NUMERIC", "en_US.UTF-8");
    DocketHero roster{DocketArchetype::roster, {}, 1234, {}, {}, {}};
    DocketCardHero row(roster, {}, "person", std::string("12 GB"), DocketCardArrangement::row);
    EXPECT_EQ(row.shownTexts(), QStringList{"1,234"});
    DocketCardHero lane(roster, {}, "person", std::string("12 GB"), DocketCardArrangement::lane);
    EXPECT_EQ(lane.shownTexts(), (QStringList{"1,234", "12 GB"}));
    DocketHero noCount{DocketArchetype::roster, {}, {}, {}, {}, {}};
    EXPECT_EQ(DocketCardHero(noCount, {}, "", std::nullopt, DocketCardArrangement::row).shownTexts(),
              QStringList{"0"});
    // Yielding fades the trailing texts but keeps their place.
    lane.setYieldsCorner(true);
    QTRY_COMPARE(lane.trailingOpacity(), 0.0);

    // The reclaim bar's two segments by share.
    struct Case {
        std::optional<double> share;
        double filled, rest;
    };
    for (const Case& c : {Case{0.25, 0.25, 0.75}, Case{1.4, 1.4, 0}, Case{std::nullopt, 0, 1}}) {
        DocketHero reclaim{DocketArchetype::reclaim, DocketFigure{"14", "GB"}, {}, {}, c.share, std::string("cache")};
        DocketCardHero hero(reclaim, {}, "", std::nullopt, DocketCardArrangement::lane);
        ASSERT_TRUE(hero.shareBar());
        ASSERT_EQ(hero.shareBar()->segments().size(), 2u);
        EXPECT_DOUBLE_EQ(hero.shareBar()->segments()[0].weight, c.filled);
        EXPECT_DOUBLE_EQ(hero.shareBar()->segments()[1].weight, c.rest);
    }
    DocketHero reclaimRow{DocketArchetype::reclaim, {}, {}, {}, 0.5, std::string("cache")};
    DocketCardHero empty(reclaimRow, {}, "", std::nullopt, DocketCardArrangement::row);
    EXPECT_FALSE(empty.shareBar());
    EXPECT_TRUE(empty.shownTexts().isEmpty());

    DocketHero gap{DocketArchetype::gap, {}, {}, std::string("Never"), {}, {}};
    EXPECT_EQ(DocketCardHero(gap, {}, "", std::nullopt, DocketCardArrangement::lane).shownTexts(), QStringList{"Never"});
    // Icons: references without a picture are left out.
    DocketHero toll{DocketArchetype::toll, {}, {}, {}, {}, std::string("each login")};
    DocketCardHero symbols(toll, {WidgetArtworkRef::symbol("a"), WidgetArtworkRef::trash(true)}, "",
                           std::nullopt, DocketCardArrangement::lane);
    EXPECT_EQ(symbols.iconCount(), 0u);
}

TEST_F(DocketViews, HoveringALaneFansItsIconsUnlessMotionIsReduced) {
    DocketHero roster{DocketArchetype::roster, {}, 3, {}, {}, {}};
    DocketCardHero hero(roster, {}, "", std::nullopt, DocketCardArrangement::lane);
    hero.show();
    EXPECT_DOUBLE_EQ(hero.iconOverlap(), -9);
    hero.setOpening(true);
    QTRY_COMPARE(hero.iconOverlap(), -4.0);
    DocketCardHero still(roster, {}, "", std::nullopt, DocketCardArrangement::lane);
    KitEnvironment::setOverrides(&still, EnvironmentOverrides{.reduceMotion = true});
    still.setOpening(true);
    EXPECT_DOUBLE_EQ(still.iconOverlap(), -9);
}

TEST_F(DocketViews, TheProbeReservesTheTallestTextsAndSharesEqualOnes) {
    const ViewEnvironment environment = KitEnvironment::shared().base();
    DocketSentences shortOne{"a", std::vector<std::string>{}, "Short", "Note", false};
    DocketSentences longOne{"b", std::nullopt,
                            "A much longer lede that has to wrap onto several lines at this narrow width", "Note",
                            true};
    DocketSentences twin{"c", std::vector<std::string>{}, "Short", "Note", false};
    DocketTextProbe probe;
    const DocketTextReservation reservation = probe.measure({shortOne, longOne, twin}, 160, environment);
    EXPECT_DOUBLE_EQ(reservation.lede, docketLedeSetting(longOne, environment).height(docketLedeWidth(160)));
    EXPECT_GT(reservation.lede, docketLedeSetting(shortOne, environment).height(docketLedeWidth(160)));
    EXPECT_EQ(probe.storedLedes(), 2u);
    EXPECT_EQ(probe.storedNotes(), 2u);  // the warning note apart
    // A new width forgets every height taken at the old one.
    probe.measure({shortOne}, 300, environment);
    EXPECT_EQ(probe.storedLedes(), 1u);
    EXPECT_EQ(probe.measure({}, 300, environment), (DocketTextReservation{0, 0}));
    // Widths below the lede's 16 of room measure at 1.
    EXPECT_DOUBLE_EQ(docketLedeWidth(10), 1);
}

TEST_F(DocketViews, EmphasisIsLiteralCaseSensitiveAndEveryOccurrence) {
    const QString text = "Space and more space, Space";
    using Ranges = std::vector<std::pair<int, int>>;
    EXPECT_EQ(docketEmphasisRanges(text, std::vector<std::string>{"Space", ""}), (Ranges{{0, 5}, {22, 5}}));
    EXPECT_EQ(docketEmphasisRanges(text, std::nullopt), (Ranges{{0, static_cast<int>(text.size())}}));
    EXPECT_TRUE(docketEmphasisRanges(text, std::vector<std::string>{"SPACE"}).empty());
}

}  // namespace
}  // namespace docketViewsTest
}  // namespace vantry
