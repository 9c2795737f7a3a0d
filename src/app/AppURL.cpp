#include "app/AppURL.h"

#include "base/TextCase.h"

namespace vantry::AppURL {

std::optional<VantryWindow> windowFor(std::string_view address) {
    if (address == kDashboard) return VantryWindow::dashboard;
    if (address == kBuildAware) return VantryWindow::buildAware;
    return std::nullopt;
}

std::optional<AppRoute> routeFor(std::string_view address) {
    if (address == kDashboard) return AppRoute::dashboard;
    if (address == kBuildAware) return AppRoute::buildAware;
    if (address == kFreeMemory) return AppRoute::freeMemory;
    if (address == kScanDisk) return AppRoute::scanDisk;
    if (address == kPanel) return AppRoute::panel;
    return std::nullopt;
}

std::string_view address(AppRoute route) {
    switch (route) {
        case AppRoute::dashboard: return kDashboard;
        case AppRoute::buildAware: return kBuildAware;
        case AppRoute::freeMemory: return kFreeMemory;
        case AppRoute::scanDisk: return kScanDisk;
        case AppRoute::panel: return kPanel;
    }
    return kDashboard;
}

std::optional<std::string_view> windowIdentifier(VantryWindow window) {
    switch (window) {
        case VantryWindow::dashboard: return "dashboard";
        case VantryWindow::buildAware: return "buildAware";
        default: return std::nullopt;
    }
}

std::optional<std::string> addressFor(VantryWindow window) {
    auto identifier = windowIdentifier(window);
    if (!identifier) return std::nullopt;
    return "vantry://" + lowercased(*identifier);
}

std::string handOffAddress(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (!lowercased(argument).starts_with("vantry:")) continue;
        if (routeFor(argument)) return argument;
        break;
    }
    return std::string(kDashboard);
}

}  // namespace vantry::AppURL
