#include "disk/FileScanStore.h"

#include "base/SystemErrorText.h"

#include "base/PathText.h"
#include "platform/OwnFolders.h"

namespace vantry {

FileScanStore::FileScanStore(std::optional<std::string> path)
    : log_("disk"), path_(path ? std::move(*path) : defaultPath()), file_(path_, log_) {}

std::string FileScanStore::defaultPath() { return xdgDataHome() + "/Vantry/scans.json"; }

ScanBook FileScanStore::load() {
    std::lock_guard lock(mutex_);
    auto bytes = file_.load();
    if (!bytes) return ScanBook::empty();
    auto book = ScanBook::decoded(*bytes);
    if (book) return std::move(*book);
    log_.error("scan book at {} could not be decoded — treating it as empty", pub(path_));
    file_.setAside(AsideReason::damaged, "could not be decoded (" + book.error().description + ")");
    return ScanBook::empty();
}

void FileScanStore::save(const ScanBook& book) {
    std::lock_guard lock(mutex_);
    auto report = [&](const std::string& why) {
        log_.error("scan book could not be written to {}: {}", pub(path_), pub(why));
    };
    const std::string folder = deletingLastPathComponent(path_);
    if (!makeFolders(folder)) return report("the folder " + folder + " could not be created");
    auto text = book.encoded();
    if (!text) return report(text.error().userMessage());
    if (auto written = file_.write(*text); !written) report(systemErrorText(written.error()));
}

}  // namespace vantry
