#include "disk/DiskFolderTree.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <unordered_map>

namespace vantry {

namespace {

std::string_view withoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// The path in composed form, so canonically equal spellings sort together.
std::string composed(const std::string& path) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return path;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(path);
    icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_FAILURE(status)) return path;
    std::string out;
    normal.toUTF8String(out);
    return out;
}

}  // namespace

std::string DiskFolderTree::displayName(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlash(path);
    const auto slash = trimmed.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    if (last.empty() || last == "/") return std::string(path);
    return std::string(last);
}

std::string DiskFolderTree::parentPath(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlash(path);
    if (trimmed == "/") return "/";
    const auto slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(trimmed.substr(0, slash));
}

std::vector<DiskFolderTree::Folder> DiskFolderTree::folders(const std::vector<DiskFileRow>& rows) {
    std::vector<Folder> folders;
    std::unordered_map<std::string, std::size_t> byParent;
    for (const DiskFileRow& row : rows) {
        std::string parent = parentPath(row.path());
        auto [slot, added] = byParent.try_emplace(parent, folders.size());
        if (added) {
            Folder folder;
            folder.name = displayName(parent);
            folder.path = std::move(parent);
            folders.push_back(std::move(folder));
        }
        Folder& folder = folders[slot->second];
        folder.bytes += row.bytes();
        folder.rows.push_back(row);
    }
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(folders.size());
    for (std::size_t index = 0; index < folders.size(); ++index) keys.emplace_back(composed(folders[index].path), index);
    std::sort(keys.begin(), keys.end(), [&folders](const auto& a, const auto& b) {
        const auto& left = folders[a.second];
        const auto& right = folders[b.second];
        if (left.bytes != right.bytes) return left.bytes > right.bytes;
        return a.first < b.first;
    });
    std::vector<Folder> sorted;
    sorted.reserve(folders.size());
    for (const auto& key : keys) sorted.push_back(std::move(folders[key.second]));
    return sorted;
}

GridSelectionRules::Outcome GridSelectionRules::click(const std::string& path, Modifier modifier,
                                                      const std::set<std::string>& selection,
                                                      const std::optional<std::string>& anchor,
                                                      const std::vector<std::string>& order) {
    if (modifier == Modifier::command) {
        std::set<std::string> next = selection;
        if (!next.erase(path)) next.insert(path);
        return {std::move(next), path};
    }
    if (modifier == Modifier::shift && anchor) {
        const auto from = std::find(order.begin(), order.end(), *anchor);
        const auto to = std::find(order.begin(), order.end(), path);
        if (from != order.end() && to != order.end()) {
            std::set<std::string> next = selection;
            const auto [first, last] = std::minmax(from, to);
            next.insert(first, last + 1);
            return {std::move(next), anchor};
        }
    }
    return {{path}, path};
}

}  // namespace vantry
