#include "overview/BentoBoard.h"
#include "overview/OverviewTestCalendar.h"
#include "system/RecordedSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vantry {
namespace bentoAssemblyTest {
namespace {

using namespace std::chrono;
using W = BentoWidget;
using K = BentoSlot::Kind;

struct AssemblyTest : ::testing::Test {
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    Date now = test::local(*calendar, 2026, 12, 18, 15);
    BentoLookups lookups;

    std::map<W, K> kinds(const std::vector<BentoSlot>& widgets) const {
        std::map<W, K> out;
        for (const auto& slot : widgets) {
            if (slot.card) out[slot.widget] = slot.kind;
        }
        return out;
    }
    BentoInputs sampled() const {
        BentoInputs in;
        in.sampled = true;
        in.snapshot.ramGB = 16;
        in.snapshot.diskTotalGB = 500;
        in.snapshot.diskFreeGB = 200;
        in.snapshot.bootTime = now - hours(24 * 3);
        in.readAt = in.benchReadAt = in.awakeReadAt = in.updatesReadAt = in.binReadAt = now;
        return in;
    }
};

TEST_F(AssemblyTest, RightAfterLaunch) {
    const auto widgets = BentoAssembly::widgetSlots({}, now, *calendar, lookups);
    ASSERT_EQ(widgets.size(), 18u);
    const std::map<W, K> expected{{W::battery, K::waiting},     {W::apps, K::waiting},    {W::downloads, K::waiting},
                                  {W::space, K::waiting},       {W::awake, K::waiting},   {W::speed, K::waiting},
                                  {W::devices, K::unavailable}, {W::wifi, K::waiting},
                                  {W::network, K::waiting},     {W::restart, K::waiting}, {W::temperature, K::waiting},
                                  {W::updates, K::waiting},     {W::bin, K::waiting},     {W::thisMac, K::built},
                                  {W::backup, K::waiting}};
    // No iCloud card, no permissions card without grants, and no browsers
    // card before their first scan: not knowing yet is no failed reading.
    EXPECT_EQ(kinds(widgets), expected);
    EXPECT_EQ(widgets[static_cast<int>(W::thisMac)].card->content->as<PortraitContent>()->name, "This Computer");
}

TEST_F(AssemblyTest, ReadButEmptyIsUnavailableAndSourcesShowBothFaces) {
    auto in = sampled();
    in.snapshot.diskTotalGB = 0;
    in.snapshot.bootTime.reset();
    in.bluetooth = std::vector<BluetoothDevice>{};
    in.devicesScanned = false;
    in.browsers = std::vector<BentoInputs::Browser>{};
    in.browsersScanning = true;
    const auto read = kinds(BentoAssembly::widgetSlots(in, now, *calendar, lookups));
    for (W widget : {W::downloads, W::space, W::awake, W::restart, W::bin}) {
        EXPECT_EQ(read.at(widget), K::unavailable) << rawValue(widget);
    }
    EXPECT_EQ(read.at(W::devices), K::waiting);
    EXPECT_EQ(read.at(W::browsers), K::waiting);

    in.devicesScanned = true;
    in.browsersScanning = false;
    in.browsers = std::vector<BentoInputs::Browser>{{"Firefox", std::nullopt}};
    in.trash = BenchFolder{0, 0};
    const auto widgets = BentoAssembly::widgetSlots(in, now, *calendar, lookups);
    const auto built = kinds(widgets);
    EXPECT_FALSE(built.contains(W::devices));  // scanned, nothing connected: no card
    EXPECT_EQ(built.at(W::browsers), K::built);
    EXPECT_EQ(built.at(W::bin), K::built);
    EXPECT_TRUE(widgets[static_cast<int>(W::bin)].card->reading.scanReturned);
    EXPECT_TRUE(widgets[static_cast<int>(W::space)].card->reading.probeFailed);
}

TEST_F(AssemblyTest, AppsWaitForAnyOfFourSigns) {
    BentoInputs in;
    EXPECT_EQ(kinds(BentoAssembly::widgetSlots(in, now, *calendar, lookups)).at(W::apps), K::waiting);
    in.startupScanned = true;
    EXPECT_FALSE(kinds(BentoAssembly::widgetSlots(in, now, *calendar, lookups)).contains(W::apps));  // nothing unused
}

TEST_F(AssemblyTest, ReceiptsStandInForSpeedAndRestart) {
    auto in = sampled();
    in.speed.memory.totalGB = 16;
    in.restartReceipt = ActReceipt{"Restarted", {{"free-memory", "Free memory", "+2 GB"}}};
    const auto widgets = BentoAssembly::widgetSlots(in, now, *calendar, lookups);
    const auto& restart = *widgets[static_cast<int>(W::restart)].card;
    EXPECT_TRUE(restart.reading.isGain);
    EXPECT_EQ(restart.content->as<ReceiptContent>()->subject.symbol, "power");
    EXPECT_FALSE(widgets[static_cast<int>(W::speed)].card);  // calm memory, nothing to diagnose
}

TEST_F(AssemblyTest, OnlyThePressingHealthWidgetKeepsItsCall) {
    const auto need = [](W widget) {
        BentoCard card;
        card.widget = widget;
        card.reading.widget = widget;
        card.reading.needsYou = true;
        return BentoSlot{widget, K::built, card};
    };
    const std::vector<BentoSlot> widgets{need(W::space), need(W::speed), need(W::restart), need(W::bin)};
    const auto pressed = BentoAssembly::cards(widgets, W::speed);
    EXPECT_FALSE(pressed[0].reading.needsYou);
    EXPECT_TRUE(pressed[1].reading.needsYou);
    EXPECT_FALSE(pressed[2].reading.needsYou);
    EXPECT_TRUE(pressed[3].reading.needsYou);  // not a health cause
    for (const auto& card : BentoAssembly::cards(widgets, std::nullopt)) {
        EXPECT_EQ(card.reading.needsYou, card.widget == W::bin);
    }

    VitalsSnapshot calm = VitalsSnapshot::empty(now);
    calm.bootTime = test::local(*calendar, 2026, 11, 19, 9);  // 29 calendar days
    EXPECT_EQ(BentoAssembly::pressingWidget(calm, now, *calendar), std::nullopt);
    calm.bootTime = test::local(*calendar, 2026, 11, 18, 9);
    EXPECT_EQ(BentoAssembly::pressingWidget(calm, now, *calendar), W::restart);
    VitalsSnapshot swapping = calm;
    swapping.ramGB = 16;
    swapping.memTotalGB = 16;
    swapping.swapGB = 12;
    EXPECT_EQ(BentoAssembly::pressingWidget(swapping, now, *calendar), W::speed);
}

TEST_F(AssemblyTest, ThisComputerVerdictAndSpecs) {
    auto in = sampled();
    in.snapshot.macOS = "Debian GNU/Linux 12 (bookworm)";
    in.modelFamily = "ThinkPad X1 Carbon";
    in.cleanedBytes = {1'500'000'000};
    in.candidates = {{true, "it is running slow"}};
    auto portrait = [&] {
        return *BentoAssembly::widgetSlots(in, now, *calendar, lookups)[static_cast<int>(W::thisMac)]
                    .card->content->as<PortraitContent>();
    };
    EXPECT_EQ(portrait().verdict, "Everything is running well");
    EXPECT_EQ(portrait().specs, (std::vector<std::string>{"Debian GNU/Linux 12 (bookworm)", "16 GB"}));
    EXPECT_EQ(portrait().accumulation, "1.5 GB freed since you installed");
    in.candidates.push_back({false, std::nullopt});
    EXPECT_EQ(portrait().verdict, "A few things need you");
    EXPECT_FALSE(portrait().healthy);
    // Before the digest's readings have all answered it says neither.
    in.candidatesComplete = false;
    EXPECT_EQ(portrait().verdict, "Checking this computer\u2026");
}

TEST_F(AssemblyTest, SpaceDetailLevelAndWeeks) {
    EXPECT_EQ(BentoAssembly::spaceDetailLevel({}), 2);
    EXPECT_EQ(BentoAssembly::spaceDetailLevel({{W::space, WidgetSize::small}}), 1);
    EXPECT_EQ(BentoAssembly::spaceDetailLevel({{W::space, WidgetSize::banner}}), 2);  // not allowed for space
    EXPECT_EQ(BentoAssembly::weeksOfSpaceLeft({}, std::nullopt, now), std::nullopt);
    std::vector<StorageSample> falling;
    for (int d = 20; d >= 0; --d) falling.push_back({now - hours(24 * d), 100'000'000'000 + d * 2'000'000'000LL});
    const auto weeks = BentoAssembly::weeksOfSpaceLeft(falling, 500'000'000'000, now);
    ASSERT_TRUE(weeks);
    EXPECT_GT(*weeks, 0);
}

TEST_F(AssemblyTest, QuitTargetsComeFromTheScanWithTheirStartTimes) {
    const std::string bundle = "/Applications/Idle.app";
    TrackedProcess main;
    main.pid = 200;
    main.executablePath = bundle + "/Contents/MacOS/Idle";
    main.startTime = 777;
    TrackedProcess lookalike = main;
    lookalike.pid = 201;
    lookalike.executablePath = "/Applications/Idle.app Beta.app/Contents/MacOS/Idle";
    TrackedProcess unread = main;
    unread.pid = 202;
    unread.startTime = 0;
    SpeedActor idle{bundle, "Idle", 6, 0, WorkingState::idle(now - hours(3)), false};
    SpeedActor front{"/Applications/Editor.app", "Editor", 1, 5, WorkingState::inFront(), false};
    const SpeedSubject subject{SpeedSubject::Contention{idle, front}};
    const ProcessSnapshot scan(now, {main, lookalike, unread});
    const auto tokens = BentoReadings::quitTargets(subject, &scan);
    EXPECT_EQ(tokens, (std::vector{ProcessToken{200, 777}}));
    const ProcessSnapshot mainOnly(now, {main});
    EXPECT_TRUE(BentoReadings::quitTargets(SpeedSubject{SpeedSubject::Translated{idle}}, &mainOnly).empty());
}

// A first start on a laptop whose overview reads before the first vitals
// sample: the battery and temperature cards wait rather than count absent,
// so the sample that follows puts both on the board, applicable, with no
// arrival, as a later start would; without the sample they stay waiting.
TEST_F(AssemblyTest, AFirstStartWithABatteryAndASensorPutsTheirCardsOnTheBoard) {
    OverviewArrangement firstStart;  // nothing answered, nothing applicable at launch
    BentoInputs early;
    early.readAt = early.benchReadAt = early.awakeReadAt = early.updatesReadAt = early.binReadAt = now;
    const auto before = BentoAssembly::widgetSlots(early, now, *calendar, lookups);
    const auto waitingKinds = kinds(before);
    for (W widget : {W::battery, W::temperature}) {
        EXPECT_TRUE(waitingKinds.contains(widget) && waitingKinds.at(widget) == K::waiting) << rawValue(widget);
    }
    const auto drawn = BentoAssembly::board(BentoAssembly::cards(before, std::nullopt), firstStart, {});
    EXPECT_FALSE(drawn.session.decidedAbsent.contains(W::battery));
    EXPECT_FALSE(drawn.session.decidedAbsent.contains(W::temperature));

    BentoInputs sampledNow = early;
    sampledNow.snapshot = test::recordedSample("laptop", now);
    sampledNow.sampled = true;
    ASSERT_TRUE(sampledNow.snapshot.battery) << "the laptop tree has a battery";
    ASSERT_TRUE(sampledNow.snapshot.cpuTempC) << "the laptop tree has a sensor";
    const auto after = BentoAssembly::widgetSlots(sampledNow, now, *calendar, lookups);
    const auto board = BentoAssembly::board(BentoAssembly::cards(after, std::nullopt), firstStart, drawn.session);
    std::set<W> onTheBoard;
    for (const auto& card : board.cards) {
        if (card.reading.scanReturned) onTheBoard.insert(card.widget);
    }
    for (W widget : {W::battery, W::temperature}) {
        EXPECT_TRUE(onTheBoard.contains(widget)) << rawValue(widget);
        EXPECT_TRUE(board.ledger.applicable.contains(widget)) << rawValue(widget);
        EXPECT_FALSE(board.ledger.arrivals.contains(widget)) << rawValue(widget);
    }

    // Taken off the page, each is offered in the tray.
    OverviewArrangement arranged = firstStart;
    arranged.widgetsHidden = {W::battery, W::temperature};
    const auto hidden = BentoAssembly::board(BentoAssembly::cards(after, std::nullopt), arranged, board.session);
    EXPECT_EQ(std::set<W>(hidden.tray.begin(), hidden.tray.end()), (std::set<W>{W::battery, W::temperature}));
}

}  // namespace
}  // namespace bentoAssemblyTest
}  // namespace vantry
