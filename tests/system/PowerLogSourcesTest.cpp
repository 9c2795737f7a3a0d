#include "support/FakeCommandRunner.h"
#include "system/JournalPowerLog.h"
#include "system/LogLines.h"
#include "system/PowerLog.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantry {
namespace powerLogSourcesTest {
namespace {

using namespace std::chrono;
using Kind = SleepEvent::Kind;

Date utc(int y, unsigned m, unsigned d, int hour, int minute, int second = 0) {
    return Date(sys_days{year{y} / month{m} / day{d}}) + hours(hour) + minutes(minute) + seconds(second);
}

// The pmset line rule byte for byte: the 25-byte date, the kind column up to
// the first tab, words split at spaces only.
TEST(PowerLogLineTest, DatesAndKindsByteForByte) {
    struct Case {
        std::string line;
        std::optional<Date> oldest;
        std::vector<SleepEvent> events;
    };
    const std::string sleepTail = "Sleep               \tEntering Sleep";
    const std::vector<Case> cases{
        {"2024-03-05 22:14:09 +0000", std::nullopt, {}},                  // 25 bytes: nothing
        {"2024-03-05 22:14:09 +0000 ", utc(2024, 3, 5, 22, 14, 9), {}},   // 26 bytes: the date only
        {"2024-02-30 10:00:00 +0000 " + sleepTail, utc(2024, 3, 1, 10, 0), {{utc(2024, 3, 1, 10, 0), Kind::slept}}},
        {"2024-03-05 22:14:09 -0500 " + sleepTail, utc(2024, 3, 6, 3, 14, 9), {{utc(2024, 3, 6, 3, 14, 9), Kind::slept}}},
        {"2024-03-05 22:14:09 +0530 Wake \t", utc(2024, 3, 5, 16, 44, 9), {{utc(2024, 3, 5, 16, 44, 9), Kind::woke}}},
        {"2024-00-05 22:14:09 +0000 " + sleepTail, std::nullopt, {}},
        {"2024-13-05 22:14:09 +0000 " + sleepTail, std::nullopt, {}},
        {"2024-03-05 24:14:09 +0000 " + sleepTail, std::nullopt, {}},
        {"2024-03-05 22:60:09 +0000 " + sleepTail, std::nullopt, {}},
        {"2024-03-05 22:14:6x +0000 " + sleepTail, std::nullopt, {}},
        {"2024-03-05 22:14:09 +0000 Sleep without a tab", utc(2024, 3, 5, 22, 14, 9), {}},
        {"2024-03-05 22:14:09 +0000 Sleep2\tx", utc(2024, 3, 5, 22, 14, 9), {}},
        {"2024-03-05 22:14:09 +0000 sleep\tx", utc(2024, 3, 5, 22, 14, 9), {}},
        {"2024-03-05 22:14:09 +0000  Sleep\tx", utc(2024, 3, 5, 22, 14, 9), {}},
        {"2024-03-05 22:14:09 +0000 \tx", utc(2024, 3, 5, 22, 14, 9), {}},
        // Carriage-return line ends: the kind still reads.
        {"2024-03-05 22:14:09 +0000 Wake   \tWake from Deep Idle\r", utc(2024, 3, 5, 22, 14, 9),
         {{utc(2024, 3, 5, 22, 14, 9), Kind::woke}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto reading = parsePowerLog(c.line);
        EXPECT_EQ(reading.oldest, c.oldest);
        EXPECT_EQ(reading.events, c.events);
    }
    // Later lines dated earlier leave the oldest alone.
    auto reading = parsePowerLog("2024-03-05 22:00:00 +0000 Other\tx\n2024-03-01 00:00:00 +0000 " + sleepTail);
    EXPECT_EQ(reading.oldest, utc(2024, 3, 5, 22, 0));
}

TEST(PowerLogLineTest, HeldStretchesFromReleasedAssertions) {
    const std::string head = "2024-03-05 12:00:00 +0000 Assertions          \t";
    struct Case {
        std::string details;
        std::optional<AssertionHold> hold;
    };
    auto held = [](std::string name, std::int64_t secondsBack) {
        return AssertionHold{std::move(name), utc(2024, 3, 5, 12, 0) - seconds(secondsBack), utc(2024, 3, 5, 12, 0)};
    };
    const std::vector<Case> cases{
        {"PID 1(Music) Released PreventUserIdleSystemSleep \"Playing some audio\" 0:05:00 id:1", held("Music", 300)},
        {"PID 1(Music) Created PreventUserIdleSystemSleep \"Playing\" 0:05:00", std::nullopt},
        {"PID 1(Music) Released PreventUserIdleDisplaySleep \"Playing\" 0:05:00", std::nullopt},
        {"PID 1(  Spaced Out  ) TimedOut NoIdleSleepAssertion 1234:00:01", held("Spaced Out", 1234LL * 3600 + 1)},
        // Longer than the clock reaches back (1678): the hold starts there.
        {"PID 1(x) TimedOut NoIdleSleepAssertion 123456789:00:01",
         AssertionHold{"x", distantPast(), utc(2024, 3, 5, 12, 0)}},
        {"PID 1(x) TimedOut NoIdleSleepAssertion 999999999:59:59",
         AssertionHold{"x", distantPast(), utc(2024, 3, 5, 12, 0)}},
        // Longer than the clock's 292 years of nanoseconds, shorter than its reach back.
        {"PID 1(x) TimedOut NoIdleSleepAssertion 3000000:00:00",
         AssertionHold{"x", utc(1681, 12, 8, 12, 0), utc(2024, 3, 5, 12, 0)}},
        {"PID 1(x) Released PreventSystemSleep 1234567890:00:00", std::nullopt},  // ten hour digits
        {"PID 1(x) Released PreventSystemSleep 00:00:00", std::nullopt},
        {"PID 1(x) Released PreventSystemSleep 5:7:00", std::nullopt},
        {"PID 1(x) Released PreventSystemSleep 1:00:60", std::nullopt},
        {"PID 1(x) Released PreventSystemSleep 12:00", std::nullopt},
        {"PID 1(x) Released PreventSystemSleep 1:00:00:00", std::nullopt},
        {"PID 1(x) Released PreventSystemSleep 5:7:00 0:00:30", held("x", 30)},
        {"PID 1(x) Released PreventSystemSleep -1:00:00", std::nullopt},
        {"PID 1() Released PreventSystemSleep 0:01:00", std::nullopt},
        {"PID 1(   ) Released PreventSystemSleep 0:01:00", std::nullopt},
        // Tabs are part of words, not gaps between them, and not trimmed from the name.
        {"PID 1(x)\tReleased PreventSystemSleep 0:01:00", std::nullopt},
        {"PID 1(\tx) ClientDied InternalPreventSleep 0:01:00", held("\tx", 60)},
        // A duration that is the last word carries the carriage return.
        {"PID 1(x) TurnedOff PreventSystemSleep 0:01:00\r", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        auto reading = parsePowerLog(head + c.details);
        EXPECT_EQ(reading.holds.empty() ? std::nullopt : std::optional(reading.holds.front()), c.hold);
    }
}

std::string recordedJournal() {
    std::ifstream in(std::string(VANTRY_TEST_DATA_DIR) + "/system/journal-sleep.json");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(JournalPowerLogTest, SleepAndWakeFromRecordedEntries) {
    std::size_t unreadable = 7;
    auto reading = JournalPowerLog::parse(recordedJournal(), &unreadable);
    EXPECT_EQ(unreadable, 0u);
    const Date base = Date(seconds(1'741'600'000));
    EXPECT_EQ(reading.oldest, base + milliseconds(250));
    auto at = [&](int h, int s = 0) { return base + hours(h) + seconds(s) + milliseconds(250); };
    // logind and systemd-sleep both speak of one suspend: kept once.
    EXPECT_EQ(reading.events, (std::vector<SleepEvent>{{at(1), Kind::slept},
                                                      {at(8), Kind::woke},
                                                      {at(20), Kind::slept},
                                                      {base + hours(22), Kind::woke},
                                                      {at(30), Kind::slept},
                                                      {at(31), Kind::woke}}));
    EXPECT_TRUE(reading.darkWakes.empty());
    EXPECT_TRUE(reading.holds.empty());
}

TEST(JournalPowerLogTest, CutShortAndOddLinesAreSkipped) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t unreadable;
        std::size_t events;
        bool dated;
    };
    const std::string good = R"({"__REALTIME_TIMESTAMP":"1741600000000000","SYSLOG_IDENTIFIER":"systemd-sleep","MESSAGE":"Entering sleep state 'suspend'..."})";
    const std::vector<Case> cases{
        {"empty", "", 0, 0, false},
        {"cut short", good.substr(0, good.size() / 2), 1, 0, false},
        {"cut short after a good line", good + "\n" + good.substr(0, 40), 1, 1, true},
        {"not an object", "[1,2,3]\n\"text\"\n", 2, 0, false},
        {"no date", R"({"MESSAGE":"Entering sleep state"})", 1, 0, false},
        {"a date that is not a number", R"({"__REALTIME_TIMESTAMP":"soon","MESSAGE":"x"})", 1, 0, false},
        {"a negative date", R"({"__REALTIME_TIMESTAMP":"-5","MESSAGE":"x"})", 1, 0, false},
        {"another identifier says the words", R"({"__REALTIME_TIMESTAMP":"1","SYSLOG_IDENTIFIER":"bash","MESSAGE":"Entering sleep state"})", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t unreadable = 0;
        auto reading = JournalPowerLog::parse(c.text, &unreadable);
        EXPECT_EQ(unreadable, c.unreadable);
        EXPECT_EQ(reading.events.size(), c.events);
        EXPECT_EQ(reading.oldest.has_value(), c.dated);
    }
}

TEST(JournalPowerLogTest, ReadsFourteenDaysThroughTheRunnerAndRemembersWhoHeldItAwake) {
    auto runner = std::make_shared<test::FakeCommandRunner>();
    Date now = Date(seconds(1'741'800'000));
    std::optional<std::vector<SleepAssertions::Holder>> inhibitors =
        std::vector<SleepAssertions::Holder>{{4242, "Video Player", "PreventSystemSleep", 600},
                                             {77, "GNOME Shell", "PreventUserIdleDisplaySleep", 60},
                                             {12, "Lid", "HandleLidSwitch", 999}};
    JournalPowerLog::Parts parts;
    parts.runner = runner;
    parts.clock = [&] { return now; };
    parts.inhibitors = [&] { return inhibitors; };
    JournalPowerLog log(parts);
    const auto arguments = JournalPowerLog::arguments(now - hours(24 * 14), {});
    EXPECT_EQ(arguments, (std::vector<std::string>{"-o", "json", "--no-pager", "-q", "--since=@1740590400",
                                                   "--output-fields=MESSAGE,SYSLOG_IDENTIFIER",
                                                   "SYSLOG_IDENTIFIER=systemd-sleep",
                                                   "SYSLOG_IDENTIFIER=systemd-logind"}));
    runner->answer(JournalPowerLog::kJournalctl, arguments, ShellResult{recordedJournal(), "", 0});

    auto reading = log.read();
    EXPECT_EQ(reading.events.size(), 6u);
    ASSERT_EQ(runner->calls().size(), 1u);
    EXPECT_EQ(runner->calls()[0].timeoutSeconds, 20.0);
    // The sleep holder (not the display or the lid switch) from 600 s back until now.
    EXPECT_EQ(reading.holds, (std::vector<AssertionHold>{{"Video Player", now - seconds(600), now}}));

    // Five minutes later the player has let go: its stretch is remembered as it was.
    now += minutes(5);
    inhibitors = std::vector<SleepAssertions::Holder>{};
    runner->answer(JournalPowerLog::kJournalctl, JournalPowerLog::arguments(now - hours(24 * 14), {}),
                   ShellResult{recordedJournal(), "", 0});
    reading = log.read();
    EXPECT_EQ(reading.holds,
              (std::vector<AssertionHold>{{"Video Player", now - minutes(5) - seconds(600), now - minutes(5)}}));
    // After fourteen days it is forgotten.
    now += hours(24 * 15);
    runner->answer(JournalPowerLog::kJournalctl, JournalPowerLog::arguments(now - hours(24 * 14), {}),
                   ShellResult{recordedJournal(), "", 0});
    EXPECT_TRUE(log.read().holds.empty());
}

TEST(JournalPowerLogTest, AJournalThatCannotBeReadIsNotKnown) {
    auto runner = std::make_shared<test::FakeCommandRunner>();
    const Date now = Date(seconds(1'741'800'000));
    JournalPowerLog::Parts parts;
    parts.runner = runner;
    parts.clock = [&] { return now; };
    JournalPowerLog log(parts);
    const auto arguments = JournalPowerLog::arguments(now - hours(24 * 14), {});
    struct Case {
        ShellResult result;
        const char* logLine;
    };
    for (const auto& c : std::vector<Case>{
             {{"", "", -2}, "journalctl timed out; the awake chart will say it does not know"},
             {{"", "No journal files were found.", 1}, "journalctl printed no sleep or login entries"},
             {{"garbage\nmore garbage\n", "", 0}, "journalctl printed no dated entries this build understands"},
         }) {
        SCOPED_TRACE(c.logLine);
        Log::clearRecent();
        runner->answer(JournalPowerLog::kJournalctl, arguments, c.result);
        EXPECT_EQ(log.read(), PowerLogReading::empty());
        EXPECT_EQ(test::logLinesContaining(c.logLine), 1);
        // The same failure again is not logged again.
        EXPECT_EQ(log.read(), PowerLogReading::empty());
        EXPECT_EQ(test::logLinesContaining(c.logLine), 1);
    }
    // Some odd lines among good ones: what reads is kept, and one line says so.
    Log::clearRecent();
    runner->answer(JournalPowerLog::kJournalctl, arguments, ShellResult{recordedJournal() + "{\"cut", "", 0});
    EXPECT_EQ(log.read().events.size(), 6u);
    EXPECT_EQ(test::logLinesContaining("journalctl printed 1 lines this build does not understand"), 1);
}

}  // namespace
}  // namespace powerLogSourcesTest
}  // namespace vantry
