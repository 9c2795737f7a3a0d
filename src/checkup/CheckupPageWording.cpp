#include "checkup/CheckupPageWording.h"

#include "base/CountWording.h"
#include "base/IcuText.h"
#include "ui/ConjunctionList.h"
#include "ui/RelativeDateFormatting.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>

namespace vantry::CheckupPageWording {

namespace {

using IcuText::utf8;

UDate udate(Date date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

std::string lowerCased(const std::string& text, const std::string& locale) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toLower(IcuText::sentenceLocaleOf(locale));
    return utf8(unicode);
}

std::string formatDate(Date date, icu::DateFormat* formatter) {
    if (!formatter) return {};
    icu::UnicodeString text;
    formatter->format(udate(date), text);
    return utf8(text);
}

// The pane's own name, without the other system's "General ▸ " path before
// it: the desktop's panel carries that name alone.
std::string panelName(SettingsPane pane) {
    const std::string_view path = displayPath(pane);
    const std::string_view separator = "\u25B8 ";
    const auto last = path.rfind(separator);
    return std::string(last == std::string_view::npos ? path : path.substr(last + separator.size()));
}

}  // namespace

// MARK: Header

std::string summary(const CheckupReport& report, const std::string& whenText, const std::string& locale) {
    const std::string tail = "Checked " + whenText + " \u00B7 nothing has changed yet.";
    const auto ranked = rankedFindings(report);
    if (ranked.empty()) return "Nothing needs you. " + tail;
    const CheckResult& first = ranked.front();
    const std::string& name = first.reading.titleKey;
    const std::string count = capitalizingFirstLetter(
        formatSpelledCountMessage("{count, plural, =1 {One thing needs you} other {{word} things need you}}",
                                  static_cast<std::int64_t>(ranked.size()), locale));
    std::string clause;
    switch (first.verdict.severity) {
        case Severity::critical: clause = count + ", and " + name + " is the one that matters today."; break;
        case Severity::warning: clause = count + ", and " + name + " is the one to do first."; break;
        default: clause = count + ", starting with " + name + "."; break;
    }
    return clause + " " + tail;
}

std::string whenText(Date ranAt, Date now, const std::string& locale) {
    if (now - ranAt < std::chrono::seconds(60)) return "just now";
    return relativePhrase(ranAt, now, locale);
}

std::string relativePhrase(Date then, Date now, const std::string& locale) {
    return formatRelativeDate(then, now, RelativeDatePresentation::numeric, locale);
}

std::string countWord(long long count, const std::string& locale) {
    if (count < 2 || count > 10) return countInDigits(count, locale);
    return capitalizingFirstLetter(spelledCount(count, locale));
}

// MARK: Triage

std::vector<CheckResult> rankedFindings(const CheckupReport& report) {
    auto findings = report.findings();
    std::stable_sort(findings.begin(), findings.end(), urgencyOrder);
    return findings;
}

std::optional<CheckResult> urgent(const CheckupReport& report) {
    auto ranked = rankedFindings(report);
    if (ranked.empty() || ranked.front().verdict.severity != Severity::critical) return std::nullopt;
    return ranked.front();
}

std::vector<CheckResult> remaining(const CheckupReport& report) {
    auto ranked = rankedFindings(report);
    if (!ranked.empty() && ranked.front().verdict.severity == Severity::critical) ranked.erase(ranked.begin());
    return ranked;
}

std::string triagePhrase(const CheckResult& result, const std::string& locale) {
    if (result.reading.valueKind != Reading::ValueKind::state) return result.reading.titleKey;
    return result.reading.titleKey + " is " + lowerCased(result.reading.value, locale);
}

std::string footerSentence(const CheckupReport& report, const std::string& locale) {
    if (report.omitted.empty()) return {};
    const auto counts = report.omissionCounts();
    struct Phrase {
        OmissionReason reason;
        const char* pattern;
    };
    const std::array<Phrase, 5> order{{
        {OmissionReason::tierNotGranted(AccessTier::privilegedHelper),
         "{count, plural, one {# needs a privileged helper} other {# need a privileged helper}}"},
        {OmissionReason::tierNotGranted(AccessTier::fullDiskAccess),
         "{count, plural, one {# needs access to every folder} other {# need access to every folder}}"},
        {OmissionReason::needsHistory(),
         "{count, plural, one {# needs a week of readings} other {# need a week of readings}}"},
        {OmissionReason::inapplicable(),
         "{count, plural, one {# does not apply to this computer} other {# do not apply to this computer}}"},
        {OmissionReason::probeFailed(), "{count, plural, one {# could not be read} other {# could not be read}}"},
    }};
    std::vector<std::string> phrases;
    for (const Phrase& phrase : order) {
        const auto found = counts.find(phrase.reason);
        if (found != counts.end()) phrases.push_back(formatCountMessage(phrase.pattern, found->second, locale));
    }
    const auto total = static_cast<std::int64_t>(report.omitted.size());
    const std::string closing = "A check that cannot run is never counted as one that passed.";
    // An omission with no phrase (a tier every run has) still counts; with
    // nothing to list, the sentence names only the total.
    if (phrases.empty()) {
        return formatCountMessage("{count, plural, one {# check was left out.} other {# checks were left out.}}", total,
                                  locale) +
               " " + closing;
    }
    return formatCountMessage("{count, plural, one {# check was left out: } other {# checks were left out: }}", total,
                              locale) +
           formatConjunctionList(phrases, locale.empty() ? currentLocale() : locale) + ". " + closing;
}

namespace {

int footerRank(const OmissionReason& reason) {
    switch (reason.kind) {
        case OmissionReason::Kind::tierNotGranted:
            if (reason.tier == AccessTier::privilegedHelper) return 0;
            if (reason.tier == AccessTier::fullDiskAccess) return 1;
            return 5;
        case OmissionReason::Kind::needsHistory: return 2;
        case OmissionReason::Kind::inapplicable: return 3;
        case OmissionReason::Kind::probeFailed: return 4;
    }
    return 6;
}

}  // namespace

std::string omittedLine(const OmittedCheck& check) {
    std::string line = check.titleKey + " \u2014 " + check.reason.exportPhrase();
    if (!check.why.empty()) line += ": " + check.why;
    return line;
}

std::vector<std::string> omittedLines(const CheckupReport& report) {
    auto omitted = report.omitted;
    std::stable_sort(omitted.begin(), omitted.end(), [](const OmittedCheck& a, const OmittedCheck& b) {
        const int left = footerRank(a.reason);
        const int right = footerRank(b.reason);
        if (left != right) return left < right;
        return a.id.rawValue < b.id.rawValue;
    });
    std::vector<std::string> lines;
    for (const auto& check : omitted) lines.push_back(omittedLine(check));
    return lines;
}

// MARK: Start panel

std::string startHeading(const std::string& computerName) { return "Check " + computerName; }

std::string startWorkingTitle(const std::string& computerName) { return "Checking " + computerName; }

std::string startSubheading(int checkCount, const std::string& locale) {
    return formatCountMessage(
        "{count, plural, one {# check across security, startup, storage and hardware.} "
        "other {# checks across security, startup, storage and hardware.}}",
        checkCount, locale);
}

std::string startActionLabel(bool isRunning) { return isRunning ? "Reading\u2026" : "Run Checkup"; }

std::string startReassurance(std::optional<Date> lastRun, Date now, const std::string& locale) {
    const std::string sentence = "Reads settings, logs and sizes only. Nothing is opened, moved, or deleted until you choose.";
    if (!lastRun) return sentence;
    return "Last checked " + relativePhrase(*lastRun, now, locale) + ". " + sentence;
}

// MARK: Detail sheet

std::string whyItMatters(Severity severity) {
    switch (severity) {
        case Severity::info:
            return "Nothing to weigh up. This is what a healthy reading looks like, and it was read without changing "
                   "anything.";
        case Severity::advisory:
            return "Nothing is broken. Left alone it stays as it is, so this is a choice rather than a repair.";
        case Severity::warning: return "This is costing you now, and left alone it gets worse rather than settling.";
        case Severity::critical:
            return "This is the one to do today. Left alone, the loss or exposure it describes is the likely outcome "
                   "rather than a risk.";
    }
    return {};
}

std::string howWeKnow(EvidenceClass evidence) {
    switch (evidence) {
        case EvidenceClass::heuristic:
            return "A pattern that also fires on perfectly normal setups. That is why this only ever asks you to look, "
                   "and never claims something is wrong.";
        case EvidenceClass::correlated:
            return "Two readings that mean nothing on their own agree here. That is weaker than a direct measurement, so "
                   "this is never called urgent.";
        case EvidenceClass::derived:
            return "Worked out from readings the system gave \u2014 arithmetic over measured values, never an estimate.";
        case EvidenceClass::measured:
            return "Read straight from the system, and the same again every time you run it. If it says a number, that "
                   "is the number the system reports.";
    }
    return {};
}

std::string nothingToDo(Severity severity) {
    if (severity == Severity::info) return "Nothing to do \u2014 this one is fine.";
    return "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app.";
}

std::string provenance(const CheckResult& result) {
    // The check by its title: its id names the other system's features.
    return result.reading.titleKey + " \u00B7 " + std::string(rawValue(result.verdict.evidence)) + " \u00B7 read-only";
}

// MARK: Verbs

DesktopSection section(CheckupDestination destination) {
    switch (destination) {
        case CheckupDestination::appsRunning: return DesktopSection::appsRunning;
        case CheckupDestination::disk: return DesktopSection::disk;
        case CheckupDestination::applications: return DesktopSection::apps;
        case CheckupDestination::network: return DesktopSection::network;
        case CheckupDestination::system: return DesktopSection::system;
    }
    return DesktopSection::dashboard;
}

std::optional<std::string> verbOutcome(const ActionVerb& verb, const CheckupVerbContext& context) {
    if (!verbLabel(verb, context)) return std::nullopt;
    switch (verb.kind()) {
        case ActionVerb::Kind::act:
            return "Restarts this computer. Everything you have open closes, so save your work first.";
        case ActionVerb::Kind::navigate:
            return "Takes you to " + std::string(title(section(*verb.destination()))) +
                   " in Vantry. Nothing is changed on the way.";
        case ActionVerb::Kind::settings:
            return "Opens the desktop's settings at " + panelName(*verb.pane()) +
                   ". Vantry changes nothing \u2014 you make the change there.";
        default: return std::nullopt;
    }
}

// MARK: Export

std::string exportStamp(Date ranAt, const std::string& locale) {
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, IcuText::sentenceLocaleOf(locale)));
    return formatDate(ranAt, formatter.get());
}

std::string exportFileDate(Date ranAt, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString(u"yMd"), IcuText::sentenceLocaleOf(locale), status));
    if (U_FAILURE(status)) return {};
    return formatDate(ranAt, formatter.get());
}

// MARK: Freeable space

std::optional<std::string> freeableText(bool scannedOnce, double cleanableGB, const std::string& locale) {
    if (!scannedOnce || !(cleanableGB >= 0.05)) return std::nullopt;
    return formatSizeGB(cleanableGB, locale);
}

}  // namespace vantry::CheckupPageWording

namespace vantry {

std::vector<CheckupStat> CheckupStat::tiles(const CheckupReport& report, int fixable,
                                            const std::optional<std::string>& freeable) {
    const auto findings = report.findings().size();
    std::vector<CheckupStat> tiles{
        {"needsYou", std::to_string(findings), "need you", findings > 0 ? Emphasis::wrong : Emphasis::plain},
        {"healthy", std::to_string(report.passed().size()), "came back healthy", Emphasis::plain},
        {"fixable", std::to_string(fixable), "can be fixed here", Emphasis::plain},
    };
    if (freeable) tiles.push_back({"freeable", *freeable, "you could free up", Emphasis::plain});
    return tiles;
}

}  // namespace vantry
