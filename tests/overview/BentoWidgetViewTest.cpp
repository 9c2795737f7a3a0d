#include "overview/views/BentoWidgetBack.h"
#include "overview/views/BentoWidgetView.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetUnavailable.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace vantry {
namespace bentoWidgetViewTest {
namespace {

using W = BentoWidget;

// MARK: - The card's front

WidgetReading reading(bool applicable, bool scanReturned, bool probeFailed, bool needsYou, bool learning) {
    WidgetReading made;
    made.applicable = applicable;
    made.scanReturned = scanReturned;
    made.probeFailed = probeFailed;
    made.needsYou = needsYou;
    made.learning = learning;
    return made;
}

TEST(BentoWidgetViewTest, TheStateFollowsTheFirstRuleThatHolds) {
    struct Case {
        WidgetReading reading;
        bool arranging;
        bool hover;
        WidgetState state;
    };
    const Case cases[] = {
        {reading(false, false, true, true, false), true, true, WidgetState::resting},
        {reading(true, false, true, false, false), true, false, WidgetState::arranging},
        {reading(true, false, false, false, false), false, false, WidgetState::loading},
        {reading(true, true, true, true, false), false, false, WidgetState::unavailable},
        {reading(true, true, false, true, true), false, false, WidgetState::needsYou},
        {reading(true, true, false, false, true), false, true, WidgetState::learning},
        {reading(true, true, false, false, false), false, true, WidgetState::hover},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BentoWidgetView::stateFor(c.reading, c.arranging, c.hover), c.state) << rawValue(c.state);
    }
}

TEST(BentoWidgetViewTest, TheCardIsReadByItsTitleUnlessItsContentAlreadySaysIt) {
    BentoCard split{W::battery, reading(true, true, false, false, false), WidgetContent(SplitContent{})};
    EXPECT_EQ(BentoWidgetView::accessibleLabel(split), QStringLiteral("Battery"));
    LedgerContent ledger;
    ledger.title = "SPACE";
    BentoCard space{W::space, reading(true, true, false, false, false), WidgetContent(ledger)};
    EXPECT_EQ(BentoWidgetView::accessibleLabel(space), QString());
    BentoCard roster{W::devices, reading(true, true, false, false, false), WidgetContent(RosterContent{})};
    EXPECT_EQ(BentoWidgetView::accessibleLabel(roster), QStringLiteral("Devices"));
    BentoCard bare{W::bin, reading(true, true, false, false, false), std::nullopt};
    EXPECT_EQ(BentoWidgetView::accessibleLabel(bare), QStringLiteral("Trash"));
}

TEST(BentoWidgetViewTest, AFailedProbeShowsUnavailableAndNoContentShowsTheSkeleton) {
    test::ensureApp();
    BentoWidgetView failed({{W::bin, reading(true, true, true, false, false), std::nullopt}, WidgetGround::paper, {1, 1}},
                           {}, {});
    EXPECT_EQ(failed.findChildren<WidgetUnavailable*>().size(), 1);
    // In arranging mode the same card shows its skeleton, never the unavailable face.
    BentoWidgetView::Front arranging = failed.front();
    arranging.isArranging = true;
    failed.setFront(arranging);
    EXPECT_TRUE(failed.findChildren<WidgetUnavailable*>().isEmpty());
    EXPECT_EQ(failed.findChildren<WidgetBones*>().size(), 1);
    EXPECT_EQ(failed.frame()->look().state, WidgetState::arranging);
}

TEST(BentoWidgetViewTest, ALiveCardsNextReadingGoesIntoItsBodyAndAnyOtherChangeMakesANewOne) {
    test::ensureApp();
    const WidgetReading live = reading(true, true, false, false, false);
    auto trace = [](const std::string& headline, std::vector<double> samples) {
        return WidgetContent(TraceContent{{"dot.radiowaves.up.forward", "Network", false}, headline, std::nullopt,
                                          std::string("3 kB/s up"), std::move(samples), {}});
    };
    BentoWidgetView view({{W::network, live, trace("12 kB/s down", {0.1, 0.12})}, WidgetGround::paper, {1, 1}}, {},
                         {});
    QPointer<QWidget> first = view.frame()->content();
    ASSERT_TRUE(qobject_cast<TraceBody*>(first));
    BentoWidgetView::Front next = view.front();
    next.card.content = trace("40 kB/s down", {0.1, 0.12, 0.4});
    view.setFront(next);
    ASSERT_EQ(view.frame()->content(), first.data());
    EXPECT_EQ(qobject_cast<TraceBody*>(first)->headline()->text(), QStringLiteral("40 kB/s down"));

    struct Case {
        const char* what;
        BentoWidgetView::Front front;
    };
    BentoWidgetView::Front otherKind = view.front();
    DialContent dial;
    dial.headline = "Busy";
    otherKind.card.content = WidgetContent(dial);
    BentoWidgetView::Front bones = view.front();
    bones.card.content.reset();
    BentoWidgetView::Front otherCard = view.front();
    otherCard.card.widget = W::wifi;
    BentoWidgetView::Front failed = view.front();
    failed.card.reading.probeFailed = true;
    for (const Case& c : {Case{"another content kind", otherKind}, Case{"no content", bones},
                          Case{"another card", otherCard}, Case{"a failed probe", failed}}) {
        BentoWidgetView changed({{W::network, live, trace("12 kB/s down", {0.1})}, WidgetGround::paper, {1, 1}}, {},
                                {});
        QPointer<QWidget> before = changed.frame()->content();
        changed.setFront(c.front);
        EXPECT_NE(changed.frame()->content(), before.data()) << c.what;
        // The old body goes once control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(before.isNull()) << c.what;
        EXPECT_NE(changed.frame()->content(), nullptr) << c.what;
    }
}

TEST(BentoWidgetViewTest, AnUnavailableCardKeepsBothLinesOnASmallCardOfANarrowBoard) {
    test::ensureApp();
    // Five columns on a lane of 1160: cells of 216. Downloads has the longest line.
    for (double unit : {216.0, 244.0}) {
        BentoWidgetView view({{W::downloads, reading(true, true, true, false, false), std::nullopt},
                              WidgetGround::paper,
                              {1, 1}},
                             {}, {});
        view.resize(static_cast<int>(unit), static_cast<int>(unit));
        view.show();
        auto* body = view.findChild<WidgetUnavailable*>();
        ASSERT_NE(body, nullptr);
        QApplication::processEvents();
        const QRect note = body->note()->geometry();
        EXPECT_LE(note.bottom(), body->height() - 20) << unit;
        EXPECT_GT(note.top(), body->line()->geometry().bottom()) << unit;
    }
}

// MARK: - The card's back

TEST(BentoWidgetBackTest, TabCyclesThroughTheControlsAndWrapsAtBothEnds) {
    using Kind = BentoWidgetBack::ControlKind;
    using Control = BentoWidgetBack::Control;
    const auto plain = BentoWidgetBack::controls(W::thisMac, false);
    EXPECT_EQ(plain, (std::vector<Control>{{Kind::done, 0}, {Kind::ground, 0}, {Kind::ground, 1}, {Kind::size, 0},
                                           {Kind::size, 1}}));
    const auto customised = BentoWidgetBack::controls(W::thisMac, true);
    EXPECT_EQ(customised.back(), (Control{Kind::reset, 0}));
    // Shift-Tab on Done goes to the last control.
    EXPECT_EQ(BentoWidgetBack::nextControl(customised, Control{Kind::done, 0}, -1), (Control{Kind::reset, 0}));
    EXPECT_EQ(BentoWidgetBack::nextControl(plain, Control{Kind::done, 0}, -1), (Control{Kind::size, 1}));
    // After Reset the focus names a control no longer there: Tab goes to Done.
    EXPECT_EQ(BentoWidgetBack::nextControl(plain, Control{Kind::reset, 0}, 1), (Control{Kind::done, 0}));
    EXPECT_EQ(BentoWidgetBack::nextControl(plain, std::nullopt, 1), (Control{Kind::done, 0}));
    EXPECT_EQ(BentoWidgetBack::nextControl({}, std::nullopt, 1), std::nullopt);
    EXPECT_EQ(BentoWidgetBack::controls(W::awake, false).size(), 3u + 4u);
}

}  // namespace
}  // namespace bentoWidgetViewTest
}  // namespace vantry
