#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One entry of what a previewed folder or archive holds.
struct CleanInsideEntry {
    std::string id;  // the entry's path in a folder, its full name in an archive
    std::string name;
    std::optional<std::int64_t> bytes;
    bool isDirectory = false;
    std::optional<int> childCount;   // archives only: entries listed inside this one
    std::optional<std::string> path;  // folders only: where it is on disk

    friend bool operator==(const CleanInsideEntry&, const CleanInsideEntry&) = default;
};

// What a list of a folder's or an archive's entries shows of them.
namespace CleanInsideEntries {

// "1 item" / "<n> items".
std::string itemCount(std::int64_t count);

// The entries a list shows: all of them while showing all or when there are
// at most eight, else the first eight.
inline constexpr std::size_t kFoldedRows = 8;
std::vector<CleanInsideEntry> visibleEntries(const std::vector<CleanInsideEntry>& entries, bool showingAll);
// The size of the entries after the first eight; none when one has no size.
std::optional<std::int64_t> hiddenBytes(const std::vector<CleanInsideEntry>& entries);
// The size when known, else "<n> items" for an archive folder, else none.
std::optional<std::string> detail(const CleanInsideEntry& entry);
// "Show all <n>" or "Show fewer".
std::string showAllLabel(std::size_t count, bool showingAll);
// "1 more that couldn't be read" / "<n> more that couldn't be read".
std::string unreachableLine(std::int64_t count);

}  // namespace CleanInsideEntries

}  // namespace vantry
