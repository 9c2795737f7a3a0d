#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantry {

// Code and read-only data the launch touched once (every page built, the
// first paint, fonts, locale tables) stay mapped into the process for as
// long as it runs. Given back after the launch settles, only what the app
// uses at rest faults back in. Nothing is lost: only clean, read-only,
// file-backed private mappings with no copied-on-write or swapped page are
// dropped, and their pages stay in the page cache, so a later use is a
// minor fault. Writable, shared, anonymous, locked and special mappings are
// never touched, nor a file the process mapped itself (only the read-only
// segments of loaded objects go). Linux: /proc/self/smaps, dl_iterate_phdr
// and madvise(MADV_DONTNEED).

// One mapping that may be given back.
struct ReleasableMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t residentBytes = 0;
};

// The mappings of an smaps listing that may be given back: a regular file's
// private r--p or r-xp mapping, with pages resident, none of them anonymous
// or swapped, not locked; an entry cut short is left out.
std::vector<ReleasableMapping> releasableMappings(std::string_view smaps);

struct ReleasedPages {
    std::size_t mappings = 0;
    std::size_t residentBytes = 0;
};

// Drops this process's page-table entries of its releasable mappings. Under a
// debugger nothing is dropped (its breakpoints are written into the code).
// Nothing when the listing cannot be read.
ReleasedPages releaseLaunchPages();

}  // namespace vantry
