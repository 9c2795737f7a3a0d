#pragma once

#include "base/Dates.h"
#include "overview/OverviewRowReading.h"

#include <unicode/calendar.h>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The overview's headline: one sentence on whether anything needs the user,
// the parts of it to stress, and whether it comes from an urgent task.
struct OverviewVerdict {
    // What the headline needs of one digest task, in the digest's order.
    struct Task {
        bool urgent = false;                 // running out of space, running slow, microphone muted
        std::optional<std::string> verdict;  // a lower-case clause
        std::string verdictName;             // the name it begins with, kept as spelled
    };

    std::string sentence;
    std::vector<std::string> emphasis;  // substrings of `sentence`, in order
    bool needsYouNow = false;
    friend bool operator==(const OverviewVerdict&, const OverviewVerdict&) = default;

    // By the first that applies: the first urgent task's verdict; the first
    // trouble (else "Running well") with the count of tasks; the concern
    // sentence; "Running well, and nothing needs you". Until every reading
    // the tasks stand on has answered (`complete` false) no count and no
    // "Running well" is said: the urgent verdict, else the first trouble,
    // else "Checking this computer…".
    static OverviewVerdict make(const std::vector<RowConcern>& concerns, const std::vector<Task>& tasks,
                                bool complete = true);
    static std::string concernSentence(const std::vector<RowConcern>& concerns);
    // "nothing needs you", "one thing is worth doing", "three things are worth doing".
    static std::string countPhrase(long long count);
};

// "Good morning" (0-11), "Good afternoon" (12-17), "Good evening" (18-23).
std::string timeOfDayGreeting(Date date, const icu::Calendar& calendar);
// The greeting word, with ", " and the name when there is one.
std::string overviewGreeting(const std::string& givenName, Date date, const icu::Calendar& calendar);
// The first word of the trimmed full name; "" when it is empty or only the
// account name again (any letter case).
std::string givenName(const std::string& fullName, const std::string& accountName);
// The account's given name from the user database: the first comma field of
// the full-name field, else nothing.
std::string accountGivenName();
// "Friday, December 18" in the calendar's locale and zone.
std::string overviewDateLine(Date date, const icu::Calendar& calendar);

}  // namespace vantry
