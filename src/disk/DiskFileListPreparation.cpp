#include "disk/DiskFileListPreparation.h"

#include "disk/SearchFolding.h"
#include "files/DiskFormat.h"
#include "model/TextRuns.h"
#include "removal/StructurePaths.h"
#include "ui/ValueFormatting.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vantry {

namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int compareRows(const DiskFileRow& a, const DiskFileRow& b, DiskFileSortKey key) {
    auto sign = [](auto ordering) { return ordering < 0 ? -1 : (ordering > 0 ? 1 : 0); };
    switch (key) {
        case DiskFileSortKey::name: return sign(naturalCompare(a.searchKey(), b.searchKey()));
        case DiskFileSortKey::reason: return sign(naturalCompare(a.sortReason(), b.sortReason()));
        case DiskFileSortKey::lastOpened: return sign(a.lastOpenedSortDate() <=> b.lastOpenedSortDate());
        case DiskFileSortKey::bytes: return sign(a.bytes() <=> b.bytes());
    }
    return 0;
}

}  // namespace

std::strong_ordering naturalCompare(std::string_view a, std::string_view b) {
    if (a.empty()) return b.empty() ? std::strong_ordering::equal : std::strong_ordering::less;
    if (b.empty()) return std::strong_ordering::greater;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[j]);
        if (isDigit(x) && isDigit(y)) {
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t runA = i;
            std::size_t runB = j;
            while (runA < a.size() && isDigit(static_cast<unsigned char>(a[runA]))) ++runA;
            while (runB < b.size() && isDigit(static_cast<unsigned char>(b[runB]))) ++runB;
            std::size_t lengthA = runA - i;
            std::size_t lengthB = runB - j;
            if (lengthA != lengthB) return lengthA < lengthB ? std::strong_ordering::less : std::strong_ordering::greater;
            for (std::size_t k = 0; k < lengthA; ++k) {
                if (a[i + k] != b[j + k]) {
                    return static_cast<unsigned char>(a[i + k]) < static_cast<unsigned char>(b[j + k])
                               ? std::strong_ordering::less
                               : std::strong_ordering::greater;
                }
            }
            i = runA;
            j = runB;
            continue;
        }
        if (x != y) return x < y ? std::strong_ordering::less : std::strong_ordering::greater;
        ++i;
        ++j;
    }
    bool aDone = i >= a.size();
    bool bDone = j >= b.size();
    if (aDone && bDone) return std::strong_ordering::equal;
    return aDone ? std::strong_ordering::less : std::strong_ordering::greater;
}

std::vector<std::string> searchTokens(std::string_view query) {
    return codePointRuns(searchFolded(query), [](char32_t c) { return !u_isUWhiteSpace(static_cast<UChar32>(c)); });
}

std::vector<DiskFileRow> rowsMatching(const std::vector<DiskFileRow>& rows, const std::vector<std::string>& tokens) {
    if (tokens.empty()) return rows;
    std::vector<DiskFileRow> matching;
    for (const auto& row : rows) {
        const std::string& key = row.searchKey();
        bool all = std::all_of(tokens.begin(), tokens.end(),
                               [&](const std::string& token) { return key.find(token) != std::string::npos; });
        if (all) matching.push_back(row);
    }
    return matching;
}

std::string searchStat(const std::vector<DiskFileRow>& matching, const std::vector<DiskFileRow>& all) {
    std::int64_t bytes = 0;
    for (const auto& row : matching) bytes += std::max<std::int64_t>(row.bytes(), 0);
    return formatNumber(static_cast<double>(matching.size()), 0) + " of " +
           formatNumber(static_cast<double>(all.size()), 0) + " \u00b7 " + diskByteFormatter().string(bytes);
}

std::vector<DiskFileRow> sortRows(std::vector<DiskFileRow> rows, const DiskFileSortOrder& sortOrder) {
    if (sortOrder.empty()) return rows;
    std::stable_sort(rows.begin(), rows.end(), [&](const DiskFileRow& a, const DiskFileRow& b) {
        for (const auto& comparator : sortOrder) {
            int order = comparator.ascending ? compareRows(a, b, comparator.key) : compareRows(b, a, comparator.key);
            if (order != 0) return order < 0;
        }
        return false;
    });
    return rows;
}

void applySharedReason(DiskFileSection& section) {
    section.sharedReason.reset();
    section.sharedExplanation.reset();
    const auto& rows = section.rows;
    if (rows.size() < 2 || !rows.front().reason()) return;
    const auto& reason = rows.front().reason();
    bool shared = std::all_of(rows.begin(), rows.end(),
                              [&](const DiskFileRow& row) { return row.reason() == reason && !row.needsYou(); });
    if (!shared) return;
    section.sharedReason = reason;
    section.sharedExplanation = rows.front().explanation();
}

std::unordered_set<std::string> structuralPaths(const std::vector<std::string>& paths, std::string_view root) {
    std::unordered_set<std::string> structural;
    for (const auto& path : paths) {
        if (isSystemOrAccountStructure(path, root)) structural.insert(path);
    }
    return structural;
}

PreparedFileList prepareFileSections(const std::vector<DiskFileSection>& sections, const DiskFileSortOrder& sortOrder,
                                     std::string_view query, std::stop_token stop) {
    const auto tokens = searchTokens(query);
    PreparedFileList result;
    for (const auto& section : sections) {
        if (stop.stop_requested()) return {};
        DiskFileSection prepared;
        prepared.id = section.id;
        prepared.title = section.title;
        prepared.isAged = section.isAged;
        if (tokens.empty()) {
            prepared.stat = section.stat;
            prepared.note = section.note;
            prepared.rows = sortRows(section.rows, sortOrder);
        } else {
            auto matching = rowsMatching(section.rows, tokens);
            if (matching.empty()) continue;
            prepared.stat = searchStat(matching, section.rows);
            prepared.rows = sortRows(std::move(matching), sortOrder);
        }
        applySharedReason(prepared);
        result.sections.push_back(std::move(prepared));
    }
    for (const auto& section : result.sections) {
        for (const auto& row : section.rows) result.visiblePaths.push_back(row.path());
    }
    result.structurePaths = structuralPaths(result.visiblePaths, "/");
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            if (row.sizeIsUnknown()) result.unmeasuredPaths.insert(row.path());
        }
    }
    return result;
}

std::optional<std::pair<std::vector<std::string>, std::string>> quickLookWalkPaths(
    const std::vector<std::string>& visible, const std::set<std::string>& selected) {
    auto first = std::find_if(visible.begin(), visible.end(),
                              [&](const std::string& path) { return selected.contains(path); });
    if (first == visible.end()) return std::nullopt;
    if (selected.size() < 2) return std::make_pair(visible, *first);
    std::vector<std::string> walk;
    for (const auto& path : visible) {
        if (selected.contains(path)) walk.push_back(path);
    }
    return std::make_pair(std::move(walk), *first);
}

}  // namespace vantry
