#include "platform/HostKernel.h"
#include "base/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vantry {

namespace {

template <class T>
bool parseNumber(std::string_view text, T& value) {
    text = trimmedView(text);
    std::optional<T> parsed;
    if constexpr (std::is_integral_v<T>) {
        parsed = wholeNumber<T>(text);
    } else {
        parsed = decimalNumber(text);
    }
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// The next whitespace-separated word of `text`, consumed.
std::string_view nextWord(std::string_view& text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n') ++end;
    auto word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

// The line of `text` that starts with `key` (followed by a space, tab or ':').
std::optional<std::string_view> lineStartingWith(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(at, end - at);
        if (line.size() > key.size() && line.starts_with(key) &&
            (line[key.size()] == ' ' || line[key.size()] == '\t' || line[key.size()] == ':')) {
            return line.substr(key.size());
        }
        at = end + 1;
    }
    return std::nullopt;
}

// "key\t: value" lines of /proc/cpuinfo.
std::optional<std::string> cpuinfoValue(std::string_view text, std::string_view key) {
    auto line = lineStartingWith(text, key);
    if (!line) return std::nullopt;
    auto colon = line->find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto value = trimmedView(line->substr(colon + 1));
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

std::string unquote(std::string_view value) {
    value = trimmedView(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::string out;
    out.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (value[index] == '\\' && index + 1 < value.size()) ++index;
        out.push_back(value[index]);
    }
    return out;
}

}  // namespace

std::string underRoot(std::string_view root, std::string_view absolutePath) {
    std::string path;
    if (!root.empty() && root != "/") {
        path.assign(root);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
    }
    path.append(absolutePath);
    return path;
}

std::optional<std::string> readKernelFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string contents;
    char buffer[4096];
    while (true) {
        auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
        // Kernel files are small; a runaway file is not one of ours.
        if (contents.size() > (1u << 22)) break;
    }
    ::close(fd);
    return contents;
}

KernelFileReader::KernelFileReader(std::string path) : path_(std::move(path)) {}

KernelFileReader::~KernelFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string_view> KernelFileReader::read() {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return std::nullopt;
    if (buffer_.size() < 4096) buffer_.resize(4096);
    std::size_t used = 0;
    while (true) {
        if (used == buffer_.size()) {
            // Kernel files are small; a runaway file is not one of ours.
            if (buffer_.size() >= (1u << 22)) break;
            buffer_.resize(buffer_.size() * 2);
        }
        const auto count = ::pread(fd_, buffer_.data() + used, buffer_.size() - used, static_cast<off_t>(used));
        if (count < 0) {
            if (errno == EINTR) continue;
            ::close(fd_);
            fd_ = -1;
            return std::nullopt;
        }
        if (count == 0) break;
        used += static_cast<std::size_t>(count);
    }
    return std::string_view(buffer_.data(), used);
}

std::optional<CpuLoadTicks> readCpuLoadTicks(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/stat"));
    if (!text) return std::nullopt;
    return parseCpuLoadTicks(*text);
}

std::optional<CpuLoadTicks> parseCpuLoadTicks(std::string_view text) {
    auto line = lineStartingWith(text, "cpu");
    if (!line) return std::nullopt;
    // user nice system idle iowait irq softirq steal (guest time is already
    // inside user and nice).
    std::uint64_t values[8] = {};
    std::string_view rest = *line;
    int found = 0;
    for (; found < 8; ++found) {
        auto word = nextWord(rest);
        if (word.empty()) break;
        if (!parseNumber(word, values[found])) return std::nullopt;
    }
    if (found < 4) return std::nullopt;
    CpuLoadTicks ticks;
    ticks.user = values[0];
    ticks.nice = values[1];
    ticks.system = values[2] + values[5] + values[6] + values[7];
    ticks.idle = values[3] + values[4];
    return ticks;
}

std::optional<LoadAverages> readLoadAverages(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/loadavg"));
    if (!text) return std::nullopt;
    return parseLoadAverages(*text);
}

std::optional<LoadAverages> parseLoadAverages(std::string_view text) {
    std::string_view rest = text;
    LoadAverages averages;
    double* fields[] = {&averages.one, &averages.five, &averages.fifteen};
    for (double* field : fields) {
        auto word = nextWord(rest);
        if (!parseNumber(word, *field) || *field < 0) return std::nullopt;
    }
    return averages;
}

std::optional<std::int64_t> readBootTimeSeconds(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/stat"));
    if (!text) return std::nullopt;
    return parseBootTimeSeconds(*text);
}

std::optional<std::int64_t> parseBootTimeSeconds(std::string_view statText) {
    auto line = lineStartingWith(statText, "btime");
    if (!line) return std::nullopt;
    std::int64_t seconds = 0;
    if (!parseNumber(*line, seconds)) return std::nullopt;
    return seconds;
}

std::optional<double> readUptimeSeconds(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/uptime"));
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    double seconds = 0;
    if (!parseNumber(nextWord(rest), seconds) || seconds < 0) return std::nullopt;
    return seconds;
}

std::optional<std::string> readProcessorBrand(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/cpuinfo"));
    if (!text) return std::nullopt;
    for (std::string_view key : {"model name", "Model", "Hardware"}) {
        if (auto value = cpuinfoValue(*text, key)) return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> readPhysicalMemoryBytes(std::string_view root) {
    auto text = readKernelFile(underRoot(root, "/proc/meminfo"));
    if (!text) return std::nullopt;
    auto line = lineStartingWith(*text, "MemTotal");
    if (!line) return std::nullopt;
    std::string_view rest = line->substr(line->find(':') == std::string_view::npos ? 0 : line->find(':') + 1);
    std::int64_t kilobytes = 0;
    if (!parseNumber(nextWord(rest), kilobytes) || kilobytes < 0) return std::nullopt;
    return kilobytes * 1024;
}

std::optional<std::int64_t> countCpuList(std::string_view list) {
    list = trimmedView(list);
    if (list.empty()) return std::nullopt;
    std::int64_t count = 0;
    while (!list.empty()) {
        auto comma = list.find(',');
        auto range = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        auto dash = range.find('-');
        std::int64_t first = 0;
        std::int64_t last = 0;
        if (dash == std::string_view::npos) {
            if (!parseNumber(range, first)) return std::nullopt;
            last = first;
        } else if (!parseNumber(range.substr(0, dash), first) || !parseNumber(range.substr(dash + 1), last)) {
            return std::nullopt;
        }
        if (first < 0 || last < first) return std::nullopt;
        count += last - first + 1;
    }
    return count;
}

std::optional<std::int64_t> readCpuListCount(std::string_view root, std::string_view relativePath) {
    auto text = readKernelFile(underRoot(root, relativePath));
    if (!text) return std::nullopt;
    return countCpuList(*text);
}

std::optional<std::string> readOperatingSystemName(std::string_view root) {
    for (std::string_view path : {"/etc/os-release", "/usr/lib/os-release"}) {
        auto text = readKernelFile(underRoot(root, path));
        if (!text) continue;
        std::optional<std::string> name;
        std::optional<std::string> pretty;
        std::string_view rest = *text;
        while (!rest.empty()) {
            auto end = rest.find('\n');
            auto line = trimmedView(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.starts_with("PRETTY_NAME=")) pretty = unquote(line.substr(12));
            else if (line.starts_with("NAME=")) name = unquote(line.substr(5));
        }
        if (pretty && !pretty->empty()) return pretty;
        if (name && !name->empty()) return name;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> readProcSysValue(std::string_view name, std::string_view root) {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string relative = "/proc/sys/";
    std::size_t at = 0;
    while (true) {
        auto dot = name.find('.', at);
        auto component = name.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        if (component.empty() || component == "..") return std::nullopt;
        relative.append(component);
        if (dot == std::string_view::npos) break;
        relative.push_back('/');
        at = dot + 1;
    }
    auto text = readKernelFile(underRoot(root, relative));
    if (!text) return std::nullopt;
    if (!text->empty() && text->back() == '\n') text->pop_back();
    return text;
}

}  // namespace vantry
