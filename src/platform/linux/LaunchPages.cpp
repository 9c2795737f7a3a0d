#include "platform/LaunchPages.h"

#include "base/Text.h"
#include "platform/HostKernel.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace vantry {

namespace {

std::optional<std::uintptr_t> parseHex(std::string_view text) {
    return wholeNumber<std::uintptr_t>(text, 16);
}

// "Rss:   123 kB" -> 123 * 1024.
std::optional<std::size_t> kilobytesAsBytes(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const auto number = leadingWholeNumber<std::size_t>(text);
    if (!number || number->rest != " kB") return std::nullopt;
    return number->value * 1024;
}

std::string_view nextField(std::string_view& line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    auto space = line.find(' ');
    auto field = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space);
    return field;
}

// One entry as read so far; it counts only once its last line (VmFlags) is in.
struct Entry {
    std::optional<ReleasableMapping> mapping;  // unset for a mapping of the wrong kind
    std::optional<std::size_t> rss, anonymous, swap, locked;

    bool releasable(std::string_view flags) const {
        if (!mapping || !rss || !anonymous || !swap || !locked) return false;
        if (*rss == 0 || *anonymous != 0 || *swap != 0 || *locked != 0) return false;
        // Writable, shared, locked, I/O or raw-frame, or huge-page memory.
        for (std::string_view rest = flags; !rest.empty();) {
            auto flag = nextField(rest);
            for (std::string_view refused : {"wr", "sh", "lo", "io", "pf", "ht"}) {
                if (flag == refused) return false;
            }
        }
        return true;
    }
};

// The header line of an entry: "start-end perms offset dev inode [path]".
std::optional<ReleasableMapping> mappingOf(std::string_view line) {
    auto range = nextField(line);
    auto perms = nextField(line);
    nextField(line);  // offset
    nextField(line);  // device
    auto inode = nextField(line);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::string_view path = line;
    auto dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto start = parseHex(range.substr(0, dash));
    auto end = parseHex(range.substr(dash + 1));
    if (!start || !end || *end <= *start) return std::nullopt;
    if (perms != "r--p" && perms != "r-xp") return std::nullopt;
    if (inode == "0" || !path.starts_with('/') || path.starts_with("/dev/") || path.starts_with("/memfd:") ||
        path.ends_with(" (deleted)")) {
        return std::nullopt;
    }
    return ReleasableMapping{*start, *end, 0};
}

bool isHeader(std::string_view line) {
    auto space = line.find(' ');
    auto dash = line.find('-');
    return dash != std::string_view::npos && space != std::string_view::npos && dash < space;
}

bool traced() {
    auto status = readKernelFile("/proc/self/status");
    if (!status) return true;
    auto at = status->find("\nTracerPid:");
    if (at == std::string::npos) return true;
    auto rest = std::string_view(*status).substr(at + 11);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return !rest.starts_with("0\n");
}

}  // namespace

std::vector<ReleasableMapping> releasableMappings(std::string_view smaps) {
    std::vector<ReleasableMapping> found;
    std::optional<Entry> entry;
    std::size_t at = 0;
    while (at < smaps.size()) {
        auto end = smaps.find('\n', at);
        if (end == std::string_view::npos) end = smaps.size();
        auto line = smaps.substr(at, end - at);
        at = end + 1;
        if (isHeader(line)) {
            entry = Entry{mappingOf(line), {}, {}, {}, {}};
            continue;
        }
        if (!entry) continue;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto name = line.substr(0, colon);
        auto value = line.substr(colon + 1);
        if (name == "Rss") entry->rss = kilobytesAsBytes(value);
        else if (name == "Anonymous") entry->anonymous = kilobytesAsBytes(value);
        else if (name == "Swap") entry->swap = kilobytesAsBytes(value);
        else if (name == "Locked") entry->locked = kilobytesAsBytes(value);
        else if (name == "VmFlags") {
            if (entry->releasable(value)) {
                entry->mapping->residentBytes = *entry->rss;
                found.push_back(*entry->mapping);
            }
            entry.reset();
        }
    }
    return found;
}

namespace {

struct Release {
    const std::vector<ReleasableMapping>* mappings;
    std::uintptr_t page;
    ReleasedPages released;
};

// Only the read-only segments of loaded objects are given back, from inside
// the loader's walk (which holds its lock): a file another thread mapped
// itself could be unmapped after smaps was read and its addresses reused by
// memory that was then written, which dropping would zero.
int releaseInObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& release = *static_cast<Release*>(data);
    for (int index = 0; index < info->dlpi_phnum; ++index) {
        const auto& segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) || segment.p_memsz == 0) continue;
        const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(release.page - 1);
        const std::uintptr_t end =
            (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + release.page - 1) & ~(release.page - 1);
        for (const auto& mapping : *release.mappings) {
            const std::uintptr_t from = std::max(start, mapping.start);
            const std::uintptr_t to = std::min(end, mapping.end);
            if (from >= to) continue;
            if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) continue;
            ++release.released.mappings;
            // Its share of the mapping's resident pages, where a segment covers part of one.
            release.released.residentBytes += static_cast<std::size_t>(
                static_cast<double>(mapping.residentBytes) * static_cast<double>(to - from) /
                static_cast<double>(mapping.end - mapping.start));
        }
    }
    return 0;
}

}  // namespace

ReleasedPages releaseLaunchPages() {
    if (traced()) return {};
    auto smaps = readKernelFile("/proc/self/smaps");
    if (!smaps) return {};
    const auto mappings = releasableMappings(*smaps);
    const long page = ::sysconf(_SC_PAGESIZE);
    Release release{&mappings, static_cast<std::uintptr_t>(page > 0 ? page : 4096), {}};
    ::dl_iterate_phdr(releaseInObject, &release);
    return release.released;
}

}  // namespace vantry
