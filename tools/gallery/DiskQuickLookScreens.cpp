#include "gallery/DiskQuickLookScreens.h"

#include "disk/services/DiskScanState.h"
#include "gallery/GalleryMachine.h"
#include "disk/views/DiskQuickLookInside.h"
#include "disk/views/DiskQuickLookModal.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "disk/views/DiskQuickLookPlate.h"
#include "base/services/BackgroundLane.h"
#include "ui/services/ThumbnailStore.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace vantry {

namespace {

constexpr QSize kWindowSize{1180, 820};

void settle(int milliseconds, const std::function<bool()>& ready = {}) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && !(ready && ready())) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The files that exist here, in order, each read as a scan reads it.
std::vector<FileCandidate> existing(const std::vector<std::string>& paths, DiskCategoryID category) {
    std::vector<FileCandidate> out;
    for (const auto& path : paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        FileCandidate file;
        file.path = path;
        file.name = std::filesystem::path(path).filename().string();
        file.bytes = static_cast<std::int64_t>(info.st_size);
        file.category = category;
        file.lastOpened = info.st_atim.tv_sec > info.st_mtim.tv_sec
                              ? LastOpened::at(Date(std::chrono::seconds(info.st_atim.tv_sec)))
                              : LastOpened::never();
        out.push_back(std::move(file));
    }
    return out;
}

// The first eight pictures of the gallery's computer, by name.
std::vector<std::string> pictures() {
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GalleryMachine::shared().home() + "/Pictures", error))
        if (entry.path().extension() == ".png") out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    if (out.size() > 8) out.resize(8);
    return out;
}

struct Holder : QWidget {
    explicit Holder() : scan(new DiskScanState(this)) {}
    void resizeEvent(QResizeEvent*) override {
        if (overlay) overlay->place(rect());
    }
    DiskScanState* scan;
    DiskQuickLookOverlay* overlay = nullptr;
};

// A walk over `walk` standing on `start`, the first `picked` files selected in it.
QWidget* walkThrough(const std::vector<FileCandidate>& walk, std::size_t start, std::size_t picked) {
    // Earlier screens may still be measuring folders on the lane the listing shares.
    settle(20'000, [] { return BackgroundLane::shared().userInitiatedPool().activeThreadCount() == 0; });
    auto* holder = new Holder;
    holder->resize(kWindowSize);
    std::vector<EvidencedFile> safe;
    for (const auto& file : walk) safe.push_back({file, EvidenceKind::inTrash});
    holder->scan->setSafeFiles(shareList(safe));
    std::vector<std::string> paths;
    for (const auto& file : walk) paths.push_back(file.path);
    FileReviewWalk review(paths);
    DiskSelection selection;
    for (std::size_t at = 0; at < picked && at < paths.size(); ++at) {
        review.decide(FileReviewWalk::Verdict::added, false);
        selection.paths.insert(paths[at]);
    }
    review.index = static_cast<std::ptrdiff_t>(std::min(start, paths.empty() ? 0 : paths.size() - 1));
    holder->scan->setSelection(selection);
    const auto category = walk.empty() ? std::nullopt : std::optional(walk.front().category);
    holder->scan->setQuickLook(DiskQuickLook{std::move(review), category});
    holder->overlay = new DiskQuickLookOverlay(*holder->scan, holder);
    holder->overlay->place(holder->rect());
    ThumbnailStore::shared().warm(paths, 128);
    settle(10'000, [holder, &paths, start] {
        DiskQuickLookModal* modal = holder->overlay->modal();
        if (!modal) return true;
        if (auto* inside = modal->plate()->inside()) return !inside->loading();
        return start < paths.size() &&
               ThumbnailStore::shared().cachedThumbnail(paths[start], DiskQuickLookPlate::kPreviewPoints).has_value();
    });
    settle(900);  // the walk's entrance has settled
    return holder;
}

}  // namespace

std::vector<Screen> diskQuickLookScreens() {
    return {
        {"disk-quick-look", [] { return walkThrough(existing(pictures(), DiskCategoryID::photos), 1, 0); },
         kWindowSize},
        {"disk-quick-look-pdf",
         [] {
             return walkThrough(
                 existing({GalleryMachine::shared().home() + "/Documents/Orrery user guide.pdf"}, DiskCategoryID::documents),
                 0, 0);
         },
         kWindowSize},
        {"disk-quick-look-zip",
         [] {
             return walkThrough(existing({GalleryMachine::shared().home() + "/Downloads/orrery-workbench-3.1.0.tar"},
                                         DiskCategoryID::downloads),
                                0, 0);
         },
         kWindowSize},
        {"disk-quick-look-tray", [] { return walkThrough(existing(pictures(), DiskCategoryID::photos), 5, 5); },
         kWindowSize},
    };
}

}  // namespace vantry
