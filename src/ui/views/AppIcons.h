#pragma once

#include "model/InstalledApp.h"
#include "platform/DesktopApplications.h"
#include "ui/views/IconValues.h"

#include <QIcon>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Icons of apps: the one reading of an app's Icon= (a desktop entry's, which
// every surface showing an app reaches through its entry), and icons for
// lists that know only a bundle identifier, a path or a display name
// (startup items, updates, casks, developer tools). Nothing is cached here
// beyond the shared icon cache; callers keep what they show. Main thread.
namespace AppIcons {

// By identifier (the installed desktop entry of that id; `applications`
// defaults to the desktop's entries read now) when there is no path, else
// as `resolveAppIcon`.
QIcon iconForBundle(std::string_view name, const std::optional<std::string>& identifier,
                    const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                    const DesktopApplications* applications = nullptr);

// By path, else by name against the installed apps, else generic.
QIcon resolveAppIcon(std::string_view name, const std::optional<std::string>& path,
                     const std::vector<InstalledApp>& apps);

// The icon of an app's own path (a bundle or a desktop entry): the icon the
// ledger remembered for it when nothing is at the path any more, else the
// desktop's icon for the path (shared icon cache), which is the generic one
// where the path names nothing.
QIcon appPathIcon(const std::string& path);

}  // namespace AppIcons

}  // namespace vantry
