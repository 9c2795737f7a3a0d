#include "tweaks/ScreenshotConfiguration.h"

#include "base/TextCase.h"

namespace vantry {

std::string ScreenshotConfiguration::sampleName(const std::string& prefix, bool includeDate, const std::string& format) {
    const std::string stem = prefix.empty() ? "Screenshot" : prefix;
    const std::string extension = format.empty() ? "png" : lowercased(format);
    return stem + (includeDate ? " 2026-07-26 at 11.33.25." : ".") + extension;
}

}  // namespace vantry
