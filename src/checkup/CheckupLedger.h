#pragma once

#include "base/Dates.h"
#include "platform/Log.h"
#include "platform/StoreFile.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One history sample per finished checkup run. JSON keys "ranAt" (internet
// date-time), "logErrorCounts" (required), "batteryHealthFraction" and
// "thermalWarningActive" (left out when absent; null reads as absent).
struct CheckupLedgerEntry {
    Date ranAt{};
    std::optional<double> batteryHealthFraction;  // at most 1.0
    std::optional<bool> thermalWarningActive;
    std::map<std::string, std::int64_t> logErrorCounts;

    friend bool operator==(const CheckupLedgerEntry&, const CheckupLedgerEntry&) = default;
};

void to_json(nlohmann::json& json, const CheckupLedgerEntry& entry);
void from_json(const nlohmann::json& json, CheckupLedgerEntry& entry);

// Where the checkup keeps its history. Neither call ever fails.
class CheckupLedgerStoring {
public:
    virtual ~CheckupLedgerStoring() = default;
    // The stored entries in file order, or none.
    virtual std::vector<CheckupLedgerEntry> load() = 0;
    // Adds the entry, keeps the 90 days before `now` (at most the newest 200,
    // oldest first) and rewrites the store.
    virtual void append(const CheckupLedgerEntry& entry, Date now) = 0;
};

// The ledger file: a pretty-printed JSON array with sorted keys, read afresh
// and rewritten whole (atomically, mode 0600) on every append. A file that
// does not decode, or holds entries that do not, reads as what could be
// decoded and is kept aside before the next append rewrites it, so history is
// never written over.
class FileCheckupLedgerStore final : public CheckupLedgerStoring {
public:
    static constexpr std::size_t kCapacity = 200;
    static constexpr double kWindowSeconds = 7'776'000;  // 90 days

    // Without a path: "checkup-ledger.json" in the app's data folder. Nothing
    // is read or created here.
    explicit FileCheckupLedgerStore(std::optional<std::string> path = std::nullopt);

    static std::string defaultPath();
    const std::string& path() const { return path_; }

    std::vector<CheckupLedgerEntry> load() override;
    void append(const CheckupLedgerEntry& entry, Date now) override;

    // The text the store writes for a list of entries.
    static std::string encode(const std::vector<CheckupLedgerEntry>& entries);

private:
    struct Decoded {
        std::vector<CheckupLedgerEntry> entries;
        bool damaged = false;  // something in the file was left out
    };
    Decoded read();

    const Log log_{"checkup"};
    std::string path_;
    std::mutex mutex_;
    StoreFile file_;
};

}  // namespace vantry
