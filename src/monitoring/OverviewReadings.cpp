#include "monitoring/OverviewReadings.h"
#include "base/Text.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <sstream>

namespace vantry {

namespace {

const char* kTmutil = "/usr/bin/tmutil";
constexpr double kToolLimit = 20;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The value of "Key = value;" in the tool's property-list-like output.
std::optional<std::string> field(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        std::size_t after = at + key.size();
        std::size_t eq = text.find_first_not_of(" \t", after);
        if (wordStart && eq != std::string_view::npos && text[eq] == '=') {
            std::size_t end = text.find(';', eq);
            if (end == std::string_view::npos) return std::nullopt;
            std::string value = trimmed(text.substr(eq + 1, end - eq - 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            return value;
        }
        at = after;
    }
    return std::nullopt;
}

}  // namespace

std::optional<BackupStates::Running> parseBackupRunning(std::string_view output, bool& parsed) {
    parsed = false;
    auto running = field(output, "Running");
    if (!running) return std::nullopt;
    parsed = true;
    if (*running != "1") return std::nullopt;
    BackupStates::Running state;
    if (auto percent = field(output, "Percent")) {
        const auto value = leadingDecimalNumber(*percent);
        if (value && value->value >= 0 && value->value <= 1) state.progress = value->value;
    }
    return state;
}

std::optional<Date> parseLatestBackupDate(std::string_view output) {
    std::string text = trimmed(output);
    auto slash = text.find_last_of('/');
    std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    std::tm tm{};
    int consumed = 0;
    if (std::sscanf(last.c_str(), "%4d-%2d-%2d-%2d%2d%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 || consumed != 17)
        return std::nullopt;
    std::string rest = last.substr(17);
    if (!rest.empty() && rest != ".backup" && rest != ".inprogress") return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

BackupStatus readBackupStatus(CommandRunner& runner, RepeatingFailure& failures) {
    static const Log log("system");
    auto fail = [&](const std::string& why) -> BackupStatus {
        if (failures.shouldLog(why))
            log.error("The backup status could not be read, and the Overview says nothing rather than guessing: {}", why);
        return BackupStates::Unknown{};
    };
    auto read = [&](BackupStatus status) {
        failures.recovered();
        return status;
    };
    auto run = [&](const char* argument, std::string& out) -> std::optional<std::string> {
        ShellResult result = runner(kTmutil, {argument}, kToolLimit);
        if (!result.succeeded())
            return "tmutil " + std::string(argument) + " stopped with code " + std::to_string(result.exit) +
                   (result.err.empty() ? "" : ": " + trimmed(result.err));
        out = trimmed(result.out);
        return std::nullopt;
    };

    std::string destinations;
    if (auto error = run("destinationinfo", destinations)) return fail(*error);
    if (lower(destinations).find("no destinations configured") != std::string::npos)
        return read(BackupStates::NotConfigured{});
    std::string status;
    if (auto error = run("status", status)) return fail(*error);
    bool parsed = false;
    auto running = parseBackupRunning(status, parsed);
    if (!parsed) return fail("the status did not say whether a backup runs");
    if (running) return read(*running);
    std::string latest;
    if (auto error = run("latestbackup", latest)) return fail(*error);
    auto date = parseLatestBackupDate(latest);
    if (!date) return fail("the latest backup has no readable date");
    return read(BackupStates::Idle{*date});
}

bool awakeReadingDue(const std::optional<Date>& awakeReadAt, Date now, bool inFlight) {
    if (awakeReadAt && now - *awakeReadAt < std::chrono::seconds(300)) return false;
    return !inFlight;
}

}  // namespace vantry
