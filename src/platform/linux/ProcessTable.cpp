#include "platform/ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace vantry {

namespace {

constexpr std::size_t kMinimumArgumentBuffer = 65536;
constexpr std::size_t kFallbackArgumentBytes = 1048576;
constexpr std::size_t kMaxEnvironmentStrings = 800;
constexpr std::size_t kMaxEnvironmentNameBytes = 64;
constexpr std::string_view kDeletedSuffix = " (deleted)";

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads a small /proc file relative to a folder descriptor into `out`
// (replaced). Returns false when it cannot be opened or read.
bool readSmall(int dirFd, const char* relative, std::string& out, std::size_t limit = 1 << 16) {
    Fd fd(::openat(dirFd, relative, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    out.clear();
    char chunk[4096];
    while (out.size() < limit) {
        ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) break;
        out.append(chunk, static_cast<std::size_t>(count));
    }
    return true;
}

// Reads a whole file into buffer[offset, ...), at most `limit` bytes,
// doubling the buffer when it fills; the old storage is wiped before it is
// let go, since it may hold another process's environment. Returns the byte
// count or -1.
long readInto(int dirFd, const char* relative, std::vector<char>& buffer, std::size_t offset, std::size_t limit) {
    Fd fd(::openat(dirFd, relative, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return -1;
    std::size_t used = offset;
    while (true) {
        if (used == buffer.size()) {
            if (used - offset >= limit) break;
            std::vector<char> larger(std::max<std::size_t>(buffer.size() * 2, 4096));
            std::copy(buffer.begin(), buffer.end(), larger.begin());
            if (!buffer.empty()) ::explicit_bzero(buffer.data(), buffer.size());
            buffer.swap(larger);
        }
        std::size_t room = std::min(buffer.size() - used, limit - (used - offset));
        ssize_t count = ::read(fd.get(), buffer.data() + used, room);
        if (count < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
        if (used - offset >= limit) break;
    }
    return static_cast<long>(used - offset);
}

std::string readLinkAt(int dirFd, const char* relative) {
    char target[4096];
    ssize_t length = ::readlinkat(dirFd, relative, target, sizeof target);
    if (length <= 0) return {};
    std::string path(target, static_cast<std::size_t>(length));
    if (path.ends_with(kDeletedSuffix)) path.resize(path.size() - kDeletedSuffix.size());
    return path;
}

template <class T>
T parseNumber(std::string_view text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// PF_KTHREAD in the stat flags (field 9).
constexpr std::uint32_t kKernelThreadFlag = 0x00200000;

struct StatLine {
    std::string comm;
    pid_t ppid = 0;
    std::uint32_t flags = 0;
    std::uint64_t majflt = 0;
    std::uint64_t utime = 0;
    std::uint64_t stime = 0;
    std::uint64_t starttime = 0;
};

// "pid (comm) state ppid ..." where comm may hold spaces and parentheses, so
// the fields are counted from the last ')'.
std::optional<StatLine> parseStat(std::string_view text) {
    auto open = text.find('(');
    auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    StatLine line;
    line.comm = std::string(text.substr(open + 1, close - open - 1));
    std::size_t position = close + 1;
    int field = 2;
    while (position < text.size() && field < 22) {
        while (position < text.size() && text[position] == ' ') ++position;
        std::size_t end = text.find(' ', position);
        if (end == std::string_view::npos) end = text.size();
        ++field;
        std::string_view value = text.substr(position, end - position);
        switch (field) {
            case 4: line.ppid = parseNumber<pid_t>(value); break;
            case 9: line.flags = parseNumber<std::uint32_t>(value); break;
            case 12: line.majflt = parseNumber<std::uint64_t>(value); break;
            case 14: line.utime = parseNumber<std::uint64_t>(value); break;
            case 15: line.stime = parseNumber<std::uint64_t>(value); break;
            case 22: line.starttime = parseNumber<std::uint64_t>(value); break;
            default: break;
        }
        position = end;
    }
    if (field < 22) return std::nullopt;
    return line;
}

struct StatusFields {
    std::optional<uid_t> realUid;
    std::optional<uid_t> effectiveUid;
    std::uint64_t vmRssKiB = 0;
    std::uint64_t rssAnonKiB = 0;
    std::uint64_t vmSwapKiB = 0;
};

std::string_view afterKey(std::string_view line, std::string_view key) {
    std::string_view rest = line.substr(key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
}

StatusFields parseStatus(std::string_view text) {
    StatusFields fields;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        if (line.starts_with("Uid:")) {
            std::string_view rest = afterKey(line, "Uid:");
            fields.realUid = parseNumber<uid_t>(rest);
            auto gap = rest.find_first_of(" \t");
            if (gap != std::string_view::npos) {
                rest.remove_prefix(gap);
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
                fields.effectiveUid = parseNumber<uid_t>(rest);
            }
        } else if (line.starts_with("VmRSS:")) {
            fields.vmRssKiB = parseNumber<std::uint64_t>(afterKey(line, "VmRSS:"));
        } else if (line.starts_with("RssAnon:")) {
            fields.rssAnonKiB = parseNumber<std::uint64_t>(afterKey(line, "RssAnon:"));
        } else if (line.starts_with("VmSwap:")) {
            fields.vmSwapKiB = parseNumber<std::uint64_t>(afterKey(line, "VmSwap:"));
        }
        position = end + 1;
    }
    return fields;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (i < text.size()) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t minimum;
        std::uint32_t code;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string upperCased(std::string_view name) {
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string upper(name);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return upper;
    }
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

bool isDecimal(const char* name) {
    if (!*name) return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

}  // namespace

ProcessTable::ProcessTable(std::string procRoot) : root_(std::move(procRoot)) {
    while (root_.size() > 1 && root_.ends_with('/')) root_.pop_back();
}

const ProcessTable& ProcessTable::system() {
    static const ProcessTable table;
    return table;
}

const std::vector<std::string_view>& ProcessTable::apiKeyEnvNames() {
    static const std::vector<std::string_view> names{
        "ANTHROPIC_API_KEY",  "OPENAI_API_KEY",     "AZURE_OPENAI_API_KEY",
        "XAI_API_KEY",        "GROK_API_KEY",       "GEMINI_API_KEY",
        "GOOGLE_GENERATIVE_AI_API_KEY", "GROQ_API_KEY", "MISTRAL_API_KEY",
        "COHERE_API_KEY",     "DEEPSEEK_API_KEY",   "OPENROUTER_API_KEY",
        "PERPLEXITY_API_KEY", "TOGETHER_API_KEY",   "TOGETHERAI_API_KEY",
        "FIREWORKS_API_KEY",  "REPLICATE_API_TOKEN", "HUGGINGFACE_API_KEY",
        "HF_TOKEN",           "AWS_BEARER_TOKEN_BEDROCK"};
    return names;
}

std::optional<std::int64_t> ProcessTable::bootTime() const {
    std::string text;
    Fd rootFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd.valid() || !readSmall(rootFd.get(), "stat", text, 1 << 20)) return std::nullopt;
    auto at = text.find("\nbtime ");
    if (at == std::string::npos) return std::nullopt;
    return parseNumber<std::int64_t>(std::string_view(text).substr(at + 7));
}

long ProcessTable::clockTicksPerSecond() {
    static const long ticks = [] {
        long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? value : 100L;
    }();
    return ticks;
}

std::size_t ProcessTable::maxArgumentBytes() {
    long value = ::sysconf(_SC_ARG_MAX);
    return value < 1 ? kFallbackArgumentBytes : static_cast<std::size_t>(value);
}

std::size_t ProcessTable::pageSize() {
    long value = ::sysconf(_SC_PAGESIZE);
    return value > 0 ? static_cast<std::size_t>(value) : 4096;
}

bool ProcessTable::isKernelTable() const {
    struct statfs info {};
    constexpr decltype(info.f_type) kProcMagic = 0x9fa0;
    return ::statfs(root_.c_str(), &info) == 0 && info.f_type == kProcMagic;
}

ProcessFiles::~ProcessFiles() { close(); }

ProcessFiles::ProcessFiles(ProcessFiles&& other) noexcept
    : stat_(std::exchange(other.stat_, -1)), status_(std::exchange(other.status_, -1)) {}

ProcessFiles& ProcessFiles::operator=(ProcessFiles&& other) noexcept {
    if (this != &other) {
        close();
        stat_ = std::exchange(other.stat_, -1);
        status_ = std::exchange(other.status_, -1);
    }
    return *this;
}

void ProcessFiles::close() {
    if (stat_ >= 0) ::close(stat_);
    if (status_ >= 0) ::close(status_);
    stat_ = status_ = -1;
}

ProcessFolder::ProcessFolder(const ProcessTable& table, pid_t pid) : table_(table), pid_(pid) {}

ProcessFolder::~ProcessFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int ProcessFolder::folder() const {
    if (!opened_) {
        opened_ = true;
        if (pid_ < 1) return fd_;
        char path[4200];
        std::snprintf(path, sizeof path, "%s/%d", table_.root().c_str(), pid_);
        fd_ = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return fd_;
}

namespace {

// A stat or status file from its start. Each is made whole by one show of the
// kernel, so a read that does not fill the buffer has reached the end.
bool readRecordText(int fd, std::string& out) {
    if (out.capacity() < 4096) out.reserve(4096);
    out.resize(out.capacity());
    std::size_t used = 0;
    while (true) {
        const ssize_t count = ::pread(fd, out.data() + used, out.size() - used, static_cast<off_t>(used));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        used += static_cast<std::size_t>(count);
        if (used < out.size() || used >= (1u << 20)) break;
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return used > 0;
}

}  // namespace

bool ProcessFolder::readRecordFile(int* held, const char* name, std::string& out) const {
    if (held && *held >= 0) {
        if (readRecordText(*held, out)) return true;
        // The process it was opened for has ended: the id may be another's now.
        ::close(*held);
        *held = -1;
    }
    if (folder() < 0) return false;
    Fd fd(::openat(fd_, name, O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || !readRecordText(fd.get(), out)) return false;
    if (held) *held = fd.release();
    return true;
}

std::optional<KProc> ProcessFolder::record(std::optional<std::int64_t> boot, ProcessFiles* files) const {
    thread_local std::string text;
    if (!readRecordFile(files ? &files->stat_ : nullptr, "stat", text)) return std::nullopt;
    auto stat = parseStat(text);
    if (!stat) return std::nullopt;
    // A kernel thread runs as root with no memory of its own: its status
    // (the dearest file of a scan, and half the table) says nothing more.
    StatusFields status;
    if (stat->flags & kKernelThreadFlag) {
        status.effectiveUid = 0;
    } else {
        if (!readRecordFile(files ? &files->status_ : nullptr, "status", text)) return std::nullopt;
        status = parseStatus(text);
        if (!status.effectiveUid) return std::nullopt;
    }

    KProc record;
    record.pid = pid_;
    record.ppid = stat->ppid;
    record.uid = *status.effectiveUid;
    record.comm = std::move(stat->comm);
    record.startTime = stat->starttime;
    record.kernelThread = (stat->flags & kKernelThreadFlag) != 0;
    const long ticks = ProcessTable::clockTicksPerSecond();
    if (boot) {
        double seconds = static_cast<double>(*boot) + static_cast<double>(stat->starttime) / static_cast<double>(ticks);
        if (seconds > 0) {
            record.startedAt = std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
        }
    }
    std::uint64_t cpuTicks = stat->utime + stat->stime;
    record.task = ProcessTaskCounters{status.vmRssKiB * 1024,
                                      cpuTicks * (1'000'000'000ull / static_cast<std::uint64_t>(ticks))};
    record.usage = ProcessUsageCounters{std::nullopt, stat->majflt, (status.rssAnonKiB + status.vmSwapKiB) * 1024};
    return record;
}

std::string ProcessFolder::executablePath() const { return folder() < 0 ? std::string() : readLinkAt(fd_, "exe"); }

std::optional<std::string> ProcessFolder::workingDirectory() const {
    if (folder() < 0) return std::nullopt;
    std::string path = readLinkAt(fd_, "cwd");
    if (path.empty()) return std::nullopt;
    return path;
}

ProcessArguments ProcessFolder::arguments(std::vector<char>& buffer) const {
    if (folder() < 0) return {};
    if (buffer.size() < kMinimumArgumentBuffer) buffer.assign(kMinimumArgumentBuffer, 0);
    const std::size_t limit = ProcessTable::maxArgumentBytes();
    long argumentBytes = readInto(fd_, "cmdline", buffer, 0, limit);
    if (argumentBytes < 0) return {};
    auto used = static_cast<std::size_t>(argumentBytes);
    long environmentBytes = readInto(fd_, "environ", buffer, used, limit);
    std::size_t environmentSize = environmentBytes > 0 ? static_cast<std::size_t>(environmentBytes) : 0;
    auto parsed = ProcessTable::parseProcessArguments(std::string_view(buffer.data(), used),
                                                      std::string_view(buffer.data() + used, environmentSize));
    // Other processes' environment values never outlive the parse.
    if (environmentSize > 0) ::explicit_bzero(buffer.data() + used, environmentSize);
    return parsed;
}

std::vector<KProc> ProcessTable::readProcessTable() const {
    std::vector<KProc> records;
    auto pids = listAllPids();
    records.reserve(pids.size());
    auto boot = bootTime();
    for (pid_t pid : pids) {
        if (auto record = ProcessFolder(*this, pid).record(boot)) records.push_back(std::move(*record));
    }
    return records;
}

std::optional<KProc> ProcessTable::readProcess(pid_t pid) const {
    if (pid < 1) return std::nullopt;
    return ProcessFolder(*this, pid).record(bootTime());
}

std::vector<pid_t> ProcessTable::listAllPids() const {
    std::vector<pid_t> pids;
    DIR* folder = ::opendir(root_.c_str());
    if (!folder) return pids;
    while (dirent* entry = ::readdir(folder)) {
        if (!isDecimal(entry->d_name)) continue;
        long pid = std::strtol(entry->d_name, nullptr, 10);
        if (pid >= 1 && pid <= 0x7fffffff) pids.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(folder);
    // /proc lists in pid order; a recorded tree may not, so keep the kernel's.
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::string ProcessTable::readExecutablePath(pid_t pid) const { return ProcessFolder(*this, pid).executablePath(); }

std::optional<std::string> ProcessTable::readWorkingDirectory(pid_t pid) const {
    return ProcessFolder(*this, pid).workingDirectory();
}

std::string ProcessTable::readControlGroup(pid_t pid) const {
    if (pid < 1) return {};
    std::string text;
    std::string path = root_ + "/" + std::to_string(pid) + "/cgroup";
    if (!readSmall(AT_FDCWD, path.c_str(), text)) return {};
    // "0::<path>" is the unified hierarchy; without it the last line's path.
    std::string found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        auto second = line.find(':', line.find(':') + 1);
        if (second == std::string_view::npos) continue;
        found = std::string(line.substr(second + 1));
        if (line.starts_with("0::")) break;
    }
    return found;
}

std::optional<uid_t> ProcessTable::readRealUid(pid_t pid) const {
    if (pid < 1) return std::nullopt;
    std::string text;
    std::string path = root_ + "/" + std::to_string(pid) + "/status";
    if (!readSmall(AT_FDCWD, path.c_str(), text)) return std::nullopt;
    return parseStatus(text).realUid;
}

ProcessArguments ProcessTable::readProcessArguments(pid_t pid, std::vector<char>& buffer) const {
    return ProcessFolder(*this, pid).arguments(buffer);
}

ProcessArguments ProcessTable::parseProcessArguments(std::string_view cmdline, std::string_view environment) {
    ProcessArguments result;
    std::size_t position = 0;
    bool first = true;
    while (position < cmdline.size()) {
        std::size_t end = cmdline.find('\0', position);
        if (end == std::string_view::npos) end = cmdline.size();
        std::string_view argument = cmdline.substr(position, end - position);
        if (!argument.empty() && isValidUtf8(argument)) {
            if (!first) result.text += ' ';
            result.text.append(argument);
            first = false;
        }
        position = end + 1;
    }

    static const std::unordered_set<std::string_view> keyNames(apiKeyEnvNames().begin(), apiKeyEnvNames().end());
    position = 0;
    for (std::size_t examined = 0; examined < kMaxEnvironmentStrings && position < environment.size(); ++examined) {
        std::size_t end = environment.find('\0', position);
        if (end == std::string_view::npos) end = environment.size();
        std::string_view entry = environment.substr(position, end - position);
        position = end + 1;
        auto equals = entry.find('=');
        if (entry.empty() || equals == std::string_view::npos) continue;
        std::string_view name = entry.substr(0, equals);
        if (name.size() > kMaxEnvironmentNameBytes || !isValidUtf8(name)) continue;
        // Most names are ASCII: upper-cased in place of a string made per name.
        std::array<char, kMaxEnvironmentNameBytes> upper{};
        bool ascii = true;
        for (std::size_t i = 0; i < name.size() && ascii; ++i) {
            const char c = name[i];
            ascii = static_cast<unsigned char>(c) < 0x80;
            upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        const bool known = ascii ? keyNames.contains(std::string_view(upper.data(), name.size()))
                                 : keyNames.contains(upperCased(name));
        if (!known) continue;
        if (std::find(result.apiKeyNames.begin(), result.apiKeyNames.end(), name) == result.apiKeyNames.end()) {
            result.apiKeyNames.emplace_back(name);
        }
    }
    return result;
}

void ProcessTable::forEachOpenDescriptor(pid_t pid, const std::function<bool(const OpenDescriptor&)>& visit) const {
    if (pid < 1) return;
    std::string folder = root_ + "/" + std::to_string(pid) + "/fd";
    Fd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return;
    DIR* listing = ::fdopendir(::dup(folderFd.get()));
    if (!listing) return;
    std::vector<int> fds;
    while (dirent* entry = ::readdir(listing)) {
        if (isDecimal(entry->d_name)) fds.push_back(static_cast<int>(std::strtol(entry->d_name, nullptr, 10)));
    }
    ::closedir(listing);
    std::sort(fds.begin(), fds.end());
    for (int fd : fds) {
        OpenDescriptor descriptor{fd, readLinkAt(folderFd.get(), std::to_string(fd).c_str())};
        if (descriptor.path.empty()) continue;
        if (!visit(descriptor)) return;
    }
}

std::optional<int> ProcessTable::descriptorFlags(pid_t pid, int fd) const {
    std::string text;
    std::string path = root_ + "/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd);
    if (!readSmall(AT_FDCWD, path.c_str(), text)) return std::nullopt;
    auto at = text.find("flags:");
    if (at == std::string::npos) return std::nullopt;
    std::string_view rest = afterKey(std::string_view(text).substr(at), "flags:");
    int flags = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), flags, 8);
    if (error != std::errc()) return std::nullopt;
    return flags;
}

bool ProcessTable::descriptorIsRegularFile(pid_t pid, int fd) const {
    std::string path = root_ + "/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ProcessTable::readMappedPaths(pid_t pid, std::size_t maxRegions) const {
    std::vector<std::string> paths;
    if (pid < 1) return paths;
    std::string text;
    std::string file = root_ + "/" + std::to_string(pid) + "/maps";
    if (!readSmall(AT_FDCWD, file.c_str(), text, 256u << 20)) return paths;
    std::size_t position = 0;
    std::size_t regions = 0;
    while (position < text.size() && regions < maxRegions) {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + position, end - position);
        position = end + 1;
        ++regions;
        // address perms offset dev inode [path]
        std::size_t cursor = 0;
        for (int field = 0; field < 5 && cursor != std::string_view::npos; ++field) {
            cursor = line.find(' ', cursor);
            if (cursor != std::string_view::npos) cursor = line.find_first_not_of(' ', cursor);
        }
        if (cursor == std::string_view::npos) continue;
        std::string_view path = line.substr(cursor);
        if (!path.starts_with('/')) continue;
        if (path.ends_with(kDeletedSuffix)) path.remove_suffix(kDeletedSuffix.size());
        paths.emplace_back(path);
    }
    return paths;
}

}  // namespace vantry
