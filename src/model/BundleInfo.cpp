#include "model/BundleInfo.h"

#include "platform/MainBundle.h"

namespace vantry {
namespace {

const std::string* textAt(const PropertyValue::Dictionary& info, const char* key) {
    auto found = info.find(key);
    return found == info.end() ? nullptr : found->second.asString();
}

}  // namespace

std::string appDisplayName() {
    const auto info = MainBundle::infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const std::string* text = textAt(info, key); text && !text->empty()) return *text;
    }
    return MainBundle::processName();
}

std::string appShortVersion() {
    const auto info = MainBundle::infoDictionary();
    if (const std::string* text = textAt(info, "CFBundleShortVersionString")) return *text;
    return "—";
}

}  // namespace vantry
