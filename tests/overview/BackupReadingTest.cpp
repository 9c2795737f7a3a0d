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
        {"never backed up", {"''\n", "", 0}, Facts{BackupStates::NotConfigured{}, false}},
        {"backed up", {"'2025-03-01T09:30:00.123456Z'\n", "", 0}, Facts{BackupStates::Idle{march}, true}},
        {"with an offset", {"'2025-03-01T10:30:00+01:00'\n", "", 0}, Facts{BackupStates::Idle{march}, true}},
        {"a date cut short", {"'2025-03-01T10:3'\n", "", 0}, Facts{BackupStates::Unknown{}, false}},
        {"not a string", {"@ms nothing\n", "", 0}, Facts{BackupStates::Unknown{}, false}},
        {"a fraction without digits", {"'2025-03-01T09:30:00.Z'\n", "", 0}, Facts{BackupStates::Unknown{}, false}},
        {"no schema", {"", "No such schema “org.gnome.DejaDup”\n", 1}, std::nullopt},
        {"gsettings failing otherwise", {"", "dconf trouble", 1}, Facts{BackupStates::Unknown{}, false}},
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
    EXPECT_EQ(BackupReading::readDejaDup(older, failures), (Facts{BackupStates::Idle{march}, true}));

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
    EXPECT_EQ(facts, (Facts{BackupStates::NotConfigured{}, false})) << "a run that never finished is no backup";
    EXPECT_EQ(checkupValue(facts), "Not set up");

    records("[org/gnome/deja-dup]\nlast-backup='2025-03-01T09:30:00.250000Z'\nlast-run='2025-03-01T09:30:00Z'\n");
    facts = BackupReading::read(runner, failures, noTimeshift.path());
    const Date march = sys_days{year{2025} / March / 1} + hours(9) + minutes(30);
    EXPECT_EQ(facts, (Facts{BackupStates::Idle{march}, true}));
    EXPECT_EQ(checkupValue(facts), "Set up");
}

TEST(BackupReadingTest, TimeshiftCopiesOnAnotherDiskAreABackup) {
    test::SnapshotDisks disks;
    disks.timeshift(test::SnapshotDisks::kUsbUuid, false);
    test::FakeCommandRunner noDejaDup;
    RepeatingFailure failures;

    // The backup disk is not connected: set up, nothing known of it now.
    auto facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::Unknown{}, true}));
    EXPECT_EQ(checkupValue(facts), "Set up");

    disks.mountUsbAt("/media/u/Backup");
    facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::NotConfigured{}, true})) << "connected, with no copy on it yet";
    disks.timeshiftCopy("/media/u/Backup", "2024-03-01_09-30-01");
    disks.timeshiftCopy("/media/u/Backup", "2024-03-05_08-00-00");
    disks.timeshiftCopy("/media/u/Backup", "not-a-copy");
    facts = BackupReading::read(noDejaDup, failures, disks.path());
    EXPECT_EQ(facts, (Facts{BackupStates::Idle{localTime(2024, 3, 5, 8, 0, 0)}, true}));
    EXPECT_EQ(checkupValue(facts), "Set up");

    // Déjà Dup too: the newer backup counts.
    test::FakeCommandRunner dejaDup;
    dejaDup.answer(BackupReading::kGsettings, kLastBackup, {"'2024-03-02T10:00:00Z'\n", "", 0});
    EXPECT_EQ(BackupReading::read(dejaDup, failures, disks.path()),
              (Facts{BackupStates::Idle{localTime(2024, 3, 5, 8, 0, 0)}, true}));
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
