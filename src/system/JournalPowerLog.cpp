/*
 * Joins two sources into one reading: sleep and wake events parsed from journalctl's output, and
 * inhibitor stretches gathered in memory. Each read first updates the stretches, then runs
 * journalctl and parses what it printed. The stretches are attached only when the journal gave at
 * least one dated entry; otherwise the empty reading is returned. They outlive a single read and
 * are guarded by the mutex.
 */
#include "system/JournalPowerLog.h"

#include "base/Text.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {

namespace {

std::optional<Date> realtime(const nlohmann::json& entry) {
    auto found = entry.find("__REALTIME_TIMESTAMP");
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    const auto& text = found->get_ref<const std::string&>();
    // journald writes the time as a string of microseconds since 1970, so "1500000" is 1.5 s after
    // the epoch.
    const auto micros = wholeNumber<std::int64_t>(text);
    if (!micros || *micros < 0) return std::nullopt;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::microseconds(*micros)));
}

// A field as text; journald writes fields that are not UTF-8 as arrays of bytes.
std::string field(const nlohmann::json& entry, const char* name) {
    auto found = entry.find(name);
    if (found == entry.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    std::string bytes;
    if (found->is_array()) {
        for (const auto& byte : *found) {
            // One element that is not a byte voids the whole field. A valid array such as [83,
            // 121] becomes "Sy".
            if (!byte.is_number_unsigned() || byte.get<unsigned>() > 255) return {};
            bytes.push_back(static_cast<char>(byte.get<unsigned>()));
        }
    }
    return bytes;
}

// The order matters: eventKind picks these by index. 0 and 1 are sleep and 2 and 3 wake for
// systemd-sleep; 4 and 5 are sleep and 6 wake for systemd-logind. mayTellSleep tries the whole
// list, so a phrase missing here is filtered out before eventKind can see it.
constexpr std::string_view kSleepPrefixes[] = {"Entering sleep state", "Suspending system",
                                               "System returned from sleep state", "System resumed",
                                               "The system will suspend", "The system will hibernate",
                                               "Operation 'sleep' finished"};

// Whether the line's message could be a sleep or a wake: it begins with one
// of the words above, or journald kept it as bytes. The rest of the lines
// are only read for the first date, without parsing them.
bool mayTellSleep(std::string_view line) {
    constexpr std::string_view key = "\"MESSAGE\"";
    auto at = line.find(key);
    if (at == std::string_view::npos) return false;
    at += key.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == ':')) ++at;
    if (at >= line.size()) return false;
    // The words cannot be compared while they are still a list of numbers, so the line goes on to
    // the full parse.
    if (line[at] == '[') return true;
    if (line[at] != '"') return false;
    const std::string_view message = line.substr(at + 1);
    for (std::string_view prefix : kSleepPrefixes)
        if (message.starts_with(prefix)) return true;
    return false;
}

std::optional<SleepEvent::Kind> eventKind(std::string_view identifier, std::string_view message) {
    // The phrases count only from their own service: "System resumed" from systemd-logind is no
    // event.
    if (identifier == "systemd-sleep") {
        if (message.starts_with(kSleepPrefixes[0]) || message.starts_with(kSleepPrefixes[1]))
            return SleepEvent::Kind::slept;
        if (message.starts_with(kSleepPrefixes[2]) || message.starts_with(kSleepPrefixes[3]))
            return SleepEvent::Kind::woke;
    } else if (identifier == "systemd-logind") {
        if (message.starts_with(kSleepPrefixes[4]) || message.starts_with(kSleepPrefixes[5]))
            return SleepEvent::Kind::slept;
        if (message.starts_with(kSleepPrefixes[6])) return SleepEvent::Kind::woke;
    }
    return std::nullopt;
}

}  // namespace

JournalPowerLog::JournalPowerLog(Parts parts) : parts_(std::move(parts)) {}

std::vector<std::string> JournalPowerLog::arguments(Date since, const std::vector<std::string>& journalSource) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since.time_since_epoch()).count();
    // The output is cut to the two fields eventKind needs. The timestamp that realtime() reads is
    // not listed because journalctl prints it in any case.
    std::vector<std::string> arguments{"-o", "json", "--no-pager", "-q", "--since=@" + std::to_string(seconds),
                                       "--output-fields=MESSAGE,SYSLOG_IDENTIFIER"};
    arguments.insert(arguments.end(), journalSource.begin(), journalSource.end());
    // journalctl joins matches on the same field with "or", so entries of either service are
    // listed.
    arguments.push_back("SYSLOG_IDENTIFIER=systemd-sleep");
    arguments.push_back("SYSLOG_IDENTIFIER=systemd-logind");
    return arguments;
}

PowerLogReading JournalPowerLog::parse(std::string_view text, std::size_t* unreadable) {
    PowerLogReading reading;
    std::size_t odd = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        // Without a final newline `end` is npos, and substr then takes the rest, so the last line
        // is read too.
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        if (line.front() != '{' || line.back() != '}') {
            ++odd;
            continue;
        }
        // Once the first date is known, lines that cannot be a sleep or wake are dropped unparsed,
        // and so are not counted as unreadable either.
        if (reading.oldest && !mayTellSleep(line)) continue;
        auto entry = nlohmann::json::parse(line, nullptr, false);
        std::optional<Date> at = entry.is_object() ? realtime(entry) : std::nullopt;
        if (!at) {
            ++odd;
            continue;
        }
        if (!reading.oldest) reading.oldest = at;
        auto kind = eventKind(field(entry, "SYSLOG_IDENTIFIER"), field(entry, "MESSAGE"));
        if (!kind) continue;
        // The earlier of two equal events stays: slept 10:00:00, slept 10:00:01, woke 11:00 is
        // kept as slept 10:00:00, woke 11:00.
        if (!reading.events.empty() && reading.events.back().kind == *kind) continue;
        reading.events.push_back({*at, *kind});
    }
    if (unreadable) *unreadable = odd;
    return reading;
}

std::vector<AssertionHold> JournalPowerLog::heldStretches(Date now) {
    if (!parts_.inhibitors) return {};
    auto holders = parts_.inhibitors();
    // Locked only after the inhibitors have been asked, so a slow answer does not hold up another
    // reader.
    std::lock_guard lock(mutex_);
    if (holders) {
        for (const auto& holder : *holders) {
            if (!preventsSystemSleep(holder.kind)) continue;
            const Date from = now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(holder.held));
            // The start is fixed when a holder is first seen; later reads only move the end. Seen
            // at 12:00 after 600 s and again at 12:05, it gives 11:50 to 12:05. A holder that is
            // gone keeps its last end.
            auto [stretch, added] =
                stretches_.try_emplace(holder.id() + "|" + holder.process, Stretch{holder.process, from, now});
            if (!added) stretch->second.to = now;
        }
    }
    const Date oldest = now - std::chrono::hours(24 * kWindowDays);
    // Dropped by its end, so a stretch that began before the window stays while its end lies
    // inside it.
    std::erase_if(stretches_, [&](const auto& entry) { return entry.second.to < oldest; });
    std::vector<AssertionHold> holds;
    for (const auto& [key, stretch] : stretches_) {
        // A stretch without length is left out of the result but stays in the map, where the next
        // read may extend it.
        if (stretch.to > stretch.from) holds.push_back({stretch.process, stretch.from, stretch.to});
    }
    std::stable_sort(holds.begin(), holds.end(),
                     [](const AssertionHold& a, const AssertionHold& b) { return a.to < b.to; });
    return holds;
}

PowerLogReading JournalPowerLog::read() {
    const Date now = parts_.clock();
    // Comes before the early returns, so the stretches go on growing while the journal cannot be
    // read.
    auto holds = heldStretches(now);
    if (!parts_.runner) return PowerLogReading::empty();
    auto result = (*parts_.runner)(kJournalctl,
                                   arguments(now - std::chrono::hours(24 * kWindowDays), parts_.journalSource),
                                   kTimeoutSeconds);
    if (result.exit == -2) {
        if (failures_.shouldLog("timed out"))
            processLog().notice("journalctl timed out; the awake chart will say it does not know");
        return PowerLogReading::empty();
    }
    // The output decides, not the exit code: text from a run that ended with an error is still
    // parsed below.
    if (result.out.empty()) {
        if (failures_.shouldLog("no output"))
            processLog().notice("journalctl printed no sleep or login entries (exit {}); the awake chart will say it "
                                "does not know",
                                result.exit);
        return PowerLogReading::empty();
    }
    std::size_t unreadable = 0;
    PowerLogReading reading = parse(result.out, &unreadable);
    if (!reading.oldest) {
        if (failures_.shouldLog("no dated lines"))
            processLog().error("journalctl printed no dated entries this build understands");
        return PowerLogReading::empty();
    }
    // Only a reading without a single unreadable line resets the failure record.
    if (unreadable > 0 && failures_.shouldLog("odd lines"))
        processLog().error("journalctl printed {} lines this build does not understand; they were skipped", unreadable);
    else if (unreadable == 0)
        failures_.recovered();
    reading.holds = std::move(holds);
    return reading;
}

}  // namespace vantry
