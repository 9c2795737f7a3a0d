#pragma once

#include "model/InstalledApp.h"
#include "platform/DesktopApplications.h"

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

// An Icon= value: a picture file by absolute path (read quietly); else a name
// looked up in the desktop's icon theme and its parents, then the fallback
// theme (breeze), then the pixmaps folders of the data folders
// ($XDG_DATA_HOME and every $XDG_DATA_DIRS), a trailing ".png", ".svg" or
// ".xpm" ignored as some entries write it; nothing when none holds it.
std::optional<QIcon> iconForIconValue(std::string_view icon);

// The same, the generic application icon when nothing holds it.
QIcon appIconFor(std::string_view icon);

// By identifier (the installed desktop entry of that id; `applications`
// defaults to the desktop's entries read now) when there is no path, else
// as `resolveAppIcon`.
QIcon iconForBundle(std::string_view name, const std::optional<std::string>& identifier,
                    const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                    const DesktopApplications* applications = nullptr);

// By path, else by name against the installed apps, else generic.
QIcon resolveAppIcon(std::string_view name, const std::optional<std::string>& path,
                     const std::vector<InstalledApp>& apps);

}  // namespace AppIcons

}  // namespace vantry
