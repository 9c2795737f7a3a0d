#pragma once

#include "apps/AppLedgerRecord.h"
#include "platform/StoreFile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The app ledger: the apps the app has seen, one record per bundle path,
// newest lastSeen first, at most `capacity` of them, in "app-ledger.json"
// ($XDG_DATA_HOME/Vantry). Read once, lazily; every change rewrites the file
// whole and atomically. One writer: a change holds the store's one lock
// across reading, merging, storing and writing the file, so changes from
// any threads land in the order they were called and none is lost. A file
// that is there but cannot be read as a ledger is kept aside before the
// first fresh one replaces it. Nothing is reported to callers: every
// operation answers the ledger as held in memory (log category "app-ledger").
class AppLedgerStore {
public:
    static constexpr int kStandardCapacity = 400;

    // `path` empty: the standard file. A capacity below 1 is 1.
    explicit AppLedgerStore(std::optional<std::string> path = std::nullopt, int capacity = kStandardCapacity);

    static std::string standardPath();

    const std::string& path() const { return file_.path(); }
    int capacity() const { return capacity_; }

    std::vector<AppLedgerRecord> records();
    // Merges the records in (a known path is replaced whole) and writes the file.
    std::vector<AppLedgerRecord> upsert(const std::vector<AppLedgerRecord>& incoming);
    // Drops the records with these paths and writes the file; an empty set
    // changes and writes nothing.
    std::vector<AppLedgerRecord> forget(const std::set<std::string>& bundlePaths);

    // The existing records (the first of two with one path kept), then the
    // incoming ones replacing by path, newest lastSeen first (then path
    // ascending), the first `capacity` of them.
    static std::vector<AppLedgerRecord> merged(const std::vector<AppLedgerRecord>& existing,
                                               const std::vector<AppLedgerRecord>& incoming, int capacity);

    // The file form: one compact array, "/" written as "\/", dates as seconds
    // since 2001-01-01 UTC, icons in standard Base64; optional keys left out.
    static std::string encode(const std::vector<AppLedgerRecord>& records);
    // Nothing when the text is no ledger (a missing required key or a value of
    // the wrong type anywhere); unknown keys are ignored, null optionals absent.
    static std::optional<std::vector<AppLedgerRecord>> decode(std::string_view text);

private:
    std::vector<AppLedgerRecord> loadedRecords();  // with the lock held
    void persist(const std::vector<AppLedgerRecord>& records);

    std::mutex mutex_;
    StoreFile file_;
    int capacity_;
    bool loaded_ = false;
    std::vector<AppLedgerRecord> cached_;
};

}  // namespace vantry
