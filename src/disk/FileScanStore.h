#pragma once

#include "disk/ScanStoring.h"
#include "platform/Log.h"
#include "platform/StoreFile.h"

#include <mutex>
#include <optional>
#include <string>

namespace vantry {

// The scan book in one JSON file, "scans.json" in the app's data folder
// ($XDG_DATA_HOME/Vantry). Every load reads the file and every save replaces
// it atomically, so a load that overlaps a save sees one whole book. A file
// that is there but cannot be read or decoded is kept aside whole (StoreFile)
// before the book counts as empty, so the next save never destroys it.
// Thread-safe.
class FileScanStore final : public ScanStoring {
public:
    // The default file unless a path is given; nothing else is touched.
    explicit FileScanStore(std::optional<std::string> path = std::nullopt);

    static std::string defaultPath();
    const std::string& path() const { return path_; }

    ScanBook load() override;
    void save(const ScanBook& book) override;

private:
    Log log_;
    std::string path_;
    std::mutex mutex_;  // the file's state is not shared unguarded
    StoreFile file_;
};

}  // namespace vantry
