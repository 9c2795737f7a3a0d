#include "processes/AppScopeIds.h"

#include "base/PathText.h"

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
    // Apps started as services (KDE): "app-[<launcher>-]<id>[@<random>].service".
    if (unit.starts_with("app-") && unit.ends_with(".service")) {
        std::string_view middle(unit);
        middle.remove_prefix(4);
        middle.remove_suffix(8);
        if (auto at = middle.find('@'); at != std::string_view::npos) middle = middle.substr(0, at);
        if (middle.empty()) return {};
        std::vector<std::string> candidates{unescape(middle)};
        if (auto firstDash = middle.find('-'); firstDash != std::string_view::npos && firstDash + 1 < middle.size()) {
            candidates.push_back(unescape(middle.substr(firstDash + 1)));
        }
        return candidates;
    }
    if (!unit.ends_with(".scope")) return {};
    // snapd's own scopes: "snap.<snap>.<app>-<n>.scope" for the entry "<snap>_<app>.desktop".
    if (unit.starts_with("snap.")) {
        std::string_view middle(unit);
        middle.remove_prefix(5);
        middle.remove_suffix(6);
        auto dot = middle.find('.');
        auto dash = middle.rfind('-');
        if (dot == std::string_view::npos || dash == std::string_view::npos || dash <= dot + 1) return {};
        return {unescape(middle.substr(0, dot)) + "_" + unescape(middle.substr(dot + 1, dash - dot - 1))};
    }
    if (!unit.starts_with("app-")) return {};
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

}  // namespace vantry::OpenApplications
