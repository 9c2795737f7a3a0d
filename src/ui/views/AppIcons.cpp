#include "ui/views/AppIcons.h"

#include "platform/ApplicationLookup.h"
#include "platform/SystemRoot.h"
#include "ui/AppIconSource.h"
#include "ui/services/IconCaches.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"

#include <QStandardPaths>

#include <sys/stat.h>

#include <array>

namespace vantry::AppIcons {

namespace {

constexpr std::array<std::string_view, 3> kPictureSuffixes = {".png", ".svg", ".xpm"};

// A theme name with no picture suffix: "ImageMagick.png" names "ImageMagick".
std::string themeName(std::string_view icon) {
    for (std::string_view suffix : kPictureSuffixes) {
        if (icon.size() > suffix.size() && icon.ends_with(suffix)) return std::string(icon.substr(0, icon.size() - suffix.size()));
    }
    return std::string(icon);
}

// The loose pictures of the pixmaps folders, where older programs put them.
std::optional<QIcon> pixmapsIcon(const std::string& name) {
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (std::string_view suffix : kPictureSuffixes) {
            const std::string file = data.toStdString() + "/pixmaps/" + name + std::string(suffix);
            if (QIcon icon = SystemArtwork::iconFromFile(file); !icon.isNull()) return icon;
        }
    }
    return std::nullopt;
}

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

std::optional<QIcon> iconForIconValue(std::string_view icon) {
    if (icon.empty()) return std::nullopt;
    if (icon.starts_with('/')) {
        QIcon file = SystemArtwork::iconFromFile(std::string(icon));
        return file.isNull() ? std::nullopt : std::optional<QIcon>(file);
    }
    // A name never leaves the icon folders: one with a slash is no theme name.
    if (icon.find('/') != std::string_view::npos) return std::nullopt;
    SymbolImage::installIconTheme();
    const std::string name = themeName(icon);
    const QString themed = QString::fromStdString(name);
    if (QIcon::hasThemeIcon(themed)) return QIcon::fromTheme(themed);
    return pixmapsIcon(name);
}

QIcon appIconFor(std::string_view icon) {
    if (auto found = iconForIconValue(icon)) return *found;
    return QIcon::fromTheme(QStringLiteral("application-x-executable"), iconForContentType("application/x-executable"));
}

QIcon iconForBundle(std::string_view name, const std::optional<std::string>& identifier,
                    const std::optional<std::string>& path, const std::vector<InstalledApp>& apps,
                    const DesktopApplications* applications) {
    std::optional<DesktopApplications> current;
    const AppIconSource::ApplicationLookup ask = [&](std::string_view id) -> std::optional<std::string> {
        if (!applications) applications = &current.emplace(DesktopApplications::Folders::current());
        return applicationURL(id, *applications);
    };
    // The desktop's own entries are asked once per identifier for the
    // process; a caller's entries are asked directly.
    const AppIconSource::ApplicationLookup lookup =
        applications ? ask : [&](std::string_view id) { return cachedApplicationURL(std::string(id), ask); };
    return iconOfLocation(AppIconSource::forBundle(name, identifier, path, apps, lookup));
}

QIcon resolveAppIcon(std::string_view name, const std::optional<std::string>& path,
                     const std::vector<InstalledApp>& apps) {
    return iconOfLocation(AppIconSource::forName(name, path, apps));
}

}  // namespace vantry::AppIcons
