#pragma once

#include "base/Dates.h"
#include "disk/Scan.h"

#include <optional>
#include <vector>

namespace vantry {

struct CategoryFile;
struct PoolFacts;

// The suggested scans of the disk pages: questions about the last disk scan
// that no built-in or saved scan asks yet. Each is a `suggested` scan whose id
// is its content's (Scan::stableID), matching all of its rules.
namespace ScanSuggestions {

// Up to three, each catching a good share of the pool, largest first (ties
// by name). `existing` is the built-ins followed by the saved scans;
// `yearSeconds` the age that counts as a year.
std::vector<Scan> suggestions(const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
                              const std::vector<Scan>& existing, double yearSeconds);
// The same with each file's kind read from the pool's facts by index.
std::vector<Scan> suggestions(const std::vector<CategoryFile>& pool, Date now, const PoolFacts& facts,
                              const std::vector<Scan>& existing, double yearSeconds);

// The kind of never-opened file that takes the most room.
std::optional<Scan> neverOpenedKind(const std::vector<CategoryFile>& pool, const FileKinds& kinds);
// A size above "Big files" that narrows it to between 2 and 40 files.
std::optional<Scan> biggerThan(const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds);
// The category whose files unopened for a year take the most room.
std::optional<Scan> quietCategory(const std::vector<CategoryFile>& pool, Date now, double yearSeconds);

}  // namespace ScanSuggestions

}  // namespace vantry
