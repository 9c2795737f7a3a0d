#include "system/PowerLog.h"
#include "base/Text.h"

#include "platform/Log.h"

#include <algorithm>
#include <array>

namespace vantry {

namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t index = at; index < at + count; ++index) {
        char c = text[index];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// "YYYY-MM-DD HH:MM:SS +HHMM" in the first 25 bytes, with the line's own offset.
std::optional<Date> timestamp(std::string_view line) {
    if (line.size() < 26) return std::nullopt;
    if (line[4] != '-' || line[7] != '-' || line[10] != ' ' || line[13] != ':' || line[16] != ':' ||
        line[19] != ' ' || (line[20] != '+' && line[20] != '-'))
        return std::nullopt;
    int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    if (!digits(line, 0, 4, year) || !digits(line, 5, 2, month) || !digits(line, 8, 2, day) ||
        !digits(line, 11, 2, hour) || !digits(line, 14, 2, minute) || !digits(line, 17, 2, second) ||
        !digits(line, 21, 2, offsetHours) || !digits(line, 23, 2, offsetMinutes))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour >= 24 || minute >= 60 || second >= 60)
        return std::nullopt;
    std::int64_t offset = (offsetHours * 3600 + offsetMinutes * 60) * (line[20] == '-' ? -1 : 1);
    std::int64_t seconds = daysFromCivil(year, month, day) * 86'400 + hour * 3600 + minute * 60 + second - offset;
    return Date(std::chrono::seconds(seconds));
}

// "H:MM:SS" exactly: 1 to 9 hour digits, minutes and seconds of two digits below 60.
std::optional<std::int64_t> duration(std::string_view word) {
    auto first = word.find(':');
    if (first == std::string_view::npos || first == 0 || first > 9) return std::nullopt;
    if (word.size() != first + 6 || word[first + 3] != ':') return std::nullopt;
    std::int64_t hours = 0;
    for (std::size_t index = 0; index < first; ++index) {
        const char c = word[index];
        if (c < '0' || c > '9') return std::nullopt;
        hours = hours * 10 + (c - '0');
    }
    int minutes, seconds;
    if (!digits(word, first + 1, 2, minutes) || !digits(word, first + 4, 2, seconds)) return std::nullopt;
    if (minutes >= 60 || seconds >= 60) return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

constexpr std::array kReleaseWords{"Released", "TimedOut", "TurnedOff", "ClientDied"};
constexpr std::array kAssertionKinds{"PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion",
                                     "InternalPreventSleep"};

std::optional<AssertionHold> holdOf(std::string_view line, Date at) {
    auto open = line.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    auto close = line.find(')', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    auto process = trimmedView(line.substr(open + 1, close - open - 1), " ");
    if (process.empty()) return std::nullopt;
    // Words are runs of bytes other than the space; tabs belong to a word.
    auto words = splitWords(line.substr(close + 1), " ");
    if (words.size() < 2) return std::nullopt;
    if (std::find(kReleaseWords.begin(), kReleaseWords.end(), words[0]) == kReleaseWords.end()) return std::nullopt;
    if (std::find(kAssertionKinds.begin(), kAssertionKinds.end(), words[1]) == kAssertionKinds.end())
        return std::nullopt;
    for (std::size_t index = 2; index < words.size(); ++index) {
        auto seconds = duration(words[index]);
        if (!seconds) continue;
        if (*seconds <= 0) return std::nullopt;
        // Nine hour digits reach past what the nanosecond clock holds: such a
        // hold starts at the clock's earliest date instead of wrapping around.
        // Counted in whole seconds, where no such span overflows.
        const auto held = std::chrono::seconds(*seconds);
        const auto atSeconds = std::chrono::floor<std::chrono::seconds>(at);
        const auto earliest = std::chrono::ceil<std::chrono::seconds>(distantPast());
        const Date start = atSeconds - earliest <= held
                               ? std::min(at, distantPast())
                               : std::chrono::time_point_cast<Date::duration>(atSeconds - held) + (at - atSeconds);
        return AssertionHold{std::string(process), start, at};
    }
    return std::nullopt;
}

}  // namespace

bool preventsSystemSleep(std::string_view assertionType) {
    return std::find(kAssertionKinds.begin(), kAssertionKinds.end(), assertionType) != kAssertionKinds.end();
}

const PowerLogReading& PowerLogReading::empty() {
    static const PowerLogReading reading;
    return reading;
}

PowerLogReading parsePowerLog(std::string_view text) {
    PowerLogReading reading;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        auto at = timestamp(line);
        if (!at) continue;
        if (!reading.oldest) reading.oldest = at;
        auto rest = line.substr(26);
        auto tab = rest.find('\t');
        if (tab == std::string_view::npos) continue;
        auto type = rest.substr(0, tab);
        while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
        if (type == "Sleep") reading.events.push_back({*at, SleepEvent::Kind::slept});
        else if (type == "Wake") reading.events.push_back({*at, SleepEvent::Kind::woke});
        else if (type == "DarkWake") reading.darkWakes.push_back(*at);
        else if (type == "Assertions") {
            if (auto hold = holdOf(line, *at)) reading.holds.push_back(std::move(*hold));
        }
    }
    return reading;
}

}  // namespace vantry
