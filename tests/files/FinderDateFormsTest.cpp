#include "files/FinderDateForms.h"

#include "base/SentenceLanguage.h"

#include <gtest/gtest.h>

namespace vantry {
namespace finderDateFormsTest {
namespace {

using namespace std::chrono;

// Day names are given relative to the real calendar day, so `now` is the present.
const Date now = system_clock::now();
const Date startOfToday = floor<days>(now);

FinderDateForms english() { return FinderDateForms("en_US", now, "UTC"); }

TEST(FinderDateFormsTest, NamedDaysKeepTheirNames) {
    auto forms = english();
    std::string today = forms.wording(startOfToday + minutes(1));
    EXPECT_NE(today.find("oday"), std::string::npos) << today;
    EXPECT_NE(today.find("12:01"), std::string::npos) << today;
    std::string yesterday = forms.wording(startOfToday - hours(12));
    EXPECT_NE(yesterday.find("esterday"), std::string::npos) << yesterday;
}

TEST(FinderDateFormsTest, OtherDaysReadAsAgesFromOneNow) {
    auto forms = english();
    EXPECT_EQ(forms.wording(now - days(3)), "3 days ago");
    EXPECT_EQ(forms.wording(now + days(5)), "in 5 days");
    EXPECT_EQ(forms.wording(now - days(14)), "2 weeks ago");
    EXPECT_EQ(forms.wording(now - days(400)), "1 year ago");
    // Worded later, still measured from the same moment.
    auto copy = forms;
    EXPECT_EQ(copy.wording(now - days(3)), forms.wording(now - days(3)));
}

TEST(FinderDateFormsTest, FullTextForDetails) {
    auto forms = english();
    std::string full = forms.full(sys_days{2024y / January / 5} + hours(9) + minutes(30));
    EXPECT_NE(full.find("Friday"), std::string::npos) << full;
    EXPECT_NE(full.find("January 5, 2024"), std::string::npos) << full;
    EXPECT_NE(full.find("9:30:00"), std::string::npos) << full;
}

// The words are the sentence's language: a German user of the English
// translation reads English, a German translation reads German.
TEST(FinderDateFormsTest, FollowsTheSentencesLanguage) {
    const std::string before = sentenceLanguage();
    FinderDateForms germanUser("de_DE", now, "UTC");
    EXPECT_EQ(germanUser.wording(now - days(3)), "3 days ago");
    std::string yesterday = germanUser.wording(startOfToday - hours(12));
    EXPECT_NE(yesterday.find("esterday"), std::string::npos) << yesterday;
    setSentenceLanguage("de");
    FinderDateForms german("de_DE", now, "UTC");
    EXPECT_EQ(german.wording(now - days(3)), "vor 3 Tagen");
    yesterday = german.wording(startOfToday - hours(12));
    EXPECT_NE(yesterday.find("estern"), std::string::npos) << yesterday;
    setSentenceLanguage(before);
}

}  // namespace
}  // namespace finderDateFormsTest
}  // namespace vantry
