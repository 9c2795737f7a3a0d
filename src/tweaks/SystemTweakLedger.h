#pragma once

#include "base/Dates.h"
#include "platform/Log.h"
#include "tweaks/FileSystemLedgerStore.h"
#include "tweaks/PreferenceDomainWriting.h"
#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/TweakOutcome.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

struct RestoreCounts {
    int restored = 0;
    int failed = 0;
    friend bool operator==(const RestoreCounts&, const RestoreCounts&) = default;
};

// The one write path to other programs' settings and the keeper of the
// change ledger. Before a key is first written, the value it held is
// recorded (and saved), so every change can be put back alone (`revert`)
// or all at once, newest first (`restoreAll`). Whole operations run one at
// a time, so overlapping writes of a new key record the value from before
// the first of them. Entries match on the (domain, key) pair. Safe from any
// thread; the operations block while the store's tools run.
class SystemTweakLedger {
public:
    SystemTweakLedger(std::shared_ptr<PreferenceDomainWriting> prefs, std::shared_ptr<SystemLedgerStoring> store,
                      std::function<Date()> now = [] { return std::chrono::system_clock::now(); });

    // The ledger in file order, loaded from the store first if needed.
    std::vector<PreferenceLedgerEntry> entries();
    bool isLoaded() const;
    // Keeps a ledger loaded elsewhere, unless one is loaded already; true when kept.
    bool adopt(std::vector<PreferenceLedgerEntry> loaded);
    SystemLedgerStoring& store() const { return *store_; }

    // Records the previous values, writes the changes in order, synchronizes
    // the domain once and saves. A key holding a value the ledger cannot
    // hold refuses the whole call before anything is written.
    TweakOutcome apply(const std::vector<PreferenceChange>& changes, const std::string& domain);
    // Writes the previous value back (or removes the key); on a confirmed
    // synchronize drops the pair's entries and saves. False otherwise.
    bool revert(const PreferenceLedgerEntry& entry);
    RestoreCounts restoreAll();

    // Reads the key of the pair's entry as it stands and marks the entry put
    // back by the desktop when it no longer holds the value written last, or
    // clears the mark when it holds it again; saves on a change. Says whether
    // it is put back now and whether the mark changed. An entry not in the
    // ledger, or a key that cannot be read, changes nothing.
    struct PutBack {
        bool putBack = false;
        bool changed = false;
    };
    PutBack readPutBack(const std::string& domain, const std::string& key);

    // Runs work between the operations, so a read is ordered with the writes.
    template <class Work>
    auto perform(Work&& work) {
        std::lock_guard operation(operation_);
        return std::forward<Work>(work)(*prefs_);
    }

private:
    std::vector<PreferenceLedgerEntry>& loadedLocked();
    bool revertLocked(const PreferenceLedgerEntry& entry);
    void saveLocked();

    std::shared_ptr<PreferenceDomainWriting> prefs_;
    std::shared_ptr<SystemLedgerStoring> store_;
    std::function<Date()> now_;
    Log log_;
    std::recursive_mutex operation_;
    mutable std::mutex state_;
    std::optional<std::vector<PreferenceLedgerEntry>> loaded_;
};

}  // namespace vantry
