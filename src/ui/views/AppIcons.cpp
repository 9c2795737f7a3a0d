/*
 * Turns what a list knows about an app into an icon in two steps: AppIconSource picks a location,
 * then iconOfLocation loads the picture for it. iconForBundle also hands the picker a way to look
 * up an identifier, which resolveAppIcon does without. appPathIcon skips the picking, since its
 * caller already has the path.
 */
#include "ui/views/AppIcons.h"

#include "platform/ApplicationLookup.h"
#include "platform/SystemRoot.h"
#include "ui/AppIconSource.h"
#include "ui/services/IconCaches.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <sys/stat.h>

namespace vantry::AppIcons {

namespace {

// The desktop's icon of a location; the generic bundle, which Linux does not
// have, is the generic application icon.
QIcon iconOfLocation(const std::string& location) {
    if (location == AppIconSource::kGenericBundle) {
        const std::string bundle = SystemRoot::resolve(location);
        struct stat info {};
        if (::stat(bundle.c_str(), &info) == 0) return SystemArtwork::iconForFile(bundle);
        return iconForContentType("application/x-executable");
    }
    return SystemArtwork::iconForFile(location);
}

}  // namespace

QIcon iconForBundle(std::string_view name, const std::optional<std::string>& identifier,
                    const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                    const DesktopApplications* applications) {
    std::optional<DesktopApplications> current;
    const AppIconSource::ApplicationLookup ask = [&](std::string_view id) -> std::optional<std::string> {
        // Reads the entries only when an identifier is really asked for, and at most once per
        // call. From then on applications points at current, which lives until the function
        // returns. lookup is chosen before this can run, so that choice still rests on what the
        // caller passed.
        if (!applications) applications = &current.emplace(DesktopApplications::Folders::current());
        return applicationURL(id, *applications);
    };
    // The desktop's own entries are asked once per identifier for the
    // process; a caller's entries are asked directly.
    const AppIconSource::ApplicationLookup lookup =
        applications ? ask : [&](std::string_view id) { return cachedApplicationURL(std::string(id), ask); };
    return iconOfLocation(AppIconSource::forBundle(name, identifier, path, apps, lookup));
}

QIcon appPathIcon(const std::string& path) {
    struct stat info {};
    // The remembered icon is tried only when stat fails, so an app that is still there shows its
    // present icon. With nothing remembered, the path goes to the desktop like any other.
    if (::stat(path.c_str(), &info) != 0) {
        if (auto remembered = widgetArtworkIcon(WidgetArtworkRef::remembered(path))) return *remembered;
    }
    return SystemArtwork::iconForFile(path);
}

QIcon resolveAppIcon(std::string_view name, const std::optional<std::string>& path,
                     const std::vector<InstalledApp>& apps) {
    return iconOfLocation(AppIconSource::forName(name, path, apps));
}

}  // namespace vantry::AppIcons
