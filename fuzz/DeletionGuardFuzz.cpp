// libFuzzer target for the deletion guard's screen. The input is a list of
// paths, one per line; the first line is an extra scope root next to "/", so
// that everything not caught by the refusal tests is in scope. Properties:
//   - every input path lands in exactly one list, in input order;
//   - no allowed path is, or leads to, a place at or below a protected entry
//     (a link that leads nowhere leads to nothing; /run does not cover the
//     user's files below /run/media/<user>/<volume>).
#include "base/TextCase.h"
#include "files/DeletionGuard.h"
#include "files/PathResolution.h"
#include "platform/SystemRoot.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

namespace {

using vantry::DeletionGuard;

std::string folded(std::string_view path) {
    if (path.size() >= 2 && path.back() == '/') path.remove_suffix(1);
    return vantry::lowercased(path);
}

bool isDanglingLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0;
}

bool belowRunMediaVolume(const std::string& path) {
    if (!path.starts_with("/run/media/")) return false;
    int names = 0;
    for (std::size_t position = 11; position < path.size();) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string::npos) slash = path.size();
        if (slash > position) ++names;
        position = slash + 1;
    }
    return names >= 3;
}

// An independent at-or-below test on whole components.
bool atOrBelow(const std::string& path, const std::string& entry) {
    if (path == entry) return true;
    if (entry == "/") return !path.empty() && path.front() == '/';
    return path.size() > entry.size() && path.starts_with(entry) && path[entry.size()] == '/';
}

[[noreturn]] void fail(const char* what, const std::string& path) {
    __builtin_printf("property broken: %s: %s\n", what, path.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < 64) {
        auto newline = text.find('\n');
        lines.emplace_back(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    if (lines.empty()) return 0;
    std::vector<std::string> scope{"/", lines.front()};
    std::vector<std::string> paths(lines.begin() + 1, lines.end());

    auto result = DeletionGuard::screen(paths, scope);

    // Exactly one list each, in input order.
    if (result.allowed.size() + result.refused.size() != paths.size()) fail("count", std::to_string(paths.size()));
    std::size_t nextAllowed = 0;
    std::size_t nextRefused = 0;
    for (const auto& input : paths) {
        std::string display = vantry::expandTilde(input);
        bool inAllowed = nextAllowed < result.allowed.size() && result.allowed[nextAllowed] == display;
        bool inRefused = nextRefused < result.refused.size() && result.refused[nextRefused].path == display;
        if (!inAllowed && !inRefused) fail("lands in no list", display);
        if (inAllowed) {
            ++nextAllowed;
        } else {
            ++nextRefused;
        }
    }

    // Nothing allowed sits at or below a protected entry, where it stands or where it leads.
    std::vector<std::string> protectedEntries;
    for (const auto& entry : DeletionGuard::lists().protectedList()) protectedEntries.push_back(folded(entry));
    for (const auto& path : result.allowed) {
        if (path.empty() || path.front() != '/') fail("relative path allowed", path);
        std::vector<std::string> keys{vantry::resolveParentKeepingName(path)};
        if (!isDanglingLink(keys.front())) {
            keys.push_back(vantry::resolveSymbolicLinks(path));
            char real[PATH_MAX];
            if (path.find('\0') == std::string::npos && ::realpath(path.c_str(), real)) keys.emplace_back(real);
        }
        for (const auto& key : keys) {
            std::string foldedKey = folded(key);
            for (const auto& entry : protectedEntries) {
                if (entry == "/run" && belowRunMediaVolume(foldedKey)) continue;
                if (atOrBelow(foldedKey, entry)) fail("protected place allowed", path);
            }
        }
    }
    return 0;
}
