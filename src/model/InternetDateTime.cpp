#include "model/InternetDateTime.h"

#include <chrono>
#include <cstdio>

namespace vantry {

namespace {

// Exactly `count` ASCII digits at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t index = position; index < position + count; ++index) {
        char c = text[index];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool hasAt(std::string_view text, std::size_t position, char c) {
    return position < text.size() && text[position] == c;
}

}  // namespace

std::string formatInternetDateTime(Date date) {
    using namespace std::chrono;
    auto seconds = floor<std::chrono::seconds>(date);
    auto day = floor<days>(seconds);
    year_month_day ymd{day};
    hh_mm_ss time{seconds - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<Date> parseInternetDateTime(std::string_view text) {
    using namespace std::chrono;
    // yyyy-mm-ddThh:mm:ss
    auto y = digits(text, 0, 4);
    auto mo = digits(text, 5, 2);
    auto d = digits(text, 8, 2);
    auto h = digits(text, 11, 2);
    auto mi = digits(text, 14, 2);
    auto s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || !hasAt(text, 4, '-') || !hasAt(text, 7, '-') ||
        !(hasAt(text, 10, 'T') || hasAt(text, 10, 't')) || !hasAt(text, 13, ':') || !hasAt(text, 16, ':')) {
        return std::nullopt;
    }
    if (*h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    year_month_day ymd{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    if (!ymd.ok()) return std::nullopt;

    std::string_view zone = text.substr(19);
    int offsetMinutes = 0;
    if (zone == "Z" || zone == "z") {
        offsetMinutes = 0;
    } else if (!zone.empty() && (zone[0] == '+' || zone[0] == '-')) {
        auto oh = digits(zone, 1, 2);
        std::optional<int> om;
        if (zone.size() == 6 && zone[3] == ':') om = digits(zone, 4, 2);
        else if (zone.size() == 5) om = digits(zone, 3, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offsetMinutes = (*oh * 60 + *om) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    sys_seconds utc = sys_days{ymd} + hours{*h} + minutes{*mi} + seconds{*s} - minutes{offsetMinutes};
    // The clock spans about 1678 to 2262; dates beyond land on its far ends.
    if (utc <= floor<seconds>(distantPast())) return distantPast();
    if (utc >= floor<seconds>(distantFuture())) return distantFuture();
    return time_point_cast<Date::duration>(utc);
}

}  // namespace vantry
