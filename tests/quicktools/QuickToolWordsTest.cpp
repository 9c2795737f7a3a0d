#include "quicktools/QuickToolWords.h"

#include <gtest/gtest.h>

namespace vantry {
namespace quickToolWordsTest {
namespace {

using W = std::vector<std::string>;
const std::optional<std::string> none;

TEST(QuickToolWording, SwitchSentences) {
    const struct {
        QuickToolID tool;
        std::optional<std::string> detail;
        const char* on;
        const char* off;
        const char* caption;
    } cases[] = {
        {QuickToolID::awake, none, "On until you turn it off \u2014 press again to let it sleep",
         "Off \u2014 this computer can sleep again", "until you turn it off"},
        {QuickToolID::awake, std::string("Until 17:30"), "On Until 17:30 \u2014 press again to let it sleep",
         "Off \u2014 this computer can sleep again", "Until 17:30"},
        {QuickToolID::mic, none, "Muted in every app \u2014 press again to unmute", "Off \u2014 apps can hear you again",
         "every app is muted"},
        {QuickToolID::present, none, "Notifications held, private readings hidden",
         "Off \u2014 notifications are coming through again", "notifications held"},
        {QuickToolID::dns, none, "Flush DNS is on", "Flush DNS is off", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        EXPECT_EQ(QuickToolWords::switchedOnSentence(c.tool, c.detail), c.on);
        EXPECT_EQ(QuickToolWords::switchedOffSentence(c.tool), c.off);
        EXPECT_EQ(QuickToolWords::readingStateText(c.tool, c.detail), c.caption);
    }
}

TEST(QuickToolWording, WhatAOneOffToolDid) {
    const struct {
        QuickToolID tool;
        W subjects;
        const char* sentence;
    } cases[] = {
        {QuickToolID::dns, {"x"}, "DNS cache cleared."},
        {QuickToolID::ip, {}, "Copied."},
        {QuickToolID::ip, {"studio", "other"}, "Copied studio"},
        {QuickToolID::ports, {}, "Nothing was listening."},
        {QuickToolID::ports, {"3000", "5173"}, "Ended 2 \u2014 3000 and 5173 are free."},
        {QuickToolID::eject, {}, "Nothing was mounted."},
        {QuickToolID::eject, {"Stick"}, "Ejected Stick. Safe to unplug."},
        {QuickToolID::strip, {}, "Pasted as plain text."},
        {QuickToolID::mic, {"x"}, "Done."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(QuickToolWords::didSentence(c.tool, c.subjects), c.sentence);
    }
    EXPECT_EQ(QuickToolWords::failedSentence(QuickToolID::ports, "nothing is holding that port now"),
              "Dev ports \u2014 nothing is holding that port now");
}

TEST(QuickToolWording, HintsTakeTheFirstRuleThatApplies) {
    const struct {
        QuickToolID tool;
        bool on;
        std::optional<std::string> reason;
        const char* hint;
    } cases[] = {
        {QuickToolID::eject, false, std::string("no external drives are connected"),
         "Eject \u2014 no external drives are connected"},
        {QuickToolID::mic, true, none, "Muted in every app \u2014 press again to unmute"},
        {QuickToolID::mic, false, none, "Microphone \u2014 mutes every app's input at once"},
        {QuickToolID::ports, false, none, "Dev ports \u2014 ends whatever is holding a port \u00b7 hold"},
        {QuickToolID::dns, true, none, "Flush DNS \u2014 clears the DNS cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(QuickToolWords::pointingCaption(c.tool, c.on, none, c.reason), c.hint);
    }
}

TEST(QuickToolWording, TheSummarySaysWhatIsOn) {
    EXPECT_EQ(QuickToolWords::switchedOnSummary({{QuickToolID::awake, false, none}, {QuickToolID::mic, false, none}}),
              "Nothing is switched on.");
    EXPECT_EQ(QuickToolWords::switchedOnSummary({{QuickToolID::awake, false, none}, {QuickToolID::mic, true, none}}),
              "Microphone \u00b7 every app is muted \u2014 nothing else is on");
    EXPECT_EQ(QuickToolWords::switchedOnSummary({{QuickToolID::awake, true, none}}),
              "Awake \u00b7 until you turn it off \u2014 nothing else is on");
    EXPECT_EQ(QuickToolWords::switchedOnSummary({{QuickToolID::awake, true, none}, {QuickToolID::files, true, none}}),
              "2 on \u2014 Awake and Hidden files");
}

}  // namespace
}  // namespace quickToolWordsTest
}  // namespace vantry
