#include "checkup/CheckupProbes.h"

#include "base/SystemErrorText.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/SystemRoot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

namespace vantry {

namespace {

constexpr std::string_view kHorizontalSpace = " \t";

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

// MARK: - ProcessSampleCache

std::shared_ptr<ProcessSampleCache> ProcessSampleCache::shared() {
    static const auto cache = std::make_shared<ProcessSampleCache>();
    return cache;
}

std::optional<std::vector<CheckupProbes::ProcessSample>> ProcessSampleCache::fresh(Date now) const {
    std::lock_guard guard(lock_);
    if (!held_) return std::nullopt;
    const auto age = std::chrono::duration<double>(now - held_->first).count();
    if (age < 0 || age >= kFreshSeconds) return std::nullopt;
    return held_->second;
}

void ProcessSampleCache::store(Date takenAt, std::vector<CheckupProbes::ProcessSample> rows) {
    std::lock_guard guard(lock_);
    held_ = std::pair(takenAt, std::move(rows));
    ++reads_;
}

long ProcessSampleCache::reads() const {
    std::lock_guard guard(lock_);
    return reads_;
}

// MARK: - Set-up

CheckupProbes::CheckupProbes() : CheckupProbes(Environment{}) {}

CheckupProbes::CheckupProbes(Environment environment) : environment_(std::move(environment)) {
    if (!environment_.runner) environment_.runner = systemCommandRunner();
    if (!environment_.processCache) environment_.processCache = ProcessSampleCache::shared();
    if (!environment_.volumeCapacity) environment_.volumeCapacity = readVolumeCapacity;
    home_ = environment_.home.empty() ? homeFolder() : environment_.home;
}

std::shared_ptr<const CheckupProbes> CheckupProbes::system() {
    static const auto probes = std::make_shared<const CheckupProbes>();
    return probes;
}

std::string CheckupProbes::systemPath(std::string_view absolutePath) const {
    if (environment_.systemRoot.empty()) return SystemRoot::resolve(absolutePath);
    return environment_.systemRoot + std::string(absolutePath);
}

// MARK: - Tools

CheckupProbes::Probed<ShellResult> CheckupProbes::run(const std::string& tool,
                                                      const std::vector<std::string>& arguments) const {
    const std::string located = environment_.toolRoot + tool;
    struct stat info {};
    if (::stat(located.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(located.c_str(), X_OK) != 0) {
        log_.info("{} is not present on this computer", pub(tool));
        return std::unexpected(ProbeError::toolMissing(tool));
    }
    ShellResult result = environment_.runner->run(located, arguments, environment_.limitSeconds);
    if (result.exit == -2) {
        log_.error("{} did not answer within {}s", pub(tool), static_cast<long>(environment_.limitSeconds));
        return std::unexpected(ProbeError::toolTimedOut(tool));
    }
    return result;
}

CheckupProbes::Probed<std::string> CheckupProbes::toolOutput(const std::string& tool,
                                                             const std::vector<std::string>& arguments,
                                                             bool requireSuccess) const {
    auto result = run(tool, arguments);
    if (!result) return std::unexpected(result.error());
    std::string answer = result->out.empty() ? result->err : result->out;
    if (!requireSuccess) return answer;
    if (result->exit != 0) {
        log_.error("{} exited {} rather than answering", pub(tool), result->exit);
        const std::string& said = trimmedView(result->err).empty() ? result->out : result->err;
        return std::unexpected(ProbeError::toolFailed(tool, result->exit, firstLine(said)));
    }
    if (trimmedView(answer).empty()) {
        log_.error("{} exited cleanly and printed nothing", pub(tool));
        return std::unexpected(ProbeError::unrecognisedOutput(tool, "(no output)"));
    }
    return answer;
}

std::string CheckupProbes::firstLine(std::string_view text) {
    auto lines = splitNonEmpty(text, '\n');
    return lines.empty() ? std::string("(no output)") : std::string(lines.front());
}

bool CheckupProbes::containsIgnoringCase(std::string_view text, std::string_view phrase) {
    icu::UnicodeString folded = unicodeOf(text);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    icu::UnicodeString needle = unicodeOf(phrase);
    needle.foldCase(U_FOLD_CASE_DEFAULT);
    return folded.indexOf(needle) >= 0;
}

// MARK: - Folders

bool CheckupProbes::isMissingFile(int error) { return error == ENOENT; }

CheckupProbes::Probed<std::vector<CheckupProbes::FolderEntry>> CheckupProbes::listDirectory(
    const std::string& path, bool withModificationDates) const {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) {
        const int error = errno;
        if (isMissingFile(error)) return std::vector<FolderEntry>{};
        const std::string reason = systemErrorText(error);
        log_.error("{} could not be listed: {}", pub(path), pub(reason));
        return std::unexpected(ProbeError::pathUnreadable(path, reason));
    }
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        FolderEntry found{path + "/" + std::string(name), std::nullopt};
        if (withModificationDates) {
            struct stat info {};
            if (::lstat(found.path.c_str(), &info) == 0) {
                found.modified = Date(std::chrono::duration_cast<Date::duration>(
                    std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
            }
        }
        entries.push_back(std::move(found));
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.path < b.path; });
    return entries;
}

// MARK: - Readings

CheckupProbes::Probed<std::vector<CheckupProbes::HostsRedirect>> CheckupProbes::hostsRedirects(
    const std::vector<std::string>& ownNames) const {
    auto contents = readWholeFile(systemPath("/etc/hosts"));
    if (!contents) {
        const std::string reason = systemErrorText(contents.error());
        log_.error("{} could not be read: {}", pub("/etc/hosts"), pub(reason));
        return std::unexpected(ProbeError::pathUnreadable("/etc/hosts", reason));
    }
    static const std::set<std::string_view> kOrdinary{"127.0.0.1", "::1",       "0.0.0.0", "255.255.255.255",
                                                      "fe80::1%lo0", "127.0.1.1"};
    std::set<std::string> own;
    std::set<std::string> shortNames;
    for (const auto& name : ownNames) {
        own.insert(asciiLower(name));
        if (name.find('.') == std::string::npos) shortNames.insert(asciiLower(name));
    }
    std::vector<HostsRedirect> redirected;
    for (auto raw : splitNonEmpty(*contents, '\n')) {
        auto line = raw.substr(0, raw.find('#'));
        auto fields = splitWords(line, kHorizontalSpace);
        if (fields.size() < 2 || kOrdinary.contains(fields.front())) continue;
        std::vector<std::string> carried;
        for (std::size_t index = 1; index < fields.size(); ++index)
            if (shortNames.contains(asciiLower(fields[index]))) carried.push_back(asciiLower(fields[index]));
        auto ownOnThisLine = [&carried](const std::string& lower) {
            return std::any_of(carried.begin(), carried.end(), [&lower](const std::string& name) {
                return lower.size() > name.size() + 1 && lower.starts_with(name) && lower[name.size()] == '.';
            });
        };
        for (std::size_t index = 1; index < fields.size(); ++index) {
            if (fields[index].find('.') == std::string_view::npos) continue;
            const std::string lower = asciiLower(fields[index]);
            if (own.contains(lower) || ownOnThisLine(lower)) continue;
            redirected.push_back(HostsRedirect{std::string(fields[index]), std::string(fields.front())});
        }
    }
    return redirected;
}

CheckupProbes::Probed<CheckupProbes::VolumeFigures> CheckupProbes::startupVolumeCapacity() const {
    auto capacity = environment_.volumeCapacity(systemPath("/"));
    if (!capacity) {
        return std::unexpected(ProbeError::unrecognisedOutput("statvfs", "the volume withheld a capacity key"));
    }
    // statvfs has one figure for what may still be written: it stands for the
    // important-usage and the plain available capacity alike.
    const auto available = static_cast<std::int64_t>(capacity->availableBytes);
    return VolumeFigures{available, static_cast<std::int64_t>(capacity->totalBytes), 0};
}

CheckupProbes::Probed<CheckupProbes::LaunchPlists> CheckupProbes::launchPlists() const {
    auto plists = [this](const std::string& folder) -> Probed<std::vector<std::string>> {
        auto listed = listDirectory(folder);
        if (!listed) return std::unexpected(listed.error());
        std::vector<std::string> kept;
        for (const auto& entry : *listed) {
            // A name that is only ".plist" has no extension.
            const std::string_view name = std::string_view(entry.path).substr(entry.path.rfind('/') + 1);
            if (name.size() > 6 && name.ends_with(".plist")) kept.push_back(entry.path);
        }
        return kept;
    };
    LaunchPlists found;
    auto user = plists(home_ + "/Library/LaunchAgents");
    if (!user) return std::unexpected(user.error());
    found.user = std::move(*user);
    for (const char* folder : {"/Library/LaunchAgents", "/Library/LaunchDaemons"}) {
        auto system = plists(systemPath(folder));
        if (!system) return std::unexpected(system.error());
        found.system.insert(found.system.end(), system->begin(), system->end());
    }
    return found;
}

CheckupProbes::Probed<std::vector<CheckupProbes::FolderEntry>> CheckupProbes::diagnosticReports() const {
    std::vector<FolderEntry> reports;
    for (const std::string& folder :
         {home_ + "/Library/Logs/DiagnosticReports", systemPath("/Library/Logs/DiagnosticReports")}) {
        auto listed = listDirectory(folder, true);
        if (!listed) return std::unexpected(listed.error());
        reports.insert(reports.end(), listed->begin(), listed->end());
    }
    return reports;
}

}  // namespace vantry
