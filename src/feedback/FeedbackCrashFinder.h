#pragma once

#include "feedback/FeedbackCrashReport.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class CommandRunner;

// Finds the app's own newest crash report of the last two weeks and
// condenses it. Two sources: report files named for the app (".ips" in the
// report folders, read through the system root) and the crashes
// systemd-coredump kept of the app's and the helper daemon's executables.
// Blocking file and tool work; a plain value, safe on any thread.
struct FeedbackCrashFinder {
    // A report file that passed the name, type, age and size tests.
    struct Candidate {
        std::string path;
        std::chrono::system_clock::time_point written;
    };

    std::vector<std::string> directories;
    std::chrono::seconds freshness{1'209'600};
    // The executables whose core dumps count; none asked when empty.
    std::vector<std::string> executables;
    // Runs coredumpctl; without one only the report folders are read.
    std::shared_ptr<CommandRunner> runner;
    // Written as "~" wherever it appears in the record.
    std::string home;

    static constexpr std::uintmax_t kMaxReportBytes = 8 * 1024 * 1024;

    // ~/Library/Logs/DiagnosticReports, then /Library/Logs/DiagnosticReports
    // through the system root.
    static std::vector<std::string> defaultDirectories();
    // This process's executable, and the installed app and helper daemon.
    static std::vector<std::string> defaultExecutables();
    // The finder the app uses: default folders and executables, 14 days.
    static FeedbackCrashFinder standard(std::shared_ptr<CommandRunner> runner);

    // The newest report of either source, or none.
    std::optional<FeedbackCrashReport> latest(std::chrono::system_clock::time_point now) const;

    // The report files, newest first (a stable sort: equal dates keep the
    // order they were found in, the first folder's first).
    std::vector<Candidate> candidates(std::chrono::system_clock::time_point now) const;
    // The newest report file that condenses, with its date.
    std::optional<std::pair<FeedbackCrashReport, std::chrono::system_clock::time_point>> latestReportFile(
        std::chrono::system_clock::time_point now) const;
    // The newest core dump of the executables since the cut-off, condensed.
    std::optional<std::pair<FeedbackCrashReport, std::chrono::system_clock::time_point>> latestCoreDump(
        std::chrono::system_clock::time_point now) const;
};

// One entry of `coredumpctl --json=short list`.
struct CoreDumpEntry {
    std::int64_t pid = 0;
    std::int64_t signal = 0;
    std::string executable;
    std::chrono::system_clock::time_point time;
};

// The entries of coredumpctl's JSON list; odd entries skipped, none when it is not JSON.
std::vector<CoreDumpEntry> parseCoreDumpList(const std::string& json);
// A crash record from `coredumpctl info` of one entry: the process, the
// signal, the package's version where the executable names one, and the
// first thread's stack as frame lines.
std::optional<FeedbackCrashReport> condenseCoreDumpInfo(const std::string& info, const CoreDumpEntry& entry);
// Every occurrence of `home` (as a whole path prefix) written as "~".
std::string withoutHomeFolder(const std::string& text, const std::string& home);

}  // namespace vantry
