#include "helper/LocalSnapshots.h"
#include "base/Text.h"

#include "platform/CommandRunner.h"
#include "platform/Log.h"

#include <cctype>
#include <ctime>

namespace vantry::LocalSnapshots {

namespace {

constexpr std::string_view kPrefix = "com.apple.TimeMachine.";

std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> takenDate(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    auto stamp = name.substr(kPrefix.size());
    if (stamp.ends_with(".local")) stamp.remove_suffix(6);
    // yyyy-MM-dd-HHmmss
    if (stamp.size() != 17 || stamp[4] != '-' || stamp[7] != '-' || stamp[10] != '-') return std::nullopt;
    auto year = digits(stamp.substr(0, 4));
    auto month = digits(stamp.substr(5, 2));
    auto day = digits(stamp.substr(8, 2));
    auto hour = digits(stamp.substr(11, 2));
    auto minute = digits(stamp.substr(13, 2));
    auto second = digits(stamp.substr(15, 2));
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    parts.tm_isdst = -1;
    std::tm check = parts;
    std::time_t seconds = std::mktime(&parts);
    // mktime rolls an impossible day (31 April) over; such a stamp is unreadable.
    if (seconds == -1 || parts.tm_mday != check.tm_mday || parts.tm_mon != check.tm_mon) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

std::vector<Snapshot> parse(std::string_view output) {
    std::vector<Snapshot> snapshots;
    while (!output.empty()) {
        auto end = output.find('\n');
        auto line = trimmedView(output.substr(0, end), " \t\v\f");
        if (line.starts_with("com.apple.")) snapshots.push_back({std::string(line), takenDate(line)});
        if (end == std::string_view::npos) break;
        output.remove_prefix(end + 1);
    }
    return snapshots;
}

std::vector<Snapshot> list(CommandRunner& commands, const std::string& volumePath) {
    auto result = commands.run("/usr/bin/tmutil", {"listlocalsnapshots", volumePath}, 120.0);
    if (result.exit != 0) {
        static const Log log("disk");
        log.info("tmutil listlocalsnapshots exited {}", pub(result.exit));
        return {};
    }
    return parse(result.out);
}

}  // namespace vantry::LocalSnapshots

std::size_t std::hash<vantry::LocalSnapshots::Snapshot>::operator()(
    const vantry::LocalSnapshots::Snapshot& snapshot) const noexcept {
    std::size_t seed = std::hash<std::string>{}(snapshot.name);
    std::size_t taken = snapshot.taken ? std::hash<long long>{}(snapshot.taken->time_since_epoch().count()) : 0;
    return seed ^ (taken + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
