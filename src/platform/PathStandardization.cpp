#include "platform/PathStandardization.h"

#include "platform/SystemRoot.h"

#include <vector>

namespace vantry {

namespace {

bool startsWithTilde(std::string_view path) { return path.starts_with('~') && (path.size() == 1 || path[1] == '/'); }

}  // namespace

std::string standardizePath(std::string_view path) {
    if (startsWithTilde(path)) return standardizePath(path, homeFolder());
    return standardizePath(path, {});
}

std::string standardizePath(std::string_view path, std::string_view home) {
    std::string expanded;
    if (startsWithTilde(path)) {
        expanded = std::string(home) + std::string(path.substr(1));
        path = expanded;
    }
    if (path.empty()) return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    std::size_t position = 0;
    while (position < path.size()) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view name = path.substr(position, slash - position);
        position = slash + 1;
        if (name.empty() || name == ".") continue;
        if (name == ".." && absolute) {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (index > 0) result.push_back('/');
        result.append(kept[index]);
    }
    if (result.empty()) result = ".";
    return result;
}

bool isStandardAbsolutePath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) return false;
    return standardizePath(path, {}) == path;
}

}  // namespace vantry
