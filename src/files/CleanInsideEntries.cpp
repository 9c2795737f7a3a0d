#include "files/CleanInsideEntries.h"

#include "base/CountWording.h"
#include "ui/ValueFormatting.h"

namespace vantry::CleanInsideEntries {

std::string itemCount(std::int64_t count) {
    return formatCountMessage("{count, plural, one {# item} other {# items}}", count);
}

std::vector<CleanInsideEntry> visibleEntries(const std::vector<CleanInsideEntry>& entries, bool showingAll) {
    if (showingAll || entries.size() <= kFoldedRows) return entries;
    return {entries.begin(), entries.begin() + kFoldedRows};
}

std::optional<std::int64_t> hiddenBytes(const std::vector<CleanInsideEntry>& entries) {
    if (entries.size() <= kFoldedRows) return std::nullopt;
    std::int64_t total = 0;
    for (std::size_t index = kFoldedRows; index < entries.size(); ++index) {
        if (!entries[index].bytes) return std::nullopt;
        total += *entries[index].bytes;
    }
    return total;
}

std::optional<std::string> detail(const CleanInsideEntry& entry) {
    if (entry.bytes) return byteCountFormatter().string(*entry.bytes);
    if (entry.childCount) return itemCount(*entry.childCount);
    return std::nullopt;
}

std::string showAllLabel(std::size_t count, bool showingAll) {
    return showingAll ? "Show fewer" : "Show all " + std::to_string(count);
}

std::string unreachableLine(std::int64_t count) {
    return formatCountMessage("{count, plural, other {# more that couldn't be read}}", count);
}

}  // namespace vantry::CleanInsideEntries
