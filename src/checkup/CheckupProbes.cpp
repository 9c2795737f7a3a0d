#include "checkup/CheckupProbes.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/SystemRoot.h"
#include "system/PowerLog.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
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

// The position of the last occurrence, ASCII letters compared without case.
std::size_t rfindIgnoringAsciiCase(std::string_view text, std::string_view needle) {
    return asciiLower(text).rfind(asciiLower(needle));
}

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// A whole text read with a fixed pattern in the POSIX English locale and the
// current time zone; nothing unless the pattern covers all of it.
std::optional<Date> parseFixedDate(std::string_view text, const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return std::nullopt;
    format.setLenient(false);
    icu::UnicodeString unicode = unicodeOf(text);
    icu::ParsePosition position(0);
    UDate parsed = format.parse(unicode, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(parsed)));
}

std::optional<double> finiteNumber(std::string_view text) {
    const auto value = decimalNumber(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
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

CheckupProbes::Probed<bool> CheckupProbes::matchPhrases(const std::string& label, std::string_view output,
                                                        const PhraseTable& table) {
    for (const auto& [phrase, answer] : table)
        if (containsIgnoringCase(output, phrase)) return answer;
    const std::string first = firstLine(output);
    Log("checkup").error("{} output not recognised: {}", pub(label), pub(first));
    return std::unexpected(ProbeError::unrecognisedOutput(label, first));
}

// MARK: - Folders

bool CheckupProbes::isMissingFile(int error) { return error == ENOENT; }

CheckupProbes::Probed<std::vector<CheckupProbes::FolderEntry>> CheckupProbes::listDirectory(
    const std::string& path, bool withModificationDates) const {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) {
        const int error = errno;
        if (isMissingFile(error)) return std::vector<FolderEntry>{};
        const std::string reason = std::strerror(error);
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

// MARK: - Parsers

CheckupProbes::Probed<Date> CheckupProbes::latestBackupDate(std::string_view answer) {
    const auto trimmedAnswer = trimmedView(answer);
    auto slash = trimmedAnswer.rfind('/');
    const auto component = slash == std::string_view::npos ? trimmedAnswer : trimmedAnswer.substr(slash + 1);
    if (auto date = parseFixedDate(component, "yyyy-MM-dd-HHmmss")) return *date;
    if (auto date = parseFixedDate(component, "yyyy-MM-dd-HHmm")) return *date;
    const std::string first = firstLine(trimmedAnswer);
    Log("checkup").error("tmutil latestbackup named no backup: {}", pub(first));
    return std::unexpected(ProbeError::unrecognisedOutput("/usr/bin/tmutil latestbackup", first));
}

std::optional<std::int64_t> CheckupProbes::integerAfterEquals(std::string_view line) {
    auto equals = line.rfind('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto text = trimmedView(line.substr(equals + 1), kHorizontalSpace);
    return wholeNumber<std::int64_t>(text, 10, PlusSign::allowed);
}

CheckupProbes::Probed<CheckupProbes::ThermalReading> CheckupProbes::thermalReading(std::string_view answer) {
    ThermalReading reading;
    bool recognised = false;
    auto raiseWarning = [&reading](std::int64_t level) {
        reading.thermalWarningLevel = reading.thermalWarningLevel ? std::max(*reading.thermalWarningLevel, level) : level;
    };
    for (auto raw : splitNonEmpty(answer, '\n')) {
        auto line = trimmedView(raw, kHorizontalSpace);
        if (line.empty()) continue;
        if (containsIgnoringCase(line, "has been recorded")) {
            recognised = true;
            if (containsIgnoringCase(line, "No thermal") || containsIgnoringCase(line, "No performance") ||
                containsIgnoringCase(line, "No CPU"))
                continue;
            if (containsIgnoringCase(line, "warning level")) raiseWarning(1);
            continue;
        }
        auto value = integerAfterEquals(line);
        if (!value) continue;
        if (containsIgnoringCase(line, "CPU_Speed_Limit")) {
            reading.cpuSpeedLimit = *value;
            recognised = true;
        } else if (containsIgnoringCase(line, "warning level")) {
            raiseWarning(*value);
            recognised = true;
        }
    }
    if (!recognised) return std::unexpected(ProbeError::unrecognisedOutput("pmset -g therm", firstLine(answer)));
    return reading;
}

CheckupProbes::Probed<bool> CheckupProbes::smartStatusFailing(std::string_view answer) {
    for (auto line : splitNonEmpty(answer, '\n')) {
        if (line.find("SMART Status") == std::string_view::npos) continue;
        auto value = trimmedView(line.substr(line.rfind(':') == std::string_view::npos ? line.size() : line.rfind(':') + 1),
                                 kHorizontalSpace);
        if (value.empty()) continue;
        if (asciiLower(value) == "verified") return false;
        if (containsIgnoringCase(value, "Failing")) return true;
        return std::unexpected(ProbeError::unrecognisedOutput("diskutil info /", "SMART Status: " + std::string(value)));
    }
    return std::unexpected(ProbeError::unrecognisedOutput("diskutil info /", "no SMART Status line"));
}

CheckupProbes::BackupActivity CheckupProbes::backupActivity(std::string_view answer) {
    BackupActivity activity;
    constexpr std::string_view kValueTrim = " \";";
    for (auto raw : splitNonEmpty(answer, '\n')) {
        auto line = trimmedView(raw, kHorizontalSpace);
        auto equals = line.rfind('=');
        auto value = equals == std::string_view::npos ? std::string_view() : trimmedView(line.substr(equals + 1), kValueTrim);
        if (line.starts_with("BackupPhase")) {
            activity.phase = std::string(equals == std::string_view::npos ? trimmedView(line, kValueTrim) : value);
        } else if (line.starts_with("Percent")) {
            if (auto percent = finiteNumber(value); percent && *percent >= 0) activity.percent = *percent;
        }
    }
    activity.running = answer.find("Running = 1") != std::string_view::npos;
    return activity;
}

std::vector<CheckupProbes::ProcessSample> CheckupProbes::parseProcessRows(std::string_view answer) {
    std::vector<ProcessSample> rows;
    auto lines = splitNonEmpty(answer, '\n');
    for (std::size_t index = 1; index < lines.size(); ++index) {
        auto line = trimmedView(lines[index], kHorizontalSpace);
        if (line.empty()) continue;
        auto space = line.find(' ');
        if (space == std::string_view::npos) continue;
        auto cpu = finiteNumber(line.substr(0, space));
        if (!cpu) continue;
        rows.push_back({*cpu, std::string(line.substr(space + 1))});
    }
    return rows;
}

bool CheckupProbes::isLoopbackEndpoint(std::string_view value) {
    auto colon = value.rfind(':');
    if (colon == std::string_view::npos) return false;
    auto host = value.substr(0, colon);
    return host == "[::1]" || host == "::1" || host.ends_with("%lo0]") || host.starts_with("127.");
}

CheckupProbes::ListeningReading CheckupProbes::parseListening(std::string_view output) {
    std::set<std::string> reachable;
    std::set<std::string> loopback;
    std::string program;
    for (auto line : splitNonEmpty(output, '\n')) {
        const char tag = line.front();
        auto value = line.substr(1);
        if (tag == 'c') {
            program = std::string(value);
        } else if (tag == 'n' && !program.empty()) {
            (isLoopbackEndpoint(value) ? loopback : reachable).insert(program);
        }
    }
    ListeningReading reading;
    reading.reachablePrograms.assign(reachable.begin(), reachable.end());
    for (const auto& name : loopback)
        if (!reachable.contains(name)) reading.loopbackOnlyPrograms.push_back(name);
    return reading;
}

// MARK: - Readings

CheckupProbes::Probed<CheckupProbes::DarkWakes> CheckupProbes::darkWakes(Date now, double windowSeconds) const {
    auto answer = toolOutput("/usr/bin/pmset", {"-g", "log"}, true);
    if (!answer) return std::unexpected(answer.error());
    PowerLogReading reading = parsePowerLog(*answer);
    if (!reading.oldest)
        return std::unexpected(ProbeError::unrecognisedOutput("pmset -g log", "no dated lines this build understands"));
    const auto window = std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(windowSeconds));
    DarkWakes wakes;
    wakes.count = std::count_if(reading.darkWakes.begin(), reading.darkWakes.end(),
                                [&](Date wake) { return wake >= now - window; });
    const double covered = std::clamp(std::chrono::duration<double>(now - *reading.oldest).count(), 0.0, windowSeconds);
    wakes.hoursCovered = static_cast<std::int64_t>(std::trunc(covered / 3600.0));
    return wakes;
}

CheckupProbes::Probed<std::vector<CheckupProbes::ProcessSample>> CheckupProbes::processSamples(Date now) const {
    auto& cache = *environment_.processCache;
    if (auto held = cache.fresh(now)) return *held;
    auto answer = toolOutput("/bin/ps", {"-Ao", "pcpu,comm", "-r"}, true);
    if (!answer) return std::unexpected(answer.error());
    auto rows = parseProcessRows(*answer);
    if (rows.empty()) return std::unexpected(ProbeError::unrecognisedOutput("ps", "no process rows"));
    cache.store(now, rows);
    return rows;
}

CheckupProbes::Probed<CheckupProbes::XProtectReading> CheckupProbes::xprotectVersion() const {
    auto answer = toolOutput("/usr/bin/xprotect", {"version"}, true);
    if (!answer) return std::unexpected(answer.error());
    const std::string_view text = *answer;
    auto versionAt = rfindIgnoringAsciiCase(text, "Version:");
    if (versionAt == std::string::npos)
        return std::unexpected(ProbeError::unrecognisedOutput("xprotect", firstLine(text)));
    auto afterVersion = text.substr(versionAt + std::strlen("Version:"));
    auto installedInVersion = asciiLower(afterVersion).find("installed:");
    XProtectReading reading;
    reading.version = trimmed(afterVersion.substr(0, installedInVersion));
    auto installedAt = rfindIgnoringAsciiCase(text, "Installed:");
    auto installedText = installedAt == std::string::npos ? text : text.substr(installedAt + std::strlen("Installed:"));
    // The date is the rest of its line; lines the tool adds after it are not part of it.
    installedText = trimmedView(installedText);
    installedText = installedText.substr(0, installedText.find('\n'));
    reading.installed = parseFixedDate(trimmedView(installedText), "yyyy-MM-dd HH:mm:ss Z");
    return reading;
}

CheckupProbes::Probed<bool> CheckupProbes::authenticatedRootEnabled() const {
    auto answer = toolOutput("/usr/bin/csrutil", {"authenticated-root", "status"}, false);
    if (!answer) return std::unexpected(answer.error());
    return matchPhrases("csrutil authenticated-root", *answer, {{"status: disabled", false}, {"status: enabled", true}});
}

CheckupProbes::Probed<bool> CheckupProbes::spotlightIndexingEnabled(const std::string& volume) const {
    auto answer = toolOutput("/usr/bin/mdutil", {"-s", volume}, true);
    if (!answer) return std::unexpected(answer.error());
    return matchPhrases("mdutil", *answer, {{"Indexing enabled", true}, {"Indexing disabled", false}});
}

CheckupProbes::Probed<std::vector<CheckupProbes::HostsRedirect>> CheckupProbes::hostsRedirects(
    const std::vector<std::string>& ownNames) const {
    auto contents = readWholeFile(systemPath("/etc/hosts"));
    if (!contents) {
        const std::string reason = contents.error().message();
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
        return std::unexpected(ProbeError::unrecognisedOutput("URLResourceValues", "the volume withheld a capacity key"));
    }
    // statvfs has one figure for what may still be written: it stands for the
    // important-usage and the plain available capacity alike.
    const auto available = static_cast<std::int64_t>(capacity->availableBytes);
    return VolumeFigures{available, static_cast<std::int64_t>(capacity->totalBytes), 0};
}

CheckupProbes::Probed<std::int64_t> CheckupProbes::localSnapshotCount() const {
    auto answer = toolOutput("/usr/bin/tmutil", {"listlocalsnapshots", "/"}, true);
    if (!answer) return std::unexpected(answer.error());
    std::int64_t count = 0;
    for (auto line : splitNonEmpty(*answer, '\n'))
        if (line.find("com.apple") != std::string_view::npos) ++count;
    return count;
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

CheckupProbes::Probed<CheckupProbes::ListeningReading> CheckupProbes::listeningPrograms() const {
    auto result = run("/usr/sbin/lsof", {"-nP", "-iTCP", "-sTCP:LISTEN", "+c", "0", "-F", "pcn"});
    if (!result) return std::unexpected(result.error());
    const bool nothingFound = result->exit == 1 && trimmedView(result->err).empty();
    if (result->exit != 0 && !nothingFound) {
        const std::string& said = trimmedView(result->err).empty() ? result->out : result->err;
        return std::unexpected(ProbeError::toolFailed("lsof", result->exit, firstLine(said)));
    }
    return parseListening(result->out);
}

}  // namespace vantry
