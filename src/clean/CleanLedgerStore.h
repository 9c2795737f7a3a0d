#pragma once

#include "clean/CleanKeepList.h"
#include "clean/CleanLedgers.h"
#include "clean/CleanRecord.h"
#include "clean/SmartPlungeLedger.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class PreferenceDomain;

// The one owner of the clean ledgers in the defaults: the keep list, the
// clean history (shared with the disk pages) and the scheduled clean's
// ledger. Every change is a read-modify-write of what is stored, made under
// one lock, so the clean service, the scheduled clean and the disk service
// never write over each other's changes; callers publish what the change
// returns. Loading never fails: data that cannot be decoded reads as empty,
// is logged, and its bytes are copied once under the key with ".backup"
// appended (never over an earlier backup). Thread-safe.
class CleanLedgerStore {
public:
    static constexpr const char* kKeepListKey = "vantry.clean.keepList";
    static constexpr const char* kHistoryKey = "vantry.disk.cleanHistory";
    static constexpr const char* kPlungeKey = "vantry.clean.smartPlunge";
    static constexpr const char* kBackupSuffix = ".backup";
    static constexpr std::size_t kHistoryCap = 500;

    using Capacity = std::function<std::int64_t()>;

    // `capacity` reads the size of the disk holding the home folder.
    explicit CleanLedgerStore(std::shared_ptr<PreferenceDomain> defaults, Capacity capacity = homeVolumeCapacity);

    // The store over the app's defaults, made once.
    static const std::shared_ptr<CleanLedgerStore>& shared();

    CleanLedgers load() const;

    CleanKeepList keepList() const;
    struct KeepChange {
        CleanKeepList list;              // as stored now
        std::vector<std::string> kept;     // newly kept, in the given order
        std::vector<std::string> refused;  // not kept because the list is full
    };
    KeepChange keep(const std::vector<std::string>& paths);
    // The list as stored afterwards.
    CleanKeepList offerAgain(std::string_view path);

    // The stored history, by finish date (a stable sort).
    std::vector<CleanRecord> history() const;
    // Appends to what is stored, writes the newest kHistoryCap and returns
    // the whole list it wrote from.
    std::vector<CleanRecord> appendHistory(const CleanRecord& record);

    SmartPlungeLedger plungeLedger() const;
    // No backup is kept of an undecodable scheduled-clean ledger.
    void savePlungeLedger(const SmartPlungeLedger& ledger);

    static std::int64_t homeVolumeCapacity();

private:
    CleanKeepList loadKeepList() const;
    void saveKeepList(const CleanKeepList& list);
    std::vector<CleanRecord> loadHistory() const;
    void saveHistory(const std::vector<CleanRecord>& records);
    // Copies the stored value under the backup key unless one is there.
    void backUpOnce(const std::string& key, const char* category, const char* ledgerName) const;

    std::shared_ptr<PreferenceDomain> defaults_;
    Capacity capacity_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace vantry
