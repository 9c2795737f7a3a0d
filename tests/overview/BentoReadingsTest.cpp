#include "overview/BentoReadings.h"
#include "overview/OverviewTestCalendar.h"

#include "system/SystemVitals.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace bentoReadingsTest {
namespace {

using namespace std::chrono;
namespace R = BentoReadings;
using W = BentoWidget;

template <class T>
const T& content(const R::Result& result) {
    const T* payload = result->content->as<T>();
    EXPECT_TRUE(payload);
    return *payload;
}

BatteryInfo battery(double percent, bool charging = false, bool charged = false,
                    std::optional<int> minutes = std::nullopt) {
    BatteryInfo b;
    b.percent = percent;
    b.charging = charging;
    b.isCharged = charged;
    b.timeRemainingMin = minutes;
    return b;
}

TEST(BentoBatteryCard, CaptionsAndNeed) {
    struct Case {
        BatteryInfo battery;
        const char* value;
        const char* caption;
        const char* symbol;
        bool needsYou, neutral;
    };
    for (const auto& c : std::vector<Case>{
             {battery(20.4), "20", "on battery", "battery.75", true, false},
             {battery(20.5), "21", "on battery", "battery.75", false, false},
             {battery(5, true), "5", "charging", "bolt.fill", false, false},
             {battery(50, true, false, 59), "50", "59 min to full", "bolt.fill", false, false},
             {battery(50, true, false, 60), "50", "1h to full", "bolt.fill", false, false},
             {battery(50, true, false, 61), "50", "1h 1m to full", "bolt.fill", false, false},
             {battery(60, false, false, 135), "60", "2h 15m left", "battery.75", false, false},
             {battery(100, false, true), "100", "on power", "bolt.fill", false, true},
         }) {
        const auto card = R::batteryCard(c.battery);
        ASSERT_TRUE(card);
        const auto& split = content<SplitContent>(card);
        EXPECT_EQ(split.value, c.value);
        EXPECT_EQ(split.caption, c.caption) << c.value;
        EXPECT_EQ(split.symbol, c.symbol);
        EXPECT_EQ(card->reading.needsYou, c.needsYou) << c.battery.percent;
        EXPECT_EQ(card->reading.isNeutral, c.neutral);
    }
    EXPECT_FALSE(R::batteryCard(std::nullopt));
    EXPECT_EQ(content<SplitContent>(R::batteryCard(battery(130, true))).level, 1.0);
}

TEST(BentoSpaceCard, FootLines) {
    struct Case {
        double free;
        std::optional<double> weeks;
        bool withParts;
        const char* label;
        bool alert;
        std::optional<double> used = std::nullopt;  // else all the rest of the 500
    };
    const LedgerContent::Part part{"apps", "Applications", "80 GB", 0.16, WidgetTone::violet};
    for (const auto& c : std::vector<Case>{{50, std::nullopt, false, "Room to spare", false},
                                           {50, std::nullopt, true, "Applications", false},
                                           {49.5, std::nullopt, false, "Running out of room", true},
                                           {49.5, 8.0, false, "Running out of room", true},
                                           {250, 2.6, false, "Full in about 3 weeks", true},
                                           {250, 3.0, false, "Full in about 3 weeks", true},
                                           {250, 0.8, false, "Full in about 1 week", true},
                                           {250, 3.01, false, "Room to spare", false},
                                           // 50.5 GB kept for root: 49.5 of the 449.5 a user can fill is free.
                                           {49.5, std::nullopt, false, "Room to spare", false, 400}}) {
        R::SpaceInputs in;
        in.usedGB = c.used.value_or(500 - c.free);
        in.freeGB = c.free;
        in.totalGB = 500;
        in.weeksLeft = c.weeks;
        if (c.withParts) in.parts = {part};
        const auto card = R::spaceCard(in);
        ASSERT_TRUE(card);
        const auto& ledger = content<LedgerContent>(card);
        ASSERT_TRUE(ledger.foot);
        EXPECT_EQ(ledger.foot->label, c.label) << c.free;
        EXPECT_EQ(card->reading.needsYou, c.alert) << c.label;
    }
    R::SpaceInputs in;
    in.freeGB = 123.4;
    in.totalGB = 500;
    in.detailLevel = 1;
    in.learning = true;
    const auto card = R::spaceCard(in);
    const auto& ledger = content<LedgerContent>(card);
    EXPECT_EQ(ledger.whole, "500 GB");
    EXPECT_EQ(ledger.value, "123.4");
    EXPECT_EQ(ledger.subtitle, std::nullopt);
    EXPECT_TRUE(card->reading.learning);
    EXPECT_EQ(R::diskWholeText(2, 499.6), "499.6 GB disk");
    in.totalGB = 0;
    EXPECT_FALSE(R::spaceCard(in));
}

TEST(BentoRestartCard, NeedFootAndCaptionByDays) {
    struct Case {
        int days;
        bool needsYou, foot;
        const char* headline;
    };
    for (const auto& c : std::vector<Case>{{0, false, false, "Restarted today"},
                                           {10, false, false, "Restarted 10 days ago"},
                                           {11, true, false, "Restarted 11 days ago"},
                                           {14, true, true, "Not restarted in 14 days"}}) {
        const auto card = R::restartCard(c.days, std::vector<MonthDay>{MonthDay::today});
        ASSERT_TRUE(card);
        const auto& almanac = content<AlmanacContent>(card);
        EXPECT_EQ(almanac.headline, c.headline);
        EXPECT_EQ(card->reading.needsYou, c.needsYou) << c.days;
        EXPECT_EQ(almanac.foot.has_value(), c.foot) << c.days;
        EXPECT_EQ(almanac.caption.has_value(), c.foot) << c.days;
        if (c.foot) {
            EXPECT_TRUE(almanac.foot->irreversible);  // restarting is held to commit
        }
    }
    EXPECT_FALSE(R::restartCard(20, std::nullopt));
}

TEST(BentoAwakeCard, RowsSharesAndStrip) {
    const auto hex = [](const std::string& id) -> std::optional<std::string> {
        if (id == "/apps/Player.app") return "#3366CC";
        return std::nullopt;
    };
    std::vector<AwakeHour> hours{
        {0, 0.05, {{"/apps/Player.app", "Player", 0.05}}, true},
        {1, 0.051, {{"/apps/Tool.app", "Tool", 0.051}}, true},
        {2, 1.0, {{"/apps/Player.app", "Player", 0.949}}, true},
        {3, 1.0, {{"/apps/Player.app", "Player", 5}}, false},
        {4, 0.6, {}, true},
    };
    const auto card = R::awakeCard(hours, {{"/apps/Player.app", "Player"}, {"/apps/Gone.app", "Gone"}}, false, hex);
    ASSERT_TRUE(card);
    const auto& ranking = content<RankingContent>(card);
    EXPECT_EQ(ranking.headline, "What kept it awake");
    ASSERT_EQ(ranking.rows.size(), 2u);
    EXPECT_EQ(ranking.rows[0].value, "60 min");  // 0.999 h; the unknown hour is not counted
    EXPECT_EQ(ranking.rows[0].tint, WidgetIdentityTint{"#3366CC"});
    EXPECT_EQ(ranking.rows[1].value, "0 min");
    EXPECT_EQ(ranking.shares, (std::vector{1.0, 0.0}));
    using K = RankingHour::Kind;
    EXPECT_EQ(ranking.strip, (std::vector{RankingHour::of(K::asleep), RankingHour::of(K::awake),
                                          RankingHour::held("#3366CC"), RankingHour::of(K::unknown),
                                          RankingHour::of(K::awake)}));
    EXPECT_FALSE(card->reading.needsYou);
    EXPECT_EQ(R::durationText(1.0), "1h");
    EXPECT_TRUE(R::awakeCard(hours, {{"x", "X"}}, true, hex)->reading.needsYou);
    EXPECT_FALSE(R::awakeCard(hours, {}, false, hex));
}

TEST(BentoTraceCards, WifiAndNetwork) {
    test::LocaleScope locale{"en_US"};
    WiFiReading reading;
    reading.band = WiFiSignalBand::usable;
    reading.frequency = WiFiFrequencyBand::fiveGHz;
    reading.rateMbps = 72.25;
    const auto wifi = R::wifiCard(reading, {-95, -20});
    const auto& trace = content<TraceContent>(wifi);
    EXPECT_EQ(trace.samples, (std::vector{0.0, 1.0}));
    EXPECT_EQ(trace.footLabel, "5 GHz");
    EXPECT_EQ(trace.footValue, "72.3 Mbps");
    EXPECT_FALSE(wifi->reading.needsYou);
    reading.band = WiFiSignalBand::weak;
    EXPECT_TRUE(R::wifiCard(reading, {})->reading.needsYou);

    struct Rate {
        double bps;
        const char* number;
        const char* unit;
    };
    for (const auto& r : std::vector<Rate>{{999.9, "999", "bytes/s"}, {1'000, "1", "kB/s"}, {1'536, "2", "kB/s"},
                                           {1'048'576, "1", "MB/s"}, {std::nan(""), "—", ""}}) {
        EXPECT_EQ(R::networkRateText(r.bps), (std::pair<std::string, std::string>{r.number, r.unit})) << r.bps;
    }
    const auto net = R::networkCard({}, {}, 1.2e6, 40e3, "Wi-Fi");
    EXPECT_EQ(content<TraceContent>(net).headline, "1.2 MB/s down");
    EXPECT_EQ(content<TraceContent>(net).footValue, "40 kB/s up");
    EXPECT_TRUE(R::networkCard({}, {}, 0, 5, ""));
    EXPECT_FALSE(R::networkCard({}, {100, 200}, 0, 0, ""));
    const auto scaled = R::networkCard({50, 100}, {400}, 0, 0, "");
    EXPECT_EQ(content<TraceContent>(scaled).samples, (std::vector{0.125, 0.25}));
}

TEST(BentoProposalCards, UpdatesAndBin) {
    SoftwareUpdateReading reading;
    reading.updates = {{"Editor", std::nullopt, "e", false, std::nullopt},
                       {"Viewer", std::nullopt, "v", false, std::nullopt},
                       {"System 13.2", std::nullopt, "s", true, std::nullopt}};
    const auto updates = R::updatesCard(reading.updates, true);
    EXPECT_EQ(content<ProposalContent>(updates).headline, "3 are behind");
    // The caption says what the count is, never one update's name alone.
    EXPECT_EQ(content<ProposalContent>(updates).caption, "Updates waiting to install, 1 of them for the system");
    EXPECT_TRUE(updates->reading.needsYou);
    EXPECT_FALSE(content<ProposalContent>(R::updatesCard(reading.updates, false)).foot);  // no updater to open
    reading.updates.pop_back();
    const auto apps = R::updatesCard(reading.updates, true);
    EXPECT_FALSE(apps->reading.needsYou);
    EXPECT_EQ(content<ProposalContent>(apps).caption, "Updates waiting to install");
    EXPECT_EQ(content<ProposalContent>(R::updatesCard({reading.updates[0]}, true)).headline, "1 is behind");
    EXPECT_FALSE(R::updatesCard({}, true));

    const auto empty = R::binCard(BenchFolder{5'000, 0}, false);
    EXPECT_EQ(content<ProposalContent>(empty).headline, "The Trash is empty");
    EXPECT_FALSE(content<ProposalContent>(empty).foot);
    const auto zero = R::binCard(BenchFolder{0, 1}, false);
    EXPECT_EQ(content<ProposalContent>(zero).hero, "none");
    EXPECT_EQ(content<ProposalContent>(zero).caption, "1 item");
    const auto emptying = R::binCard(BenchFolder{3'000'000'000, 12}, true);
    const auto& foot = *content<ProposalContent>(emptying).foot;
    EXPECT_TRUE(foot.irreversible);
    EXPECT_TRUE(foot.inProgress);
    EXPECT_EQ(foot.progressLabel, "Emptying the Trash…");
    EXPECT_FALSE(R::binCard(std::nullopt, false));
}

TEST(BentoRosterCards, AppsDownloadsPermissions) {
    const auto apps = R::neverOpenedRoster({{"/a/A.app", "A"}, {"/a/B.app", "B"}, {"/a/C.app", "C"}}, 5);
    EXPECT_EQ(content<RosterContent>(apps).subjects.size(), 3u);
    EXPECT_EQ(content<RosterContent>(apps).more, 2);
    EXPECT_EQ(content<RosterContent>(apps).title, "5 you never open");
    EXPECT_FALSE(R::neverOpenedRoster({}, 0));

    const BenchFolder fresh{4'000, 6, 0, 0, {"/d/a", "/d/b"}};
    EXPECT_EQ(content<RosterContent>(R::downloadsCard(fresh)).title, "6 in Downloads");
    EXPECT_EQ(content<RosterContent>(R::downloadsCard(fresh)).caption, "none");
    EXPECT_EQ(content<RosterContent>(R::downloadsCard(fresh)).more, 4);
    const BenchFolder old{9'000'000, 30, 2'000'000, 7, {"/d/a", "/d/b", "/d/c", "/d/e"}};
    EXPECT_EQ(content<RosterContent>(R::downloadsCard(old)).title, "7 untouched");
    EXPECT_EQ(content<RosterContent>(R::downloadsCard(old)).more, 3);
    EXPECT_FALSE(R::downloadsCard(BenchFolder{100, 0}));

    using S = PermissionGrantService;
    const std::vector<PermissionGrant> grants{{"Rec", "/a/Rec.app", S::screenRecording},
                                              {"Rec", "/a/Rec.app", S::microphone},
                                              {"Cam", "/a/Cam.app", S::camera}};
    const auto watched = R::permissionsCard(grants, true);
    EXPECT_EQ(content<RosterContent>(watched).subjects.size(), 1u);
    EXPECT_EQ(content<RosterContent>(watched).more, 2);
    EXPECT_TRUE(watched->reading.needsYou);
    const auto cameras = R::permissionsCard({grants[2]}, true);
    EXPECT_TRUE(content<RosterContent>(cameras).subjects.empty());
    EXPECT_FALSE(cameras->reading.needsYou);
    EXPECT_FALSE(R::permissionsCard(grants, false));
}

TEST(BentoDevicesCard, LowestFirstAndNames) {
    const auto device = [](std::string name, std::optional<int> level, std::string kind = "Keyboard",
                           bool connected = true) {
        BluetoothDevice d;
        d.id = name + kind;
        d.name = name;
        d.kind = kind;
        d.connected = connected;
        d.battery = level;
        return d;
    };
    const auto low = R::devicesCard({device("Mouse", 80, "Mouse"), device("Keys", 20)});
    const auto& roster = content<RosterContent>(low);
    ASSERT_EQ(roster.rings.size(), 2u);
    EXPECT_EQ(roster.rings[0].name, "Keys");
    EXPECT_TRUE(roster.rings[0].low);
    EXPECT_EQ(roster.rings[1].symbol, "computermouse");
    EXPECT_EQ(roster.title, "Your Keys is nearly out");
    EXPECT_TRUE(low->reading.needsYou);
    EXPECT_EQ(content<RosterContent>(R::devicesCard({device("Keys", 21)})).title, "Everything is charged");
    const auto twins = R::devicesCard({device("Pad", 90), device("Pad", 10, "Mouse")});
    EXPECT_EQ(content<RosterContent>(twins).rings.size(), 1u);
    EXPECT_EQ(content<RosterContent>(twins).rings[0].percent, "90%");
    const auto five = R::devicesCard({device("a", 1), device("b", 2), device("c", 3), device("d", 4),
                                      device("e", 5, ""), device("far", 5, "Keyboard", false)});
    EXPECT_EQ(content<RosterContent>(five).rings.size(), 3u);
    EXPECT_EQ(content<RosterContent>(five).more, 2);
    EXPECT_EQ(content<RosterContent>(R::devicesCard({device("e", 5, "")})).rings[0].symbol,
              "dot.radiowaves.left.and.right");
    EXPECT_FALSE(R::devicesCard({device("x", std::nullopt)}));
}

TEST(BentoStatBlocks, BrowsersTemperatureAndFans) {
    const auto browsers = R::browsersStatBlock({"A", "B", "C", "D"}, {"/a/A.app", "/a/B.app"});
    const auto& block = content<StatBlockContent>(browsers);
    EXPECT_EQ(block.hero, "4");
    ASSERT_EQ(block.stats.size(), 3u);
    EXPECT_EQ(block.stats[2].id, "browser-2");
    EXPECT_EQ(block.stats[2].value, "—");
    EXPECT_EQ(block.artwork.size(), 2u);
    EXPECT_FALSE(R::browsersStatBlock({}, {}));

    EXPECT_EQ(R::fanNote(100, false, true, false), "Vantry needs your approval to set the fans");
    EXPECT_EQ(R::fanNote(99, true, true, false), "99% speed to stay cool");
    EXPECT_EQ(R::fanNote(std::nullopt, false, false, false), "This computer has no fan Vantry can set");
    EXPECT_EQ(R::fanNote(std::nullopt, false, false, true), std::nullopt);
    // Held back with no figure to give: said without one, before any fan note.
    EXPECT_EQ(R::fanNote(std::nullopt, true, true, true), "Slowing itself down to stay cool");
    EXPECT_EQ(R::fanNote(100, true, false, true), "Slowing itself down to stay cool");

    VitalsSnapshot snapshot = VitalsSnapshot::empty(Date{});
    snapshot.cpuTempC = 61.5;
    snapshot.fanRPM = 2000;
    snapshot.fanCount = 1;
    R::FanFacts fans;
    fans.daemon = FanDaemonState::enabled;
    fans.capabilities = {{0, 1000, 5000, 2000, true, std::nullopt}};
    const auto card = R::temperatureCard(snapshot, fans);
    const auto& temp = content<StatBlockContent>(card);
    EXPECT_EQ(temp.hero, "62");
    EXPECT_EQ(temp.heroUnit, "°C");
    EXPECT_EQ(temp.arc, 0.25);
    EXPECT_TRUE(temp.showsMark);
    EXPECT_FALSE(card->reading.needsYou);
    snapshot.cpuSpeedLimit = 99;
    snapshot.fanRPM = 9000;
    EXPECT_TRUE(R::temperatureCard(snapshot, fans)->reading.needsYou);
    EXPECT_EQ(content<StatBlockContent>(R::temperatureCard(snapshot, fans)).arc, 1.0);
    fans.daemon = FanDaemonState::requiresApproval;
    EXPECT_EQ(R::fanControl(fans), (WidgetFanControl{WidgetFanControl::Kind::awaitingApproval, FanMode::automatic}));
    fans.daemon = FanDaemonState::notRegistered;
    EXPECT_FALSE(content<StatBlockContent>(R::temperatureCard(snapshot, fans)).showsMark);
    fans.capabilities = {{0, 3000, 3000, 3000, true, std::nullopt}};
    EXPECT_EQ(content<StatBlockContent>(R::temperatureCard(snapshot, fans)).arc, std::nullopt);
    snapshot.cpuTempC.reset();
    EXPECT_FALSE(R::temperatureCard(snapshot, fans));
}

// From a recorded /sys to the card: a cooling device's states, or the
// kernel's throttle counters rising between two turns with the core at the
// speed it was held to, are the note; an idle core alone is none.
TEST(BentoPieces, TheFanNoteSaysWhatHoldsTheProcessorBackAndNothingForAnIdleCore) {
    struct Case {
        std::string name;
        int current;
        std::string coreFrequency;
        int throttleRise;
        std::optional<std::string> note;
    };
    const std::vector<Case> cases{
        {"two of five states engaged", 2, "3200000", 0, "60% speed to stay cool"},
        {"an idle core at a low frequency, nothing engaged", 0, "400000", 0, std::nullopt},
        {"the throttle counter rose by 7, the core at 2.4 of 4 GHz", 0, "2400000", 7, "60% speed to stay cool"},
        {"the counter rose, the core reads its top speed", 0, "4000000", 1, "99% speed to stay cool"},
    };
    for (const auto& c : cases) {
        test::TempFolder root;
        root.write("sys/class/thermal/cooling_device0/type", "Processor\n");
        root.write("sys/class/thermal/cooling_device0/cur_state", std::to_string(c.current) + "\n");
        root.write("sys/class/thermal/cooling_device0/max_state", "5\n");
        root.write("sys/devices/system/cpu/cpufreq/policy0/scaling_cur_freq", c.coreFrequency + "\n");
        root.write("sys/devices/system/cpu/cpufreq/policy0/scaling_max_freq", "4000000\n");
        root.write("sys/devices/system/cpu/cpufreq/policy0/cpuinfo_max_freq", "4000000\n");
        const std::string counter = "sys/devices/system/cpu/cpu0/thermal_throttle/core_throttle_count";
        root.write(counter, "12\n");
        SystemVitals::Sources sources;
        sources.root = root.path();
        sources.readBattery = [] { return std::optional<BatteryInfo>(); };
        SystemVitals vitals(sources);
        VitalsSnapshot snapshot = vitals.sample();
        if (c.throttleRise > 0) {
            root.write(counter, std::to_string(12 + c.throttleRise) + "\n");
            while (vitals.tick() <= 30) snapshot = vitals.sample();  // the next speed-limit turn
        }
        snapshot.cpuTempC = 70;
        R::FanFacts fans;
        fans.daemon = FanDaemonState::enabled;
        fans.capabilities = {{0, 1000, 5000, 2000, true, std::nullopt}};
        const auto card = R::temperatureCard(snapshot, fans);
        ASSERT_TRUE(card) << c.name;
        EXPECT_EQ(content<StatBlockContent>(card).note, c.note) << c.name;
        EXPECT_EQ(card->reading.needsYou, c.note.has_value()) << c.name;
    }
}

TEST(BentoPieces, SpacePartsAccumulationAndUnusedApps) {
    using C = DiskCategoryID;
    const auto parts = R::spaceParts({{C::other, 900}, {C::music, 10}, {C::apps, 50}, {C::photos, 50}, {C::trash, 0},
                                      {C::documents, 40}, {C::movies, 30}, {C::downloads, 20}, {C::archives, 5}},
                                     1000);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].id, "apps");  // equal totals keep the ledger's order
    EXPECT_EQ(parts[1].id, "photos");
    EXPECT_EQ(parts[1].tone, WidgetTone::magenta);
    EXPECT_DOUBLE_EQ(parts[0].share, 0.05);
    EXPECT_TRUE(R::spaceParts({{C::apps, 5}}, 0).empty());

    EXPECT_EQ(R::accumulation({0, 0}), std::nullopt);
    EXPECT_EQ(R::accumulation({2'000'000'000, 500'000'000}), "2.5 GB freed since you installed");

    const Date now = Date(seconds(2'000'000'000));
    const auto app = [](std::string name, std::optional<Date> lastUsed) {
        return InstalledApp(name, name, "/a/" + name + ".app", std::nullopt, "1", 0, 0, {}, lastUsed, std::nullopt,
                            false, false, "", false, std::nullopt);
    };
    const InstalledApp old = app("Old", now - seconds(31'536'001));
    const InstalledApp recent = app("Recent", now - seconds(31'536'000));
    const InstalledApp never = app("Never", std::nullopt);
    const auto unused = R::unusedApps({old, recent, never}, now);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0].name, "Old");
}

RankedApp ranked(std::string name, double gb) {
    RankedApp app;
    app.bundlePath = "/Applications/" + name + ".app";
    app.name = name;
    app.pids = {static_cast<std::int32_t>(name.size())};
    app.residentGB = gb;
    app.cpuPct = 3;
    return app;
}

TEST(BentoSpeed, EvidenceFromTheRankingAndTheFrontApp) {
    const Date now = Date(seconds(2'000'000'000));
    R::SpeedFacts facts;
    facts.memory.totalGB = 16;
    facts.memory.pressureLevel = MemoryPressureLevel::normal;
    facts.appsByMemory = {ranked("Browser", 4), ranked("Mail", 1), ranked("Chat", 1), ranked("Music", 1),
                          ranked("Notes", 1)};
    facts.activation.frontmost = "/Applications/Big Editor.app";
    int probes = 0;
    R::SpeedProbes counting;
    counting.windowOwners = [&] {
        ++probes;
        return std::set<std::int32_t>{};
    };
    // Calm: every other app, state unknown, no window asked for.
    auto evidence = R::speedEvidence(facts, now, counting);
    ASSERT_TRUE(evidence.front);
    EXPECT_EQ(evidence.front->name, "Big Editor");
    EXPECT_EQ(evidence.front->residentGB, 0);
    EXPECT_EQ(evidence.others.size(), 5u);
    EXPECT_EQ(probes, 0);

    // Tight: the first three others, their state from the evidence.
    facts.memory.swapUsedGB = 2;
    facts.activation.frontmost = "/Applications/Browser.app";
    facts.activation.lastInFront["/Applications/Mail.app"] = now - seconds(7'200);
    facts.activation.lastInFront["/Applications/Chat.app"] = now - seconds(7'140);
    evidence = R::speedEvidence(facts, now, counting);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(evidence.front->residentGB, 4);
    ASSERT_EQ(evidence.others.size(), 3u);
    EXPECT_EQ(evidence.others[0].state, WorkingState::idle(now - seconds(7'200)));  // exactly two hours
    EXPECT_EQ(evidence.others[1].state, WorkingState::unknown());
    EXPECT_EQ(evidence.installedGB, 16);
}

TEST(BentoSpeed, SystemJobsAndCards) {
    TrackedProcess a, b, outside;
    a.comm = b.comm = "mdworker_shared";
    a.executablePath = b.executablePath = "/System/Library/Frameworks/CoreServices.framework/mdworker_shared";
    a.cpuSampled = b.cpuSampled = true;
    a.cpuPct = b.cpuPct = 12;
    a.startedAt = Date(seconds(1));
    outside.comm = "backupd";
    outside.executablePath = "/usr/local/bin/backupd";
    outside.cpuSampled = true;
    outside.cpuPct = 50;
    EXPECT_EQ(R::runningSystemJob({outside, a, b}), (SystemJobRun{SystemJobKind::spotlight, Date(seconds(1))}));
    EXPECT_EQ(R::runningSystemJob({outside}), std::nullopt);

    const auto noPath = [](SystemJobKind) -> std::optional<std::string> { return std::nullopt; };
    const auto job = R::speedSubjectCard(SpeedSubject{SpeedSubject::SystemJob{{SystemJobKind::backup, std::nullopt}}},
                                         noPath);
    const auto& sentence = content<SentenceContent>(job);
    EXPECT_EQ(sentence.sentence, "\xEF\xBF\xBC Your backup tool is backing up this computer");
    EXPECT_EQ(sentence.subjects, (std::vector{WidgetArtworkRef::symbol("gear")}));
    EXPECT_TRUE(job->reading.needsYou);

    SpeedActor holder{"/Applications/Chat.app", "Chat", 3, 0, WorkingState::working(), false};
    const auto working = R::speedSubjectCard(SpeedSubject{SpeedSubject::Pressure{holder, MemoryPressureLevel::warn}},
                                             noPath);
    EXPECT_FALSE(content<SentenceContent>(working).foot);
    holder.state = WorkingState::idle(Date{});
    const auto idle = R::speedSubjectCard(SpeedSubject{SpeedSubject::Pressure{holder, MemoryPressureLevel::warn}},
                                          noPath);
    EXPECT_EQ(content<SentenceContent>(idle).foot, R::quitFoot("Chat"));
    EXPECT_TRUE(content<SentenceContent>(idle).foot->irreversible);
    const auto bare = R::speedSubjectCard(SpeedSubject{SpeedSubject::Pressure{}}, noPath);
    EXPECT_EQ(content<SentenceContent>(bare).sentence, "This computer is **running short of memory**");
    const auto slow = R::speedSubjectCard(SpeedSubject{SpeedSubject::Translated{holder}}, noPath);
    EXPECT_FALSE(slow->reading.needsYou);
    EXPECT_FALSE(R::speedSubjectCard(std::nullopt, noPath));
}

TEST(BentoSpeed, AProgramKeepingACoreBusyIsNamedOnTheCard) {
    const Date now = Date(seconds(2'000'000'000));
    R::SpeedFacts facts;
    facts.memory.totalGB = 16;
    facts.memory.pressureLevel = MemoryPressureLevel::normal;
    auto loop = ranked("bash", 0.004);
    loop.bundlePath = "/usr/bin/bash";  // a program no app owns, under its own name
    loop.cpuPct = 99.6;
    loop.cpuSampled = true;
    auto half = ranked("Editor", 1);
    half.cpuPct = 49.9;
    half.cpuSampled = true;
    auto unmeasured = ranked("Shot", 1);
    unmeasured.cpuPct = 400;
    unmeasured.cpuSampled = false;  // no interval measured: no figure to name
    facts.appsByCPU = {unmeasured, half, loop};
    const auto evidence = R::speedEvidence(facts, now, {});
    ASSERT_TRUE(evidence.busy);
    EXPECT_EQ(evidence.busy->name, "bash");
    facts.appsByCPU = {unmeasured, half};
    EXPECT_FALSE(R::speedEvidence(facts, now, {}).busy);

    const auto card = R::speedSubjectCard(SpeedSubject::diagnose(evidence),
                                          [](SystemJobKind) -> std::optional<std::string> { return std::nullopt; });
    const auto& sentence = content<SentenceContent>(card);
    EXPECT_EQ(sentence.sentence, "\xEF\xBF\xBC bash is keeping the **processor** busy");
    EXPECT_EQ(sentence.subjectNames, (std::vector<std::string>{"bash"}));
    EXPECT_EQ(sentence.sub, "It used 100% of one core at the last look.");
    loop.cpuPct = 311;  // four loops of one program
    facts.appsByCPU = {loop};
    const auto many = R::speedSubjectCard(SpeedSubject::diagnose(R::speedEvidence(facts, now, {})),
                                          [](SystemJobKind) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_EQ(content<SentenceContent>(many).sub, "It used about 3 cores at the last look.");
    EXPECT_FALSE(sentence.foot) << "nothing to quit from the card";
    EXPECT_TRUE(R::quitTargets(SpeedSubject::diagnose(evidence), nullptr).empty());
}

TEST(BentoUnavailable, LinesForEveryWidget) {
    for (W widget : allCases<W>()) {
        const std::string line = R::unavailableLine(widget);
        EXPECT_TRUE(line.starts_with("Couldn't ")) << rawValue(widget);
        EXPECT_NE(line.back(), '.');
    }
    EXPECT_EQ(R::unavailableLine(W::awake), "Couldn't read what kept this computer awake");
    EXPECT_EQ(R::retryNote(), "Vantry will try again on its own.");
}

}  // namespace
}  // namespace bentoReadingsTest
}  // namespace vantry
