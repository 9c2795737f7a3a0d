#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Recognises the installer apps of macOS releases by their file name
// ("Install macOS <release>.app") and knows which major version each
// release is.
namespace MacOSInstallerPolicy {

// Lower-case release names to major versions: monterey 12 … sequoia 15.
const std::map<std::string, std::int64_t>& majorVersionByName();

// The release name of an installer's file name, trimmed of spaces and tabs;
// none for any other name, and for an empty release name.
std::optional<std::string> versionName(std::string_view installerFileName);

// True when the release is in the table and is another major version than
// the running one.
bool isForAnotherMajor(std::string_view installerFileName, std::int64_t runningMajor);

}  // namespace MacOSInstallerPolicy

}  // namespace vantry
