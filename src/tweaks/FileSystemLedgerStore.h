#pragma once

#include "platform/Log.h"
#include "platform/StoreFile.h"
#include "tweaks/PreferenceLedgerEntry.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Loads and saves the whole change ledger; the tweak service's only way to it.
class SystemLedgerStoring {
public:
    virtual ~SystemLedgerStoring() = default;
    // The entries in file order; empty when there is no file or it could not be decoded.
    virtual std::vector<PreferenceLedgerEntry> load() = 0;
    // Writes the whole list; false when nothing could be written (logged).
    virtual bool save(const std::vector<PreferenceLedgerEntry>& entries) = 0;
};

// The change ledger as one JSON array, oldest entry first, pretty-printed
// with sorted keys, at $XDG_DATA_HOME/Vantry/system-ledger.json unless a
// path is given. A file that cannot be decoded is kept aside before anything
// is written over it, so no recorded value is lost. Safe from any thread.
class FileSystemLedgerStore final : public SystemLedgerStoring {
public:
    explicit FileSystemLedgerStore(std::optional<std::string> path = std::nullopt);

    std::vector<PreferenceLedgerEntry> load() override;
    bool save(const std::vector<PreferenceLedgerEntry>& entries) override;

    const std::string& path() const { return file_.path(); }
    // Where the last undecodable file was kept ("" when none).
    const std::string& lastAside() const { return file_.lastAside(); }

    static std::string defaultPath();

private:
    Log log_;
    std::mutex mutex_;
    StoreFile file_;
};

}  // namespace vantry
