#include "platform/MainBundle.h"

#include <errno.h>

#include <mutex>

#ifndef VANTRY_VERSION
#define VANTRY_VERSION "0.0.0"
#endif

namespace vantry {
namespace {

// Linux has no bundle around the executable, so the information dictionary
// the app would carry is built in.
PropertyValue::Dictionary builtInInfo() {
    return {
        {"CFBundleIdentifier", MainBundle::kBundleIdentifier},
        {"CFBundleName", "Vantry"},
        {"CFBundleDisplayName", "Vantry"},
        {"CFBundleExecutable", "vantry"},
        {"CFBundleShortVersionString", VANTRY_VERSION},
        {"CFBundleVersion", VANTRY_VERSION},
    };
}

std::mutex& infoMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<PropertyValue::Dictionary>& testInfo() {
    static std::optional<PropertyValue::Dictionary> info;
    return info;
}

}  // namespace

PropertyValue::Dictionary MainBundle::infoDictionary() {
    std::lock_guard lock(infoMutex());
    if (testInfo()) return *testInfo();
    return builtInInfo();
}

std::optional<std::string> MainBundle::bundleIdentifier() {
    auto info = infoDictionary();
    auto found = info.find("CFBundleIdentifier");
    if (found == info.end() || !found->second.isString()) return std::nullopt;
    return *found->second.asString();
}

std::string MainBundle::processName() { return program_invocation_short_name; }

void MainBundle::setInfoDictionaryForTesting(std::optional<PropertyValue::Dictionary> info) {
    std::lock_guard lock(infoMutex());
    testInfo() = std::move(info);
}

}  // namespace vantry
