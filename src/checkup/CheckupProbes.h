#pragma once

#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "platform/Log.h"
#include "platform/VolumeCapacity.h"
#include "platform/CommandRunner.h"

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// The last process list ps gave, reused for 3 seconds so that checks asking
// in quick succession run ps once. Its lock is never held while ps runs.
class ProcessSampleCache;

// Every probe the checkup's checks read the system with: one runner for the
// command-line tools (one time limit for all of them), a phrase matcher, the
// parsers of the tools' answers and readers of files and folders. Nothing
// here changes the system. Every probe gives a typed reading or a ProbeError
// whose sentence says what went wrong.
//
// Tools are named by their absolute paths and looked up under a tool root,
// files under a system root and the home folder, so tests answer recorded
// outputs through a fake runner without root and without waiting.
class CheckupProbes {
public:
    struct Environment {
        std::shared_ptr<CommandRunner> runner;  // the system's runner when empty
        double limitSeconds = 20;
        std::string toolRoot;    // "" for "/"
        std::string systemRoot;  // "" for SystemRoot's root
        std::string home;        // "" for the user's home folder
        // The capacity of the volume holding a path; statvfs when empty.
        std::function<std::optional<VolumeCapacity>(const std::string&)> volumeCapacity;
        std::shared_ptr<ProcessSampleCache> processCache;  // the shared one when empty
    };

    struct ProcessSample {
        double cpu = 0;    // percent; 100 is one full core
        std::string path;  // ps's command column, spaces kept
        std::optional<uid_t> uid;  // the process's user, where the reading knows it
        std::optional<pid_t> pid;  // where the reading knows it
        friend bool operator==(const ProcessSample&, const ProcessSample&) = default;
    };

    struct BackupActivity {
        bool running = false;
        std::optional<std::string> phase;
        std::optional<double> percent;  // never negative
        friend bool operator==(const BackupActivity&, const BackupActivity&) = default;
    };

    struct ListeningReading {
        std::vector<std::string> reachablePrograms;     // ascending
        std::vector<std::string> loopbackOnlyPrograms;  // ascending, none of the above
        friend bool operator==(const ListeningReading&, const ListeningReading&) = default;
    };

    // A name /etc/hosts points somewhere else, and where.
    struct HostsRedirect {
        std::string name;
        std::string address;
        friend bool operator==(const HostsRedirect&, const HostsRedirect&) = default;
    };

    struct VolumeFigures {
        std::int64_t importantAvailable = 0;
        std::int64_t total = 0;
        std::int64_t purgeable = 0;
        friend bool operator==(const VolumeFigures&, const VolumeFigures&) = default;
    };

    struct LaunchPlists {
        std::vector<std::string> user;
        std::vector<std::string> system;
        friend bool operator==(const LaunchPlists&, const LaunchPlists&) = default;
    };

    struct DarkWakes {
        std::int64_t count = 0;
        std::int64_t hoursCovered = 0;
        friend bool operator==(const DarkWakes&, const DarkWakes&) = default;
    };

    struct FolderEntry {
        std::string path;
        std::optional<Date> modified;  // only when asked for
        friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
    };

    template <class T>
    using Probed = std::expected<T, ProbeError>;

    CheckupProbes();
    explicit CheckupProbes(Environment environment);

    // The probes over the live system.
    static std::shared_ptr<const CheckupProbes> system();

    const Environment& environment() const { return environment_; }
    // A path of the system as read here: under the system root.
    std::string systemPath(std::string_view absolutePath) const;
    const std::string& home() const { return home_; }

    // MARK: Tools

    // Runs a tool by its absolute path with the time limit. A tool that is
    // not there (not executable by this process) starts nothing and is
    // `toolMissing`; one that outlives the limit is `toolTimedOut`; any
    // other result comes back as it is, whatever its status.
    Probed<ShellResult> run(const std::string& tool, const std::vector<std::string>& arguments) const;
    // The tool's answer (standard output, else standard error, untrimmed).
    // With requireSuccess a non-zero status is `toolFailed` and an answer of
    // only white space `unrecognisedOutput` "(no output)".
    Probed<std::string> toolOutput(const std::string& tool, const std::vector<std::string>& arguments,
                                   bool requireSuccess) const;

    // The first non-empty line, or "(no output)".
    static std::string firstLine(std::string_view text);
    // Whether the text contains the phrase, compared with case folded.
    static bool containsIgnoringCase(std::string_view text, std::string_view phrase);

    // MARK: Folders

    // The direct contents of a folder (hidden ones too); a folder that does
    // not exist lists as empty.
    Probed<std::vector<FolderEntry>> listDirectory(const std::string& path, bool withModificationDates = false) const;
    static bool isMissingFile(int error);

    // MARK: Readings

    // The names /etc/hosts points elsewhere. 127.0.1.1 (the Debian line for
    // the machine's own name) and the machine's own names are ordinary, and
    // so is <short>.<domain> on a line that also carries an own short name
    // (a machine naming itself on its own address); text from "#" on is a
    // comment.
    Probed<std::vector<HostsRedirect>> hostsRedirects(const std::vector<std::string>& ownNames = {}) const;
    Probed<VolumeFigures> startupVolumeCapacity() const;
    Probed<LaunchPlists> launchPlists() const;
    Probed<std::vector<FolderEntry>> diagnosticReports() const;

private:
    Environment environment_;
    std::string home_;
    const Log log_{"checkup"};
};

class ProcessSampleCache {
public:
    static std::shared_ptr<ProcessSampleCache> shared();

    // The held list when it was taken at most 3 seconds before `now` (and not
    // after it).
    std::optional<std::vector<CheckupProbes::ProcessSample>> fresh(Date now) const;
    void store(Date takenAt, std::vector<CheckupProbes::ProcessSample> rows);
    long reads() const;

    static constexpr double kFreshSeconds = 3;

private:
    mutable std::mutex lock_;
    std::optional<std::pair<Date, std::vector<CheckupProbes::ProcessSample>>> held_;
    long reads_ = 0;
};

}  // namespace vantry
