#include "CheckupFixtures.h"

#include "checkup/CheckRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace checkGroupsTest {
namespace {

using namespace std::chrono;
namespace Linux = LinuxCheckupReadings;

using test::kCheckupNow;

ProbeContext contextWith(std::vector<CheckupLedgerEntry> history = {}, bool portable = false) {
    MachineProfile machine{"box", MachineProfile::Architecture::intel, portable, false, true, false, true, 12};
    return ProbeContext{machine, std::move(history), kCheckupNow};
}

template <class T>
CheckReader<T> gives(T value) {
    return [value] { return std::expected<T, ProbeError>(value); };
}
template <class T>
CheckReader<T> fails(ProbeError error) {
    return [error]() -> std::expected<T, ProbeError> { return std::unexpected(error); };
}

// What a probe answered, in a form a table can hold.
struct Answer {
    std::string value;
    Severity severity = Severity::info;
    ActionVerb::Kind verb = ActionVerb::Kind::none;
    std::string detail;  // checked when not empty
};

void expectReading(const Check& check, const ProbeContext& context, const Answer& expected, const std::string& label) {
    auto outcome = check.probe(context);
    ASSERT_TRUE(outcome) << label << ": " << outcome.error().userMessage();
    ASSERT_TRUE(outcome->judged()) << label;
    const auto& [reading, verdict] = *outcome->judged();
    EXPECT_EQ(reading.titleKey, check.title()) << label;
    EXPECT_EQ(reading.value, expected.value) << label;
    EXPECT_EQ(verdict.severity, expected.severity) << label;
    EXPECT_EQ(verdict.action.kind(), expected.verb) << label;
    if (!expected.detail.empty()) {
        EXPECT_EQ(reading.detail, expected.detail) << label;
    }
    EXPECT_FALSE(reading.freeableBytes) << label;
}

void expectError(const Check& check, const ProbeContext& context, ProbeError::Kind kind, const std::string& label) {
    auto outcome = check.probe(context);
    ASSERT_FALSE(outcome) << label;
    EXPECT_EQ(outcome.error().kind, kind) << label;
}

CheckID id(const char* text) { return CheckID{text}; }

TEST(SecurityChecksTest, EncryptionSecureBootPackagesAndConfinement) {
    const auto missing = ProbeError::toolMissing("/sys/firmware/efi");
    FileVaultCheck encrypted(id("security.filevault"), CheckCategory::security, "Disk encryption",
                             AccessTier::unprivileged, gives(true));
    FileVaultCheck plain(id("security.filevault"), CheckCategory::security, "Disk encryption", AccessTier::unprivileged,
                         gives(false));
    expectReading(encrypted, contextWith(), {"On", Severity::info}, "encrypted");
    expectReading(plain, contextWith({}, true), {"Off", Severity::critical, ActionVerb::Kind::settings}, "portable");
    expectReading(plain, contextWith(), {"Off", Severity::warning, ActionVerb::Kind::settings}, "desktop");

    SIPCheck noEFI(id("security.sip"), CheckCategory::security, "Secure Boot", AccessTier::unprivileged,
                   fails<bool>(missing));
    expectError(noEFI, contextWith(), ProbeError::Kind::toolMissing, "no EFI");
    SIPCheck off(id("security.sip"), CheckCategory::security, "Secure Boot", AccessTier::unprivileged, gives(false));
    expectReading(off, contextWith(), {"Off", Severity::warning}, "secure boot off");

    using Health = Linux::PackageHealth;
    struct PackageCase {
        Health health;
        Answer answer;
    };
    for (const auto& [health, answer] : std::vector<PackageCase>{
             {Health{}, {"Consistent", Severity::info, ActionVerb::Kind::none,
                         "Every installed package is fully installed and has what it needs."}},
             {Health{{}, false, {"linux-image-amd64"}},
              {"Consistent", Severity::info, ActionVerb::Kind::none,
               "Every installed package is fully installed and has what it needs. 1 held at their version: "
               "linux-image-amd64."}},
             {Health{{"a", "b", "c", "d", "e"}, false, {}},
              {"Broken", Severity::critical, ActionVerb::Kind::none,
               "These packages are not fully installed: a, b, c and 2 more."}},
             {Health{{}, true, {}},
              {"Broken", Severity::critical, ActionVerb::Kind::none, "Some installed packages are missing what they need."}},
         }) {
        SignedSystemVolumeCheck check(id("security.ssv"), CheckCategory::security, "System packages",
                                      AccessTier::unprivileged, gives(health));
        expectReading(check, contextWith(), answer, answer.detail);
    }

    GatekeeperCheck confined(id("security.gatekeeper"), CheckCategory::security, "App confinement",
                             AccessTier::unprivileged, gives(true));
    GatekeeperCheck loose(id("security.gatekeeper"), CheckCategory::security, "App confinement",
                          AccessTier::unprivileged, gives(false));
    expectReading(confined, contextWith(), {"On", Severity::info}, "confined");
    expectReading(loose, contextWith(), {"Off", Severity::warning, ActionVerb::Kind::settings}, "not confined");
}

TEST(SecurityChecksTest, FirewallAndWhoCanBeReached) {
    using Listening = CheckupProbes::ListeningReading;
    struct Case {
        CheckReader<bool> on;
        CheckReader<Listening> listeners;
        std::optional<Answer> answer;
        ProbeError::Kind error;
    };
    const auto listenerFailure = ProbeError::toolFailed("sock_diag", -1, "refused");
    const std::vector<Case> cases{
        {gives(true), fails<Listening>(listenerFailure), Answer{"On", Severity::info}, {}},
        {gives(false), gives(Listening{}),
         Answer{"Off", Severity::advisory, ActionVerb::Kind::none,
                "The firewall is off, and nothing on this computer is waiting for a connection right now."},
         {}},
        {gives(false), gives(Listening{{}, {"postgres"}}),
         Answer{"Off", Severity::advisory, ActionVerb::Kind::none,
                "The firewall is off, and nothing on this computer can be reached from another device. The programs "
                "waiting for a connection only talk to this computer."},
         {}},
        {gives(false), gives(Listening{{"sshd"}, {}}),
         Answer{"Off, sshd reachable", Severity::warning, ActionVerb::Kind::settings}, {}},
        {gives(false), gives(Listening{{"cupsd", "sshd"}, {}}),
         Answer{"Off, 2 programs reachable", Severity::warning, ActionVerb::Kind::settings}, {}},
        {gives(false), fails<Listening>(listenerFailure), std::nullopt, ProbeError::Kind::toolFailed},
        {fails<bool>(ProbeError::toolMissing("/usr/sbin/nft")), gives(Listening{}), std::nullopt,
         ProbeError::Kind::toolMissing},
    };
    int index = 0;
    for (const auto& [on, listeners, answer, error] : cases) {
        FirewallCheck check(id("security.firewall"), CheckCategory::security, "Firewall", AccessTier::privilegedHelper,
                            on, listeners);
        const std::string label = "firewall case " + std::to_string(index++);
        if (answer) {
            expectReading(check, contextWith(), *answer, label);
        } else {
            expectError(check, contextWith(), error, label);
        }
    }
}

TEST(SecurityChecksTest, SecurityUpdatesAndHosts) {
    using Updates = Linux::SecurityUpdates;
    struct Case {
        Updates updates;
        Answer answer;
    };
    const std::vector<Case> cases{
        {Updates{kCheckupNow - days{30}, {}, 0}, {"Up to date", Severity::info}},
        {Updates{kCheckupNow - days{31}, {"apt"}, 0},
         {"31 days old", Severity::warning, ActionVerb::Kind::settings,
          "The system has not fetched a new list of updates in 31 days. That usually means this computer is not "
          "getting its security updates."}},
        {Updates{kCheckupNow - days{1}, {"apt", "openssl"}, 0},
         {"2 waiting", Severity::warning, ActionVerb::Kind::settings,
          "Updates that fix security problems are ready to install: apt, openssl."}},
        {Updates{kCheckupNow - days{1}, {}, 1},
         {"1 waiting", Severity::warning, ActionVerb::Kind::settings, "A firmware update is ready for 1 device."}},
        {Updates{kCheckupNow + days{2}, {}, 0}, {"Up to date", Severity::info}},  // lists dated ahead of the clock
    };
    for (const auto& [updates, answer] : cases) {
        XProtectCheck check(id("security.xprotect"), CheckCategory::security, "Security updates",
                            AccessTier::unprivileged, gives(updates));
        expectReading(check, contextWith(), answer, answer.value);
    }

    using Redirect = CheckupProbes::HostsRedirect;
    HostsFileCheck clean(id("security.hosts"), CheckCategory::security, "Hosts file", AccessTier::unprivileged,
                         gives(std::vector<Redirect>{}));
    HostsFileCheck one(id("security.hosts"), CheckCategory::security, "Hosts file", AccessTier::unprivileged,
                       gives(std::vector<Redirect>{{"a.example", "10.0.0.1"}}));
    HostsFileCheck two(id("security.hosts"), CheckCategory::security, "Hosts file", AccessTier::unprivileged,
                       gives(std::vector<Redirect>{{"a.example", "10.0.0.1"}, {"b.example", "10.0.0.2"}}));
    expectReading(clean, contextWith(), {"No redirects", Severity::info}, "clean hosts");
    expectReading(one, contextWith(),
                  {"1 redirect", Severity::warning, ActionVerb::Kind::reveal,
                   "1 address is being pointed somewhere else on this computer."},
                  "one redirect");
    expectReading(two, contextWith(),
                  {"2 redirects", Severity::warning, ActionVerb::Kind::reveal,
                   "2 addresses are being pointed somewhere else on this computer."},
                  "two redirects");
    // The finding names each redirected line.
    EXPECT_EQ(two.probe(contextWith())->judged()->first.subjects,
              (std::vector<std::string>{"a.example \u2192 10.0.0.1", "b.example \u2192 10.0.0.2"}));
}

TEST(BatteryChecksTest, HealthConditionCyclesAndSleep) {
    auto battery = [](int design, int full, std::optional<int> cycles, std::optional<int> rated,
                      std::optional<bool> failure) -> BatteryReader {
        return [=] {
            SmartBatteryReading reading;
            reading.designCapacity = design;
            reading.fullChargeCapacity = full;
            reading.cycleCount = cycles;
            reading.designCycleCount = rated;
            reading.permanentFailure = failure;
            return std::optional<SmartBatteryReading>(reading);
        };
    };
    BatteryReader none = [] { return std::optional<SmartBatteryReading>(); };
    auto health = [](BatteryReader reader) {
        return BatteryHealthCheck(id("battery.health"), CheckCategory::battery, "Battery health",
                                  AccessTier::unprivileged, std::move(reader));
    };
    expectReading(health(battery(5000, 5200, {}, {}, {})), contextWith(),
                  {"100% of new", Severity::info}, "over design");
    const std::vector<CheckupLedgerEntry> month{{kCheckupNow - days{30}, 0.82, std::nullopt, {}}};
    const std::vector<CheckupLedgerEntry> stale{{kCheckupNow - days{91}, 0.82, std::nullopt, {}}};
    expectReading(health(battery(5000, 3950, {}, {}, {})), contextWith(month), {"82% of new", Severity::info},
                  "the best of 90 days");
    expectReading(health(battery(5000, 3950, {}, {}, {})), contextWith(stale),
                  {"79% of new", Severity::warning, ActionVerb::Kind::settings}, "too old to count");
    expectReading(health(battery(10000, 7996, {}, {}, {})), contextWith(),
                  {"80% of new", Severity::warning, ActionVerb::Kind::settings}, "0.7996 warns");
    expectError(health(none), contextWith(), ProbeError::Kind::toolMissing, "no battery reading");
    EXPECT_FALSE(health(none).appliesTo(MachineProfile{}));

    auto condition = [](BatteryReader reader) {
        return BatteryConditionCheck(id("battery.condition"), CheckCategory::battery, "Battery condition",
                                     AccessTier::unprivileged, std::move(reader));
    };
    expectReading(condition(battery(1, 1, {}, {}, false)), contextWith(), {"Normal", Severity::info}, "normal");
    expectReading(condition(battery(1, 1, {}, {}, true)), contextWith(),
                  {"Service Recommended", Severity::warning, ActionVerb::Kind::settings}, "failing");
    expectError(condition(battery(1, 1, {}, {}, std::nullopt)), contextWith(), ProbeError::Kind::toolMissing,
                "no health attribute");

    auto cycles = [](BatteryReader reader) {
        return BatteryCycleCheck(id("battery.cycles"), CheckCategory::battery, "Battery cycles",
                                 AccessTier::unprivileged, std::move(reader));
    };
    expectReading(cycles(battery(1, 1, 800, 1000, {})), contextWith(), {"800 of 1000", Severity::info}, "0.8");
    expectReading(cycles(battery(1, 1, 801, 1000, {})), contextWith(), {"801 of 1000", Severity::advisory}, "0.801");
    // The power-supply class counts cycles but names no rated count; 0 means uncounted.
    expectError(cycles(battery(1, 1, 300, std::nullopt, {})), contextWith(), ProbeError::Kind::toolMissing, "unrated");
    expectError(cycles(battery(1, 1, 0, 1000, {})), contextWith(), ProbeError::Kind::toolMissing, "uncounted");

    using Holder = SleepAssertions::Holder;
    auto sleep = [](std::vector<Holder> holders, std::set<std::string> system) {
        return SleepAssertionCheck(
            id("battery.sleep"), CheckCategory::battery, "Sleep", AccessTier::unprivileged,
            [holders] { return std::expected<std::vector<Holder>, ProbeError>(holders); },
            [system](const Holder& holder) { return system.contains(holder.process); });
    };
    expectReading(sleep({{10, "player", "PreventUserIdleSystemSleep", 7199}}, {}), contextWith(),
                  {"Nothing holding it awake", Severity::info}, "not two hours");
    expectReading(sleep({{10, "backupd", "PreventSystemSleep", 20000}, {11, "player", "PreventUserIdleSystemSleep", 9000}},
                        {"backupd"}),
                  contextWith(),
                  {"player, 2 hours", Severity::advisory, ActionVerb::Kind::navigate,
                   "player has kept this computer awake for 2 hours."},
                  "system holder passed over");
    SleepAssertionCheck noLogind(
        id("battery.sleep"), CheckCategory::battery, "Sleep", AccessTier::unprivileged,
        []() -> std::expected<std::vector<Holder>, ProbeError> {
            return std::unexpected(ProbeError::toolMissing("the login manager (logind)"));
        },
        {});
    expectError(noLogind, contextWith(), ProbeError::Kind::toolMissing, "no logind");
    EXPECT_TRUE(noLogind.appliesTo(MachineProfile{}));
}

TEST(StorageChecksTest, DriveSpaceSnapshotsAndBackups) {
    DriveHealthCheck failing(id("drive.smart"), CheckCategory::driveHealth, "Drive faults", AccessTier::privilegedHelper,
                             gives(true));
    DriveHealthCheck healthy(id("drive.smart"), CheckCategory::driveHealth, "Drive faults", AccessTier::privilegedHelper,
                             gives(false));
    expectReading(failing, contextWith(), {"Failing", Severity::critical}, "failing drive");
    expectReading(healthy, contextWith(), {"None reported", Severity::info}, "healthy drive");

    using Figures = CheckupProbes::VolumeFigures;
    auto free = [](Figures figures) {
        return FreeSpaceCheck(id("storage.free"), CheckCategory::storage, "Available storage", AccessTier::unprivileged,
                              gives(figures));
    };
    expectReading(free({50'000'000'000, 500'000'000'000, 0}), contextWith(),
                  {"50 GB of 500 GB", Severity::info, ActionVerb::Kind::none, "Room to work with."}, "a tenth free");
    expectReading(free({49'999'999'999, 500'000'000'000, 0}), contextWith(),
                  {"50 GB of 500 GB", Severity::warning, ActionVerb::Kind::navigate}, "a byte less");
    expectError(free({0, 0, 0}), contextWith(), ProbeError::Kind::unrecognisedOutput, "zero capacity");

    PurgeableCheck purgeable(id("storage.purgeable"), CheckCategory::storage, "Space your computer frees on its own",
                             AccessTier::unprivileged, gives(Figures{1, 10, 1'500'000}));
    expectReading(purgeable, contextWith(), {"1.5 MB", Severity::info}, "purgeable");

    for (auto [count, value] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "0 restore points"}, {1, "1 restore point"}, {2, "2 restore points"}}) {
        LocalSnapshotCheck check(id("storage.snapshots"), CheckCategory::storage, "Local snapshots",
                                 AccessTier::privilegedHelper, gives(count));
        expectReading(check, contextWith(), {value, Severity::info}, value);
    }

    TimeMachineCheck none(id("storage.timemachine"), CheckCategory::storage, "Backups", AccessTier::unprivileged,
                          gives(false));
    expectReading(none, contextWith(), {"Not set up", Severity::warning, ActionVerb::Kind::settings}, "no backups");
}

TEST(SystemHealthChecksTest, HeatAndTheWeekOfReadings) {
    using State = Linux::ThermalState;
    auto heat = [](State state) {
        return ThermalStateCheck(id("thermal.state"), CheckCategory::thermal, "Heat", AccessTier::unprivileged,
                                 gives(state));
    };
    expectReading(heat(State{}), contextWith(),
                  {"Not slowing down", Severity::info, ActionVerb::Kind::none,
                   "The system has not had to slow this computer down to cool it off."},
                  "cool");
    expectReading(heat(State{false, 12}), contextWith(),
                  {"Not slowing down", Severity::info, ActionVerb::Kind::none,
                   "The processor has slowed itself to stay cool 12 times since the computer started, and it is not "
                   "doing so now."},
                  "throttled before");
    expectReading(heat(State{true, 0}), contextWith(), {"Too hot", Severity::warning}, "hot");

    auto week = [](int withValue, int hot, seconds age = seconds(0)) {
        std::vector<CheckupLedgerEntry> history;
        for (int index = 0; index < withValue; ++index)
            history.push_back({kCheckupNow - hours{index + 1} - age, std::nullopt, index < hot, {}});
        history.push_back({kCheckupNow - hours{1}, std::nullopt, std::nullopt, {}});
        return history;
    };
    ThrottleHistoryCheck history(id("thermal.history"), CheckCategory::thermal, "Heat this week",
                                 AccessTier::unprivileged, [] { return true; });
    EXPECT_TRUE(history.probe(contextWith(week(6, 0)))->isNeedsHistory());
    expectReading(history, contextWith(week(7, 0)), {"0 times this week", Severity::info}, "cool week");
    expectReading(history, contextWith(week(7, 1)), {"Once this week", Severity::info}, "once");
    expectReading(history, contextWith(week(7, 2)), {"2 times this week", Severity::info}, "twice");
    expectReading(history, contextWith(week(7, 3)), {"3 times this week", Severity::warning}, "three times");
    // An entry 7 days and 1 s old is out of the week.
    EXPECT_TRUE(history.probe(contextWith(week(7, 0, seconds(604'800 - 7 * 3600 + 1))))->isNeedsHistory());
    ThrottleHistoryCheck sourceless(id("thermal.history"), CheckCategory::thermal, "Heat this week",
                                    AccessTier::unprivileged, [] { return false; });
    expectError(sourceless, contextWith(week(7, 3)), ProbeError::Kind::toolMissing, "no thermal source");
}

TEST(SystemHealthChecksTest, StartupCrashesWakesAndUptime) {
    using Plists = CheckupProbes::LaunchPlists;
    using Target = LinuxCheckupReadings::StartupTarget;
    PersistenceInventoryCheck inventory(id("startup.inventory"), CheckCategory::startup, "Startup apps and services",
                                        AccessTier::unprivileged, gives(Plists{{"a", "b"}, {"c"}}));
    expectReading(inventory, contextWith(), {"2 yours, 1 system", Severity::info, ActionVerb::Kind::settings},
                  "inventory");

    struct Orphans {
        std::map<std::string, Target> targets;
        std::vector<std::string> failed;
        std::optional<Answer> answer;
        std::vector<std::string> named;  // what the finding names
    };
    const std::vector<Orphans> cases{
        {{}, {}, Answer{"All present", Severity::info}, {}},
        {{{"a", Target::present}, {"b", Target::noProgram}}, {}, Answer{"All present", Severity::info}, {}},
        {{{"a", Target::missingProgram}, {"b", Target::unreadable}}, {},
         Answer{"1 broken", Severity::warning, ActionVerb::Kind::reveal}, {"a"}},
        {{{"a", Target::present}}, {"backup.service"},
         Answer{"1 broken", Severity::warning, ActionVerb::Kind::reveal}, {"backup.service"}},
        {{{"a", Target::missingProgram}}, {"backup.service", "sync.service"},
         Answer{"3 broken", Severity::warning, ActionVerb::Kind::reveal}, {"a", "backup.service", "sync.service"}},
        {{{"a", Target::unreadable}}, {}, std::nullopt, {}},
        // A switched-off entry whose program is gone is not broken.
        {{{"a", Target::switchedOff}, {"b", Target::missingProgram}}, {},
         Answer{"1 broken", Severity::warning, ActionVerb::Kind::reveal}, {"b"}},
        {{{"a", Target::switchedOff}}, {}, Answer{"All present", Severity::info}, {}},
    };
    for (const auto& [targets, failed, answer, named] : cases) {
        std::vector<std::string> names;
        for (const auto& [name, target] : targets) names.push_back(name);
        OrphanedLoginItemCheck check(id("startup.orphaned"), CheckCategory::startup, "Services that fail to start",
                                     AccessTier::unprivileged, gives(Plists{names, {}}),
                                     [targets](const std::string& name) { return targets.at(name); },
                                     gives(failed));
        if (answer) {
            expectReading(check, contextWith(), *answer, answer->value);
            EXPECT_EQ(check.probe(contextWith())->judged()->first.subjects, named) << answer->value;
        } else {
            auto outcome = check.probe(contextWith());
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error(), ProbeError::unreadableEntries("startup entries", 1));
        }
    }

    auto crashes = [](std::vector<Date> records) {
        return PanicHistoryCheck(id("stability.panics"), CheckCategory::stability, "Crashes",
                                 AccessTier::privilegedHelper,
                                 [records](Date) { return std::expected<std::vector<Date>, ProbeError>(records); });
    };
    expectReading(crashes({kCheckupNow - days{31}}), contextWith(), {"None in 30 days", Severity::info}, "old crash");
    expectReading(crashes({kCheckupNow - days{29}}), contextWith(), {"1 in 30 days", Severity::info}, "one crash");
    expectReading(crashes({kCheckupNow - days{1}, kCheckupNow - days{2}}), contextWith(),
                  {"2 in 30 days", Severity::warning, ActionVerb::Kind::reveal}, "two crashes");
    PanicHistoryCheck unreadable(id("stability.panics"), CheckCategory::stability, "Crashes",
                                 AccessTier::privilegedHelper, [](Date) -> std::expected<std::vector<Date>, ProbeError> {
                                     return std::unexpected(ProbeError::pathUnreadable("the system journal", "group"));
                                 });
    expectError(unreadable, contextWith(), ProbeError::Kind::pathUnreadable, "journal unreadable");

    auto wakes = [](std::int64_t count, std::int64_t hours) {
        return SelfWakeCheck(id("stability.darkwakes"), CheckCategory::stability, "Woke on its own",
                             AccessTier::unprivileged, [count, hours](Date, double) {
                                 return std::expected<CheckupProbes::DarkWakes, ProbeError>(
                                     CheckupProbes::DarkWakes{count, hours});
                             });
    };
    expectError(wakes(0, 0), contextWith(), ProbeError::Kind::unrecognisedOutput, "under an hour");
    expectReading(wakes(0, 3), contextWith(),
                  {"None", Severity::info, ActionVerb::Kind::none,
                   "This computer has not started itself up in the last 3 hours."},
                  "no wakes");
    expectReading(wakes(4, 24), contextWith(), {"4 times", Severity::info}, "four wakes");

    auto uptime = [](double seconds) {
        return UptimeCheck(id("system.uptime"), CheckCategory::stability, "Last restart", AccessTier::unprivileged,
                           [seconds] { return seconds; });
    };
    struct UptimeCase {
        double seconds;
        Answer answer;
    };
    for (const auto& [seconds, answer] : std::vector<UptimeCase>{
             {86'399, {"Today", Severity::info}},
             {86'400, {"Yesterday", Severity::info}},
             {13 * 86'400 + 23 * 3600, {"13 days ago", Severity::info}},
             {14 * 86'400, {"14 days ago", Severity::advisory, ActionVerb::Kind::act}},
             {30 * 86'400, {"30 days ago", Severity::warning, ActionVerb::Kind::act}},
         })
        expectReading(uptime(seconds), contextWith(), answer, answer.value);
}

TEST(ActivityChecksTest, BackgroundWorkSearchAndWiFi) {
    using Sample = CheckupProbes::ProcessSample;
    using Backup = CheckupProbes::BackupActivity;
    const std::vector<Sample> samples{{50.0, "/usr/bin/Xorg", 0},
                                      {9.0, "/home/me/bin/build", 1000},
                                      {8.0, "/usr/sbin/unattended-upgrade", 0},
                                      {7.9, "/usr/lib/apt/methods/http", 0}};
    SampleTest system = [](const Sample& sample) {
        return sample.uid && *sample.uid < 1000 && !sample.path.ends_with("/Xorg");
    };
    // This app is pid 4242; the display server is never named.
    SampleTest mayName = [](const Sample& sample) { return sample.pid != 4242 && !sample.path.ends_with("/Xorg"); };
    auto work = [&](CheckReader<Backup> backup, std::vector<Sample> list) {
        return BackgroundWorkCheck(id("activity.background"), CheckCategory::stability, "Running now",
                                   AccessTier::unprivileged, std::move(backup), gives(list), system, mayName);
    };
    expectReading(work({}, samples), contextWith(),
                  {"unattended-upgrade, 8%", Severity::advisory, ActionVerb::Kind::navigate}, "busy system process");
    expectReading(work({}, {{7.9, "/usr/sbin/cupsd", 0}}), contextWith(),
                  {"Nothing", Severity::info, ActionVerb::Kind::none,
                   "Neither the system's services nor any other program is busy right now, so nothing is holding this "
                   "computer back."},
                  "under 8");
    // A program that keeps a core busy is never "nothing", and is named as not the system's.
    const Sample loop{99.6, "/usr/bin/bash", 1000, 3100};
    expectReading(work({}, {loop, {7.9, "/usr/sbin/cupsd", 0}}), contextWith(),
                  {"bash, 99%", Severity::advisory, ActionVerb::Kind::none,
                   "The system's own services are quiet, but bash, which is not part of the system, is using 99% of "
                   "one processor core. The computer will feel slower while it runs."},
                  "a shell loop");
    expectReading(work({}, {loop, {8.0, "/usr/sbin/unattended-upgrade", 0}}), contextWith(),
                  {"unattended-upgrade, 8%", Severity::advisory, ActionVerb::Kind::navigate}, "the system first");
    struct Busy {
        Sample sample;
        const char* value;
    };
    for (const auto& [sample, value] : std::vector<Busy>{
             {{50.0, "/home/me/bin/render", 1000, 3200}, "render, 50%"},
             {{49.9, "/home/me/bin/render", 1000, 3200}, "Nothing"},
             {{180.0, "/usr/bin/make", 1000, 3300}, "make, 180%"},
             {{97.0, "/usr/bin/Xorg", 0, 900}, "Nothing"},
             {{97.0, "/opt/vantry/vantry", 1000, 4242}, "Nothing"},
             {{120.0, "/usr/lib/jvm/java-17-openjdk-amd64/bin/java", 1000, 800}, "java, 120%"},
         })
        expectReading(work({}, {sample}), contextWith(),
                      {value, std::string(value) == "Nothing" ? Severity::info : Severity::advisory},
                      sample.path + " at " + std::to_string(sample.cpu));
    expectReading(work(gives(Backup{true, "Copying", 0.257}), samples), contextWith(),
                  {"Backing up · 25%", Severity::advisory}, "backup");
    expectReading(work(gives(Backup{true, std::nullopt, std::nullopt}), samples), contextWith(),
                  {"Backing up", Severity::advisory}, "backup without percent");

    SampleTest indexer = [](const Sample& sample) { return sample.path.ends_with("/tracker-miner-fs-3"); };
    auto search = [&](CheckReader<bool> enabled, std::vector<Sample> list) {
        return SpotlightIndexCheck(id("storage.spotlight"), CheckCategory::storage, "Search", AccessTier::unprivileged,
                                   std::move(enabled), gives(list), indexer);
    };
    expectReading(search(gives(false), {}), contextWith(), {"Off", Severity::advisory, ActionVerb::Kind::tuneUp},
                  "search off");
    expectReading(search(gives(true), {{19.9, "/usr/libexec/tracker-miner-fs-3", 1000}}), contextWith(),
                  {"On", Severity::info}, "indexer at 19.9");
    expectReading(search(gives(true), {{20.0, "/usr/libexec/tracker-miner-fs-3", 1000}}), contextWith(),
                  {"Catching up", Severity::advisory}, "indexer at 20");
    expectError(search(fails<bool>(ProbeError::toolMissing("the desktop's file indexer")), {}), contextWith(),
                ProbeError::Kind::toolMissing, "no indexer");

    struct Band {
        int rssi;
        int noise;
        Answer answer;
    };
    for (const auto& [rssi, noise, answer] : std::vector<Band>{
             {-60, -92, {"Strong", Severity::info, ActionVerb::Kind::none,
                         "A strong signal where this computer is sitting. The reading here is -60 dBm against -92 dBm "
                         "of background noise."}},
             {-61, -256, {"Good", Severity::info, ActionVerb::Kind::none,
                          "A steady signal where this computer is sitting. The reading here is -61 dBm."}},
             {-70, -90, {"Good", Severity::info}},
             {-71, -90, {"Weak", Severity::advisory}},
             {-80, -90, {"Weak", Severity::advisory}},
             {-81, -90, {"Very weak", Severity::warning}},
         }) {
        WiFiSignalCheck check(id("network.signal"), CheckCategory::network, "Wi-Fi signal", AccessTier::unprivileged,
                              [rssi, noise] { return std::optional<WiFiLink>(WiFiLink{rssi, noise}); });
        expectReading(check, contextWith(), answer, std::to_string(rssi));
    }
    int calls = 0;
    WiFiSignalCheck off(id("network.signal"), CheckCategory::network, "Wi-Fi signal", AccessTier::unprivileged, [&calls] {
        ++calls;
        return std::optional<WiFiLink>();
    });
    MachineProfile noWiFi;
    EXPECT_FALSE(off.appliesTo(noWiFi));
    EXPECT_EQ(calls, 0);
    noWiFi.hasWiFi = true;
    EXPECT_FALSE(off.appliesTo(noWiFi));
    EXPECT_EQ(calls, 1);
    expectError(off, contextWith(), ProbeError::Kind::pathUnreadable, "radio gone");
}

TEST(CheckRegistryTest, TheTableOfTwentySixChecks) {
    auto table = CheckRegistry::build(CheckRegistry::Readers{});
    ASSERT_EQ(table.size(), 26u);
    struct Row {
        const char* id;
        CheckCategory category;
        const char* title;
        AccessTier tier;
    };
    using C = CheckCategory;
    using T = AccessTier;
    const std::vector<Row> rows{
        {"security.filevault", C::security, "Disk encryption", T::unprivileged},
        {"security.sip", C::security, "Secure Boot", T::unprivileged},
        {"security.ssv", C::security, "System packages", T::unprivileged},
        {"security.gatekeeper", C::security, "App confinement", T::unprivileged},
        {"security.firewall", C::security, "Firewall", T::privilegedHelper},
        {"security.xprotect", C::security, "Security updates", T::unprivileged},
        {"security.hosts", C::security, "Hosts file", T::unprivileged},
        {"battery.health", C::battery, "Battery health", T::unprivileged},
        {"battery.condition", C::battery, "Battery condition", T::unprivileged},
        {"battery.cycles", C::battery, "Battery cycles", T::unprivileged},
        {"battery.sleep", C::battery, "Sleep", T::unprivileged},
        {"drive.smart", C::driveHealth, "Drive faults", T::privilegedHelper},
        {"storage.free", C::storage, "Available storage", T::unprivileged},
        {"storage.purgeable", C::storage, "Space your computer frees on its own", T::unprivileged},
        {"storage.snapshots", C::storage, "Local snapshots", T::privilegedHelper},
        {"storage.timemachine", C::storage, "Backups", T::unprivileged},
        {"thermal.state", C::thermal, "Heat", T::unprivileged},
        {"thermal.history", C::thermal, "Heat this week", T::unprivileged},
        {"startup.inventory", C::startup, "Startup apps and services", T::unprivileged},
        {"startup.orphaned", C::startup, "Services that fail to start", T::unprivileged},
        {"stability.panics", C::stability, "Crashes", T::privilegedHelper},
        {"stability.darkwakes", C::stability, "Woke on its own", T::unprivileged},
        {"system.uptime", C::stability, "Last restart", T::unprivileged},
        {"activity.background", C::stability, "Running now", T::unprivileged},
        {"storage.spotlight", C::storage, "Search", T::unprivileged},
        {"network.signal", C::network, "Wi-Fi signal", T::unprivileged},
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(table[index]->id().rawValue, rows[index].id);
        EXPECT_EQ(table[index]->category(), rows[index].category) << rows[index].id;
        EXPECT_EQ(table[index]->title(), rows[index].title) << rows[index].id;
        EXPECT_EQ(table[index]->tier(), rows[index].tier) << rows[index].id;
    }
    std::set<std::string> ids;
    for (const auto& check : table) ids.insert(check->id().rawValue);
    EXPECT_EQ(ids.size(), 26u);
    EXPECT_EQ(CheckRegistry::security(CheckRegistry::Readers{}).size(), 7u);
    EXPECT_EQ(CheckRegistry::activity(CheckRegistry::Readers{}).size(), 2u);
}

}  // namespace
}  // namespace checkGroupsTest
}  // namespace vantry
