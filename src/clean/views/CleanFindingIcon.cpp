#include "clean/views/CleanFindingIcon.h"

#include "base/services/BackgroundLane.h"
#include "base/services/WhenFinished.h"
#include "clean/views/CleanTargetArtwork.h"
#include "platform/DesktopApplications.h"
#include "platform/SystemRoot.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AppIcons.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/SystemArtwork.h"

#include <QFuture>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

namespace vantry {

namespace {

constexpr const char* kFolderType = "inode/directory";

std::mutex& probeMutex() {
    static std::mutex mutex;
    return mutex;
}

CleanFindingIcon::ProbeMaker& probeMaker() {
    static CleanFindingIcon::ProbeMaker maker;
    return maker;
}

// The installed applications' icons by desktop id and by lower-cased name
// or program, read once (on the background lane, where the probe runs).
struct DesktopIcons {
    std::map<std::string, std::string> byID;
    std::map<std::string, std::string> byName;

    static const DesktopIcons& shared() {
        static const DesktopIcons icons = [] {
            DesktopIcons made;
            const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
            for (const DesktopEntry& entry : applications.entries()) {
                if (entry.icon.empty()) continue;
                std::string id = entry.id;
                if (id.ends_with(".desktop")) id.resize(id.size() - 8);
                made.byID.emplace(id, entry.icon);
                made.byName.emplace(lower(id), entry.icon);
                if (!entry.name.empty()) made.byName.emplace(lower(entry.name), entry.icon);
                std::string program = DesktopApplications::execProgram(entry.exec);
                if (auto slash = program.rfind('/'); slash != std::string::npos) program.erase(0, slash + 1);
                if (!program.empty()) made.byName.emplace(lower(program), entry.icon);
            }
            return made;
        }();
        return icons;
    }

    static std::string lower(std::string text) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }
};

std::optional<std::string> lookUp(const std::map<std::string, std::string>& table, const std::string& key) {
    auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

bool statPath(const std::string& path, struct stat& status) {
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

}  // namespace

CleanFindingArtwork::Probe CleanFindingIcon::standardProbe() {
    CleanFindingArtwork::Probe probe;
    probe.systemPath = [](const std::string& path) { return SystemRoot::resolve(path); };
    probe.exists = [](const std::string& path) {
        struct stat status {};
        return statPath(path, status);
    };
    probe.isDirectory = [](const std::string& path) {
        struct stat status {};
        return statPath(path, status) && S_ISDIR(status.st_mode);
    };
    probe.applicationNames = [] {
        std::vector<std::string> names;
        const std::string folder = SystemRoot::resolve("/Applications");
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(listing);
        }
        return names;
    };
    probe.iconForDesktopID = [](const std::string& id) { return lookUp(DesktopIcons::shared().byID, id); };
    probe.iconForAppName = [](const std::string& name) { return lookUp(DesktopIcons::shared().byName, name); };
    return probe;
}

void CleanFindingIcon::setProbeMaker(ProbeMaker maker) {
    std::lock_guard lock(probeMutex());
    probeMaker() = std::move(maker);
}

LRUCache<std::string, CleanFindingIcon::Picture>& CleanFindingIcon::cache() {
    static LRUCache<std::string, Picture> shared(kCacheCapacity);
    return shared;
}

std::string CleanFindingIcon::cacheKey(const CleanFinding& finding) {
    std::string key(rawValue(finding.target));
    key += '\0';
    key += finding.path;
    key += '\0';
    key += finding.displayName;
    return key;
}

CleanFindingIcon::CleanFindingIcon(CleanFinding finding, double size, QWidget* parent)
    : QWidget(parent), finding_(std::move(finding)), size_(size) {
    setFixedSize(sizeHint());
    hideFromAccessibility(this);
}

QSize CleanFindingIcon::sizeHint() const {
    const int side = static_cast<int>(std::lround(size_));
    return {side, side};
}

void CleanFindingIcon::setFinding(CleanFinding finding) {
    if (finding == finding_) return;
    finding_ = std::move(finding);
    ++generation_;
    resolved_ = false;
    regularFile_ = false;
    icon_ = QIcon();
    preview_ = QImage();
    update();
    if (isVisible()) resolve();
}

void CleanFindingIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    resolve();
}

void CleanFindingIcon::resolve() {
    if (resolved_) return;
    resolved_ = true;
    if (auto held = cache().value(cacheKey(finding_))) {
        icon_ = held->icon;
        regularFile_ = held->regularFile;
        loadPreview();
        update();
        return;
    }
    ProbeMaker maker;
    {
        std::lock_guard lock(probeMutex());
        maker = probeMaker();
    }
    const std::uint64_t generation = generation_;
    QPointer<CleanFindingIcon> self(this);
    auto work = [finding = finding_, maker = std::move(maker)] {
        const CleanFindingArtwork::Probe probe = maker ? maker() : standardProbe();
        Resolution resolution;
        resolution.choice = CleanFindingArtwork::choose(finding, probe);
        resolution.regularFile = probe.exists && probe.exists(finding.path) &&
                                 !(probe.isDirectory && probe.isDirectory(finding.path));
        return resolution;
    };
    QFuture<Resolution> future = QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(), std::move(work));
    whenFinished(future, this, [self, generation](const Resolution& resolution) {
        if (self) self->apply(resolution, generation);
    });
}

QIcon CleanFindingIcon::iconFor(const CleanFinding& finding,
                                const std::optional<CleanFindingArtwork::Choice>& choice) {
    using Kind = CleanFindingArtwork::Choice::Kind;
    if (choice) {
        switch (choice->kind) {
            case Kind::fileIcon: return SystemArtwork::iconForFile(choice->value);
            case Kind::desktopIcon:
                if (auto icon = AppIcons::iconForIconValue(choice->value)) return *icon;
                break;
            case Kind::ownIcon: {
                // By the name's type alone: the file is never opened.
                const QMimeType type =
                    QMimeDatabase().mimeTypeForFile(QString::fromStdString(choice->value), QMimeDatabase::MatchExtension);
                return iconForContentType(type.name().toStdString());
            }
            case Kind::target:
            case Kind::folder: break;
        }
    }
    return CleanTargetArtwork::targetImage(finding.target);
}

void CleanFindingIcon::apply(const Resolution& resolution, std::uint64_t generation) {
    if (generation != generation_) return;
    icon_ = iconFor(finding_, resolution.choice);
    regularFile_ = resolution.regularFile;
    cache().insert(Picture{icon_, regularFile_}, cacheKey(finding_));
    loadPreview();
    update();
    emit pictureChanged();
}

void CleanFindingIcon::loadPreview() {
    if (!regularFile_) return;
    const double pixels = size_ * devicePixelRatioF();
    ThumbnailStore& store = ThumbnailStore::shared();
    if (auto held = store.cachedThumbnail(finding_.path, pixels); held && !held->isIcon && !held->image.isNull()) {
        preview_ = held->image;
        return;
    }
    const std::uint64_t generation = generation_;
    QPointer<CleanFindingIcon> self(this);
    store.thumbnail(finding_.path, pixels, false, this, [self, generation](const ThumbnailStore::Thumbnail& picture) {
        if (!self || generation != self->generation_ || picture.isIcon || picture.image.isNull()) return;
        self->preview_ = picture.image;
        self->update();
        emit self->pictureChanged();
    });
}

void CleanFindingIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF square(0, 0, size_, size_);
    if (!preview_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(square, 3, 3);
        painter.setClipPath(clip);
        painter.drawImage(square, preview_);
        return;
    }
    const QIcon& shown = icon_.isNull() ? iconForContentType(kFolderType) : icon_;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(square.toRect(), largePixmap(shown, square.size().toSize(), devicePixelRatioF()));
}

}  // namespace vantry
