#include "base/PathText.h"


namespace vantry {

namespace {

std::string_view trimmedTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string lastPathComponent(std::string_view path) {
    path = trimmedTrailingSlashes(path);
    if (path == "/") return "/";
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string deletingLastPathComponent(std::string_view path) {
    path = trimmedTrailingSlashes(path);
    if (path == "/") return "/";
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(trimmedTrailingSlashes(path.substr(0, slash)));
}

std::string pathExtension(std::string_view path) { return std::string(pathExtensionView(path)); }

std::string_view pathExtensionView(std::string_view path) {
    path = trimmedTrailingSlashes(path);
    if (path == "/") return {};
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

void assignJoinedPath(std::string& out, std::string_view folder, std::string_view name) {
    const bool slash = folder.empty() || folder.back() != '/';
    out.clear();
    out.reserve(folder.size() + (slash ? 1 : 0) + name.size());
    out.append(folder);
    if (slash) out += '/';
    out.append(name);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out;
    assignJoinedPath(out, folder, name);
    return out;
}

std::string homeAbbreviated(std::string_view path, std::string_view home) {
    if (home.empty() || home == "/" || !path.starts_with(home)) return std::string(path);
    if (path.size() > home.size() && path[home.size()] != '/') return std::string(path);
    return "~" + std::string(path.substr(home.size()));
}

}  // namespace vantry
