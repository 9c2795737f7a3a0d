#include "tweaks/SystemFinding.h"

namespace vantry {

std::string SystemFinding::id() const { return std::string(rawValue(group)) + "." + summary; }

std::string_view systemGroupLabel(SystemGroup group) {
    switch (group) {
        case SystemGroup::screenshots: return "Screenshots";
        case SystemGroup::finder: return "Files";
        case SystemGroup::dock: return "Panel or dock";
        case SystemGroup::keyboard: return "Keyboard";
        case SystemGroup::dialogs: return "Windows and dialogs";
    }
    return "Screenshots";
}

}  // namespace vantry

namespace vantry {

std::string_view screenshotFindingSummary(ScreenshotFindingKind kind) {
    switch (kind) {
        case ScreenshotFindingKind::syncedDestination: return "Screenshots save to a cloud-synced folder";
        case ScreenshotFindingKind::slowWrites: return "Screenshots are saving slowly";
        case ScreenshotFindingKind::crowdedDestination: return "The screenshot folder is crowded";
        case ScreenshotFindingKind::windowShadows: return "Window captures include a shadow border";
        case ScreenshotFindingKind::thumbnailDisabled: return "The floating preview is switched off";
    }
    return {};
}

SystemFinding systemFinding(const ScreenshotFinding& finding) {
    return {SystemGroup::screenshots, finding.severity, std::string(screenshotFindingSummary(finding.kind)),
            finding.evidence};
}

}  // namespace vantry
