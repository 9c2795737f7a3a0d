#include "platform/SystemRoot.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace vantry {

namespace {

std::shared_mutex rootMutex;
std::string currentRoot;  // "" means "/"

std::string trimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string SystemRoot::root() {
    std::shared_lock lock(rootMutex);
    return currentRoot;
}

std::string SystemRoot::resolve(std::string_view absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return std::string(absolutePath);
    std::shared_lock lock(rootMutex);
    if (currentRoot.empty()) return std::string(absolutePath);
    return currentRoot + std::string(absolutePath);
}

std::string SystemRoot::systemPath(std::string_view resolvedPath) {
    std::shared_lock lock(rootMutex);
    if (currentRoot.empty()) return std::string(resolvedPath);
    if (resolvedPath == currentRoot) return "/";
    if (resolvedPath.size() > currentRoot.size() && resolvedPath.starts_with(currentRoot) &&
        resolvedPath[currentRoot.size()] == '/') {
        return std::string(resolvedPath.substr(currentRoot.size()));
    }
    return std::string(resolvedPath);
}

void SystemRoot::setForTesting(std::string root) {
    root = trimTrailingSlashes(std::move(root));
    if (root == "/") root.clear();
    std::unique_lock lock(rootMutex);
    currentRoot = std::move(root);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return trimTrailingSlashes(home);
    }
    std::string result = "/";
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        result = trimTrailingSlashes(entry->pw_dir);
    }
    return result;
}

std::string expandTilde(std::string_view path) {
    if (path.empty() || path.front() != '~') return std::string(path);
    if (path.size() > 1 && path[1] != '/') return std::string(path);  // "~user" is not ours
    std::string home = homeFolder();
    if (home == "/" && path.size() > 1) return std::string(path.substr(1));
    return home + std::string(path.substr(1));
}

}  // namespace vantry
