#include "gallery/DiskNewScanScreens.h"

#include "disk/views/DiskNewScanSheet.h"
#include "ui/views/KitEnvironment.h"

#include <QResizeEvent>

#include <chrono>

namespace vantry {

namespace {

using namespace std::chrono;

CategoryFile file(const std::string& path, std::int64_t bytes, DiskCategoryID category, std::optional<int> daysAgo) {
    CategoryFile made;
    made.candidate.path = path;
    made.candidate.name = path.substr(path.rfind('/') + 1);
    made.candidate.bytes = bytes;
    made.candidate.category = category;
    made.candidate.lastOpened =
        daysAgo ? LastOpened::at(system_clock::now() - days(*daysAgo)) : LastOpened::never();
    return made;
}

std::vector<CategoryFile> recordedHome() {
    using enum DiskCategoryID;
    return {
        file("/home/ada/Downloads/debian-12.5.0-amd64-DVD-1.iso", 3'900'000'000, downloads, std::nullopt),
        file("/home/ada/Videos/Holiday 2023 — full cut.mkv", 2'400'000'000, movies, std::nullopt),
        file("/home/ada/Downloads/blender-4.1.1-linux-x64.tar.xz", 318'000'000, archives, std::nullopt),
        file("/home/ada/Documents/Thesis/figures-raw.zip", 612'000'000, documents, 400),
        file("/home/ada/Music/Concert recording.flac", 151'000'000, music, std::nullopt),
        file("/home/ada/Downloads/notes.txt", 4'000, downloads, 2),
        file("/home/ada/Pictures/IMG_2044.jpg", 5'200'000, photos, std::nullopt),
    };
}

// The window behind the sheet, the sheet centred on it.
class SheetStage : public QWidget {
public:
    explicit SheetStage(DiskNewScanSheet* sheet) : sheet_(sheet) { sheet_->setParent(this); }
    QSize sizeHint() const override { return sheet_->panelSize() + QSize(120, 80); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize panel = sheet_->panelSize();
        sheet_->setPanelGeometry(QRect(QPoint((width() - panel.width()) / 2, 40), panel));
    }

private:
    DiskNewScanSheet* sheet_;
};

QWidget* twoRules() {
    using enum ScanAttribute;
    Scan search{UUID::random(), "", {},
                {Criterion{UUID::random(), size, ScanComparator::over, ScanValue::bytes(100'000'000)},
                 Criterion{UUID::random(), lastOpened, ScanComparator::never, ScanValue::nothing()}},
                ScanMatch::all, ScanOrigin::user};
    DiskNewScanSheet::Inputs inputs;
    inputs.pool = recordedHome();
    inputs.kinds = {{"/home/ada/Downloads/debian-12.5.0-amd64-DVD-1.iso", {"application/x-cd-image", "Disk image"}},
                    {"/home/ada/Videos/Holiday 2023 — full cut.mkv", {"video/x-matroska", "Matroska video"}}};
    inputs.prefill = std::move(search);
    auto* sheet = new DiskNewScanSheet(std::move(inputs));
    auto* stage = new SheetStage(sheet);
    KitEnvironment::setOverrides(stage, EnvironmentOverrides{.reduceMotion = true});
    sheet->toggleCaught();
    return stage;
}

}  // namespace

std::vector<Screen> diskNewScanScreens() {
    return {{"disk-new-scan", [] { return twoRules(); }, {}}};
}

}  // namespace vantry
