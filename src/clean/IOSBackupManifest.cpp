#include "clean/IOSBackupManifest.h"

#include "platform/PropertyList.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vantry {

namespace {

std::optional<std::string> leadingLetters(const std::string& text) {
    auto unicode = icu::UnicodeString::fromUTF8(text);
    int32_t end = 0;
    while (end < unicode.length() && u_isalpha(unicode.char32At(end))) end = unicode.moveIndex32(end, 1);
    if (end == 0) return std::nullopt;
    std::string letters;
    unicode.tempSubString(0, end).toUTF8String(letters);
    return letters;
}

}  // namespace

IOSBackupManifest IOSBackupManifest::read(const std::string& folder) {
    IOSBackupManifest manifest;
    auto plist = readPropertyListFile(folder + "/Info.plist");
    if (!plist || !plist->isDictionary()) return manifest;
    if (const auto* name = plist->find("Device Name"); name && name->asString()) {
        manifest.deviceName = *name->asString();
    } else if (const auto* display = plist->find("Display Name"); display && display->asString()) {
        manifest.deviceName = *display->asString();
    }
    if (const auto* type = plist->find("Product Type"); type && type->asString()) {
        manifest.deviceFamily = leadingLetters(*type->asString());
    }
    if (const auto* date = plist->find("Last Backup Date"); date && date->asDate()) {
        manifest.lastBackupDate = *date->asDate();
    }
    return manifest;
}

}  // namespace vantry
