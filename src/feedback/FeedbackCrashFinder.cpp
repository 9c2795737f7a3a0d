#include "feedback/FeedbackCrashFinder.h"

#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace vantry {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

const Log& log() {
    static const Log instance("feedback");
    return instance;
}

bool namedForVantry(const std::string& stem) { return stem.starts_with("Vantry") || stem.starts_with("com.vantry."); }

Clock::time_point modified(const struct stat& info) {
    return Clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                             std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// The whole file, opened without following a link and only when it is still
// a regular file of at most the cap.
std::optional<std::string> readReport(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= FeedbackCrashFinder::kMaxReportBytes) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        content = std::move(bytes);
    }
    ::close(fd);
    return content;
}


void removeHome(FeedbackCrashReport& report, const std::string& home) {
    if (home.empty() || home == "/") return;
    for (std::string* field : {&report.process, &report.occurred, &report.version, &report.osVersion,
                               &report.exception, &report.termination}) {
        *field = withoutHomeFolder(*field, home);
    }
    for (std::string& frame : report.frames) frame = withoutHomeFolder(frame, home);
}

std::string afterColon(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    std::size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    return line.substr(start);
}

std::string trimmedLine(const std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::size_t end = line.size();
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    return line.substr(start, end - start);
}

// "#3  0x00007f1c raise (libc.so.6 + 0x3c4ac)" as "3  libc.so.6  raise",
// or "3  vantry  + 4660" without a symbol.
std::optional<std::string> frameLine(const std::string& raw, std::size_t position) {
    const std::string line = trimmedLine(raw);
    if (!line.starts_with('#')) return std::nullopt;
    std::size_t at = line.find(' ');
    if (at == std::string::npos) return std::nullopt;
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t addressEnd = line.find(' ', at);
    if (addressEnd == std::string::npos) return std::nullopt;
    std::string rest = trimmedLine(line.substr(addressEnd));
    std::string symbol = rest;
    std::string module = "?";
    std::optional<unsigned long long> offset;
    if (const std::size_t open = rest.rfind(" ("); open != std::string::npos && rest.back() == ')') {
        symbol = trimmedLine(rest.substr(0, open));
        const std::string inside = rest.substr(open + 2, rest.size() - open - 3);
        const std::size_t plus = inside.find(" + ");
        std::string path = plus == std::string::npos ? inside : inside.substr(0, plus);
        if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) path = path.substr(slash + 1);
        if (!path.empty()) module = path;
        if (plus != std::string::npos) {
            try {
                offset = std::stoull(inside.substr(plus + 3), nullptr, 16);
            } catch (...) {
                offset.reset();
            }
        }
    }
    std::string location;
    if (!symbol.empty() && symbol != "n/a") location = symbol;
    else location = "+ " + std::to_string(offset.value_or(0));
    return std::to_string(position) + "  " + module + "  " + location;
}

}  // namespace

std::string withoutHomeFolder(const std::string& text, const std::string& home) {
    if (home.empty() || home == "/") return text;
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(home, at);
        if (found == std::string::npos) break;
        const std::size_t after = found + home.size();
        const bool whole = after == text.size() || text[after] == '/' || text[after] == ' ' || text[after] == ')';
        out.append(text, at, found - at);
        out += whole ? "~" : home;
        at = after;
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::vector<std::string> FeedbackCrashFinder::defaultDirectories() {
    return {homeFolder() + "/Library/Logs/DiagnosticReports", SystemRoot::resolve("/Library/Logs/DiagnosticReports")};
}

std::vector<std::string> FeedbackCrashFinder::defaultExecutables() {
    std::vector<std::string> paths;
    std::error_code error;
    const fs::path own = fs::read_symlink("/proc/self/exe", error);
    if (!error && !own.empty()) paths.push_back(own.string());
    for (const char* installed : {"/usr/bin/vantry", "/usr/libexec/vantry/com.vantry.bellows"}) {
        if (std::find(paths.begin(), paths.end(), installed) == paths.end()) paths.emplace_back(installed);
    }
    return paths;
}

FeedbackCrashFinder FeedbackCrashFinder::standard(std::shared_ptr<CommandRunner> runner) {
    FeedbackCrashFinder finder;
    finder.directories = defaultDirectories();
    finder.executables = defaultExecutables();
    finder.runner = std::move(runner);
    finder.home = homeFolder();
    return finder;
}

std::vector<FeedbackCrashFinder::Candidate> FeedbackCrashFinder::candidates(Clock::time_point now) const {
    const Clock::time_point cutoff = now - freshness;
    std::vector<Candidate> found;
    for (const std::string& directory : directories) {
        std::error_code error;
        fs::directory_iterator entries(directory, error);
        if (error) {
            log().debug("no crash reports to read at {}", directory);
            continue;
        }
        for (const fs::directory_entry& entry : entries) {
            const fs::path path = entry.path();
            const std::string name = path.filename().string();
            if (name.starts_with('.')) continue;
            if (path.extension().string() != ".ips") continue;
            if (!namedForVantry(path.stem().string())) continue;
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0) continue;
            if (!S_ISREG(info.st_mode)) continue;
            if (modified(info) < cutoff) continue;
            if (static_cast<std::uintmax_t>(info.st_size) > kMaxReportBytes) continue;
            found.push_back({path.string(), modified(info)});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    return found;
}

std::optional<std::pair<FeedbackCrashReport, Clock::time_point>> FeedbackCrashFinder::latestReportFile(
    Clock::time_point now) const {
    for (const Candidate& candidate : candidates(now)) {
        const std::optional<std::string> content = readReport(candidate.path);
        if (!content) continue;
        if (auto report = FeedbackCrashReport::condenseReport(*content, candidate.written)) {
            return std::pair{std::move(*report), candidate.written};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<FeedbackCrashReport, Clock::time_point>> FeedbackCrashFinder::latestCoreDump(
    Clock::time_point now) const {
    if (!runner || executables.empty()) return std::nullopt;
    const auto cutoff = std::chrono::duration_cast<std::chrono::seconds>((now - freshness).time_since_epoch());
    std::optional<CoreDumpEntry> newest;
    for (const std::string& executable : executables) {
        const ShellResult listed = runner->run(
            "coredumpctl",
            {"--no-pager", "--json=short", "--since=@" + std::to_string(cutoff.count()), "list", executable}, 10.0);
        if (toolIsAbsent("coredumpctl", listed)) return std::nullopt;
        if (!listed.succeeded()) continue;  // none kept, or the journal is not readable
        for (const CoreDumpEntry& entry : parseCoreDumpList(listed.out)) {
            if (entry.time < now - freshness) continue;
            if (!newest || entry.time > newest->time) newest = entry;
        }
    }
    if (!newest) return std::nullopt;
    const ShellResult info = runner->run(
        "coredumpctl", {"--no-pager", "info", "COREDUMP_PID=" + std::to_string(newest->pid)}, 10.0);
    std::optional<FeedbackCrashReport> report =
        condenseCoreDumpInfo(info.succeeded() ? info.out : std::string(), *newest);
    if (!report) return std::nullopt;
    return std::pair{std::move(*report), newest->time};
}

std::optional<FeedbackCrashReport> FeedbackCrashFinder::latest(Clock::time_point now) const {
    auto file = latestReportFile(now);
    auto dump = latestCoreDump(now);
    std::optional<FeedbackCrashReport> chosen;
    if (file && (!dump || file->second >= dump->second)) chosen = std::move(file->first);
    else if (dump) chosen = std::move(dump->first);
    if (!chosen) return std::nullopt;
    removeHome(*chosen, home);
    chosen->clean();
    log().info("offering a crash report from {}, {} bytes", chosen->occurred, chosen->transcriptByteCount());
    return chosen;
}

std::vector<CoreDumpEntry> parseCoreDumpList(const std::string& text) {
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return {};
    std::vector<CoreDumpEntry> entries;
    for (const nlohmann::json& item : list) {
        if (!item.is_object()) continue;
        const auto pid = item.find("pid");
        const auto time = item.find("time");
        if (pid == item.end() || !pid->is_number_integer() || time == item.end() || !time->is_number_integer()) {
            continue;
        }
        CoreDumpEntry entry;
        entry.pid = pid->get<std::int64_t>();
        entry.time = Clock::time_point(
            std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(time->get<std::int64_t>())));
        if (const auto sig = item.find("sig"); sig != item.end() && sig->is_number_integer()) {
            entry.signal = sig->get<std::int64_t>();
        }
        if (const auto exe = item.find("exe"); exe != item.end() && exe->is_string()) {
            entry.executable = exe->get<std::string>();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<FeedbackCrashReport> condenseCoreDumpInfo(const std::string& info, const CoreDumpEntry& entry) {
    FeedbackCrashReport report;
    std::string signalName;
    std::vector<std::string> frames;
    bool inStack = false;
    bool stackDone = false;
    std::size_t start = 0;
    while (start <= info.size()) {
        const std::size_t end = info.find('\n', start);
        const std::string line = info.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string trimmed = trimmedLine(line);
        if (trimmed.starts_with("PID:")) {
            const std::size_t open = trimmed.find('(');
            const std::size_t close = trimmed.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open) {
                report.process = trimmed.substr(open + 1, close - open - 1);
            }
        } else if (trimmed.starts_with("Signal:")) {
            const std::size_t open = trimmed.find('(');
            const std::size_t close = trimmed.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open) {
                signalName = trimmed.substr(open + 1, close - open - 1);
            }
        } else if (trimmed.starts_with("Package:")) {
            const std::string package = afterColon(trimmed);
            if (const std::size_t slash = package.find('/'); slash != std::string::npos) {
                report.version = package.substr(slash + 1);
            }
        } else if (trimmed.starts_with("Stack trace of thread")) {
            // The crashing thread comes first; the other threads are left out.
            if (!stackDone) inStack = true;
        } else if (inStack) {
            if (auto frame = frameLine(trimmed, frames.size())) {
                if (frames.size() < FeedbackCrashReport::kMaxFrames) frames.push_back(*frame);
            } else {
                inStack = false;
                stackDone = true;
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (signalName.empty() && entry.signal > 0) {
        if (const char* abbreviation = sigabbrev_np(static_cast<int>(entry.signal))) signalName = abbreviation;
    }
    if (signalName.empty()) return std::nullopt;
    report.exception = "SIG" + signalName;
    if (entry.signal > 0) report.exception += " (" + std::to_string(entry.signal) + ")";
    if (report.process.empty()) {
        report.process = entry.executable.empty() ? "vantry" : fs::path(entry.executable).filename().string();
    }
    report.occurred = localMinuteText(entry.time);
    report.termination = "Dumped core";
    report.frames = std::move(frames);
    report.clean();
    return report;
}

}  // namespace vantry
