#include "gallery/DiskDocumentsScreens.h"

#include "disk/DiskDocumentFinder.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskOwnFilesView.h"
#include "disk/views/DiskVersionsView.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace vantry {

namespace {

namespace fs = std::filesystem;

constexpr QSize kPageSize{1180, 760};
const char* const kSpecs[] = {"/usr/share/doc/libtasn1-doc/libtasn1.pdf",
                              "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf"};

void settle(int milliseconds, const std::function<bool()>& ready = {}) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds && !(ready && ready())) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void write(const fs::path& path, std::size_t bytes, char fill) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
}

void copyOrWrite(const fs::path& from, const fs::path& to, std::size_t bytes) {
    fs::create_directories(to.parent_path());
    std::error_code error;
    if (fs::exists(from)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!fs::exists(to)) write(to, bytes, 'p');
}

// A Documents tree with a version family, copies in one folder and loose files.
std::string fixtureDocuments() {
    const fs::path root = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "gallery-documents" / "Documents";
    std::error_code error;
    fs::remove_all(root, error);
    write(root / "Budget v1.ods", 18'000, 'a');
    write(root / "Budget v2.ods", 21'500, 'b');
    write(root / "Budget v3 final.ods", 24'200, 'c');
    copyOrWrite(kSpecs[0], root / "Receipts" / "Receipt.pdf", 40'000);
    copyOrWrite(kSpecs[0], root / "Receipts" / "Receipt copy.pdf", 40'000);
    write(root / "Letter to the council.odt", 9'100, 'l');
    write(root / "notes.txt", 1'200, 'n');
    write(root / "Trip" / "itinerary.txt", 3'400, 'i');
    return root.string();
}

bool holdsFiles(const fs::path& folder) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) return true;
    }
    return false;
}

// The page goes before the state it reads.
struct Holder : QWidget {
    DiskScanState scan;
    QWidget* page = nullptr;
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
    const fs::path root = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "gallery-documents" / "Specs";
    copyOrWrite(kSpecs[0], root / "Specification.pdf", 50'000);
    copyOrWrite(kSpecs[1], root / "Specification v2.pdf", 60'000);
    DocumentDuplicateSet family;
    family.title = "Specification";
    family.kind = DuplicateKind::versions;
    for (const char* name : {"Specification v2.pdf", "Specification.pdf"}) {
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
    settle(3000, [view] { return view->pages().size() == 2; });
    settle(800);
    return holder;
}

}  // namespace

std::vector<Screen> diskDocumentsScreens() {
    std::vector<Screen> screens{
        {"disk-own-files", [] { return ownFiles(fixtureDocuments(), 2); }, kPageSize},
        {"disk-versions", [] { return versions(); }, QSize(1180, 980)},
    };
    const fs::path home = fs::path(homeFolder()) / "Documents";
    if (holdsFiles(home))
        screens.push_back({"disk-own-files-home", [home] { return ownFiles(home.string(), 1); }, kPageSize});
    return screens;
}

}  // namespace vantry
