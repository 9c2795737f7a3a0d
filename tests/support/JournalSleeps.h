#pragma once

// Sleeps as the systemd journal keeps them: the lines systemd-sleep and
// logind write for a suspend and a resume, as journalctl's JSON (what a
// faked journalctl prints) or as a journal file of a fixture's own, written
// by systemd-journal-remote from the journal's export format and read back
// by the real journalctl.
#include "base/Dates.h"

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vantry::test {

// One sleep, from and to counted from the start of a day, and which of
// systemd-sleep and logind wrote its lines (both do on most machines).
struct JournalSleep {
    std::chrono::seconds from{};
    std::chrono::seconds to{};
    bool bySleep = true;
    bool byLogind = true;
};

struct JournalEntry {
    Date at{};
    std::string identifier;
    std::string message;
};

inline std::vector<JournalEntry> sleepEntries(const JournalSleep& sleep, Date dayStart) {
    using std::chrono::milliseconds;
    const Date from = dayStart + sleep.from, to = dayStart + sleep.to;
    std::vector<JournalEntry> entries;
    if (sleep.byLogind) entries.push_back({from, "systemd-logind", "The system will suspend now!"});
    if (sleep.bySleep) entries.push_back({from + milliseconds(300), "systemd-sleep", "Entering sleep state 'suspend'..."});
    if (sleep.bySleep) entries.push_back({to, "systemd-sleep", "System returned from sleep state."});
    if (sleep.byLogind) entries.push_back({to + milliseconds(200), "systemd-logind", "Operation 'sleep' finished."});
    return entries;
}

// A login long before: a journal that begins before today.
inline JournalEntry loginEntry(Date at) { return {at, "systemd-logind", "New session 3 of user pat."}; }

inline long long microsOf(Date at) {
    return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
}

// The entry as `journalctl -o json` prints it.
inline std::string jsonLine(const JournalEntry& entry) {
    return "{\"__REALTIME_TIMESTAMP\":\"" + std::to_string(microsOf(entry.at)) + "\",\"SYSLOG_IDENTIFIER\":\"" +
           entry.identifier + "\",\"MESSAGE\":\"" + entry.message + "\"}\n";
}

// The share of [start, end) the machine was awake, from the sleeps written.
inline double awakeShare(const std::vector<JournalSleep>& sleeps, Date dayStart, Date start, Date end) {
    const double span = std::chrono::duration<double>(end - start).count();
    double slept = 0;
    for (const JournalSleep& sleep : sleeps) {
        const Date from = std::max(start, dayStart + sleep.from), to = std::min(end, dayStart + sleep.to);
        if (to > from) slept += std::chrono::duration<double>(to - from).count();
    }
    return 1.0 - slept / span;
}

inline constexpr const char* kJournalRemote = "/lib/systemd/systemd-journal-remote";

// Writes the entries into a new journal file `file` (its name ends in
// ".journal"), readable by everyone, as journald keeps them for journalctl
// to read. Empty when written, else what went wrong.
inline std::string writeJournalFile(const std::filesystem::path& file, const std::vector<JournalEntry>& entries) {
    std::string records;
    for (const JournalEntry& entry : entries) {
        records += "__REALTIME_TIMESTAMP=" + std::to_string(microsOf(entry.at)) + "\n";
        records += "SYSLOG_IDENTIFIER=" + entry.identifier + "\nMESSAGE=" + entry.message + "\n\n";
    }
    QProcess remote;
    remote.setProcessChannelMode(QProcess::MergedChannels);
    remote.start(QString::fromLatin1(kJournalRemote),
                 {QStringLiteral("--output=") + QString::fromStdString(file.string()), QStringLiteral("-")});
    if (!remote.waitForStarted(5000)) return std::string(kJournalRemote) + " did not start";
    remote.write(records.data(), static_cast<qint64>(records.size()));
    remote.closeWriteChannel();
    if (!remote.waitForFinished(20000) || remote.exitCode() != 0)
        return std::string(kJournalRemote) + " failed: " + remote.readAll().toStdString();
    std::error_code error;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 error);
    if (error) return "the journal file's mode could not be set: " + error.message();
    return {};
}

}  // namespace vantry::test
