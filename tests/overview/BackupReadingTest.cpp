#include "checkup/StorageChecks.h"
#include "overview/BackupReading.h"
#include "support/FakeCommandRunner.h"
#include "support/SnapshotDisks.h"
#include "support/TestEnvironment.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace vantry {
namespace backupReadingTest {
namespace {

using namespace std::chrono;
using Facts = BackupReading::Facts;
constexpr BackupTool D = BackupTool::dejaDup;
constexpr BackupTool T = BackupTool::timeshift;

const std::vector<std::string> kLastBackup{"get", "org.gnome.DejaDup", "last-backup"};
const std::vector<std::string> kLastRun{"get", "org.gnome.DejaDup", "last-run"};

Date localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&parts));
}

// What the Checkup's Backups check reads on the same facts.
std::string checkupValue(const std::optional<Facts>& facts) {
    TimeMachineCheck check(CheckID{"storage.timemachine"}, CheckCategory::storage, "Backups", AccessTier::unprivileged,
                           [&facts] { return TimeMachineCheck::judgedSetUp(facts); });
    auto outcome = check.probe(ProbeContext{});
    if (!outcome) return outcome.error().kind == ProbeError::Kind::toolMissing ? "inapplicable" : "could not read";
    return outcome->judged() ? outcome->judged()->first.value : "needs history";
}

TEST(BackupReadingTest, DejaDupsAnswersThroughGsettings) {
    const Date march = sys_days{year{2025} / March / 1} + hours(9) + minutes(30);
    struct Case {
        const char* name;
        ShellResult result;
        std::optional<Facts> facts;
    };
    const std::vector<Case> cases{
        {"never backed up", {"''\n", "", 0}, Facts{BackupStates::NotConfigured{}, false, D}},
        {"backed up", {"'2025-03-01T09:30:00.123456Z'\n", "", 0}, Facts{BackupStates::Idle{march}, true, D}},
        {"with an offset", {"'2025-03-01T10:30:00+01:00'\n", "", 0}, Facts{BackupStates::Idle{march}, true, D}},
        {"a date cut short", {"'2025-03-01T10:3'\n", "", 0}, Facts{BackupStates::Unknown{}, false, D}},
        {"not a string", {"@ms nothing\n", "", 0}, Facts{BackupStates::Unknown{}, false, D}},
        {"a fraction without digits", {"'2025-03-01T09:30:00.Z'\n", "", 0}, Facts{BackupStates::Unknown{}, false, D}},
        {"no schema", {"", "No such schema “org.gnome.DejaDup”\n", 1}, std::nullopt},
        {"gsettings failing otherwise", {"", "dconf trouble", 1}, Facts{BackupStates::Unknown{}, false, D}},
        {"no gsettings", {"", "", -1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCommandRunner runner;
        RepeatingFailure failures;
        runner.answer(BackupReading::kGsettings, kLastBackup, c.result);
        EXPECT_EQ(BackupReading::readDejaDup(runner, failures), c.facts);
    }

    // A Déjà Dup older than the key keeps its last backup as its last run.
    test::FakeCommandRunner older;
    RepeatingFailure failures;
    older.answer(BackupReading::kGsettings, kLastBackup, {"", "No such key “last-backup”\n", 1});
    older.answer(BackupReading::kGsettings, kLastRun, {"'2025-03-01T09:30:00Z'\n", "", 0});
    EXPECT_EQ(BackupReading::readDejaDup(older, failures), (Facts{BackupStates::Idle{march}, true, D}));

    // An unreadable answer is logged once, however often it repeats.
    Log::clearRecent();
    test::FakeCommandRunner unreadable;
    unreadable.answer(BackupReading::kGsettings, kLastBackup, {"'yesterday'", "", 0});
    for (int i = 0; i < 3; ++i) BackupReading::readDejaDup(unreadable, failures);
    EXPECT_EQ(test::logLinesContaining("The backup tool's last backup has no readable date"), 1);
}

// Déjà Dup's own records, through the real gsettings over a keyfile backend
// in a private configuration folder, with its schema compiled for the test:
// the Overview's status and the Checkup's verdict come from one reading.
TEST(BackupReadingTest, DejaDupsRecordsReadTheSameOnTheOverviewAndTheCheckup) {
    test::TempFolder folder;
    folder.write("schemas/org.gnome.DejaDup.gschema.xml",
                 "<schemalist><schema id=\"org.gnome.DejaDup\" path=\"/org/gnome/deja-dup/\">"
                 "<key name=\"last-backup\" type=\"s\"><default>''</default></key>"
                 "<key name=\"last-run\" type=\"s\"><default>''</default></key>"
                 "<key name=\"periodic\" type=\"b\"><default>true</default></key>"
                 "</schema></schemalist>\n");
    auto compiled = runCommand("glib-compile-schemas", {folder / "schemas"}, 20.0);
    ASSERT_EQ(compiled.exit, 0) << "glib-compile-schemas (libglib2.0-bin) is needed: " << compiled.err;
    test::ScopedEnv backend("GSETTINGS_BACKEND", "keyfile");
    test::ScopedEnv schemas("GSETTINGS_SCHEMA_DIR", folder / "schemas");
    test::ScopedEnv data("XDG_DATA_DIRS", folder / "no-system-schemas");
    test::ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
    auto records = [&](const std::string& text) { folder.write("config/glib-2.0/settings/keyfile", text); };

    test::TempFolder noTimeshift;
    SystemCommandRunner runner;
    RepeatingFailure failures;
    records("[org/gnome/deja-dup]\nlast-run='2025-03-02T08:00:00Z'\n");
    auto facts = BackupReading::read(runner, failures, noTimeshift.path());
    EXPECT_EQ(facts, (Facts{BackupStates::NotConfigured{}, false, D})) << "a run that never finished is no backup";
    EXPECT_EQ(checkupValue(facts), "Not set up");

    records("[org/gnome/deja-dup]\nlast-backup='2025-03-01T09:30:00.250000Z'\nlast-run='2025-03-01T09:30:00Z'\n");
    facts = BackupReading::read(runner, failures, noTimeshift.path());
    const Date march = sys_days{year{2025} / March / 1} + hours(9) + minutes(30);
    EXPECT_EQ(facts, (Facts{BackupStates::Idle{march}, true, D}));
    EXPECT_EQ(checkupValue(facts), "Set up");
}

TEST(BackupReadingTest, TimeshiftCopiesOnAnotherDiskAreABackup) {
    test::SnapshotDisks disks;
    disks.timeshift(test::SnapshotDisks::kUsbUuid, false);
    test::FakeCommandRunner noDejaDup;
    RepeatingFailure failures;

    // The backup disk is not connected: set up, nothing known of it now.
    auto facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::Unknown{}, true, T}));
    EXPECT_EQ(checkupValue(facts), "Set up");

    disks.mountUsbAt("/media/u/Backup");
    facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::NotConfigured{}, true, T})) << "connected, with no copy on it yet";
    disks.timeshiftCopy("/media/u/Backup", "2024-03-01_09-30-01");
    disks.timeshiftCopy("/media/u/Backup", "2024-03-05_08-00-00");
    disks.timeshiftCopy("/media/u/Backup", "not-a-copy");
    facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::Idle{localTime(2024, 3, 5, 8, 0, 0)}, true, T}));
    EXPECT_EQ(checkupValue(facts), "Set up");

    // Déjà Dup too: the newer backup counts.
    test::FakeCommandRunner dejaDup;
    dejaDup.answer(BackupReading::kGsettings, kLastBackup, {"'2024-03-02T10:00:00Z'\n", "", 0});
    EXPECT_EQ(BackupReading::read(dejaDup, failures, disks.path()),
              (Facts{BackupStates::Idle{localTime(2024, 3, 5, 8, 0, 0)}, true, T}));
}

// Timeshift mounts its disk only while it works: between runs, with the disk
// connected, its run logs give the last copy; with the disk away nothing is
// known; mounted, the copies on it answer.
TEST(BackupReadingTest, TimeshiftBetweenRunsReadsItsOwnRecords) {
    struct Log {
        std::string name;
        std::string text;
    };
    const std::string saved = "RSYNC Snapshot saved successfully (39s)\n";
    auto control = [](const std::string& copy) {
        return "Created control file: /run/timeshift/4242/backup/timeshift/snapshots/" + copy + "/info.json\n";
    };
    struct Case {
        std::string name;
        std::vector<Log> logs;
        std::optional<Date> latest;  // nothing: unknown
    };
    const std::vector<Case> cases{
        {"no records", {}, std::nullopt},
        {"a run that wrote a copy", {{"2024-03-05_08-00-00_backup.log", control("2024-03-05_08-00-02") + saved}},
         localTime(2024, 3, 5, 8, 0, 2)},
        {"the newest of several runs",
         {{"2024-03-01_09-30-00_backup.log", control("2024-03-01_09-30-01")},
          {"2024-03-06_07-00-00_ondemand.log", control("2024-03-06_07-00-04")},
          {"2024-03-06_08-00-00_backup.log", "Nothing to do: no snapshot is due\n"}},
         localTime(2024, 3, 6, 7, 0, 4)},
        {"a log in another language, the path still says it",
         {{"2024-03-02_10-00-00_backup.log", "Steuerdatei erstellt: /run/timeshift/1/backup/timeshift/snapshots/"
                                             "2024-03-02_10-00-01/info.json\n"}},
         localTime(2024, 3, 2, 10, 0, 1)},
        {"saved without the path: the run's own time", {{"2024-03-03_11-15-00_backup.log", saved}},
         localTime(2024, 3, 3, 11, 15, 0)},
        {"runs that made no copy", {{"2024-03-04_12-00-00_backup.log", "Snapshot not needed\n"}}, std::nullopt},
        {"not Timeshift's logs",
         {{"rsync.log", control("2024-03-05_08-00-02")}, {"2024-03-05_08-00-00.txt", control("2024-03-05_08-00-02")}},
         std::nullopt},
        {"a path cut short", {{"2024-03-05_08-00-00_backup.log", "/snapshots/2024-03-05_08-0"}}, std::nullopt},
    };
    test::FakeCommandRunner noDejaDup;
    RepeatingFailure failures;
    for (const auto& c : cases) {
        test::SnapshotDisks disks;
        disks.timeshift(test::SnapshotDisks::kUsbUuid, false);
        disks.root.mkdir("var/log/timeshift");
        for (const auto& log : c.logs) disks.root.write("var/log/timeshift/" + log.name, log.text);
        const Facts connected = c.latest ? Facts{BackupStates::Idle{*c.latest}, true, T}
                                         : Facts{BackupStates::Unknown{}, true, T};
        EXPECT_EQ(BackupReading::read(noDejaDup, failures, disks.path()), connected) << c.name;
        EXPECT_EQ(checkupValue(connected), "Set up") << c.name;

        disks.mountUsbAt("/media/u/Backup");
        disks.timeshiftCopy("/media/u/Backup", "2024-03-07_06-00-00");
        EXPECT_EQ(BackupReading::read(noDejaDup, failures, disks.path()),
                  (Facts{BackupStates::Idle{localTime(2024, 3, 7, 6, 0, 0)}, true, T}))
            << c.name << ": mounted, the copies answer";

        test::SnapshotDisks away;
        away.timeshift(test::SnapshotDisks::kUsbUuid, false);
        for (const auto& log : c.logs) away.root.write("var/log/timeshift/" + log.name, log.text);
        std::filesystem::remove(away.root / "dev/disk/by-uuid/3333-usb");
        EXPECT_EQ(BackupReading::read(noDejaDup, failures, away.path()), (Facts{BackupStates::Unknown{}, true, T}))
            << c.name << ": the disk is not there";
    }
}

// Déjà Dup as a flatpak keeps its settings in GLib's key file under
// ~/.var/app; the host has no schema for it, so gsettings says nothing.
TEST(BackupReadingTest, DejaDupAsAFlatpakReadsItsOwnSettings) {
    const Date march = sys_days{year{2025} / March / 1} + hours(9) + minutes(30);
    struct Case {
        std::string name;
        std::optional<std::string> keyfile;  // nothing: installed, never run
        std::optional<Facts> facts;
        std::string checkup;
    };
    const std::vector<Case> cases{
        {"installed, never run", std::nullopt, Facts{BackupStates::NotConfigured{}, false, D}, "Not set up"},
        {"backed up", "[org/gnome/deja-dup]\nlast-backup='2025-03-01T09:30:00.5Z'\nperiodic=true\n",
         Facts{BackupStates::Idle{march}, true, D}, "Set up"},
        {"ran, never finished", "[org/gnome/deja-dup]\nlast-backup=''\nlast-run='2025-03-02T08:00:00Z'\n",
         Facts{BackupStates::NotConfigured{}, false, D}, "Not set up"},
        {"another app's settings only", "[org/gnome/other]\nlast-backup='2025-03-01T09:30:00Z'\n",
         Facts{BackupStates::NotConfigured{}, false, D}, "Not set up"},
        {"a date nobody can read", "[org/gnome/deja-dup]\nlast-backup='soon'\n",
         Facts{BackupStates::Unknown{}, false, D}, "could not read"},
    };
    for (const auto& c : cases) {
        test::TempFolder home;
        test::ScopedEnv homeVariable("HOME", home.path());
        home.mkdir(".var/app/org.gnome.DejaDup/data");
        if (c.keyfile) home.write(".var/app/org.gnome.DejaDup/config/glib-2.0/settings/keyfile", *c.keyfile);
        test::FakeCommandRunner hostWithoutIt;
        hostWithoutIt.answer(BackupReading::kGsettings, kLastBackup, {"", "No such schema “org.gnome.DejaDup”\n", 1});
        RepeatingFailure failures;
        test::TempFolder noTimeshift;
        const auto facts = BackupReading::read(hostWithoutIt, failures, noTimeshift.path());
        EXPECT_EQ(facts, c.facts) << c.name;
        EXPECT_EQ(checkupValue(facts), c.checkup) << c.name;
    }
    test::TempFolder noFlatpak;
    test::ScopedEnv homeVariable("HOME", noFlatpak.path());
    EXPECT_EQ(BackupReading::readDejaDupFlatpak(noFlatpak.path()), std::nullopt);
}

TEST(BackupReadingTest, SnapshotsOnTheSystemsOwnDiskAreNoBackup) {
    test::FakeCommandRunner noDejaDup;
    RepeatingFailure failures;
    struct Case {
        const char* name;
        std::function<void(test::SnapshotDisks&)> build;
    };
    const std::vector<Case> cases{
        {"timeshift in btrfs mode", [](test::SnapshotDisks& d) { d.timeshift(test::SnapshotDisks::kSystemUuid, true); }},
        {"timeshift copies on the system's partition",
         [](test::SnapshotDisks& d) {
             d.timeshift(test::SnapshotDisks::kSystemUuid, false);
             d.timeshiftCopy("/", "2024-03-05_08-00-00");
         }},
        {"timeshift copies on another partition of the system's disk",
         [](test::SnapshotDisks& d) {
             d.timeshift(test::SnapshotDisks::kSameDiskUuid, false);
             d.mountSameDiskAt("/data");
             d.timeshiftCopy("/data", "2024-03-05_08-00-00");
         }},
        {"snapper", [](test::SnapshotDisks& d) { d.snapper({1, 2}); }},
    };
    for (const auto& c : cases) {
        test::SnapshotDisks disks("btrfs");
        c.build(disks);
        auto facts = BackupReading::read(noDejaDup, failures, disks.path());
        EXPECT_EQ(facts, std::nullopt) << c.name;
        EXPECT_EQ(checkupValue(facts), "inapplicable") << c.name;
    }
}

TEST(BackupReadingTest, EverySurfaceReadsTheOneHeldReading) {
    int reads = 0;
    auto now = steady_clock::time_point{} + hours(1);
    BackupReading::Shared shared(
        [&reads] {
            ++reads;
            return std::optional<Facts>(Facts{BackupStates::NotConfigured{}, false});
        },
        [&now] { return now; });
    EXPECT_EQ(shared.current(), shared.current());
    EXPECT_EQ(reads, 1);
    now += BackupReading::Shared::kReuse;
    shared.current();
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace backupReadingTest
}  // namespace vantry
