/*
 * Gives each disk category a picture and paints it. Two lookups feed image(): source() names the
 * artwork that stands for the category, and themeName() names an icon of the desktop's theme.
 * image() accepts the first only for an app bundle that exists or for a content type, then tries
 * the theme name, then the plain folder icon. paintEvent() asks image() on each paint and keeps no
 * icon between paints, so the widget's own state is just its category, size and opacity.
 */
#include "disk/views/DiskCategoryIcon.h"

#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QFileInfo>
#include <QPainter>

namespace vantry {

DiskCategoryIcon::DiskCategoryIcon(DiskCategoryID category, double size, QWidget* parent)
    : QWidget(parent), category_(category), size_(size) {
    // sizeHint() reads size_, which the initialiser list has already set. Called from a
    // constructor, it resolves to this class's version.
    setFixedSize(sizeHint());
    setAccessibleName(QString());
}

SystemArtwork::Source DiskCategoryIcon::source(DiskCategoryID category) {
    using Source = SystemArtwork::Source;
    // Home places are joined by hand: with a home folder of /home/ana, "Music" gives
    // /home/ana/Music.
    const auto inHome = [](const char* folder) { return Source::path(homeFolder() + "/" + folder); };
    const auto system = [](const char* path) { return Source::path(SystemRoot::resolve(path)); };
    switch (category) {
        case DiskCategoryID::photos: return system("/System/Applications/Photos.app");
        case DiskCategoryID::apps: return system("/Applications");
        case DiskCategoryID::systemData: return system("/System/Applications/System Settings.app");
        case DiskCategoryID::documents: return inHome("Documents");
        case DiskCategoryID::desktop: return inHome("Desktop");
        case DiskCategoryID::downloads: return inHome("Downloads");
        case DiskCategoryID::movies: return inHome("Movies");
        case DiskCategoryID::music: return inHome("Music");
        case DiskCategoryID::mailAttachments: return system("/System/Applications/Mail.app");
        case DiskCategoryID::screenshots: return system("/System/Applications/Utilities/Screenshot.app");
        case DiskCategoryID::messages: return system("/System/Applications/Messages.app");
        // The one source of the content type kind; image() passes it on without checking for a
        // file.
        case DiskCategoryID::archives: return Source::contentType("application/x-archive");
        // image() does not try named sources, so the picture for this category comes from
        // themeName(), which returns the same name.
        case DiskCategoryID::trash: return Source::named("user-trash-full");
        case DiskCategoryID::other: return system("/");
    }
    // The switch has no default, so a compiler can warn when a new category is left out. This line
    // serves values outside the listed ones.
    return system("/");
}

std::string_view DiskCategoryIcon::themeName(DiskCategoryID category) {
    switch (category) {
        case DiskCategoryID::photos: return "folder-pictures";
        case DiskCategoryID::apps: return "view-grid";
        case DiskCategoryID::systemData: return "configure";
        case DiskCategoryID::documents: return "folder-documents";
        case DiskCategoryID::desktop: return "user-desktop";
        case DiskCategoryID::downloads: return "folder-download";
        case DiskCategoryID::movies: return "folder-videos";
        case DiskCategoryID::music: return "folder-music";
        case DiskCategoryID::mailAttachments: return "mail-attachment";
        case DiskCategoryID::screenshots: return "applets-screenshooter";
        case DiskCategoryID::messages: return "internet-group-chat";
        case DiskCategoryID::archives: return "package-x-generic";
        case DiskCategoryID::trash: return "user-trash-full";
        case DiskCategoryID::other: return "drive-harddisk";
    }
    return "folder";
}

QIcon DiskCategoryIcon::image(DiskCategoryID category) {
    const SystemArtwork::Source own = source(category);
    // An app bundle that stands for the category is its truest picture; the
    // places themselves look like any folder, so the theme's picture wins there.
    const bool isBundle = own.kind == SystemArtwork::Source::Kind::path && own.value.ends_with(".app");
    // Without the check a missing bundle would still be asked for its picture. If the Photos
    // bundle is absent, photos falls through to "folder-pictures"; apps skips this step anyway, as
    // "/Applications" does not end in ".app".
    if (isBundle && QFileInfo::exists(QString::fromStdString(own.value))) {
        if (auto icon = SystemArtwork::image(own)) return *icon;
    }
    if (own.kind == SystemArtwork::Source::Kind::contentType) {
        if (auto icon = SystemArtwork::image(own)) return *icon;
    }
    if (auto icon = namedImage(std::string(themeName(category)))) return *icon;
    return iconForContentType("inode/directory");
}

QSize DiskCategoryIcon::sizeHint() const {
    // Rounds to the nearest whole pixel, halves upwards for positive sizes: 22.5 gives 23.
    const int side = static_cast<int>(std::lround(size_));
    return {side, side};
}

void DiskCategoryIcon::setOpacity(double opacity) {
    // An unchanged value returns early, so setting the same opacity repeatedly causes no repaint.
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void DiskCategoryIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Has to come before the icon is drawn, as a painter's opacity affects only what is painted
    // after it.
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A one-colour theme drawing takes the accent so it reads on either scheme.
    SymbolImage::paintIcon(painter, QRectF(rect()), image(category_), qcolor(tokens::brand2, KitEnvironment::of(this)));
}

}  // namespace vantry
