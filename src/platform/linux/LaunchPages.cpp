#include "platform/LaunchPages.h"

#include "base/Text.h"
#include "platform/HostKernel.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

namespace vantry {

namespace {

constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;
constexpr std::uint64_t kFilePage = std::uint64_t{1} << 61;

bool cleanFilePage(std::uint64_t entry) { return (entry & kPresent) && (entry & kFilePage) && !(entry & kSwapped); }

std::string_view nextField(std::string_view& line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    auto space = line.find(' ');
    auto field = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space);
    return field;
}

// One maps line: "start-end perms offset dev inode [path]".
std::optional<PageRange> readOnlyFileMapping(std::string_view line) {
    auto range = nextField(line);
    auto perms = nextField(line);
    auto offset = nextField(line);
    auto device = nextField(line);
    auto inode = nextField(line);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::string_view path = line;
    if (offset.empty() || device.empty() || inode.empty()) return std::nullopt;
    auto dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto start = wholeNumber<std::uintptr_t>(range.substr(0, dash), 16);
    auto end = wholeNumber<std::uintptr_t>(range.substr(dash + 1), 16);
    if (!start || !end || *end <= *start) return std::nullopt;
    if (perms != "r--p" && perms != "r-xp") return std::nullopt;
    if (inode == "0" || !path.starts_with('/') || path.starts_with("/dev/") || path.starts_with("/memfd:") ||
        path.ends_with(" (deleted)")) {
        return std::nullopt;
    }
    return PageRange{*start, *end};
}

std::size_t pageSize() {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// Nothing goes under a debugger (its breakpoints are written into the code)
// or with memory locked, nor when the status cannot be read.
bool mayGiveBack() {
    auto status = readKernelFile("/proc/self/status");
    if (!status) return false;
    auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
        auto at = status->find(name);
        if (at == std::string::npos) return std::nullopt;
        auto rest = std::string_view(*status).substr(at + name.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        return rest;
    };
    auto tracer = valueOf("\nTracerPid:");
    if (!tracer || !tracer->starts_with("0\n")) return false;
    auto locked = valueOf("\nVmLck:");
    return !locked || locked->starts_with("0 kB");
}

}  // namespace

std::vector<PageRange> readOnlyFileMappings(std::string_view maps) {
    std::vector<PageRange> found;
    std::size_t at = 0;
    while (at < maps.size()) {
        auto end = maps.find('\n', at);
        // A last line without its newline may be cut short.
        if (end == std::string_view::npos) break;
        if (auto mapping = readOnlyFileMapping(maps.substr(at, end - at))) found.push_back(*mapping);
        at = end + 1;
    }
    return found;
}

std::vector<PageRange> cleanFilePageRuns(std::span<const std::uint64_t> entries, std::uintptr_t start,
                                         std::size_t page) {
    std::vector<PageRange> runs;
    std::optional<PageRange> run;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const std::uint64_t entry = entries[index];
        const std::uintptr_t address = start + index * page;
        if (cleanFilePage(entry)) {
            if (!run) run = PageRange{address, address};
            run->end = address + page;
        } else if ((entry & (kPresent | kSwapped)) && run) {
            // Not mapped in joins a run; a copied or swapped page ends it.
            runs.push_back(*run);
            run.reset();
        }
    }
    if (run) runs.push_back(*run);
    return runs;
}

ReleasedPages releaseCleanFilePages(int pagemap, PageRange range) {
    const std::size_t page = pageSize();
    ReleasedPages released;
    // Read in slices: a slice's entries are judged right before its pages go.
    std::array<std::uint64_t, 2048> entries;
    for (std::uintptr_t at = range.start & ~(page - 1); at < range.end;) {
        const std::size_t count = std::min<std::size_t>(entries.size(), (range.end - at + page - 1) / page);
        const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint64_t));
        if (::pread(pagemap, entries.data(), static_cast<std::size_t>(bytes),
                    static_cast<off_t>(at / page * sizeof(std::uint64_t))) != bytes) {
            break;
        }
        const std::span slice(entries.data(), count);
        for (const auto& run : cleanFilePageRuns(slice, at, page)) {
            if (::madvise(reinterpret_cast<void*>(run.start), run.end - run.start, MADV_DONTNEED) != 0) continue;
            // What was resident, not the pages the run spans.
            const auto first = slice.begin() + static_cast<std::ptrdiff_t>((run.start - at) / page);
            const auto last = slice.begin() + static_cast<std::ptrdiff_t>((run.end - at) / page);
            released.residentBytes += static_cast<std::size_t>(std::count_if(first, last, cleanFilePage)) * page;
        }
        at += count * page;
    }
    released.mappings = released.residentBytes > 0 ? 1 : 0;
    return released;
}

namespace {

struct Release {
    const std::vector<PageRange>* mappings;
    int pagemap;
    std::uintptr_t page;
    ReleasedPages released;
};

// Only the read-only segments of loaded objects are given back, from inside
// the loader's walk (which holds its lock): a file another thread mapped
// itself could be unmapped after the listing was read and its addresses
// reused by memory that was then written, which dropping would zero.
int releaseInObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& release = *static_cast<Release*>(data);
    for (int index = 0; index < info->dlpi_phnum; ++index) {
        const auto& segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) || segment.p_memsz == 0) continue;
        const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(release.page - 1);
        const std::uintptr_t end =
            (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + release.page - 1) & ~(release.page - 1);
        const auto& mappings = *release.mappings;
        // The listing is in address order: the first mapping that ends past the segment's start.
        auto mapping = std::upper_bound(mappings.begin(), mappings.end(), start,
                                        [](std::uintptr_t at, const PageRange& each) { return at < each.end; });
        for (; mapping != mappings.end() && mapping->start < end; ++mapping) {
            const PageRange overlap{std::max(start, mapping->start), std::min(end, mapping->end)};
            if (overlap.start >= overlap.end) continue;
            const auto dropped = releaseCleanFilePages(release.pagemap, overlap);
            release.released.mappings += dropped.mappings;
            release.released.residentBytes += dropped.residentBytes;
        }
    }
    return 0;
}

}  // namespace

ReleasedPages releaseLaunchPages() {
    if (!mayGiveBack()) return {};
    // The mappings alone, not their pages: maps walks no page tables.
    auto maps = readKernelFile("/proc/self/maps");
    if (!maps) return {};
    const auto mappings = readOnlyFileMappings(*maps);
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return {};
    Release release{&mappings, pagemap, pageSize(), {}};
    ::dl_iterate_phdr(releaseInObject, &release);
    ::close(pagemap);
    return release.released;
}

std::optional<ResidentSize> residentSizeOfStatm(std::string_view statm, std::size_t page) {
    std::string_view rest = statm;
    nextField(rest);  // the size of the address space
    const auto resident = wholeNumber<std::size_t>(nextField(rest));
    const auto shared = wholeNumber<std::size_t>(nextField(rest));
    if (!resident || !shared) return std::nullopt;
    return ResidentSize{*resident * page, *shared * page};
}

std::optional<ResidentSize> residentSize() {
    auto statm = readKernelFile("/proc/self/statm");
    if (!statm) return std::nullopt;
    return residentSizeOfStatm(*statm, pageSize());
}

bool givesBackAfterPackages(std::optional<ResidentSize> now, std::optional<std::size_t> left,
                            const PackageGiveBack& limits) {
    if (!now || !left) return true;
    if (now->total >= limits.ceiling) return true;
    return now->files >= *left && now->files - *left >= limits.fileGrowth;
}

bool givesBackAtRest(std::optional<ResidentSize> now, std::optional<std::size_t> left,
                     std::chrono::seconds sinceLast, const RestGiveBack& limits) {
    if (!now || !left) return false;
    if (sinceLast < limits.spacing || now->total < limits.ceiling) return false;
    return now->files >= *left && now->files - *left >= limits.fileGrowth;
}

}  // namespace vantry
