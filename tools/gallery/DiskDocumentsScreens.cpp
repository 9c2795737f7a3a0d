/*
 * Builds the Disk pages for documents, versions, one category and screenshots. Each builder makes
 * a Holder with its own scan state, fills that state from a finder or prepares files it has just
 * written, makes the view over it, and runs the event loop so the view can catch up before it is
 * returned. Written files go into a gallery-documents folder beside the gallery's home, not inside
 * it. The waits have time limits, so a view that does not get ready is still returned.
 */
#include "gallery/DiskDocumentsScreens.h"

#include "disk/DiskDocumentFinder.h"
#include "disk/services/DiskScanState.h"
#include "disk/DiskScreenshotFinder.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskScreenshotsView.h"
#include "disk/views/DiskVersionsView.h"
#include "gallery/GalleryMachine.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vantry {

namespace {

namespace fs = std::filesystem;

constexpr QSize kPageSize{1180, 760};
// Two PDF documents of the gallery's computer.
fs::path galleryPdf(int which) {
    return fs::path(GalleryMachine::shared().home()) / "Documents" /
           (which == 0 ? "Orrery user guide.pdf" : "Sync service notes.pdf");
}

// Without a condition this takes the whole time given. With one it stops at the first check that
// holds, made before each round of events, and a timeout is not reported to the caller.
void settle(int milliseconds, const std::function<bool()>& ready = {}) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && !(ready && ready())) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A folder that can't be made throws, while a file that can't be opened is passed over silently.
// The stream is a temporary, closed at the end of its statement, so the file is complete on
// return.
void write(const fs::path& path, std::size_t bytes, char fill) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
}

void copyOrWrite(const fs::path& from, const fs::path& to, std::size_t bytes) {
    fs::create_directories(to.parent_path());
    std::error_code error;
    if (fs::exists(from)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    // Looks at the target, not at the error, so a missing source and a failed copy are handled
    // alike: if nothing is there, filler of the given size is written.
    if (!fs::exists(to)) write(to, bytes, 'p');
}

// A Documents tree with a version family, copies in one folder and loose files.
std::string fixtureDocuments() {
    const fs::path root = fs::path(GalleryMachine::shared().home()).parent_path() / "gallery-documents" / "Documents";
    std::error_code error;
    // Cleared so that files from an earlier run do not join the survey; a folder that does not
    // exist yet is no error here.
    fs::remove_all(root, error);
    write(root / "Budget v1.ods", 18'000, 'a');
    write(root / "Budget v2.ods", 21'500, 'b');
    write(root / "Budget v3 final.ods", 24'200, 'c');
    // Both receipts come from the same PDF, or else from the same 40,000 filler bytes, so they are
    // equal in content, unlike the three budgets.
    copyOrWrite(galleryPdf(0), root / "Receipts" / "Receipt.pdf", 40'000);
    copyOrWrite(galleryPdf(0), root / "Receipts" / "Receipt copy.pdf", 40'000);
    write(root / "Letter to the council.odt", 9'100, 'l');
    write(root / "notes.txt", 1'200, 'n');
    write(root / "Trip" / "itinerary.txt", 3'400, 'i');
    return root.string();
}

// The page goes before the state it reads.
struct Holder : QWidget {
    DiskScanState scan;
    QWidget* page = nullptr;
    // Members are destroyed before the QWidget base deletes its children, so left to Qt the page
    // would outlive scan. Deleting it here comes first, and also takes it off the child list, so
    // it is not deleted twice.
    ~Holder() override { delete page; }
};

QWidget* ownFiles(const std::string& root, int selected) {
    auto* holder = new Holder;
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    holder->scan.setDocuments(DiskDocumentFinder().runSurvey(root, QtFileTypes::shared(), {}));
    auto* view = new DiskOwnFilesView(holder->scan, [] { return nullptr; }, {});
    holder->page = view;
    // The first files of the first group, chosen so the inspector has something to say.
    if (!view->rows().empty()) {
        std::set<std::string> ids;
        for (const auto& row : view->rows().front().files) {
            // Checked before each insert: 0 selects nothing, 1 stops at the second row, and a
            // group with fewer files is taken whole.
            if (static_cast<int>(ids.size()) == selected) break;
            ids.insert(row.id);
        }
        view->writeTableSelection(ids);
    }
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    settle(600);
    return holder;
}

QWidget* versions() {
    auto* holder = new Holder;
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    const fs::path root = fs::path(GalleryMachine::shared().home()).parent_path() / "gallery-documents" / "Specs";
    copyOrWrite(galleryPdf(0), root / "Project plan.pdf", 50'000);
    copyOrWrite(galleryPdf(1), root / "Project plan v2.pdf", 60'000);
    DocumentDuplicateSet family;
    family.title = "Project plan";
    family.kind = DuplicateKind::versions;
    for (const char* name : {"Project plan v2.pdf", "Project plan.pdf"}) {
        FileCandidate file;
        file.path = (root / name).string();
        file.name = name;
        std::error_code error;
        file.bytes = static_cast<std::int64_t>(fs::file_size(root / name, error));
        file.lastOpened = LastOpened::never();
        family.files.push_back(file);
    }
    auto* view = new DiskVersionsView(holder->scan, [] { return nullptr; }, family);
    holder->page = view;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    view->show();
    // One page for each of the two files in the family; the number has to follow the list above.
    settle(3000, [view] { return view->pages().size() == 2; });
    settle(800);
    return holder;
}

fs::path galleryFolder(const char* name) {
    return fs::path(GalleryMachine::shared().home()).parent_path() / "gallery-documents" / name;
}

// A file as a scan reads it: allocated size, and an opening only when read after it was written.
FileCandidate scanned(const fs::path& path, DiskCategoryID category) {
    FileCandidate file;
    file.path = path.string();
    file.name = path.filename().string();
    file.category = category;
    struct stat info {};
    if (::lstat(file.path.c_str(), &info) == 0) {
        // lstat counts 512-byte units whatever the file system's block size. With 4096-byte
        // blocks, 180,000 bytes take 44 blocks, or 352 units, giving 180,224.
        file.bytes = static_cast<std::int64_t>(info.st_blocks) * 512;
        file.created = Date(std::chrono::seconds(info.st_mtim.tv_sec));
        // Compares whole seconds and needs a later one, so a file read in the same second it was
        // written counts as never opened.
        file.lastOpened = info.st_atim.tv_sec > info.st_mtim.tv_sec
                              ? LastOpened::at(Date(std::chrono::seconds(info.st_atim.tv_sec)))
                              : LastOpened::never();
    }
    return file;
}

// Downloads written under the build folder: an installer of an installed app, archives, a kept file.
QWidget* category() {
    auto* holder = new Holder;
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    const fs::path root = galleryFolder("Downloads");
    std::error_code error;
    fs::remove_all(root, error);
    write(root / "vantry-setup.deb", 2'400'000, 'd');
    write(root / "photos-2025.zip", 8'100'000, 'z');
    write(root / "statement.pdf", 180'000, 's');
    write(root / "notes backup.tar", 640'000, 't');
    write(root / "kept-on-purpose.iso", 3'000'000, 'k');
    CandidateList everything;
    std::vector<EvidencedFile> safe;
    for (const auto& entry : fs::directory_iterator(root)) {
        FileCandidate file = scanned(entry.path(), DiskCategoryID::downloads);
        // Copied into the safe list before the move below empties it. Picked by name because a
        // directory is listed in no set order.
        if (file.name == "vantry-setup.deb") safe.push_back({file, EvidenceKind::alreadyInstalled});
        everything.push_back(std::move(file));
    }
    DiskLedger ledger;
    std::int64_t total = 0;
    for (const auto& file : everything) total += file.bytes;
    // Worked out while both lists are still whole, as they are moved away below. The safe amount
    // is the first safe file's bytes, which is enough while there is only one.
    ledger.categories = {{DiskCategoryID::downloads, total, safe.empty() ? 0 : safe.front().candidate.bytes,
                          static_cast<int>(everything.size())}};
    holder->scan.setLedger(ledger);
    holder->scan.setEverything(shareCandidates(std::move(everything)));
    holder->scan.setSafeFiles(shareList(std::move(safe)));
    holder->scan.setNeedsYouFiles(shareList<ReviewFile>({}));
    // Built from the same root and name as the scanned entry, so the two path strings match.
    holder->scan.setKeptPaths({(root / "kept-on-purpose.iso").string()});
    auto* view = new DiskCategoryBrowser(holder->scan, DiskCategoryID::downloads);
    holder->page = view;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    settle(5000, [view] { return view->browser()->hasResolved(); });
    settle(500);
    return holder;
}

// The captures of the gallery's computer, named as the desktop names them.
QWidget* screenshots() {
    auto* holder = new Holder;
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    DiskScreenshotFinder finder(QtFileTypes::shared(), GalleryMachine::shared().places());
    ScreenCaptureSurvey survey = finder.survey();
    holder->scan.setScreenshots(std::move(survey));
    holder->scan.setScreenshotsNeverOpenedOnly(false);
    auto* view = new DiskScreenshotsView(holder->scan, [] { return nullptr; });
    holder->page = view;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    settle(5000, [view] { return view->browser()->hasResolved(); });
    settle(500);
    return holder;
}

}  // namespace

std::vector<Screen> diskDocumentsScreens() {
    std::vector<Screen> screens{
        {"disk-own-files", [] { return ownFiles(fixtureDocuments(), 1); }, kPageSize},
        {"disk-versions", [] { return versions(); }, QSize(1180, 980)},
        {"disk-category", [] { return category(); }, kPageSize},
        {"disk-screenshots", [] { return screenshots(); }, kPageSize},
    };
    // Surveys the Documents folder in the gallery's home as it stands, where the first screen
    // writes its own tree.
    screens.push_back({"disk-own-files-home",
                       [] { return ownFiles(GalleryMachine::shared().home() + "/Documents", 1); }, kPageSize});
    return screens;
}

}  // namespace vantry
