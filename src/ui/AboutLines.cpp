#include "ui/AboutLines.h"

#include "model/BundleInfo.h"
#include "platform/MainBundle.h"

namespace vantry {

namespace {

const std::string* textAt(const PropertyValue::Dictionary& info, const char* key) {
    const auto found = info.find(key);
    return found == info.end() ? nullptr : found->second.asString();
}

}  // namespace

std::string AboutLines::versionLine() {
    const auto info = MainBundle::infoDictionary();
    const std::string* build = textAt(info, "CFBundleVersion");
    return "Version " + appShortVersion() + " (" + (build ? *build : std::string("—")) + ")";
}

std::string AboutLines::rightsLine() {
    const auto info = MainBundle::infoDictionary();
    const std::string* rights = textAt(info, "NSHumanReadableCopyright");
    return rights ? *rights : std::string(kFallbackRights);
}

}  // namespace vantry
