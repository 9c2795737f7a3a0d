#pragma once

#include "base/Dates.h"
#include "checkup/CheckupReport.h"
#include "checkup/CheckupVerbContext.h"
#include "model/DesktopSection.h"
#include "ui/ValueFormatting.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One tile of the Checkup header's stats card: a value shown as it is and
// its label; `wrong` draws the value as a warning. Tiles are equal when
// every field is; a tile hashes by its id alone.
struct CheckupStat {
    enum class Emphasis { plain, wrong };

    std::string id;
    std::string value;
    std::string label;
    Emphasis emphasis = Emphasis::plain;

    friend bool operator==(const CheckupStat&, const CheckupStat&) = default;

    // "need you" (the findings; `wrong` above zero), "came back healthy",
    // "can be fixed here" (`fixable`) and, only with a freeable text, "you
    // could free up"; counts in plain digits.
    static std::vector<CheckupStat> tiles(const CheckupReport& report, int fixable,
                                          const std::optional<std::string>& freeable);
};

// The words of the Checkup page, worked out from a report (and the time or
// locale where they depend on it) so every rule can be checked without a
// view. Texts are the English ones, which are also the keys a translation
// looks up; counts take their plural form from the locale's rules.
namespace CheckupPageWording {

// MARK: Header
// "Checked <when> · nothing has changed yet." behind a clause that names how
// many findings there are and the first in urgency order ("… is the one that
// matters today." for a critical one, "… is the one to do first." for a
// warning, ", starting with …." otherwise); "Nothing needs you. " without one.
std::string summary(const CheckupReport& report, const std::string& whenText,
                    const std::string& locale = currentLocale());
// "just now" under a minute after the run, else the locale's relative phrase
// in its largest whole unit ("5 minutes ago").
std::string whenText(Date ranAt, Date now, const std::string& locale = currentLocale());
// The relative phrase alone, in the largest calendar unit that differs.
std::string relativePhrase(Date then, Date now, const std::string& locale = currentLocale());
// Two to ten spelled out in the sentence language and capitalized ("Four");
// any other count in the number format's digits.
std::string countWord(long long count, const std::string& locale = currentLocale());

// MARK: Triage
// The findings, most urgent first (severity, then category, then id).
std::vector<CheckResult> rankedFindings(const CheckupReport& report);
// The first ranked finding when it is critical.
std::optional<CheckResult> urgent(const CheckupReport& report);
// The ranked findings without the urgent one.
std::vector<CheckResult> remaining(const CheckupReport& report);
// "<title> is <value in lower case>" for a state reading, else the title.
std::string triagePhrase(const CheckResult& result, const std::string& locale = currentLocale());
// How many checks were left out and why, the reasons in a fixed order joined
// as the locale lists them; "" when none was left out.
std::string footerSentence(const CheckupReport& report, const std::string& locale = currentLocale());
// The checks left out by name, one line each ("Hosts file — could not be
// read: …"), in the sentence's order of reasons, then by id.
std::vector<std::string> omittedLines(const CheckupReport& report);
// One left-out check as its line reads.
std::string omittedLine(const OmittedCheck& check);

// MARK: Start panel
std::string startHeading(const std::string& computerName);
std::string startWorkingTitle(const std::string& computerName);
std::string startSubheading(int checkCount, const std::string& locale = currentLocale());
std::string startActionLabel(bool isRunning);
// The reassurance, after "Last checked <relative>. " when a last run is known.
std::string startReassurance(std::optional<Date> lastRun, Date now, const std::string& locale = currentLocale());

// MARK: Detail sheet
std::string whyItMatters(Severity severity);
std::string howWeKnow(EvidenceClass evidence);
std::string nothingToDo(Severity severity);
// "<check title> · <evidence> · read-only".
std::string provenance(const CheckResult& result);

// MARK: Verbs
// The page a `navigate` destination opens.
DesktopSection section(CheckupDestination destination);
// What pressing it does, for the verbs that have a label.
std::optional<std::string> verbOutcome(const ActionVerb& verb, const CheckupVerbContext& context);

// MARK: Export
// The run's date as the report's heading writes it: abbreviated date and
// short time ("Jan 5, 2026, 3:04 PM").
std::string exportStamp(Date ranAt, const std::string& locale = currentLocale());
// The run's date in the file's suggested name: the numeric date ("1/5/2026").
std::string exportFileDate(Date ranAt, const std::string& locale = currentLocale());

// MARK: Freeable space
// The disk's cleanable size once a disk scan has run and it reaches 0.05 GB,
// formatted as a capacity (whole gigabytes, terabytes from 1000 GB).
std::optional<std::string> freeableText(bool scannedOnce, double cleanableGB,
                                        const std::string& locale = currentLocale());

}  // namespace CheckupPageWording

}  // namespace vantry

template <>
struct std::hash<vantry::CheckupStat> {
    std::size_t operator()(const vantry::CheckupStat& stat) const noexcept {
        return std::hash<std::string>{}(stat.id);
    }
};
