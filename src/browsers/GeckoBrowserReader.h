#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/ChromiumBrowserReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Reads a Firefox data folder: one profile per profile folder holding
// "extensions.json", with the add-ons that file records. Nothing else of the
// browser is read, so a Firefox profile has no account and is never the
// active one. Read only.
namespace GeckoBrowserReader {

// The layout under Application Support: the profiles inside "Profiles".
BrowserOutcome readBrowser(const BrowserDescriptor& descriptor, const std::string& folder);

// The layout of ~/.mozilla/firefox and its snap and flatpak copies: the
// profiles profiles.ini names (Path=, relative to the folder when
// IsRelative=1), then every direct subfolder holding extensions.json. A
// Path= that leads out of the folder, or to no folder, is skipped. A
// profile's directoryName is its path relative to the folder.
BrowserOutcome readProfilesFolder(const BrowserDescriptor& descriptor, const std::string& folder);

std::vector<InstalledExtension> decodeAddons(std::string_view bytes, const std::string& profileName);
std::optional<InstalledExtension> decodeAddon(const nlohmann::json& record, const std::string& profileName);
ExtensionInstallSource installSource(const nlohmann::json& record);

}  // namespace GeckoBrowserReader

}  // namespace vantry
