#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantry {

// Code and read-only data the launch touched once (every page built, the
// first paint, fonts, locale tables) stay mapped into the process for as
// long as it runs. Given back after the launch settles, only what the app
// uses at rest faults back in. Nothing is lost: only clean file pages of
// read-only, file-backed private mappings are dropped, and they stay in the
// page cache, so a later use is a minor fault. A page copied on write or
// swapped out stays, and writable, shared, anonymous, locked and special
// mappings are never touched, nor a file the process mapped itself (only
// the read-only segments of loaded objects go). Linux: /proc/self/maps,
// /proc/self/pagemap for only those segments' pages, dl_iterate_phdr and
// madvise(MADV_DONTNEED).

// A range of addresses, [start, end).
struct PageRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool operator==(const PageRange&) const = default;
};

// The mappings of a maps listing whose pages may be given back: a regular
// file's private r--p or r-xp mapping (no device, memory file or deleted
// file); a line cut short is left out.
std::vector<PageRange> readOnlyFileMappings(std::string_view maps);

// The runs of a private file mapping's pages that may be dropped, from one
// pagemap entry per page starting at `start`: each run begins and ends at a
// page present (bit 63) that is the file's own (bit 61), and may span pages
// not mapped in (dropping those does nothing), so a sparse mapping goes in a
// few calls. A page present without bit 61 was copied on write, one swapped
// (bit 62) was too; either ends a run and stays.
std::vector<PageRange> cleanFilePageRuns(std::span<const std::uint64_t> entries, std::uintptr_t start,
                                         std::size_t page);

struct ReleasedPages {
    std::size_t mappings = 0;
    std::size_t residentBytes = 0;
    bool operator==(const ReleasedPages&) const = default;
};

// Drops the clean file pages of [start, end), a private read-only file
// mapping that the caller keeps mapped meanwhile, reading only that range's
// entries of the pagemap open as `pagemap`. Nothing when they cannot be read.
ReleasedPages releaseCleanFilePages(int pagemap, PageRange range);

// Drops this process's clean file pages of its loaded objects' read-only
// segments. Under a debugger nothing is dropped (its breakpoints are written
// into the code), nor with memory locked. Nothing when the mappings or the
// page table cannot be read.
ReleasedPages releaseLaunchPages();

// This process's resident size, and how much of it is mapped files and
// shared memory, in bytes.
struct ResidentSize {
    std::size_t total = 0;
    std::size_t files = 0;
    bool operator==(const ResidentSize&) const = default;
};

// The resident size from a statm line ("size resident shared text lib data
// dt", in pages of `page` bytes): its second and third fields. Nothing when
// the line is not one.
std::optional<ResidentSize> residentSizeOfStatm(std::string_view statm, std::size_t page);

// This process's resident size (/proc/self/statm); nothing when it cannot be read.
std::optional<ResidentSize> residentSize();

// When a give-back after package changes is worth what it costs: once the
// file pages have grown by at least `fileGrowth` past what the last
// give-back left, or whenever the whole resident size has reached
// `ceiling`. Below both, what it would drop is mostly what each round of
// changes uses again and faults straight back in, and the memory is within
// its budget.
struct PackageGiveBack {
    std::size_t fileGrowth = 0;
    std::size_t ceiling = 0;
};

// Whether to give back now, with `left` the file pages the last give-back
// left. A size unknown (now or then) gives back, as before it was measured.
bool givesBackAfterPackages(std::optional<ResidentSize> now, std::optional<std::size_t> left,
                            const PackageGiveBack& limits);

// At rest nothing settles to say when: what the periodic readings touch
// builds up a few MB of mapped pages over an hour. They go back once the
// whole resident size has reached `ceiling` and the file pages have grown
// `fileGrowth` past what the last give-back left (below that, what would go
// is the rest's own working set, which faults straight back in), and no
// sooner than `spacing` after the last give-back. Nothing before a first
// give-back, nor when the size cannot be read.
struct RestGiveBack {
    std::size_t fileGrowth = 0;
    std::size_t ceiling = 0;
    std::chrono::seconds spacing{0};
};

bool givesBackAtRest(std::optional<ResidentSize> now, std::optional<std::size_t> left,
                     std::chrono::seconds sinceLast, const RestGiveBack& limits);

}  // namespace vantry
