/*
 * Chooses a picture for each cleaning target, group and file kind, and draws it in a small square
 * widget. A target or group is turned into a Source by walking an ordered list of candidates,
 * testing paths on disk and names among the available images, and ending at a content type. The
 * image functions turn that Source into a QIcon and fall back to a content type's icon when it
 * gives none. CleanArtworkIcon keeps the resulting icon, so the lookup runs when the widget is
 * made and not at every paint.
 */
#include "clean/views/CleanTargetArtwork.h"

#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ArtworkLookups.h"

#include <QPainter>

#include <sys/stat.h>

#include <initializer_list>
#include <vector>

namespace vantry::CleanTargetArtwork {

namespace {

using Source = SystemArtwork::Source;

constexpr const char* kFolderType = "inode/directory";
constexpr const char* kGenericType = "application/octet-stream";
constexpr const char* kWebType = "text/html";

// Follows symbolic links, so a link whose target is gone counts as absent. So does a path that
// stat cannot reach for lack of permission. Files and folders are both accepted, and an empty path
// is refused before the call.
bool present(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

// A macOS-shaped system path, through the system root.
std::string rooted(const char* path) { return SystemRoot::resolve(path); }

// A path below the home folder, by its place: the literal one, then its
// Linux counterparts, each with `below` appended.
std::vector<std::string> placed(Place place, const std::string& below = {}) {
    // The order of the place's roots is kept, because the caller takes the first path that exists.
    // An empty `below` yields the root itself without a trailing slash: root "/home/u" gives
    // "/home/u", while `below` "Library" gives "/home/u/Library".
    std::vector<std::string> paths;
    for (const std::string& root : Places::current().paths(place)) paths.push_back(below.empty() ? root : root + "/" + below);
    return paths;
}

std::vector<std::string> home(const std::string& below) { return placed(Place::home, below); }

// One step in a search for a picture. A path step may hold several values, or none when a place
// has no roots, and is then passed over. The other two kinds hold exactly one, which is what makes
// front() valid in first(); build them through the helpers below to keep that so.
struct Candidate {
    enum class Kind { path, named, type };
    Kind kind;
    std::vector<std::string> values;  // paths tried in order, or one name or type
};

Candidate paths(std::vector<std::string> values) { return {Candidate::Kind::path, std::move(values)}; }
Candidate named(std::string name) { return {Candidate::Kind::named, {std::move(name)}}; }
Candidate type(std::string mime) { return {Candidate::Kind::type, {std::move(mime)}}; }

// The first candidate that gives a picture: a path where something is, a
// theme or app image that exists, a content type always.
Source first(std::initializer_list<Candidate> candidates) {
    // Order is preference, both between candidates and among the paths of one candidate. With a
    // missing folder followed by a folder type, the path loop finds nothing, the break leaves the
    // switch, and the next round returns the type.
    for (const Candidate& candidate : candidates) {
        switch (candidate.kind) {
            case Candidate::Kind::path:
                for (const std::string& path : candidate.values) {
                    if (present(path)) return Source::path(path);
                }
                break;
            case Candidate::Kind::named:
                // The lookup serves here as a test of existence; the Source carries the name, and
                // the image is fetched later from it.
                if (namedImage(candidate.values.front())) return Source::named(candidate.values.front());
                break;
            // This returns without a test, so a candidate listed after a type would not be
            // reached. Keep the type last in each list.
            case Candidate::Kind::type: return Source::contentType(candidate.values.front());
        }
    }
    // Reached when a list has no type candidate and nothing in it exists, as can happen for the
    // trash and the logs.
    return Source::contentType(kFolderType);
}

}  // namespace

// Lists run from the most specific picture to the most general. The switch has no default, which
// lets a compiler warn when a new target lacks a case; the return after it covers values outside
// the enumeration. Results depend on what is on disk at the time of the call, so the same target
// can give another picture later.
SystemArtwork::Source source(CleanTarget target) {
    switch (target) {
        case CleanTarget::trash: return first({named("user-trash-full"), named("user-trash")});
        case CleanTarget::appCaches: return first({paths(placed(Place::userCaches)), type(kFolderType)});
        case CleanTarget::containerCaches: return first({paths(placed(Place::userContainers)), type(kFolderType)});
        case CleanTarget::appLogs:
        case CleanTarget::systemLogs:
            return first({paths({rooted("/System/Applications/Utilities/Console.app")}), named("utilities-log-viewer"),
                          named("utilities-system-monitor")});
        // Prefers the reports folder itself, then goes through the same candidates as the log
        // targets.
        case CleanTarget::crashReports:
            return first({paths(placed(Place::userLogs, "DiagnosticReports")),
                          paths({rooted("/System/Applications/Utilities/Console.app")}),
                          named("utilities-log-viewer"), named("utilities-system-monitor")});
        case CleanTarget::savedWindowStates:
            return first({paths(home("Library/Saved Application State")), type(kFolderType)});
        case CleanTarget::thumbnailCaches:
            return first({paths({rooted("/System/Library/Frameworks/QuickLook.framework")}),
                          paths({Places::current().readingBase(BaseFolder::cache) + "/thumbnails"}), type("image/png")});
        case CleanTarget::halfFinishedDownloads: return first({paths(placed(Place::downloads)), type(kFolderType)});
        case CleanTarget::safariCache:
        case CleanTarget::staleBrowserUpdaters:
            return first({paths({rooted("/System/Applications/Safari.app")}), named("web-browser"), type(kWebType)});
        // The four application paths form one candidate, so an installed application beats every
        // themed name. If just the third path exists and the theme has an image for the first
        // name, the third application's picture is still used.
        case CleanTarget::chromeFamilyCaches:
            return first({paths({rooted("/Applications/Google Chrome.app"), rooted("/Applications/Chromium.app"),
                                 rooted("/Applications/Microsoft Edge.app"), rooted("/Applications/Brave Browser.app")}),
                          named("google-chrome"), named("chromium"), named("microsoft-edge"), named("brave-browser"),
                          type(kWebType)});
        case CleanTarget::firefoxCache:
            return first({paths({rooted("/Applications/Firefox.app")}), named("firefox"), type(kWebType)});
        case CleanTarget::mailAttachmentCopies:
            return first({paths({rooted("/System/Applications/Mail.app")}), named("internet-mail"), type(kFolderType)});
        case CleanTarget::messagesPreviewCaches:
            return first({paths({rooted("/System/Applications/Messages.app")}), named("internet-group-chat"),
                          type(kFolderType)});
        // Tries the backup folder, then its parent, which may exist before a backup has been made,
        // and after those the file manager's picture.
        case CleanTarget::iosDeviceBackups:
            return first({paths(home("Library/Application Support/MobileSync/Backup")),
                          paths(home("Library/Application Support/MobileSync")),
                          paths({rooted("/System/Applications/Finder.app")}), named("system-file-manager"),
                          type(kFolderType)});
        case CleanTarget::deviceFirmware:
            return first({paths(home("Library/iTunes")), paths({rooted("/System/Applications/Finder.app")}),
                          named("system-file-manager"), type(kFolderType)});
        case CleanTarget::macOSInstallers:
            return first({paths({rooted("/System/Library/CoreServices/Installer.app")}),
                          type("application/x-executable")});
        case CleanTarget::appInstallers: return first({type("application/x-apple-diskimage")});
        case CleanTarget::largeOldFiles: return first({paths(placed(Place::documents)), type(kFolderType)});
        case CleanTarget::failedTimeMachineBackups:
            return first({paths({rooted("/System/Library/ExtensionKit/Extensions/TimeMachineSettings.appex")}),
                          named("drive-harddisk"), type(kFolderType)});
        case CleanTarget::orphanedAppData:
            return first({paths({rooted("/Applications")}), named("applications-other"), type(kFolderType)});
        case CleanTarget::systemCaches:
            return first({paths({rooted("/System/Applications/System Settings.app")}), named("preferences-system"),
                          type(kFolderType)});
        case CleanTarget::gpuShaderCaches:
        case CleanTarget::aiToolCaches:
            return first({paths({rooted("/System/Applications/Utilities/Activity Monitor.app")}),
                          named("utilities-system-monitor"), type(kFolderType)});
        case CleanTarget::rosettaCaches:
            return first({paths({rooted("/System/Applications/Utilities/Terminal.app")}),
                          named("utilities-terminal"), type(kFolderType)});
        case CleanTarget::purgeableSpace:
            return first({paths({rooted("/System/Library/ExtensionKit/Extensions/Storage.appex")}),
                          named("drive-harddisk"), type(kFolderType)});
        case CleanTarget::devToolCaches:
            return first({paths({rooted("/Applications/Xcode.app"),
                                 rooted("/System/Applications/Utilities/Terminal.app")}),
                          named("utilities-terminal"), type(kFolderType)});
        case CleanTarget::projectBuildArtifacts: return Source::contentType(kFolderType);
        // The empty string makes home() return the home folders themselves, so the plain folder
        // type is reached only when none of those is present either.
        case CleanTarget::downloadedAIModels: return first({paths(home("Library")), paths(home("")), type(kFolderType)});
    }
    return Source::contentType(kFolderType);
}

// Each group repeats the candidates of one of its kindred targets: browsers, for example, has the
// same list as safariCache, and extras the same as purgeableSpace. The lists are separate copies,
// so a change to one that should show in both has to be made twice.
SystemArtwork::Source source(CleanGroup group) {
    switch (group) {
        case CleanGroup::everydayBuildup: return first({named("user-trash-full"), named("user-trash")});
        case CleanGroup::browsers:
            return first({paths({rooted("/System/Applications/Safari.app")}), named("web-browser"), type(kWebType)});
        case CleanGroup::leftovers:
            return first({paths({rooted("/Applications")}), named("applications-other"), type(kFolderType)});
        case CleanGroup::system:
            return first({paths({rooted("/System/Applications/System Settings.app")}), named("preferences-system"),
                          type(kFolderType)});
        case CleanGroup::extras:
            return first({paths({rooted("/System/Library/ExtensionKit/Extensions/Storage.appex")}),
                          named("drive-harddisk"), type(kFolderType)});
    }
    return Source::contentType(kFolderType);
}

// Gives one representative MIME type for a whole kind, so every photo section gets the picture for
// JPEG whatever formats its files have. The final return covers values outside the enumeration.
std::string contentType(CleanFileKind kind) {
    switch (kind) {
        case CleanFileKind::video: return "video/mp4";
        case CleanFileKind::photo: return "image/jpeg";
        case CleanFileKind::audio: return "audio/mpeg";
        case CleanFileKind::installer: return "application/x-apple-diskimage";
        case CleanFileKind::archive: return "application/zip";
        case CleanFileKind::document: return "application/pdf";
        case CleanFileKind::design: return "image/vnd.adobe.photoshop";
        case CleanFileKind::other: return kGenericType;
    }
    return kGenericType;
}

// A chosen Source can still fail to give an image, for instance if the path vanished after it was
// tested, hence the second fallback.
QIcon targetImage(CleanTarget target) {
    if (auto image = SystemArtwork::image(source(target))) return *image;
    return iconForContentType(kFolderType);
}

// A kind, when given, decides the picture alone and the target is ignored: largeOldFiles with
// video looks up "video/mp4", and without a kind it takes the target's own picture. The fallback
// for a kind is the generic file icon, not the folder.
QIcon sectionImage(CleanTarget target, std::optional<CleanFileKind> kind) {
    if (!kind) return targetImage(target);
    if (auto image = SystemArtwork::image(Source::contentType(contentType(*kind)))) return *image;
    return iconForContentType(kGenericType);
}

QIcon groupImage(CleanGroup group) {
    if (auto image = SystemArtwork::image(source(group))) return *image;
    return iconForContentType(kFolderType);
}

}  // namespace vantry::CleanTargetArtwork

namespace vantry {

CleanArtworkIcon::CleanArtworkIcon(QIcon icon, double size, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), size_(size) {
    // Relies on size_ being set in the initializer list, since sizeHint() is computed from it.
    setFixedSize(sizeHint());
    hideFromAccessibility(this);
}

// The three factories return widgets without a parent; the caller takes ownership by placing them
// in a layout or setting a parent.
CleanArtworkIcon* CleanArtworkIcon::forTarget(CleanTarget target, double size) {
    return new CleanArtworkIcon(CleanTargetArtwork::targetImage(target), size);
}

CleanArtworkIcon* CleanArtworkIcon::forSection(CleanTarget target, std::optional<CleanFileKind> kind, double size) {
    return new CleanArtworkIcon(CleanTargetArtwork::sectionImage(target, kind), size);
}

CleanArtworkIcon* CleanArtworkIcon::forGroup(CleanGroup group, double size) {
    return new CleanArtworkIcon(CleanTargetArtwork::groupImage(group), size);
}

// Rounds to the nearest whole side, halves upwards for positive sizes: 27.5 gives 28 by 28.
QSize CleanArtworkIcon::sizeHint() const {
    const int side = static_cast<int>(std::lround(size_));
    return {side, side};
}

void CleanArtworkIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The size is fixed in the constructor, so the offsets are normally 0. Should the widget be
    // given other bounds, the square stays centred at its own size: a side of 32 in a width of 40
    // starts at 4.
    const QRect square((width() - sizeHint().width()) / 2, (height() - sizeHint().height()) / 2, sizeHint().width(),
                       sizeHint().height());
    // The square is in logical units, so the screen's pixel ratio is handed over separately for
    // the pixmap to suit dense displays.
    painter.drawPixmap(square, largePixmap(icon_, square.size(), devicePixelRatioF()));
}

}  // namespace vantry
