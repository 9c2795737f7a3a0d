#include "RunningFixtures.h"

#include "apps/RecencyPhrases.h"
#include "model/BentoLayout.h"
#include "monitoring/ProcessFixtures.h"
#include "running/AppBentoHeadline.h"
#include "running/AppBentoLattice.h"
#include "running/AppBentoScope.h"
#include "running/AppDetailContent.h"
#include "running/ProcessorTrailRecording.h"
#include "running/AppTile.h"
#include "running/RunningAppsPass.h"
#include "running/TileInstruments.h"
#include "running/TilePhrases.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <unistd.h>

#include <memory>

namespace vantry {
namespace runningBoardTest {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;
using K = AppCondition::Kind;

// 2023-11-14 22:13:20 UTC, a Tuesday.
using test::kRunningNow;

std::unique_ptr<icu::Calendar> utcCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), icu::Locale::getUS(), status));
}

RunningApp app(std::string name, double resident, double cpu = 0, bool sampled = true) {
    RunningApp a;
    a.bundlePath = "/A/" + name + ".app";
    a.name = std::move(name);
    a.pids = {100};
    a.startTimes = {1100};
    a.residentGB = resident;
    a.cpuPct = cpu;
    a.cpuSampled = sampled;
    a.pause.pausable = {100};
    return a;
}

TEST(TilePhrases, BucketsAndWordsFollowTheirInclusiveBounds) {
    const struct {
        double app, total;
        std::string phrase;
    } shares[] = {{4.2, 10, "half of your memory"},   {4.19, 10, "a third of your memory"},
                  {2.9, 10, "a third of your memory"}, {2.2, 10, "a quarter of your memory"},
                  {1.8, 10, "a fifth of your memory"}, {1.45, 10, "a sixth of your memory"},
                  {1.1, 10, "an eighth of your memory"}, {0.86, 10, "a tenth of your memory"},
                  {0.8, 10, "hardly any memory"},      {5, 0, "hardly any memory"},
                  {5, -1, "hardly any memory"}};
    for (const auto& c : shares) EXPECT_EQ(memorySharePhrase(memoryShare(c.app, c.total)), c.phrase) << c.app << "/" << c.total;

    EXPECT_EQ(workingPhrase(8), "working hard");
    EXPECT_EQ(workingPhrase(2), "working a little");
    EXPECT_EQ(workingPhrase(1.99), "hardly working");
    EXPECT_EQ(workingPhrase(std::nan("")), "hardly working");

    const struct {
        double impact;
        std::string words;
    } energy[] = {{10, "Most of it"}, {5, "A fair bit"}, {2, "A little"}, {0.5, "Hardly any"}, {0.49, "None at all"}};
    for (const auto& c : energy) EXPECT_EQ(batteryAmountPhrase(c.impact), c.words) << c.impact;

    const struct {
        double seconds;
        std::string text;
    } durations[] = {{59.9, "0 m"}, {3599, "59 m"}, {3600, "1 h 0 m"}, {93'900, "26 h 5 m"}, {-5, "0 m"}, {8100, "2 h 15 m"}};
    for (const auto& c : durations) EXPECT_EQ(awakeDurationText(c.seconds), c.text) << c.seconds;
}

TEST(RecencyPhrases, CountCalendarDaysAndHoursInTheCalendarsZone) {
    auto calendar = utcCalendar();
    const Date midnight = std::chrono::system_clock::from_time_t(1'699'920'000);  // Tue 2023-11-14 00:00 UTC
    const Date justAfter = midnight + 5min;
    EXPECT_EQ(RecencyPhrases::lastOpenPhrase(midnight - 5min, justAfter, *calendar), "Last open yesterday at " + RecencyPhrases::timeText(midnight - 5min, *calendar));
    EXPECT_EQ(RecencyPhrases::notOpenedSincePhrase(midnight - 5min, justAfter, *calendar), "Not opened since yesterday");
    EXPECT_EQ(RecencyPhrases::sincePhrase(midnight - 5min, justAfter, *calendar), "Since yesterday");

    const Date evening = midnight + 23h;
    const struct {
        std::chrono::minutes at;
        std::string phrase;
    } hours[] = {{11h + 59min, "Not opened since this morning"},
                 {12h, "Not opened since this afternoon"},
                 {17h + 59min, "Not opened since this afternoon"},
                 {18h, "Not opened since this evening"}};
    for (const auto& c : hours) {
        EXPECT_EQ(RecencyPhrases::notOpenedSincePhrase(midnight + c.at, evening, *calendar), c.phrase) << c.at.count();
        EXPECT_EQ(RecencyPhrases::sincePhrase(midnight + c.at, evening, *calendar), "Since this morning");
    }

    const Date sixDays = midnight - 6 * 24h + 10h;
    EXPECT_EQ(RecencyPhrases::weekdayText(sixDays, *calendar), "Wednesday");
    EXPECT_EQ(RecencyPhrases::lastOpenPhrase(sixDays, evening, *calendar), "Last open Wednesday at " + RecencyPhrases::timeText(sixDays, *calendar));
    const Date sevenDays = sixDays - 24h;
    EXPECT_EQ(RecencyPhrases::lastOpenPhrase(sevenDays, evening, *calendar), "Last open " + RecencyPhrases::dayMonthText(sevenDays, *calendar));
    EXPECT_EQ(RecencyPhrases::dayMonthText(sevenDays, *calendar), "Nov 7");
    // A moment on a later day falls to the date form.
    EXPECT_EQ(RecencyPhrases::sincePhrase(evening + 48h, evening, *calendar), "Since " + RecencyPhrases::dayMonthText(evening + 48h, *calendar));
    // The calendar's locale writes the time; another zone moves both the day
    // count and the time.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> london(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), icu::Locale::getUK(), status));
    EXPECT_EQ(RecencyPhrases::keptAwakeSincePhrase(midnight - 72h + 15h, *london), "Kept your computer awake since 15:00");
    std::unique_ptr<icu::Calendar> tokyo(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone("Asia/Tokyo"), icu::Locale::getUK(), status));
    EXPECT_EQ(RecencyPhrases::lastOpenPhrase(midnight - 5min, justAfter, *tokyo), "Last open at 08:55");
}

TEST(TileComposition, ReadingsPayoffNoteAndInstrumentFollowTheCondition) {
    auto calendar = utcCalendar();
    AppBentoEvidence evidence;
    evidence.installedGB = 16;

    // Keeping the computer awake: the held time leads, the metric lead steps down.
    auto awake = app("Awake", 1, 3);
    evidence.awake[awake.bundlePath] = {kRunningNow - 8100s, 8100};
    evidence.awakeHours[awake.bundlePath] = {0, 0.5};
    auto tiles = composeAppTiles({awake}, evidence, RunningReading::memory, kRunningNow, *calendar);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].lead, (AppTileReading{"2 h 15 m", "your computer has been awake for this", false}));
    EXPECT_EQ(tiles[0].second, (AppTileReading{formatSizeGB(1), "hardly any memory", false}));
    EXPECT_EQ(tiles[0].shortSentence, "Awake 2 h 15 m");
    EXPECT_EQ(tiles[0].instrument, AppInstrument::awake({0, 0.5}));
    EXPECT_EQ(tiles[0].size, AppTileSize::doubleSize);
    EXPECT_EQ(tiles[0].payoff->onBack, "Closing it lets your computer sleep");

    // Under the battery reading the judgement stays with the battery reading.
    auto unsampled = app("Quiet", 1);
    unsampled.energySampled = false;
    tiles = composeAppTiles({awake, unsampled}, evidence, RunningReading::battery, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].second->caption, "not read yet");
    EXPECT_TRUE(tiles[0].second->isJudgement);
    EXPECT_EQ(tiles[1].lead, (AppTileReading{"—", "not read yet", true}));
    EXPECT_EQ(tiles[1].second->isJudgement, false);
    auto sampled = unsampled;
    sampled.energySampled = true;
    sampled.energyImpact = 6;
    tiles = composeAppTiles({sampled}, evidence, RunningReading::battery, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].lead, (AppTileReading{"A fair bit", "of your battery", true}));

    // Forgotten: the payoff, the note with its background processes, the since chart.
    auto forgotten = app("Heavy", 3.2);
    forgotten.lastUsed = forgotten.lastInFront = kRunningNow - 3h;
    forgotten.pids = {1, 2, 3};
    tiles = composeAppTiles({forgotten}, evidence, RunningReading::memory, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].condition.kind, K::forgotten);
    EXPECT_EQ(tiles[0].payoff, (AppPayoff{"Closing it gives that memory back", "Closing it gives " + formatSizeGB(3.2) + " back"}));
    EXPECT_EQ(tiles[0].note,
              RecencyPhrases::lastOpenPhrase(kRunningNow - 3h, kRunningNow, *calendar) + " · 2 background processes");
    EXPECT_EQ(tiles[0].instrument, AppInstrument::since(3));
    EXPECT_EQ(tiles[0].sentence, "Not opened since this evening");
    EXPECT_EQ(tiles[0].lead, (AppTileReading{formatSizeGB(3.2), "a fifth of your memory", false}));
    EXPECT_EQ(tiles[0].second->value, "0%");
    forgotten.pids = {1};
    EXPECT_EQ(composeAppTiles({forgotten}, evidence, RunningReading::memory, kRunningNow, *calendar)[0].note,
              RecencyPhrases::lastOpenPhrase(kRunningNow - 3h, kRunningNow, *calendar));
    // A moment after now counts as no time at all; no front time, no note.
    forgotten.lastUsed = kRunningNow + 1h;
    forgotten.lastInFront.reset();
    tiles = composeAppTiles({forgotten}, evidence, RunningReading::memory, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].instrument, AppInstrument::since(0));
    EXPECT_FALSE(tiles[0].note);

    // Quiet: nothing to say, nothing to chart.
    auto quiet = app("Still", 0.1, 0.2);
    tiles = composeAppTiles({quiet}, evidence, RunningReading::processor, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].condition.kind, K::quiet);
    EXPECT_FALSE(tiles[0].payoff || tiles[0].sentence || tiles[0].shortSentence);
    EXPECT_EQ(tiles[0].instrument, AppInstrument::of(AppInstrument::Kind::none));
    EXPECT_EQ(tiles[0].lead, (AppTileReading{"0%", "hardly working", false}));

    // In use draws its processor trail; working its ring; playing its waveform.
    auto recent = app("Recent", 0.2, 12.5);
    recent.lastInFront = kRunningNow - 60s;
    evidence.processorTrail[recent.bundlePath] = {1, 2};
    auto busy = app("Busy", 0.2, 5);
    auto loud = app("Loud", 0.2);
    evidence.playing.insert(loud.bundlePath);
    tiles = composeAppTiles({recent, busy, loud}, evidence, RunningReading::processor, kRunningNow, *calendar);
    EXPECT_EQ(tiles[0].instrument, AppInstrument::trail({1, 2}));
    EXPECT_EQ(tiles[0].lead, (AppTileReading{"13%", "working hard", false}));
    EXPECT_EQ(tiles[1].instrument, AppInstrument::of(AppInstrument::Kind::ring));
    EXPECT_EQ(tiles[2].instrument, AppInstrument::of(AppInstrument::Kind::waveform));
    EXPECT_EQ(tiles[2].sentence, "Playing");
    EXPECT_TRUE(composeAppTiles({}, evidence, RunningReading::memory, kRunningNow, *calendar).empty());
}

TEST(ProcessorTrail, SamplesPerAppAndKeepsTheNewestTwenty) {
    auto p = [](std::int32_t pid, std::string exe, double cpu) {
        auto process = proc(pid, "p");
        process.executablePath = std::move(exe);
        process.cpuPct = cpu;
        return process;
    };
    auto snapshot = snap({p(10, "/A/Foo.app/Contents/MacOS/Foo", 2), p(11, "/A/Foo.app/Contents/Helpers/H.app/x", 3),
                          p(12, "/A/Vantry.app/Contents/MacOS/Vantry", 50), p(13, "/usr/bin/zsh", 9)});
    auto samples = processorTrailSamples(snapshot, 12);
    EXPECT_EQ(samples, (std::map<std::string, double>{{"/A/Foo.app", 5}}));

    AppProcessorTrail trail;
    for (int i = 0; i < 21; ++i) recordProcessorTrail(trail, {{"/A/Foo.app", static_cast<double>(i)}, {"/A/Bar.app", -1}});
    ASSERT_EQ(trail.readings["/A/Foo.app"].size(), 20u);
    EXPECT_EQ(trail.readings["/A/Foo.app"].front(), 1);
    EXPECT_EQ(trail.readings["/A/Foo.app"].back(), 20);
    EXPECT_EQ(trail.readings["/A/Bar.app"].back(), 0);
    recordProcessorTrail(trail, {{"/A/Foo.app", 4}});
    EXPECT_FALSE(trail.readings.contains("/A/Bar.app"));
}

TEST(BoardScope, ScopeLedgerAndHeadlineCountEveryTile) {
    auto forgotten = app("Heavy", 4);
    forgotten.lastUsed = kRunningNow - 3h;
    auto paused = app("Held", 1);
    paused.pause = {{}, {100}};
    auto busy = app("Busy", 1, 20);
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    auto tiles = composeAppTiles({forgotten, paused, busy}, evidence, RunningReading::memory, kRunningNow);

    auto names = [](const std::vector<AppTile>& kept) {
        std::vector<std::string> out;
        for (const auto& tile : kept) out.push_back(tile.app.name);
        return out;
    };
    EXPECT_EQ(names(applyScope(AppBentoScope::everything, tiles)), (std::vector<std::string>{"Heavy", "Busy", "Held"}));
    EXPECT_EQ(names(applyScope(AppBentoScope::withoutYou, tiles)), (std::vector<std::string>{"Heavy"}));
    EXPECT_EQ(names(applyScope(AppBentoScope::paused, tiles)), (std::vector<std::string>{"Held"}));
    EXPECT_EQ(enumFromRaw<AppBentoScope>("withoutYou"), AppBentoScope::withoutYou);
    EXPECT_FALSE(enumFromRaw<AppBentoScope>("nothing"));

    const auto ledger = AppBentoLedger::tally(tiles);
    EXPECT_EQ(ledger, (AppBentoLedger{0, 1}));
    EXPECT_EQ(ledger.resumeTitle(), "Resume it");
    EXPECT_EQ((AppBentoLedger{0, 3}).pausedLine(), "3 apps are paused.");
    EXPECT_EQ((AppBentoLedger{0, 3}).resumeTitle(), "Resume them all");
    EXPECT_FALSE((AppBentoLedger{}).pausedLine() || (AppBentoLedger{}).resumeTitle());

    auto headline = AppBentoHeadline::compose(tiles, 16);
    EXPECT_EQ(headline.lead, "3 apps are open.");
    EXPECT_EQ(headline.tail, "1 of them is running without you.");
    EXPECT_EQ(headline.total, "Together they hold " + formatSizeGB(6) + " of your " + formatSizeGB(16) + " of memory.");
    headline = AppBentoHeadline::compose({tiles[1]}, 0);
    EXPECT_EQ(headline.lead, "1 app is open.");
    EXPECT_FALSE(headline.tail || headline.total);
    // One app holds its memory alone; none holds no total.
    EXPECT_EQ(AppBentoHeadline::compose({tiles[1]}, 16).total,
              "It holds " + formatSizeGB(1) + " of your " + formatSizeGB(16) + " of memory.");
    EXPECT_EQ(AppBentoHeadline::compose({}, 16), (AppBentoHeadline{"0 apps are open.", std::nullopt, std::nullopt}));
}

TEST(BoardLattice, ColumnsFollowTheWidthAndTilesStayInside) {
    const struct {
        double width;
        int columns;
        double unit, row;
    } cases[] = {{700, 4, 163, 73.5},   {200, 2, 92, 38},        {1200, 5, 227.2, 105.6}, {0, 2, 0, 0},
                 {-50, 2, 0, 0},        {884, 5, 164, 74},        {552, 3, 173.3333, 78.6667}, {300, 2, 142, 63}};
    for (const auto& c : cases) {
        auto lattice = AppBentoLattice::fitting(c.width);
        EXPECT_EQ(lattice.columns, c.columns) << c.width;
        EXPECT_NEAR(lattice.unit, c.unit, 1e-3) << c.width;
        EXPECT_NEAR(lattice.row, c.row, 1e-3) << c.width;
    }

    AppBentoGridLayout grid{AppBentoLattice::fitting(700), 3};
    EXPECT_DOUBLE_EQ(grid.sizeThatFits(std::nullopt).width, 700);
    EXPECT_DOUBLE_EQ(grid.sizeThatFits(std::nullopt).height, 73.5 * 3 + 32);
    EXPECT_DOUBLE_EQ(grid.sizeThatFits(900).width, 700);
    const auto narrow = grid.sizeThatFits(652);  // four columns of 151
    EXPECT_DOUBLE_EQ(narrow.width, 652);
    EXPECT_DOUBLE_EQ(narrow.height, 67.5 * 3 + 32);
    EXPECT_DOUBLE_EQ((AppBentoGridLayout{AppBentoLattice::fitting(700), 0}).sizeThatFits(std::nullopt).height, 0);

    AppBentoGridLayout three{AppBentoLattice::fitting(552), 2};
    const auto frame = three.place({1, 1, {4, 2}}, 10, 20, 552);
    EXPECT_NEAR(frame.x, 10 + 173.3333 + 16, 1e-3);
    EXPECT_NEAR(frame.y, 20 + 78.6667 + 16, 1e-3);
    EXPECT_NEAR(frame.width, 552, 1e-3);  // four columns held to three
    EXPECT_NEAR(frame.height, 173.3333, 1e-3);  // two rows: square with the unit
}

TEST(BoardLattice, PackerFillsHolesFromTheTop) {
    auto items = [](std::initializer_list<AppTileSize> sizes) {
        std::vector<std::pair<std::string, BentoSpan>> out;
        int n = 0;
        for (auto size : sizes) out.push_back({std::to_string(n++), span(size)});
        return out;
    };
    using S = AppTileSize;
    auto layout = NamedBentoLayout::pack(items({S::doubleSize, S::single, S::half, S::half, S::single}), 5);
    EXPECT_EQ(layout.placed, (std::vector<NamedBentoLayout::Slot>{{"0", {2, 2}, 0, 0}, {"1", {1, 2}, 2, 0}, {"2", {1, 1}, 3, 0},
                                                    {"3", {1, 1}, 4, 0}, {"4", {1, 2}, 3, 1}}));
    EXPECT_EQ(layout.rows, 3);
    layout = NamedBentoLayout::pack(items({S::doubleSize, S::half, S::half}), 2);
    EXPECT_EQ(layout.placed, (std::vector<NamedBentoLayout::Slot>{{"0", {2, 2}, 0, 0}, {"1", {1, 1}, 0, 2}, {"2", {1, 1}, 1, 2}}));
    EXPECT_EQ(layout.rows, 3);
    layout = NamedBentoLayout::pack(items({S::half, S::doubleSize, S::half}), 2);
    EXPECT_EQ(layout.placed, (std::vector<NamedBentoLayout::Slot>{{"0", {1, 1}, 0, 0}, {"1", {2, 2}, 0, 1}, {"2", {1, 1}, 1, 0}}));
    // Reading order walks rows, whatever the packing order.
    const auto ordered = layout.readingOrder();
    EXPECT_EQ(ordered[1].id, "2");
    EXPECT_EQ(NamedBentoLayout::pack({{"x", {9, 0}}}, 2).placed, (std::vector<NamedBentoLayout::Slot>{{"x", {2, 1}, 0, 0}}));
    EXPECT_EQ(NamedBentoLayout::pack(items({S::half}), 0), (NamedBentoLayout{{}, 0, 0}));
    EXPECT_EQ(NamedBentoLayout::pack({}, 3), (NamedBentoLayout{{}, 3, 0}));
}

TEST(TileInstruments, CellsBarsAndSparksFollowTheirData) {
    auto lit = [](const auto& cells) {
        std::string out;
        for (bool on : cells) out += on ? '#' : '.';
        return out;
    };
    EXPECT_EQ(lit(nanoSinceCells(0)), "............");
    EXPECT_EQ(lit(nanoSinceCells(-3)), "............");
    EXPECT_EQ(lit(nanoSinceCells(2)), "...........#");
    EXPECT_EQ(lit(nanoSinceCells(48)), "############");
    EXPECT_EQ(lit(nanoAwakeCells({})), "............");
    EXPECT_EQ(lit(nanoAwakeCells({0, 0.06, 0, 0, 0.05})), "#.#.........");
    EXPECT_EQ(lit(nanoAwakeCells(std::vector<double>(30, 1))), "############");

    EXPECT_EQ(lit(sinceTrackBars(0.4)).find('#'), std::string::npos);
    EXPECT_EQ(lit(sinceTrackBars(0.5)).substr(46), ".#");
    EXPECT_EQ(lit(sinceTrackBars(47.6)), std::string(48, '#'));
    EXPECT_EQ(lit(sinceTrackBars(100)), std::string(48, '#'));
    EXPECT_EQ(lit(awakeStripBars({0.05, 0.049, 1, 0, 0, 0, 1})).substr(0, 8), "#.#...#.");

    // A single point draws nine zeros 1.5 above the bottom; equal positive
    // points lie 2.5 below the top.
    auto flat = nanoSparkPoints({3}, 34, 12);
    ASSERT_EQ(flat.size(), 9u);
    EXPECT_DOUBLE_EQ(flat.back().x, 34);
    EXPECT_DOUBLE_EQ(flat[4].y, 10.5);
    EXPECT_DOUBLE_EQ(nanoSparkPoints({2, 2, 2}, 34, 12)[1].y, 2.5);

    EXPECT_TRUE(tileSparklinePoints({5}, 74, 18).empty());
    auto spark = tileSparklinePoints({0, 10, 1}, 74, 18);
    EXPECT_EQ(spark[1], (ChartPoint{37, 3}));
    EXPECT_EQ(spark[0], (ChartPoint{0, 16}));
    EXPECT_DOUBLE_EQ(tileSparklinePoints({0, 0}, 74, 18)[1].y, 16);
}

TEST(AppDetail, ReadingCondensesTheAppsProcessesAndContentWordsIt) {
    auto p = [](std::int32_t pid, std::string exe, double gb, double cpu, std::int64_t idle) {
        auto process = proc(pid, "p");
        process.executablePath = std::move(exe);
        process.uid = ::getuid();
        process.residentGB = gb;
        process.cpuPct = cpu;
        process.cpuSampled = true;
        process.idleSeconds = idle;
        return process;
    };
    auto other = p(21, "/A/Foo.app/Contents/MacOS/Sub", 0.5, 1, 400);
    other.uid = ::getuid() + 1;
    auto session = p(23, "/A/Foo.app/Contents/MacOS/Panel", 9, 0, 0);
    session.sessionPart = true;
    auto snapshot = snap({p(20, "/A/Foo.app/Contents/MacOS/Foo", 1, 30, 7200),
                          p(22, "/A/Foo.app/Contents/Frameworks/R.app/Contents/MacOS/R", 1.5, 20.5, 3599), other,
                          session, p(30, "/A/Bar.app/Contents/MacOS/Bar", 3, 1, 5)});
    auto reading = AppReading::gather("/A/Foo.app", snapshot, {22});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->name, "Foo");
    EXPECT_EQ(reading->allPids, (std::vector<std::int32_t>{20, 22, 21}));
    EXPECT_EQ(reading->pausablePids, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(reading->pausedPids, (std::vector<std::int32_t>{22}));
    EXPECT_EQ(reading->tokens({22}), (std::vector<ProcessToken>{{22, 1022}}));
    EXPECT_DOUBLE_EQ(reading->residentGB, 3);
    EXPECT_EQ(reading->idleSeconds, 400);
    EXPECT_EQ(reading->helpers, 3);
    EXPECT_FALSE(AppReading::gather("/A/Gone.app", snapshot, {}));
    EXPECT_FALSE(AppReading::gather("/A/Foo.app", std::nullopt, {}));

    const auto memory = AppStanding::byMemory("/A/Foo.app", snapshot);
    EXPECT_EQ(memory, (AppStanding{1, 2}));  // 3 GB each: the session's process counts toward neither
    const auto processor = AppStanding::byProcessor("/A/Bar.app", snapshot);
    EXPECT_EQ(processor, (AppStanding{2, 2}));
    EXPECT_FALSE(AppStanding::byMemory("/A/Foo.app", snap({p(1, "/A/Foo.app/x", 1, 0, 0)})));
    // The session's own processes are no app the page shows, so none is ranked
    // against: a forked session bus named by an entry, a panel inside a bundle.
    auto bus = p(40, "/usr/bin/dbus-daemon", 4, 9, 0);
    bus.sessionPart = true;
    auto panel = p(41, "/A/Panel.app/Contents/MacOS/Panel", 5, 9, 0);
    panel.sessionPart = true;
    auto named = [](const TrackedProcess& process) -> std::optional<ProcessApp> {
        if (process.executablePath == "/usr/bin/dbus-daemon") return ProcessApp{"/apps/bus.desktop", "Session dbus-daemon"};
        return std::nullopt;
    };
    for (const auto& plumbing : {bus, panel}) {
        const auto shown = snap({p(1, "/A/Foo.app/x", 1, 2, 0), plumbing});
        EXPECT_FALSE(AppStanding::byMemory("/A/Foo.app", shown, named)) << plumbing.executablePath;
        EXPECT_FALSE(AppStanding::byProcessor("/A/Foo.app", shown, named)) << plumbing.executablePath;
        EXPECT_FALSE(AppStanding::byMemory(plumbing.pid == 40 ? "/apps/bus.desktop" : "/A/Panel.app", shown, named));
    }
    EXPECT_EQ(AppStanding::byMemory("/A/Foo.app", snap({p(1, "/A/Foo.app/x", 1, 0, 0), p(2, "/A/Bar.app/x", 1, 0, 0)})),
              (AppStanding{1, 2}));

    auto content = AppDetailContent::compose(*reading, memory, processor);
    EXPECT_EQ(content.eyebrow, "Application, paused");
    EXPECT_EQ(content.headline, "Holding " + formatSizeGB(3) + " of memory and using 52% of the processor.");
    ASSERT_EQ(content.readings.size(), 4u);
    EXPECT_EQ(content.readings[0].detail, "The " + ordinalText(1) + " heaviest of the 2 apps you have running.");
    EXPECT_EQ(content.readings[1].detail, "The " + ordinalText(2) + " busiest of your 2 apps, and enough to warm the computer up.");
    EXPECT_EQ(content.readings[2].count, 3);
    EXPECT_EQ(content.readings[3].value, "6 min ago");
    ASSERT_EQ(content.actions.size(), 2u);
    EXPECT_EQ(content.actions[0].kind, AppDetailContent::Action::Kind::resume);
    EXPECT_EQ(content.actions[1].label, "Quit Foo");
    EXPECT_TRUE(content.about.starts_with("This app is paused."));

    // Idle, processor and pause rows over a bare reading.
    AppReading bare;
    bare.name = "Solo";
    bare.helpers = 1;
    bare.cpuSampled = true;
    bare.cpuPct = 49.9;
    bare.allPids = bare.quittablePids = {90};
    const struct {
        std::int64_t idle;
        std::optional<std::string> lastUsed;
    } idles[] = {{59, std::nullopt}, {60, "1 min ago"}, {3599, "59 min ago"}, {7200, "2 h ago"}};
    for (const auto& c : idles) {
        bare.idleSeconds = c.idle;
        auto rows = AppDetailContent::compose(bare, std::nullopt, std::nullopt).readings;
        EXPECT_EQ(rows.size() == 4 ? std::optional(rows[3].value) : std::nullopt, c.lastUsed) << c.idle;
    }
    content = AppDetailContent::compose(bare, std::nullopt, AppStanding{1, 3});
    EXPECT_EQ(content.readings[0].detail, "Memory your computer cannot give to anything else.");
    EXPECT_EQ(content.readings[1].detail, "The " + ordinalText(1) + " busiest of the 3 apps you have running.");
    EXPECT_EQ(content.readings[2].detail, "It runs as a single process.");
    EXPECT_EQ(content.actions.size(), 1u);  // nothing to pause: quit alone
    // Nothing of it is the user's to end (another user's, a unit's): no quit either.
    AppReading notYours = bare;
    notYours.quittablePids.clear();
    EXPECT_TRUE(AppDetailContent::compose(notYours, std::nullopt, AppStanding{1, 3}).actions.empty());
    bare.cpuPct = 50;
    EXPECT_TRUE(AppDetailContent::compose(bare, std::nullopt, AppStanding{1, 3}).readings[1].detail.ends_with("warm the computer up."));
    bare.cpuSampled = false;
    content = AppDetailContent::compose(bare, std::nullopt, AppStanding{1, 3});
    EXPECT_EQ(content.readings[1].value, "Not read yet");
    EXPECT_FALSE(content.readings[1].standing);
    EXPECT_EQ(content.headline, "Holding " + formatSizeGB(0) + " of memory.");
    EXPECT_EQ(content.provenance, "Memory read from the running processes. Processor not read yet.");
    bare.canPause = true;
    EXPECT_EQ(AppDetailContent::compose(bare, std::nullopt, std::nullopt).actions.front().kind,
              AppDetailContent::Action::Kind::pause);

    icu::Locale saved = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale::getUS(), status);
    EXPECT_EQ(ordinalText(2), "2nd");
    EXPECT_EQ(ordinalText(13), "13th");
    icu::Locale::setDefault(saved, status);
}

TEST(RunningPass, NarrowsShownTilesButCountsEveryApp) {
    auto calendar = utcCalendar();
    auto paused = app("Zed Paused", 1);
    paused.pause = {{}, {100}};
    paused.pids = {100};
    paused.startTimes = {1100};
    auto firefox = app("Firefox", 2);
    firefox.pids = {200, 201};
    firefox.startTimes = {1200, 1201};
    firefox.pause.pausable = {200, 201};
    AppBentoEvidence evidence;
    evidence.installedGB = 8;
    auto pass = RunningAppsPass::compute({paused, firefox}, evidence, RunningReading::memory, AppBentoScope::everything,
                                         "  fire\n", kRunningNow, *calendar);
    EXPECT_EQ(pass.ids(), (std::vector<std::string>{"/A/Firefox.app"}));
    EXPECT_EQ(pass.all.size(), 2u);
    EXPECT_EQ(pass.headline.lead, "2 apps are open.");
    EXPECT_EQ(pass.pausedProcesses(), (std::vector<ProcessToken>{{100, 1100}}));  // hidden by the search
    EXPECT_EQ(pass.pausableProcesses({"/A/Firefox.app", "/A/Zed Paused.app"}),
              (std::vector<ProcessToken>{{200, 1200}, {201, 1201}}));
    EXPECT_EQ(pass.selectedApps({"/A/Firefox.app"}),
              (std::vector<SelectedAppRecord>{{"/A/Firefox.app", "Firefox", "/A/Firefox.app", true}}));

    EXPECT_EQ(RunningAppsPass::compute({paused, firefox}, evidence, RunningReading::memory, AppBentoScope::everything,
                                       "   ", kRunningNow, *calendar)
                  .tiles.size(),
              2u);
    pass = RunningAppsPass::compute({firefox}, evidence, RunningReading::memory, AppBentoScope::paused, "", kRunningNow, *calendar);
    EXPECT_TRUE(pass.tiles.empty());
    EXPECT_EQ(pass.headline.lead, "1 app is open.");
    // The arrangement puts the pinned order first.
    pass = RunningAppsPass::compute({paused, firefox}, evidence, RunningReading::memory, AppBentoScope::everything, "",
                                    kRunningNow, *calendar, [](std::vector<AppTile> tiles) {
                                        std::reverse(tiles.begin(), tiles.end());
                                        return tiles;
                                    });
    EXPECT_EQ(pass.ids(), (std::vector<std::string>{"/A/Zed Paused.app", "/A/Firefox.app"}));

    EXPECT_TRUE(nameMatchesSearch("Straße", "STRASSE"));
    EXPECT_FALSE(nameMatchesSearch("Firefox", "chrome"));
}

TEST(RunningPass, AwakeEvidenceTakesTheLongestAwakeHolderAndTodaysShares) {
    auto firefox = app("Firefox", 2);
    firefox.pids = {200, 201};
    const std::vector<SleepAssertions::Holder> holders{{200, "firefox", "PreventUserIdleSystemSleep", 600},
                                                       {201, "firefox", "PreventSystemSleep", 3600},
                                                       {201, "firefox", "BackgroundTask", 99999},
                                                       {300, "other", "PreventSystemSleep", 9000}};
    auto claims = awakeClaims({firefox}, holders, kRunningNow);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims["/A/Firefox.app"], (AppBentoEvidence::AwakeClaim{kRunningNow - 1h, 3600}));
    EXPECT_TRUE(awakeClaims({firefox}, std::nullopt, kRunningNow).empty());

    std::vector<AwakeHour> hours(3);
    hours[0].hour = 5;
    hours[0].holders = {{"id", "x", 0.3}, {"id", "x", 0.7}};
    hours[1].hour = 24;
    hours[1].holders = {{"id", "x", 1}};
    hours[2].hour = -1;
    hours[2].holders = {{"other", "y", 1}};
    auto shares = awakeHours(hours);
    ASSERT_EQ(shares.size(), 1u);
    std::vector<double> expected(24, 0.0);
    expected[5] = 0.7;
    EXPECT_EQ(shares["id"], expected);
    EXPECT_TRUE(awakeHours(std::nullopt).empty());

    EXPECT_EQ(playingApps({firefox}, {201}), (std::set<std::string>{"/A/Firefox.app"}));
    EXPECT_TRUE(playingApps({firefox}, {}).empty());
}

}  // namespace
}  // namespace runningBoardTest
}  // namespace vantry
