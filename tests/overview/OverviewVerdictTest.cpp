#include "overview/OverviewTestCalendar.h"
#include "overview/OverviewVerdict.h"

#include <gtest/gtest.h>

namespace vantry {
namespace overviewVerdictTest {
namespace {

using Task = OverviewVerdict::Task;

Task urgent(std::optional<std::string> verdict = std::nullopt) { return {true, std::move(verdict)}; }
Task standing() { return {false, std::nullopt}; }

TEST(OverviewVerdict, FirstRuleThatApplies) {
    test::LocaleScope locale{"en_US"};
    const RowConcern spaceTrouble = RowConcern::trouble("space is running out");
    const RowConcern watch = RowConcern::watch("it is working harder than usual");
    struct Case {
        std::string name;
        std::vector<RowConcern> concerns;
        std::vector<Task> tasks;
        OverviewVerdict expected;
    };
    const std::vector<Case> cases{
        {"nothing at all", {}, {},
         {"Running well, and nothing needs you", {"Running well"}, false}},
        {"three tasks and a watch", {watch}, {standing(), standing(), standing()},
         {"Running well, and three things are worth doing", {"Running well", "three things are worth doing"}, false}},
        {"eleven tasks", {}, std::vector<Task>(11, standing()),
         {"Running well, and 11 things are worth doing", {"Running well", "11 things are worth doing"}, false}},
        {"a trouble and one task", {watch, spaceTrouble}, {standing()},
         {"Space is running out, and one thing is worth doing",
          {"Space is running out", "one thing is worth doing"}, false}},
        {"an urgent task's verdict", {spaceTrouble}, {urgent("it is running slow because of Editor"), standing()},
         {"It is running slow because of Editor", {"It is running slow because of Editor"}, true}},
        {"only the first urgent task is looked at", {}, {standing(), urgent(), urgent("later")},
         {"Running well, and three things are worth doing", {"Running well", "three things are worth doing"}, false}},
        {"an urgent task with an empty verdict", {}, {urgent("")}, {"", {""}, true}},
        {"two troubles, no task", {RowConcern::trouble("space is running out"), RowConcern::trouble("it is slow")}, {},
         {"Space is running out, and more needs you", {"Space is running out, and more needs you"}, false}},
        // A name at the head of the sentence keeps its own case.
        {"a process's name", {}, {{true, "cc1plus is why this computer feels slow", "cc1plus"}},
         {"cc1plus is why this computer feels slow", {"cc1plus is why this computer feels slow"}, true}},
        {"a device's name", {RowConcern::trouble("mx keys needs charging", "mx keys")}, {standing()},
         {"mx keys needs charging, and one thing is worth doing", {"mx keys needs charging", "one thing is worth doing"},
          false}},
        {"a name that is not at the head", {}, {{true, "it is slow because of cc1plus", "cc1plus"}},
         {"It is slow because of cc1plus", {"It is slow because of cc1plus"}, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverviewVerdict::make(c.concerns, c.tasks), c.expected) << c.name;
    }
}

// Before every reading the digest stands on has answered, neither a count
// nor "Running well" is said; what has answered (an urgent verdict, a
// trouble) may be.
TEST(OverviewVerdict, NoCountOrAllClearBeforeTheReadingsAnswered) {
    test::LocaleScope locale{"en_US"};
    const RowConcern trouble = RowConcern::trouble("space is running out");
    const RowConcern watch = RowConcern::watch("it is working harder than usual");
    struct Case {
        std::string name;
        std::vector<RowConcern> concerns;
        std::vector<Task> tasks;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {"nothing yet", {}, {}, "Checking this computer\u2026"},
        {"a watch and tasks", {watch}, {standing(), standing()}, "Checking this computer\u2026"},
        {"a trouble", {watch, trouble}, {standing()}, "Space is running out"},
        {"an urgent verdict", {}, {urgent("it is running slow because of Editor")},
         "It is running slow because of Editor"},
    };
    for (const auto& c : cases) EXPECT_EQ(OverviewVerdict::make(c.concerns, c.tasks, false).sentence, c.sentence) << c.name;
}

TEST(OverviewVerdict, ConcernSentenceByWatches) {
    const auto w = [](const char* text) { return RowConcern::watch(text); };
    EXPECT_EQ(OverviewVerdict::concernSentence({}), "Running well");
    EXPECT_EQ(OverviewVerdict::concernSentence({w("a")}), "Running well, but a");
    EXPECT_EQ(OverviewVerdict::concernSentence({w("a"), w("b")}), "Running well, but a and b");
    EXPECT_EQ(OverviewVerdict::concernSentence({w("a"), w("b"), w("c")}), "Running well, but 3 things are worth a look");
    EXPECT_EQ(OverviewVerdict::countPhrase(0), "nothing needs you");
    EXPECT_EQ(OverviewVerdict::countPhrase(-2), "nothing needs you");
}

TEST(OverviewGreeting, TimeOfDayBands) {
    auto calendar = test::calendarIn("America/New_York");
    struct Case {
        int hour, minute;
        const char* word;
    };
    for (const auto& c : std::vector<Case>{{0, 0, "Good morning"},
                                           {11, 59, "Good morning"},
                                           {12, 0, "Good afternoon"},
                                           {17, 59, "Good afternoon"},
                                           {18, 0, "Good evening"},
                                           {23, 59, "Good evening"}}) {
        EXPECT_EQ(timeOfDayGreeting(test::local(*calendar, 2026, 3, 8, c.hour, c.minute), *calendar), c.word)
            << c.hour << ":" << c.minute;
    }
    const Date evening = test::local(*calendar, 2026, 3, 8, 19);
    EXPECT_EQ(overviewGreeting("Ada", evening, *calendar), "Good evening, Ada");
    EXPECT_EQ(overviewGreeting("", evening, *calendar), "Good evening");
}

TEST(OverviewGreeting, GivenName) {
    struct Case {
        const char* full;
        const char* account;
        const char* given;
    };
    for (const auto& c : std::vector<Case>{{"  Ada   Lovelace \n", "ada", "Ada"},
                                           {"ADA", "ada", ""},
                                           {"   ", "ada", ""},
                                           {"<b>Grace</b> Hopper", "gh", "<b>Grace</b>"}}) {
        EXPECT_EQ(givenName(c.full, c.account), c.given) << c.full;
    }
}

TEST(OverviewGreeting, DateLineInTheCalendarsZone) {
    test::LocaleScope locale{"en_US"};
    auto tokyo = test::calendarIn("Asia/Tokyo");
    auto newYork = test::calendarIn("America/New_York");
    // 2026-12-18 20:00 in New York is already Saturday in Tokyo.
    const Date when = test::local(*newYork, 2026, 12, 18, 20);
    EXPECT_EQ(overviewDateLine(when, *newYork), "Friday, December 18");
    EXPECT_EQ(overviewDateLine(when, *tokyo), "Saturday, December 19");
}

}  // namespace
}  // namespace overviewVerdictTest
}  // namespace vantry
