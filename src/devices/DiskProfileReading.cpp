/*
 * Reads the startup disk's profile by running diskutil and picking "Key: value" lines out of its
 * text. The output goes straight to the parser without a look at how the command ended, so a
 * failed run with no output gives a profile of empty strings and false flags. Each field is looked
 * up by its own scan of the text.
 */
#include "devices/DiskProfileReading.h"

#include "base/Text.h"

#include <algorithm>
#include <cctype>

namespace vantry {

namespace {

bool saysYes(std::string_view value) {
    // Only the first three characters count, so "Yes (Unlocked)" is a yes too; an empty value is
    // not.
    std::string lower(value.substr(0, 3));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "yes";
}

}  // namespace

std::string diskProfileField(std::string_view text, std::initializer_list<std::string_view> keys) {
    for (auto line : splitNonEmpty(text, '\n')) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto key = trimmedView(line.substr(0, colon), " \t");
        // The earliest matching line wins, whatever the order of `keys`. The split is at the first
        // colon, so a value may contain more.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            return std::string(trimmedView(line.substr(colon + 1), " \t"));
        }
    }
    return {};
}

DiskProfile diskProfileFrom(std::string_view text) {
    DiskProfile profile;
    profile.volumeName = diskProfileField(text, {"Volume Name"});
    profile.mediaName = diskProfileField(text, {"Device / Media Name"});
    profile.fileSystem = diskProfileField(text, {"File System Personality", "Type (Bundle)"});
    profile.smartStatus = diskProfileField(text, {"SMART Status"});
    profile.solidState = saysYes(diskProfileField(text, {"Solid State"}));
    profile.encrypted = saysYes(diskProfileField(text, {"FileVault"})) ||
                        saysYes(diskProfileField(text, {"Encrypted", "Volume Encrypted"}));
    return profile;
}

DiskProfile readDiskProfile(CommandRunner& runner) {
    return diskProfileFrom(runner("/usr/sbin/diskutil", {"info", "/"}, 10.0).out);
}

}  // namespace vantry
