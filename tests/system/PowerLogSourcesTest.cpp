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
