#include "tweaks/ScreenshotConfiguration.h"

#include "base/TextCase.h"

namespace vantry {

std::optional<std::string> ScreenshotConfiguration::sampleName(std::optional<ScreenshotTool> tool,
                                                               const std::string& format) {
    if (!tool) return std::nullopt;
    const std::string extension = format.empty() ? "png" : lowercased(format);
    switch (*tool) {
        case ScreenshotTool::gnome: return "Screenshot from 2026-07-26 11-33-25." + extension;
        case ScreenshotTool::spectacle: return "Screenshot_20260726_113325." + extension;
    }
    return std::nullopt;
}

}  // namespace vantry
