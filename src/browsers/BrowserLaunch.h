#pragma once

#include "base/LRUCache.h"
#include "browsers/BrowserInventory.h"
#include "platform/DesktopApplications.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How an extension's own page is opened in its browser: the address by the
// browser's engine and id, started through the browser's desktop entry as
// a program and its arguments (never a shell).
namespace BrowserLaunch {

// "about:addons" for Firefox; "<scheme>://extensions/?id=<id>" for the
// Chromium family (brave, edge, vivaldi, else chrome); nothing for WebKit.
std::optional<std::string> extensionsPageAddress(const DetectedBrowser& browser, const InstalledExtension& extension);

// The desktop ids a browser of the catalogue is installed under, best
// first: the distribution's package, then its flatpak and snap.
std::vector<std::string> desktopIDs(const std::string& browserID);

// The installed desktop entry of the browser, if any.
std::optional<DesktopEntry> desktopEntry(const std::string& browserID, const DesktopApplications& applications);

// What a browser's bundle identifier stands for on this computer: the file
// of its installed desktop entry, whose icon draws the browser, or "" when
// it has none. An identifier that is empty or has no "." has none.
using AppPaths = LRUCache<std::string, std::string>;
// The process-wide answers, 64 of them, each kept once found ("" too).
AppPaths& appPaths();
// The applications are read only when the answer is not kept yet.
std::string appPath(const DetectedBrowser& browser, AppPaths& answers,
                    const std::function<const DesktopApplications&()>& applications);

struct Plan {
    std::string executable;              // absolute
    std::vector<std::string> arguments;  // the program's own name first
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The entry's Exec= with its field codes dropped and the address as one
// argument where the first file or address code stood (else at the end).
// Nothing when the program is not found on `searchPath` ("" is PATH).
std::optional<Plan> plan(const DesktopEntry& entry, const std::string& address, const std::string& searchPath = {});

}  // namespace BrowserLaunch

}  // namespace vantry
