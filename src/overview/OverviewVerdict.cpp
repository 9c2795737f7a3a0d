#include "overview/OverviewVerdict.h"

#include "base/IcuText.h"
#include "base/Text.h"

#include "base/CountWording.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "system/CalendarMath.h"

#include <pwd.h>
#include <unistd.h>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <map>
#include <memory>

namespace vantry {

namespace {

constexpr const char* kRunningWell = "Running well";
constexpr const char* kChecking = "Checking this computer\u2026";

const RowConcern* firstTrouble(const std::vector<RowConcern>& concerns) {
    for (const RowConcern& concern : concerns)
        if (concern.isTrouble()) return &concern;
    return nullptr;
}

std::string headOf(const RowConcern& concern) { return sentenceStart(concern.text, concern.name); }

}  // namespace

std::string OverviewVerdict::countPhrase(long long count) {
    if (count <= 0) return "nothing needs you";
    return formatSpelledCountMessage("{count, plural, one {{word} thing is worth doing} other {{word} things are worth "
                                     "doing}}",
                                     count);
}

std::string OverviewVerdict::concernSentence(const std::vector<RowConcern>& concerns) {
    std::vector<std::string> watches;
    std::size_t troubles = 0;
    for (const RowConcern& concern : concerns) {
        if (concern.isTrouble()) ++troubles;
        else watches.push_back(concern.text);
    }
    if (troubles == 1) return headOf(*firstTrouble(concerns));
    if (troubles > 1) return headOf(*firstTrouble(concerns)) + ", and more needs you";
    const std::string lead = std::string(kRunningWell) + ", but ";
    switch (watches.size()) {
        case 0: return kRunningWell;
        case 1: return lead + watches[0];
        case 2: return lead + watches[0] + " and " + watches[1];
        default: return lead + std::to_string(watches.size()) + " things are worth a look";
    }
}

OverviewVerdict OverviewVerdict::make(const std::vector<RowConcern>& concerns, const std::vector<Task>& tasks,
                                      bool complete) {
    for (const Task& task : tasks) {
        if (!task.urgent) continue;
        if (task.verdict) {
            const std::string sentence = sentenceStart(*task.verdict, task.verdictName);
            return {sentence, {sentence}, true};
        }
        break;  // only the first urgent task is looked at
    }
    const RowConcern* trouble = firstTrouble(concerns);
    if (!complete) {
        // What has answered may be said; a count or an all-clear may not.
        const std::string sentence = trouble ? headOf(*trouble) : std::string(kChecking);
        return {sentence, {sentence}, false};
    }
    if (!tasks.empty()) {
        const std::string lead = trouble ? headOf(*trouble) : std::string(kRunningWell);
        const std::string tail = countPhrase(static_cast<long long>(tasks.size()));
        return {lead + ", and " + tail, {lead, tail}, false};
    }
    if (!concerns.empty()) {
        const std::string sentence = concernSentence(concerns);
        return {sentence, {sentence}, false};
    }
    return {std::string(kRunningWell) + ", and " + countPhrase(0), {kRunningWell}, false};
}

std::string timeOfDayGreeting(Date date, const icu::Calendar& calendar) {
    const int hour = calendarField(date, UCAL_HOUR_OF_DAY, calendar).value_or(0);
    if (hour >= 18) return "Good evening";
    if (hour >= 12) return "Good afternoon";
    return "Good morning";
}

std::string overviewGreeting(const std::string& givenName, Date date, const icu::Calendar& calendar) {
    const std::string word = timeOfDayGreeting(date, calendar);
    return givenName.empty() ? word : word + ", " + givenName;
}

std::string givenName(const std::string& fullName, const std::string& accountName) {
    const std::string name = trimmed(fullName);
    if (name.empty() || lowercased(name) == lowercased(accountName)) return {};
    const auto end = name.find(' ');
    return end == std::string::npos ? name : name.substr(0, end);
}

std::string accountGivenName() {
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry) return {};
    std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
    if (const auto comma = gecos.find(','); comma != std::string::npos) gecos.resize(comma);
    return givenName(gecos, entry->pw_name ? entry->pw_name : "");
}

std::string overviewDateLine(Date date, const icu::Calendar& calendar) {
    // The header asks for the line at every refresh: the locale's pattern is
    // worked out once per locale and thread, not with a new generator each time.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> byLocale;
    const icu::Locale locale = IcuText::sentenceLocaleOf({});
    auto& format = byLocale[locale.getName()];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status)) return {};
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEdMMMM"), status);
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) return {};
        format = std::move(made);
    }
    format->setCalendar(calendar);
    icu::UnicodeString text;
    format->format(std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry
