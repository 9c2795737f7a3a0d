#include "gallery/DiskBrowserScreens.h"

#include "disk/DiskFileRowText.h"
#include "gallery/GalleryMachine.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileInfoPanel.h"
#include "disk/views/DiskFolderView.h"
#include "disk/services/DiskScanState.h"
#include "ui/services/ThumbnailStore.h"
#include "platform/SystemRoot.h"

#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <filesystem>

namespace vantry {

namespace {

constexpr QSize kPageSize{1180, 760};

// Up to `limit` regular files under `root`, read as a scan reads them.
void gather(const std::filesystem::path& root, DiskCategoryID category, std::size_t limit,
            std::vector<CategoryFile>& files) {
    std::error_code error;
    std::size_t taken = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator() && taken < limit; it.increment(error)) {
        if (it.depth() > 3) it.disable_recursion_pending();
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        CategoryFile file;
        file.candidate.path = it->path().string();
        file.candidate.name = it->path().filename().string();
        file.candidate.bytes = static_cast<std::int64_t>(info.st_blocks) * 512;
        file.candidate.category = category;
        // The access time counts as an opening only when it is later than the last write.
        if (info.st_atim.tv_sec > info.st_mtim.tv_sec)
            file.candidate.lastOpened = LastOpened::at(Date(std::chrono::seconds(info.st_atim.tv_sec)));
        else
            file.candidate.lastOpened = LastOpened::never();
        if (category == DiskCategoryID::other) file.evidence = EvidenceKind::systemRecreates;
        files.push_back(std::move(file));
        ++taken;
    }
}

std::vector<CategoryFile> realPictures() {
    std::vector<CategoryFile> files;
    gather(std::filesystem::path(GalleryMachine::shared().home()) / "Pictures", DiskCategoryID::photos, 48, files);
    return files;
}

std::vector<CategoryFile> realFiles() {
    std::vector<CategoryFile> files;
    const std::filesystem::path home = GalleryMachine::shared().home();
    gather(home / "Downloads", DiskCategoryID::downloads, 200, files);
    gather(home / ".cache", DiskCategoryID::other, 40, files);
    gather(home / "Documents", DiskCategoryID::documents, 160, files);
    return files;
}

// Runs the event loop until `ready` holds or the time is up (a screen is
// drawn either way; the catalogue's test renders every screen in time).
void settle(int milliseconds, const std::function<bool()>& ready = {}) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && !(ready && ready())) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QWidget* fileInfo(const std::string& path) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    std::filesystem::path file(path);
    auto* panel = new DiskFileInfoPanel(path, file.filename().string(), std::string("PDF document"),
                                        LastOpened::never(), [] {});
    column->addWidget(panel);
    column->addStretch(1);
    ThumbnailStore::shared().warm({path}, 148);
    settle(2000, [panel, path] {
        return panel->currentFacts() && ThumbnailStore::shared().cachedThumbnail(path, 148).has_value();
    });
    return holder;
}

// A real folder whose subfolders are still being measured when it is drawn.
QWidget* folder(const std::string& path) {
    auto* holder = new QWidget;
    // Still, so the inspector that comes with the listing is drawn in place.
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    auto* scan = new DiskScanState(holder);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new DiskFolderView(*scan, path, DiskCategoryID::other, {});
    column->addWidget(view);
    // The inspector comes with the listing: wait for it while motion is still off.
    settle(10'000, [view] { return view->isListed() && view->browser(); });
    settle(150);
    return holder;
}

struct Holder : QWidget {
    DiskSelection selection;
    DiskFileSortOrder sort{{DiskFileSortKey::bytes, false}};
};

QWidget* browser(DiskBrowseView view, int chosen, std::vector<CategoryFile> files = realFiles()) {
    auto* holder = new Holder;
    // Still while it is made, so the inspector shows its face settled rather
    // than mid-change (the catalogue then sets the holder's scheme).
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    DiskFileListActions actions;
    actions.quickLook = [](const std::vector<std::string>&, const std::string&) {};
    actions.reveal = [](const std::string&) {};
    actions.keep = [](const std::set<std::string>&) {};
    actions.review = [](const std::set<std::string>&) {};
    auto* made = new DiskFileBrowser(categorySections(files, {}, std::chrono::system_clock::now()),
                                     Binding<DiskSelection>::to(holder->selection), view,
                                     Binding<DiskFileSortOrder>::to(holder->sort), "", 0, true,
                                     DiskBrowserInspector{files, true, false}, std::move(actions));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(made);
    QElapsedTimer waited;
    waited.start();
    while (!made->hasResolved() && waited.elapsed() < 10'000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto& paths = made->orderedPaths();
    for (int index = 0; index < chosen && index < static_cast<int>(paths.size()); ++index)
        holder->selection.paths.insert(paths[index]);
    made->selectionChanged();
    // Tiles ask for pictures only once painted; ask ahead so the screen shows them.
    const bool pictures = view == DiskBrowseView::icons || view == DiskBrowseView::gallery;
    if (pictures) ThumbnailStore::shared().warm(paths, 88);
    // The inspector's entrance, begun before the browser had a parent, plays out.
    settle(800);
    settle(pictures ? 1500 : 500, [&paths, pictures] {
        if (!pictures) return false;
        return std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
            return ThumbnailStore::shared().cachedThumbnail(path, 88).has_value();
        });
    });
    return holder;
}

}  // namespace

std::vector<Screen> diskBrowserScreens() {
    return {
        {"disk-browser-list", [] { return browser(DiskBrowseView::list, 1); }, kPageSize},
        {"disk-browser-list-several", [] { return browser(DiskBrowseView::list, 4); }, kPageSize},
        {"disk-browser-columns", [] { return browser(DiskBrowseView::columns, 1); }, kPageSize},
        {"disk-browser-icons", [] { return browser(DiskBrowseView::icons, 3, realPictures()); }, kPageSize},
        {"disk-browser-gallery", [] { return browser(DiskBrowseView::gallery, 2, realPictures()); }, kPageSize},
        {"disk-folder", [] { return folder(GalleryMachine::shared().home()); }, kPageSize},
        {"disk-file-info",
         [] { return fileInfo(GalleryMachine::shared().home() + "/Documents/Orrery user guide.pdf"); }, QSize(320, 620)},
    };
}

}  // namespace vantry
