#include "processes/OpenApplications.h"

#include "processes/AppBundlePaths.h"
#include "files/PathText.h"

#include <unistd.h>

namespace vantry::OpenApplications {

namespace {

// systemd escapes '-' inside unit name parts as "\x2d".
std::string unescape(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\\x2d")) {
            result += '-';
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

std::vector<std::string> desktopIdCandidates(std::string_view controlGroup) {
    std::string unit = lastPathComponent(controlGroup);
    if (!unit.starts_with("app-") || !unit.ends_with(".scope")) return {};
    std::string_view middle(unit);
    middle.remove_prefix(4);
    middle.remove_suffix(6);
    auto lastDash = middle.rfind('-');
    if (lastDash == std::string_view::npos || lastDash == 0) return {};
    std::string_view withoutRandom = middle.substr(0, lastDash);
    std::vector<std::string> candidates{unescape(withoutRandom)};
    // A launcher may come first ("gnome-", "flatpak-").
    if (auto firstDash = withoutRandom.find('-'); firstDash != std::string_view::npos) {
        candidates.push_back(unescape(withoutRandom.substr(firstDash + 1)));
    }
    return candidates;
}

std::set<std::string> regularBundlePaths(const ProcessTable& table, const DesktopApplications& applications,
                                         std::optional<uid_t> user) {
    std::set<std::string> paths;
    const uid_t self = user.value_or(::getuid());
    for (pid_t pid : table.listAllPids()) {
        auto owner = table.readRealUid(pid);
        if (!owner || *owner != self) continue;
        if (auto bundle = owningAppBundlePath(table.readExecutablePath(pid), {})) {
            paths.insert(*bundle);
            continue;
        }
        for (const auto& id : desktopIdCandidates(table.readControlGroup(pid))) {
            if (auto entry = applications.entry(id + ".desktop")) {
                paths.insert(entry->path);
                break;
            }
        }
    }
    return paths;
}

}  // namespace vantry::OpenApplications
