#include "gallery/OverviewBoardGallery.h"
#include "model/AppDefaults.h"
#include "overview/BentoArranging.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoResizeGrip.h"
#include "overview/views/BentoRoundButton.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
#include "overview/views/BentoWidgetView.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetUnavailable.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace vantry {
namespace {

using W = BentoWidget;

// MARK: - The grid layout

TEST(BentoGridLayoutTest, TheBoardIsTheLaneWideAndItsRowsHigh) {
    test::ensureApp();
    struct Case {
        double lane;
        int offered;
        int rows;
        QSize size;
    };
    // Lane 1300: 5 columns of 244. A narrower offer shrinks the unit and
    // keeps the columns; a wider one does not grow the board.
    const Case cases[] = {
        {1300, 1300, 2, {1300, 508}},
        {1300, 1000, 2, {1000, 388}},
        {1300, 2000, 1, {1300, 244}},
        {1300, 1300, 0, {1300, 0}},
        {0, 0, 3, {0, 40}},
    };
    for (const Case& c : cases) {
        BentoGridLayout layout;
        layout.setLattice(BentoLattice(c.lane), c.rows);
        const QSizeF size = layout.sizeFor(c.offered);
        EXPECT_EQ(QSize(static_cast<int>(std::round(size.width())), static_cast<int>(std::round(size.height()))),
                  c.size)
            << c.lane << " offered " << c.offered;
    }
}

TEST(BentoGridLayoutTest, ItemsSitOnTheLatticeAtTheirSpan) {
    test::ensureApp();
    QWidget board;
    auto* layout = new BentoGridLayout(&board);
    layout->setLattice(BentoLattice(600), 2);  // 2 columns of 290
    auto* banner = new QWidget;
    auto* small = new QWidget;
    auto* loose = new QWidget(&board);
    layout->addWidget(banner, {0, 0, span(WidgetSize::banner)});
    layout->addWidget(small, {1, 1, span(WidgetSize::small)});
    layout->addItem(new QWidgetItem(loose));
    layout->setGeometry(QRect(0, 0, 600, 600));
    // A full-width card on 2 columns is drawn 2 columns wide.
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 600, 290));
    EXPECT_EQ(small->geometry(), QRect(310, 310, 290, 290));
    // Without a placement: one cell at the top-left corner.
    EXPECT_EQ(loose->geometry(), QRect(0, 0, 290, 290));
    // Moving an item follows at the next layout.
    layout->setPlacement(small, {0, 1, {1, 1}});
    layout->setGeometry(QRect(0, 0, 600, 600));
    EXPECT_EQ(small->geometry().topLeft(), QPoint(0, 310));
}

TEST(BentoGridLayoutTest, AMovedItemGlidesToItsPlaceAndWithoutAGlideJumps) {
    test::ensureApp();
    for (const bool glides : {true, false}) {
        QWidget board;
        auto* layout = new BentoGridLayout(&board);
        layout->setLattice(BentoLattice(600), 2);  // 2 columns of 290
        auto* moving = new QWidget;
        auto* staying = new QWidget;
        layout->addWidget(moving, {0, 0, span(WidgetSize::small)});
        layout->addWidget(staying, {1, 0, span(WidgetSize::small)});
        board.resize(600, 600);
        board.show();
        layout->setGeometry(QRect(0, 0, 600, 600));
        ASSERT_EQ(moving->geometry(), QRect(0, 0, 290, 290));
        layout->setGlide(glides ? std::optional(BentoSection::kSettleSpring) : std::nullopt);
        // Grows to a wide card on the second row.
        layout->setPlacement(moving, {0, 1, span(WidgetSize::wide)});
        layout->setGeometry(QRect(0, 0, 600, 600));
        const QRect target(0, 310, 600, 290);
        EXPECT_EQ(staying->geometry(), QRect(310, 0, 290, 290)) << "an unmoved item stays put";
        if (!glides) {
            EXPECT_EQ(moving->geometry(), target);
            EXPECT_FALSE(layout->gliding());
            continue;
        }
        EXPECT_EQ(moving->geometry(), QRect(0, 0, 290, 290)) << "the glide starts where the item stood";
        EXPECT_TRUE(layout->gliding());
        KitAnimation& glide = layout->glideAnimation();
        glide.setCurrentTime(glide.duration() / 4);
        const QRect midway = moving->geometry();
        EXPECT_GT(midway.y(), 0);
        EXPECT_LT(midway.y(), 310);
        EXPECT_GT(midway.width(), 290);
        // A layout pass with no new move keeps the glide going.
        layout->setGeometry(QRect(0, 0, 600, 600));
        EXPECT_EQ(moving->geometry(), midway);
        glide.setCurrentTime(glide.duration());
        EXPECT_EQ(moving->geometry(), target);
        EXPECT_FALSE(layout->gliding());
    }
}

// MARK: - Arranging rules

TEST(BentoArrangingTest, ResizeStepsKeepAQuarterStepOfHysteresis) {
    struct Case {
        int steps;
        double distance;
        int expected;
    };
    const Case cases[] = {{0, -14, 0}, {0, 69, 0}, {0, 70, 1},  {0, -15, -1}, {1, 42, 1},
                          {1, 41, 0},  {1, 126, 2}, {0, 0, 0}, {2, NAN, 2},  {0, INFINITY, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BentoArranging::resizeSteps(c.distance, c.steps), c.expected) << c.steps << " / " << c.distance;
    }
}

TEST(BentoArrangingTest, TheCellUnderThePointerNamesTheCardThatCoversIt) {
    const auto layout = BentoLayout<W>::pack({{W::space, {2, 1}}, {W::awake, {1, 2}}, {W::bin, {1, 1}}}, 3);
    EXPECT_EQ(BentoArranging::widgetAt(1, 0, layout), W::space);
    EXPECT_EQ(BentoArranging::widgetAt(2, 1, layout), W::awake);
    EXPECT_EQ(BentoArranging::widgetAt(0, 1, layout), W::bin);
    EXPECT_EQ(BentoArranging::widgetAt(1, 1, layout), std::nullopt);
    // During a carry the board holds its widgets and the carried one, in
    // the stored order, never a hidden one.
    const std::vector<W> order{W::battery, W::apps, W::space, W::bin};
    EXPECT_EQ(BentoArranging::boardWidgets({W::bin, W::battery}, W::apps, order, {}),
              (std::vector<W>{W::battery, W::apps, W::bin}));
    EXPECT_EQ(BentoArranging::boardWidgets({W::bin, W::battery}, W::space, order, {W::space}),
              (std::vector<W>{W::battery, W::bin}));
}

TEST(BentoArrangingTest, AMenuOpensThePageOfItsDomain) {
    const std::pair<W, std::optional<DesktopSection>> cases[] = {
        {W::space, DesktopSection::disk},       {W::bin, DesktopSection::disk},
        {W::downloads, DesktopSection::disk},   {W::speed, DesktopSection::appsRunning},
        {W::battery, DesktopSection::devices},  {W::devices, DesktopSection::devices},
        {W::wifi, DesktopSection::network},     {W::network, DesktopSection::network},
        {W::restart, std::nullopt},             {W::thisMac, std::nullopt},
        {W::apps, std::nullopt},                {W::iCloud, std::nullopt},
    };
    for (const auto& [widget, page] : cases) EXPECT_EQ(BentoArranging::pageFor(widget), page) << rawValue(widget);
}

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
                                          std::string("3 KB/s up"), std::move(samples), {}});
    };
    BentoWidgetView view({{W::network, live, trace("12 KB/s down", {0.1, 0.12})}, WidgetGround::paper, {1, 1}}, {},
                         {});
    QPointer<QWidget> first = view.frame()->content();
    ASSERT_TRUE(qobject_cast<TraceBody*>(first));
    BentoWidgetView::Front next = view.front();
    next.card.content = trace("40 KB/s down", {0.1, 0.12, 0.4});
    view.setFront(next);
    ASSERT_EQ(view.frame()->content(), first.data());
    EXPECT_EQ(qobject_cast<TraceBody*>(first)->headline()->text(), QStringLiteral("40 KB/s down"));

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
        BentoWidgetView changed({{W::network, live, trace("12 KB/s down", {0.1})}, WidgetGround::paper, {1, 1}}, {},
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

// MARK: - The board

class BentoSectionTest : public ::testing::Test {
protected:
    BentoSectionTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(status));
        now = std::chrono::system_clock::now();
        boardSlots = BentoAssembly::widgetSlots(OverviewBoardGallery::sampleInputs(now), now, *calendar, {});
        madeCards = BentoAssembly::cards(boardSlots, std::nullopt);
        // The refresh the page runs: the board follows the arrangement.
        QObject::connect(&cards, &OverviewCardsState::arrangementChanged, &board, [this] { rebuild(); });
        rebuild();
        section = std::make_unique<BentoSection>(
            cards, board,
            BentoSectionActions{.open = [this](W widget) { opened.push_back(widget); },
                                .cardAction = [this](const BentoCard& card) { acted.push_back(card.widget); },
                                .openPage = [this](DesktopSection page) { pages.push_back(page); }});
        KitEnvironment::setOverrides(section.get(), {.reduceMotion = true});
        section->setLane(1300);
        section->resize(1300, section->heightForWidth(1300));
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    }
    ~BentoSectionTest() override {
        section.reset();
        AppDefaults::store().removeAll();
    }

    void rebuild() {
        BentoBoard made = BentoAssembly::board(madeCards, cards.arrangement(), {});
        board.setBoard(boardSlots, std::move(made));
    }
    void settle() {
        section->resize(1300, section->heightForWidth(1300));
        QApplication::processEvents();
    }

    // Mouse events straight to a widget, at points in its own coordinates.
    static void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // A drag from `from` on `widget` to a point of the section.
    void drag(QWidget* widget, QPointF from, QPointF to, bool release = true) {
        send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(widget, QEvent::MouseMove, from + QPointF(2, 2), Qt::LeftButton);
        const QPointF target = widget->mapFrom(section.get(), to.toPoint());
        send(widget, QEvent::MouseMove, target, Qt::LeftButton);
        if (release) send(widget, QEvent::MouseButtonRelease, target, Qt::NoButton);
    }
    QPointF centreOf(W widget) const {
        BentoCardCell* cell = section->cell(widget);
        return QPointF(cell->mapTo(section.get(), cell->rect().center()));
    }

    std::unique_ptr<icu::Calendar> calendar;
    Date now;
    std::vector<BentoSlot> boardSlots;
    std::vector<BentoCard> madeCards;
    OverviewCardsState cards;
    OverviewBoardState board;
    std::unique_ptr<BentoSection> section;
    std::vector<W> opened;
    std::vector<W> acted;
    std::vector<DesktopSection> pages;
};

TEST_F(BentoSectionTest, AClickReturnOrSpaceOpensTheCardAndTabReachesTheNext) {
    ASSERT_GE(section->shown().size(), 10u);
    const W first = section->shown()[0];
    const W second = section->shown()[1];
    BentoCardCell* cell = section->cell(first);
    ASSERT_NE(cell, nullptr);
    // A press shrinks the front to 98.5 % unless Reduce Motion is on.
    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    EXPECT_TRUE(cell->pressed());
    EXPECT_LT(cell->front()->width(), cell->width());
    send(cell, QEvent::MouseButtonRelease, cell->rect().center(), Qt::NoButton);
    EXPECT_FALSE(cell->pressed());
    EXPECT_EQ(cell->front()->geometry(), cell->rect());
    EXPECT_EQ(opened, std::vector<W>{first});
    // A press that moves off the card before it ends opens nothing.
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, QPointF(-30, -30), Qt::NoButton);
    EXPECT_FALSE(cell->pressed());
    EXPECT_EQ(opened.size(), 1u);

    section->activateWindow();
    cell->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->hasFocus(); }, 5000));
    QTest::keyClick(cell, Qt::Key_Return);
    QTest::keyClick(cell, Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<W>{first, first, first}));
    QTest::keyClick(cell, Qt::Key_Tab);
    EXPECT_TRUE(section->cell(second)->hasFocus());
    EXPECT_EQ(cell->accessibleActionNames().size(), 4);
}

TEST_F(BentoSectionTest, ArrangingTakesCardsOffAndTheTrayPutsThemBack) {
    const W first = section->shown()[0];
    BentoCardCell* cell = section->cell(first);
    EXPECT_FALSE(section->trayArea()->isVisible());
    EXPECT_FALSE(cell->removeButton()->isVisible());
    section->arrangeButton()->click();
    ASSERT_TRUE(cards.editing());
    settle();
    EXPECT_TRUE(section->trayArea()->isVisible());
    EXPECT_TRUE(cell->removeButton()->isVisible());
    EXPECT_EQ(cell->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(section->arrangeButton()->accessibleName(), QStringLiteral("Done arranging"));
    // No card is put away yet.
    EXPECT_TRUE(section->trayEmptyText()->isVisible());
    EXPECT_FALSE(section->resetLink()->isVisible());

    // A click while arranging neither opens nor shrinks the card.
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    EXPECT_FALSE(cell->pressed());
    send(cell, QEvent::MouseButtonRelease, cell->rect().center(), Qt::NoButton);
    EXPECT_TRUE(opened.empty());

    cell->removeButton()->click();
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));
    EXPECT_EQ(section->cell(first), nullptr);
    ASSERT_NE(section->chip(first), nullptr);
    EXPECT_TRUE(section->resetLink()->isVisible());
    EXPECT_FALSE(section->trayEmptyText()->isVisible());

    BentoTrayChip* chip = section->chip(first);
    send(chip, QEvent::MouseButtonPress, chip->rect().center(), Qt::LeftButton);
    send(chip, QEvent::MouseButtonRelease, chip->rect().center(), Qt::NoButton);
    settle();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(first));
    EXPECT_NE(section->cell(first), nullptr);
    EXPECT_EQ(section->shown()[0], first);

    // Leaving arranging mode hides the tray.
    section->arrangeButton()->click();
    settle();
    EXPECT_FALSE(section->trayArea()->isVisible());
}

TEST_F(BentoSectionTest, TheMenusMovesFollowTheCardsOnTheBoard) {
    const std::vector<W> shown = section->shown();
    const W first = shown[0];
    std::unique_ptr<QMenu> menu(section->makeMenu(first, false, nullptr));
    auto action = [](QMenu* m, const QString& text) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->text() == text) return a;
        }
        return nullptr;
    };
    ASSERT_NE(action(menu.get(), "Move Left"), nullptr);
    EXPECT_FALSE(action(menu.get(), "Move Left")->isEnabled());
    EXPECT_TRUE(action(menu.get(), "Move Right")->isEnabled());
    EXPECT_NE(action(menu.get(), "Edit Widget…"), nullptr);
    action(menu.get(), "Move Right")->trigger();
    settle();
    EXPECT_EQ(section->shown()[1], first);

    // The space card opens its page; thisMac has no page.
    std::unique_ptr<QMenu> space(section->makeMenu(W::space, false, nullptr));
    ASSERT_NE(action(space.get(), "Open Space"), nullptr) << space->actions().front()->text().toStdString();
    action(space.get(), "Open Space")->trigger();
    EXPECT_EQ(pages, std::vector<DesktopSection>{DesktopSection::disk});
    std::unique_ptr<QMenu> machine(section->makeMenu(W::thisMac, false, nullptr));
    EXPECT_EQ(machine->actions().front()->text(), QStringLiteral("Size"));

    // In the tray only the open entry and "Add to Overview" are enabled.
    section->setOnPage(W::space, false);
    std::unique_ptr<QMenu> tray(section->makeMenu(W::space, true, nullptr));
    EXPECT_EQ(action(tray.get(), "Edit Widget…"), nullptr);
    EXPECT_FALSE(action(tray.get(), "Move Left")->isEnabled());
    EXPECT_FALSE(action(tray.get(), "Move Right")->isEnabled());
    EXPECT_FALSE(action(tray.get(), "Size")->isEnabled());
    action(tray.get(), "Add to Overview")->trigger();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(W::space));
}

TEST_F(BentoSectionTest, ADragPastFourPointsLiftsReordersLiveAndDropsOnce) {
    section->setEditing(true);
    settle();
    const W first = section->shown()[0];
    const W third = section->shown()[2];
    BentoCardCell* cell = section->cell(first);
    const QPointF start = cell->rect().center();
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(2, 2), Qt::LeftButton);
    EXPECT_FALSE(section->carry().lifted) << "a drag under 4 points lifts nothing";
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    ASSERT_EQ(section->carry().lifted, first);
    EXPECT_TRUE(section->ghost()->isVisible());
    EXPECT_TRUE(section->liftedCard()->isVisible());
    // Reaching the third card moves the carried one past it, at once.
    send(cell, QEvent::MouseMove, cell->mapFrom(section.get(), centreOf(third).toPoint()), Qt::LeftButton);
    const auto order = cards.arrangement().widgetOrder;
    EXPECT_LT(std::find(order.begin(), order.end(), third), std::find(order.begin(), order.end(), first));
    send(cell, QEvent::MouseButtonRelease, QPointF(0, 0), Qt::NoButton);
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->ghost()->isVisible());
    // A page that goes away after the drop drops nothing a second time.
    const auto settled = cards.arrangement();
    section->hide();
    EXPECT_EQ(cards.arrangement(), settled);
}

TEST_F(BentoSectionTest, CardsGlideToTheirNewPlacesAndADroppedCardLandsBeforeTheCarryEnds) {
    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    const W first = section->shown()[0];
    const W second = section->shown()[1];
    const QRect before = section->cell(second)->geometry();
    const QRect firstPlace = section->cell(first)->geometry();
    // Idle, the board settles with the settling spring.
    section->move(first, true, section->shown());
    settle();
    BentoGridLayout* grid = section->gridLayout();
    ASSERT_TRUE(grid->gliding());
    EXPECT_EQ(grid->glide(), BentoSection::kSettleSpring);
    EXPECT_EQ(section->cell(second)->geometry(), before) << "the glide starts where the card stood";
    grid->glideAnimation().setCurrentTime(grid->glideAnimation().duration());
    EXPECT_EQ(section->cell(second)->geometry().topLeft(), firstPlace.topLeft());

    // A drop glides the carried card onto its place; the carry ends when it lands.
    section->setEditing(true);
    settle();
    const W carried = section->shown()[0];
    BentoCardCell* cell = section->cell(carried);
    const QPointF start = cell->rect().center();
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    ASSERT_EQ(section->carry().lifted, carried);
    EXPECT_EQ(grid->glide(), BentoSection::kCarrySpring) << "while carrying the board moves quicker";
    const QPointF away = start + QPointF(0, 8);
    send(cell, QEvent::MouseMove, away, Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, away, Qt::NoButton);
    ASSERT_EQ(section->carry().lifted, carried) << "still landing";
    EXPECT_TRUE(section->liftedCard()->isVisible());
    EXPECT_TRUE(section->ghost()->isVisible());
    KitAnimation& landing = section->landing();
    landing.setCurrentTime(landing.duration() - 1);
    const QPoint home = cell->mapTo(section.get(), QPoint(0, 0));
    const QPoint landed = section->liftedCard()->geometry().center();
    EXPECT_NEAR(landed.x(), home.x() + cell->width() / 2, 2);
    EXPECT_NEAR(landed.y(), home.y() + cell->height() / 2, 2);
    // A second release while it lands changes nothing; the end ends the carry.
    section->dropCarry(carried);
    landing.setCurrentTime(landing.duration());
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->liftedCard()->isVisible());

    // Over the tray the carried card fades to 55 % with the carrying spring.
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    send(cell, QEvent::MouseMove, cell->mapFrom(section.get(), section->trayArea()->geometry().center()), Qt::LeftButton);
    ASSERT_TRUE(section->carry().overTray);
    EXPECT_GT(section->liftedOpacity(), 0.9) << "the fade starts from full";
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(section->liftedOpacity() - 0.55) < 0.01; }, 3000));
    send(cell, QEvent::MouseMove, start, Qt::LeftButton);
    EXPECT_FALSE(section->carry().overTray);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(section->liftedOpacity() - 1) < 0.01; }, 3000));
    send(cell, QEvent::MouseButtonRelease, start, Qt::NoButton);
    section->landing().setCurrentTime(section->landing().duration());
    ASSERT_FALSE(section->carry().lifted);

    // A page hidden while a card lands ends the carry once, writing nothing.
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, start + QPointF(6, 0), Qt::NoButton);
    ASSERT_EQ(section->carry().lifted, carried);
    const auto settled = cards.arrangement();
    section->hide();
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->landing().state() == QAbstractAnimation::Running);
    EXPECT_EQ(cards.arrangement(), settled);
}

TEST_F(BentoSectionTest, ACardDroppedOnTheTrayGoesOffAndAChipCarriedOntoACardComesBack) {
    section->setEditing(true);
    settle();
    const W first = section->shown()[0];
    const W last = section->shown().back();
    const QPointF tray = QRectF(section->trayArea()->geometry()).center();
    drag(section->cell(first), section->cell(first)->rect().center(), tray);
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));
    ASSERT_NE(section->chip(first), nullptr);

    // A chip dropped before it reached any card stays in the tray.
    BentoTrayChip* chip = section->chip(first);
    drag(chip, chip->rect().center(), QPointF(section->grid()->geometry().topLeft()) + QPointF(5, -5));
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));

    chip = section->chip(first);
    drag(chip, chip->rect().center(), centreOf(last));
    settle();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(first));
    const auto order = cards.arrangement().widgetOrder;
    const auto at = std::find(order.begin(), order.end(), first);
    // Placed next to the card it reached.
    EXPECT_TRUE((at != order.begin() && *(at - 1) == last) || (at + 1 != order.end() && *(at + 1) == last));
}

TEST_F(BentoSectionTest, TheGripStepsTheSizeBy56WithHysteresis) {
    section->setEditing(true);
    settle();
    BentoCardCell* cell = section->cell(W::awake);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
    BentoResizeGrip* grip = cell->grip();
    ASSERT_TRUE(grip->isVisible());
    // Press on the band (its middle lies on the corner's arc).
    const QPointF onBand = QRectF(grip->rect()).center() + QPointF(30 * std::cos(0.7), 30 * std::sin(0.7));
    send(grip, QEvent::MouseButtonPress, onBand, Qt::LeftButton);
    send(grip, QEvent::MouseMove, onBand + QPointF(3, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small) << "under 4 points nothing is reported";
    // 138 across: 69 of travel, still small; 140: 70, one step.
    send(grip, QEvent::MouseMove, onBand + QPointF(138, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
    send(grip, QEvent::MouseMove, onBand + QPointF(140, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), steppedSize(W::awake, WidgetSize::small, 1));
    send(grip, QEvent::MouseButtonRelease, onBand + QPointF(140, 0), Qt::NoButton);
    EXPECT_EQ(cards.arrangement().widgetSize.at(W::awake), steppedSize(W::awake, WidgetSize::small, 1));
    // The accessibility decrement steps back.
    section->cell(W::awake)->grip()->doAccessibleAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
}

TEST_F(BentoSectionTest, TheBackCoversItsCardAndEscapeOrLeavingArrangingTurnsItBack) {
    section->setEditing(true);
    settle();
    BentoCardCell* cell = section->cell(W::space);
    cell->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(section->back()->geometry(), cell->geometry());
    EXPECT_TRUE(cell->flipped());
    // Turning another card turns the first back.
    section->cell(W::battery)->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(section->back()->widget(), W::battery);
    EXPECT_FALSE(section->cell(W::space)->flipped());

    BentoWidgetBack* back = section->back();
    section->activateWindow();
    // Done has the focus first; Tab moves to Paper, Shift-Tab back and round to the last size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return back->focused().has_value(); }, 5000));
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::done, 0}));
    QTest::keyClick(back, Qt::Key_Tab);
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::ground, 0}));
    QTest::keyClick(back, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(back, Qt::Key_Tab, Qt::ShiftModifier);
    const int last = static_cast<int>(sizes(W::battery).size()) - 1;
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::size, last}));
    back->button({BentoWidgetBack::ControlKind::ground, 1})->click();
    EXPECT_EQ(cards.arrangement().widgetGround.at(W::battery), WidgetGround::ink);
    back->button({BentoWidgetBack::ControlKind::ground, 0})->click();
    settle();
    // Customised now: Reset shows and clears it.
    ASSERT_NE(section->back()->button({BentoWidgetBack::ControlKind::reset, 0}), nullptr);
    section->back()->button({BentoWidgetBack::ControlKind::reset, 0})->click();
    settle();
    EXPECT_FALSE(cards.arrangement().widgetGround.contains(W::battery));

    QTest::keyClick(section->back(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(section->back(), nullptr);
    EXPECT_FALSE(section->flipped());

    section->cell(W::battery)->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    section->setEditing(false);
    settle();
    EXPECT_EQ(section->back(), nullptr);
}

TEST_F(BentoSectionTest, ABackTurnsInWithItsSpringAndAtOnceUnderReduceMotion) {
    section->setEditing(true);
    settle();
    const auto opacity = [](QWidget* widget) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    section->toggleFlip(W::space);
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(opacity(section->back()), 1.0) << "under Reduce Motion the back is there at once";
    section->toggleFlip(W::space);
    ASSERT_EQ(section->back(), nullptr);

    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    section->toggleFlip(W::space);
    ASSERT_NE(section->back(), nullptr);
    BentoWidgetBack* back = section->back();
    EXPECT_LT(opacity(back), 0.1) << "it turns in from nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return opacity(back) >= 1.0; }, 3000));
}

TEST_F(BentoSectionTest, ArrangingFadesItsChromeInWithItsSpringAndLeavesAtOnce) {
    const auto opacity = [](QWidget* widget) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    BentoCardCell* cell = section->cell(section->shown()[0]);
    section->setEditing(true);
    settle();
    EXPECT_EQ(opacity(cell->removeButton()), 1.0) << "under Reduce Motion the chrome is there at once";
    section->setEditing(false);
    settle();

    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    section->setEditing(true);
    settle();
    EXPECT_TRUE(cell->removeButton()->isVisible());
    EXPECT_LT(opacity(cell->removeButton()), 0.5) << "it fades in";
    EXPECT_LT(opacity(section->trayArea()), 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opacity(cell->removeButton()) >= 1.0; }, 3000));
    EXPECT_EQ(opacity(section->trayArea()), 1.0);
    section->setEditing(false);
    settle();
    EXPECT_FALSE(cell->removeButton()->isVisible());
    EXPECT_FALSE(section->trayArea()->isVisible());
}

TEST_F(BentoSectionTest, TheResetLinkShowsOnlyOnceTheBoardIsChanged) {
    section->setEditing(true);
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    // Arrivals alone do not bring it.
    OverviewArrangement arrived = cards.arrangement();
    arrived.widgetArrivals = {W::devices};
    cards.setArrangement(arrived);
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    section->setSize(W::bin, WidgetSize::wide);
    settle();
    EXPECT_TRUE(section->resetLink()->isVisible());
    section->resetBoard();
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    EXPECT_TRUE(cards.arrangement().widgetSize.empty());
}

// Every paint the board's widgets receive, with the part of the board each covers.
class BoardPaints : public QObject {
public:
    explicit BoardPaints(QWidget* board) : board_(board) { qApp->installEventFilter(this); }
    ~BoardPaints() override { qApp->removeEventFilter(this); }

    struct Paint {
        QPointer<QWidget> widget;
        QRect onBoard;
    };
    const std::vector<Paint>& paints() const { return paints_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == board_ || board_->isAncestorOf(widget))) {
            const QRect rect = static_cast<QPaintEvent*>(event)->rect();
            paints_.push_back({widget, QRect(widget->mapTo(board_, rect.topLeft()), rect.size())});
        }
        return false;
    }

private:
    QWidget* board_;
    std::vector<Paint> paints_;
};

// The body each card shows now.
std::map<W, QPointer<QWidget>> bodies(const BentoSection& section) {
    std::map<W, QPointer<QWidget>> shown;
    for (W widget : section.shown()) shown[widget] = section.cell(widget)->front()->frame()->content();
    return shown;
}

TEST_F(BentoSectionTest, AQuietTickRebuildsAndRepaintsNothing) {
    settle();
    const auto before = bodies(*section);
    BoardPaints paints(section.get());
    // The board hands every card again: the same readings, and the same board once more.
    section->refresh();
    rebuild();
    settle();
    EXPECT_TRUE(paints.paints().empty()) << paints.paints().size() << " paints, the first of "
                                         << (paints.paints().empty() ? "" : paints.paints()[0].widget->metaObject()->className());
    EXPECT_EQ(bodies(*section), before);
}

TEST_F(BentoSectionTest, ANewFigureIsDrawnInItsOwnCardAndNowhereElse) {
    settle();
    const auto before = bodies(*section);
    auto found = std::find_if(madeCards.begin(), madeCards.end(), [](const BentoCard& card) {
        return card.widget == W::network && card.content && card.content->as<TraceContent>();
    });
    ASSERT_NE(found, madeCards.end());
    ASSERT_NE(section->cell(W::network), nullptr);
    TraceContent next = *found->content->as<TraceContent>();
    next.headline = "987 KB/s down";
    next.samples.push_back(0.9);
    found->content = WidgetContent(next);

    auto* shown = qobject_cast<TraceBody*>(section->cell(W::network)->front()->frame()->content());
    ASSERT_NE(shown, nullptr);
    QPointer<WidgetStateLine> stateLine = shown->stateLine();
    BoardPaints paints(section.get());
    rebuild();
    settle();
    BentoCardCell* network = section->cell(W::network);
    auto* body = qobject_cast<TraceBody*>(network->front()->frame()->content());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->headline()->text(), QStringLiteral("987 KB/s down"));
    EXPECT_EQ(bodies(*section), before) << "every card keeps its body, the changed one too";

    const QRect card(network->mapTo(section.get(), QPoint(0, 0)), network->size());
    bool headlinePainted = false;
    for (const auto& paint : paints.paints()) {
        ASSERT_FALSE(paint.widget.isNull());
        const bool inCard = paint.widget == network || network->isAncestorOf(paint.widget);
        const bool under = paint.widget->isAncestorOf(network);
        EXPECT_TRUE(inCard || under) << paint.widget->metaObject()->className() << " outside the card was painted";
        EXPECT_TRUE(card.contains(paint.onBoard)) << paint.widget->metaObject()->className() << " painted past the card";
        headlinePainted = headlinePainted || paint.widget == body->headline();
    }
    EXPECT_TRUE(headlinePainted);
    EXPECT_EQ(body->stateLine(), stateLine.data()) << "the pieces that did not change stay";
    EXPECT_TRUE(std::none_of(paints.paints().begin(), paints.paints().end(),
                             [&](const auto& paint) { return paint.widget == body->stateLine(); }))
        << "nor are they painted again";
}

}  // namespace
}  // namespace vantry
