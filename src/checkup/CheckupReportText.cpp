/*
 * Turns a finished report into English text: a one-line headline, a duration, the read-only facts,
 * the full plain-text export and its file name. The export is the centre: it collects lines in a
 * vector, calling the headline and the read-only lines on the way, and joins them at the end. The
 * report is only read; lists that need another order are sorted as copies.
 */
#include "checkup/CheckupReportText.h"

#include "base/CountWording.h"

#include "base/IcuText.h"
#include "checkup/CheckupPageWording.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace vantry::CheckupReportText {

namespace {

long roundedHalfAway(double value) { return std::lround(value); }

// Goes through ICU because UTF-8 text needs real case mapping: one letter can become two, as "ß"
// becomes "SS", and the result can depend on the locale. A byte-wise toupper would miss every
// non-ASCII letter.
std::string upperForLocale(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    unicode.toUpper(IcuText::sentenceLocaleOf({}));
    std::string upper;
    unicode.toUTF8String(upper);
    return upper;
}

// Replaces byte by byte, which is sound in UTF-8 because "/" and ":" never occur inside a
// multi-byte character. "12:30" becomes "12-30".
std::string withoutPathSeparators(std::string_view text) {
    std::string safe(text);
    std::replace(safe.begin(), safe.end(), '/', '-');
    std::replace(safe.begin(), safe.end(), ':', '-');
    return safe;
}

}  // namespace

std::string headline(const CheckupReport& report) {
    std::size_t critical = 0;
    std::size_t warnings = 0;
    std::size_t findings = 0;
    for (const auto& result : report.results) {
        if (result.verdict.severity == Severity::info) continue;
        ++findings;
        if (result.verdict.severity == Severity::critical) ++critical;
        if (result.verdict.severity == Severity::warning) ++warnings;
    }
    const auto counted = [](const char* pattern, std::size_t n) {
        return formatCountMessage(pattern, static_cast<std::int64_t>(n));
    };
    // The order of these tests is the rule: one critical result with three warnings reads "Good,
    // with one urgent item", and the warnings go unmentioned.
    if (critical >= 1) {
        return counted("{count, plural, =1 {Good, with one urgent item} other {Good, with # urgent items}}", critical);
    }
    if (warnings >= 1) {
        return counted("{count, plural, =1 {Good, with something to fix} other {Good, with # things to fix}}",
                       warnings);
    }
    // Reached only without critical or warning results, so the count here is of advisories alone.
    // The plural form says "a few" instead of a number.
    if (findings >= 1) {
        return counted("{count, plural, =1 {Good, with one thing worth a look} other {Good, with a few things worth a "
                       "look}}",
                       findings);
    }
    return "Everything checks out";
}

std::string durationText(double seconds) {
    // The rounded value picks the unit: 0.4 gives "under a second", 0.5 gives "1 second", 89.4
    // gives "89 seconds". Minutes are rounded from the unrounded seconds, so 90 becomes 1.5 and
    // then "2 minutes".
    const long whole = roundedHalfAway(seconds);
    if (whole <= 0) return "under a second";
    if (whole < 90) return formatCountMessage("{count, plural, one {# second} other {# seconds}}", whole);
    return formatCountMessage("{count, plural, one {# minute} other {# minutes}}", roundedHalfAway(seconds / 60.0));
}

std::vector<std::string> readOnlyLines(const CheckupReport& report) {
    return {"Read-only scan · " + durationText(report.duration), "Nothing was changed on this computer"};
}

std::string exportText(const CheckupReport& report, std::string_view computerName, std::string_view dateText,
                       const CheckupVerbContext& actions) {
    std::vector<std::string> lines;
    auto append = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };

    lines.push_back("Vantry Checkup — " + std::string(computerName));
    std::string facts(dateText);
    for (const auto& line : readOnlyLines(report)) facts += " · " + line;
    lines.push_back(facts);
    lines.emplace_back();
    lines.push_back(headline(report));
    auto findings = report.findings();
    lines.push_back(std::to_string(findings.size()) + " need you · " + std::to_string(report.passed().size()) +
                    " came back healthy");

    if (!findings.empty()) {
        // The stable sort keeps findings of equal urgency in the order the report gave them.
        std::stable_sort(findings.begin(), findings.end(), urgencyOrder);
        lines.emplace_back();
        lines.push_back("NEEDS YOU");
        for (const auto& finding : findings) append(finding.exportLines(actions));
    }
    for (CheckCategory category : report.categoriesWithResults()) {
        lines.emplace_back();
        lines.push_back(upperForLocale(checkCategoryTitle(category)));
        for (const auto& result : report.resultsIn(category)) append(result.exportLines(actions));
    }
    if (!report.omitted.empty()) {
        auto omitted = report.omitted;
        std::stable_sort(omitted.begin(), omitted.end(),
                         [](const OmittedCheck& a, const OmittedCheck& b) { return a.id.rawValue < b.id.rawValue; });
        lines.emplace_back();
        lines.push_back("LEFT OUT");
        for (const auto& check : omitted) lines.push_back("  " + CheckupPageWording::omittedLine(check));
    }
    // The join below puts a line feed only between entries, so this empty last entry is what ends
    // the text with one: "a", "b", "" becomes "a\nb\n".
    lines.emplace_back();

    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += '\n';
        text += lines[index];
    }
    return text;
}

std::string exportFileName(std::string_view computerName, std::string_view dateText) {
    return "Vantry Checkup — " + withoutPathSeparators(computerName) + " " + withoutPathSeparators(dateText) + ".txt";
}

}  // namespace vantry::CheckupReportText
