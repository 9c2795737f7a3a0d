#pragma once

#include "base/Dates.h"
#include "base/PackedTexts.h"
#include "disk/CategoryFile.h"
#include "disk/Criterion.h"
#include "disk/Scan.h"
#include "disk/ScanResult.h"
#include "model/FileKind.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// A place scan narrowed by lens scans: a file stays when the place catches
// it and any lens catches it too.
struct ScanComposition {
    Scan place;
    std::vector<Scan> lenses;

    // The composition as one scan to save: the place itself with no lens; a
    // new user scan of the lens kept to the place's places with one (none
    // when both have places and they differ); none with more lenses.
    std::optional<Scan> singleScan() const;

    friend bool operator==(const ScanComposition&, const ScanComposition&) = default;
};

// How many files a scan catches and their total size.
struct ScanCount {
    std::int64_t count = 0;
    std::int64_t bytes = 0;

    friend bool operator==(const ScanCount&, const ScanCount&) = default;
};

// Facts of every pool file worked out once, by pool index, so a question
// asked of the pool neither folds a name nor looks a kind up per file.
struct PoolFacts {
    // Each name folded for search; empty when no question asks about names
    // (a name is then folded as it is asked about).
    PackedTexts foldedNames;
    // Each file's kind as a slot of `kinds` ("public.folder" for folders).
    std::vector<std::uint32_t> kindSlots;
    std::vector<FileKind> kinds;
    // The index of the first pool file with the same path (the file itself
    // when its path is met once), so a path caught once counts everywhere.
    std::vector<std::uint32_t> firstOfPath;

    const FileKind& kindOf(std::size_t index) const { return kinds[kindSlots[index]]; }
};

// Answers saved scans over a pool of already-scanned files. It never touches
// the disk and never reads the clock: every fact comes from the pool, the
// kind map and the `now` it is handed. Safe on any thread.
namespace ScanEngine {

// One rule made ready for a fixed now: an age becomes the date it reaches
// back to, computed once per run rather than per file.
struct Prepared {
    Criterion criterion;
    std::optional<Date> cutoff;
    // A name rule's text folded for search, made once with the cutoff.
    std::optional<std::string> foldedText;
};

std::vector<Prepared> prepare(const std::vector<Criterion>& criteria, Date now);

// `now` less the seconds, held inside the clock's range (a non-finite age
// lands on the far past or future).
Date cutoffBefore(Date now, double seconds);

// Whether one rule holds for one file. A rule carrying a value of another
// case than its attribute needs holds for nothing, negative comparators included.
bool matches(const CategoryFile& file, const Prepared& criterion, const FileKinds& kinds);

// The same with the file's name already folded for search and its kind id
// already looked up, for callers that ask many questions of one pool.
bool matches(const CategoryFile& file, const Prepared& criterion, std::string_view foldedName, std::string_view kind);

// The kind id the kind rules compare: "public.folder" for a folder, the
// file's entry in `kinds`, else "public.item".
std::string_view kindOf(const FileCandidate& candidate, const FileKinds& kinds);

// before/after: opened at a date earlier/later than the cutoff; ever: opened
// at some date; never: never opened (unmeasured is neither).
bool lastOpenedMatches(const LastOpened& lastOpened, ScanComparator comparator, std::optional<Date> cutoff);

// Appends the pool files that answer the scan, in pool order, adding their
// sizes to `bytes` and keeping the biggest.
void collect(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
             std::vector<CategoryFile>& files, std::int64_t& bytes, std::optional<CategoryFile>& biggest);

// The same selection, counted without keeping the files.
void count(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
           std::int64_t& count, std::int64_t& bytes);

// The place's files, narrowed to those some lens catches among them.
ScanResult answer(const ScanComposition& composition, const std::vector<CategoryFile>& pool, Date now,
                  const FileKinds& kinds);

// The same counting and answering from the pool's facts; the answer as pool
// indices, in pool order.
void count(const Scan& scan, const std::vector<CategoryFile>& pool, const PoolFacts& facts, Date now,
           std::int64_t& count, std::int64_t& bytes);
std::vector<std::size_t> answer(const ScanComposition& composition, const std::vector<CategoryFile>& pool,
                                const PoolFacts& facts, Date now);
// The counts of many scans (by position in `scans`) in one walk of the pool,
// each file read once and asked every question.
std::vector<ScanCount> countEach(const std::vector<Scan>& scans, const std::vector<CategoryFile>& pool,
                                 const PoolFacts& facts, Date now);

}  // namespace ScanEngine

}  // namespace vantry

template <>
struct std::hash<vantry::ScanComposition> {
    std::size_t operator()(const vantry::ScanComposition& composition) const;
};

template <>
struct std::hash<vantry::ScanCount> {
    std::size_t operator()(const vantry::ScanCount& count) const;
};
