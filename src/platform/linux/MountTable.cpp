#include "platform/MountTable.h"
#include "base/Text.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace vantry {

namespace {

// mountinfo escapes space, tab, newline and backslash as three octal digits.
std::string unescapeOctal(std::string_view field) {
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string result;
    result.reserve(field.size());
    for (std::size_t index = 0; index < field.size(); ++index) {
        bool escape = field[index] == '\\' && index + 3 < field.size() &&
                      isOctal(field[index + 1]) && isOctal(field[index + 2]) && isOctal(field[index + 3]);
        if (escape) {
            int value = (field[index + 1] - '0') * 64 + (field[index + 2] - '0') * 8 + (field[index + 3] - '0');
            if (value > 0 && value < 256) {
                result.push_back(static_cast<char>(value));
                index += 3;
                continue;
            }
        }
        result.push_back(field[index]);
    }
    return result;
}

bool liesAtOrBelow(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.starts_with('/');
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// `path` (at or below `folder`) with `folder` replaced by `into`.
std::string respelledFrom(std::string_view path, std::string_view folder, std::string_view into) {
    std::string_view rest = folder == "/" ? path.substr(1) : path.substr(folder.size());
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    std::string result(into);
    if (rest.empty()) return result;
    if (result.empty() || result.back() != '/') result += '/';
    return result.append(rest);
}

std::mutex& disksRootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& disksRootValue() {
    static std::string root;
    return root;
}

// Binds of binds are few; a table that loops is read no further.
constexpr int kMostBindsFollowed = 16;

}  // namespace

std::string throughBindMounts(std::string path, const std::vector<MountEntry>& mounts) {
    for (int followed = 0; followed < kMostBindsFollowed; ++followed) {
        // The mount that holds the path: the deepest point, the later of equal ones.
        const MountEntry* holder = nullptr;
        for (const auto& entry : mounts) {
            if (liesAtOrBelow(path, entry.mountPoint) &&
                (!holder || entry.mountPoint.size() >= holder->mountPoint.size())) {
                holder = &entry;
            }
        }
        if (!holder || holder->root == "/" || !holder->root.starts_with('/')) return path;
        // Another mount of that file system that shows a folder holding the
        // bound one, the nearest first; never one inside the bind itself.
        const MountEntry* shown = nullptr;
        for (const auto& entry : mounts) {
            if (&entry == holder || entry.deviceNumber != holder->deviceNumber) continue;
            if (!liesAtOrBelow(holder->root, entry.root) || liesAtOrBelow(entry.mountPoint, holder->mountPoint)) continue;
            if (!shown || entry.root.size() > shown->root.size()) shown = &entry;
        }
        if (!shown) return path;
        const std::string folder = respelledFrom(holder->root, shown->root, shown->mountPoint);
        path = respelledFrom(path, holder->mountPoint, folder);
    }
    return path;
}

bool MountEntry::hasOption(std::string_view option) const {
    std::string_view rest = mountOptions;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        if (piece == option) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

std::vector<MountEntry> MountTable::parse(std::string_view mountinfo) {
    std::vector<MountEntry> entries;
    while (!mountinfo.empty()) {
        std::size_t newline = mountinfo.find('\n');
        std::string_view line = mountinfo.substr(0, newline);
        mountinfo.remove_prefix(newline == std::string_view::npos ? mountinfo.size() : newline + 1);

        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        auto parts = splitWords(line, " ");
        auto separator = std::find(parts.begin(), parts.end(), std::string_view("-"));
        if (parts.size() < 6 || separator == parts.end() || separator - parts.begin() < 6 ||
            parts.end() - separator < 3) {
            continue;
        }
        MountEntry entry;
        entry.mountPoint = unescapeOctal(parts[4]);
        entry.mountOptions = std::string(parts[5]);
        entry.deviceNumber = std::string(parts[2]);
        entry.root = unescapeOctal(parts[3]);
        entry.fileSystemType = unescapeOctal(*(separator + 1));
        entry.source = unescapeOctal(*(separator + 2));
        if (const auto id = leadingWholeNumber<decltype(entry.mountId)>(parts[0])) entry.mountId = id->value;
        if (entry.mountPoint.empty() || entry.mountPoint.front() != '/') continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string MountTable::disksRoot() {
    std::lock_guard lock(disksRootMutex());
    return disksRootValue();
}

void MountTable::setDisksRoot(std::string root) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    std::lock_guard lock(disksRootMutex());
    disksRootValue() = std::move(root);
}

std::vector<MountEntry> MountTable::read(std::string_view root) {
    std::string path = root.empty() ? disksRoot() : std::string(root);
    while (!path.empty() && path.back() == '/') path.pop_back();
    path += "/proc/self/mountinfo";
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::vector<std::string> MountTable::mountPointsBelowRoot(std::string_view root) {
    std::vector<std::string> points;
    for (auto& entry : read(root)) {
        if (entry.mountPoint == "/") continue;
        if (std::find(points.begin(), points.end(), entry.mountPoint) != points.end()) continue;
        points.push_back(std::move(entry.mountPoint));
    }
    return points;
}

}  // namespace vantry
