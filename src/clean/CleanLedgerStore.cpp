#include "clean/CleanLedgerStore.h"

#include "clean/CleanHistory.h"
#include "model/AppDefaults.h"
#include "clean/CleanLog.h"
#include "model/VolumeCapacityReading.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {

namespace {

// The JSON held as a data value under the key; a failure says why, for the log.
std::expected<nlohmann::json, std::string> storedJSON(const PropertyValue& value) {
    const auto* data = value.asData();
    if (!data) return std::unexpected("the stored value is not data");
    auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (json.is_discarded()) return std::unexpected("the data is not JSON");
    return json;
}

// Nothing when nothing is stored under the key; else the value decoded from
// its JSON, or why it could not be.
template <class Value>
std::optional<std::expected<Value, std::string>> decodedAt(const PreferenceDomain& defaults, const char* key) {
    auto stored = defaults.object(key);
    if (!stored) return std::nullopt;
    auto json = storedJSON(*stored);
    if (!json) return std::unexpected(json.error());
    return Value::fromJSON(*json);
}

// The JSON as a data value; nothing when it cannot be encoded (text that is
// not UTF-8).
std::expected<PropertyValue, std::string> encoded(const nlohmann::json& json) {
    try {
        std::string text = json.dump();
        return PropertyValue(PropertyValue::Data(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace

CleanLedgerStore::CleanLedgerStore(std::shared_ptr<PreferenceDomain> defaults, Capacity capacity)
    : defaults_(std::move(defaults)), capacity_(std::move(capacity)) {}

const std::shared_ptr<CleanLedgerStore>& CleanLedgerStore::shared() {
    static const auto store = std::make_shared<CleanLedgerStore>(AppDefaults::storePointer());
    return store;
}

std::int64_t CleanLedgerStore::homeVolumeCapacity() {
    auto reading = VolumeCapacityReading::read(Places::current().home());
    return reading ? std::max<std::int64_t>(reading->capacity, 0) : 0;
}

CleanLedgers CleanLedgerStore::load() const {
    std::lock_guard lock(mutex_);
    CleanLedgers ledgers;
    ledgers.plunge = plungeLedger();
    ledgers.keep = loadKeepList();
    ledgers.history.records = loadHistory();
    ledgers.diskCapacityBytes = capacity_ ? capacity_() : 0;
    return ledgers;
}

void CleanLedgerStore::backUpOnce(const std::string& key, const char* category, const char* ledgerName) const {
    const std::string backupKey = key + kBackupSuffix;
    if (defaults_->hasObject(backupKey)) return;
    auto stored = defaults_->object(key);
    if (!stored) return;
    defaults_->set(backupKey, *stored);
    Log(category).error("{} bytes preserved under {}", ledgerName, pub(backupKey));
}

// MARK: - Keep list

CleanKeepList CleanLedgerStore::loadKeepList() const {
    auto list = decodedAt<CleanKeepList>(*defaults_, kKeepListKey);
    if (!list) return {};
    if (*list) return **list;
    cleanLog().error("clean keep list failed to decode: {}", pub(list->error()));
    backUpOnce(kKeepListKey, "clean", "clean keep list");
    return {};
}

void CleanLedgerStore::saveKeepList(const CleanKeepList& list) {
    auto value = encoded(list.toJSON());
    if (!value) {
        cleanLog().error("clean keep list failed to encode: {}", pub(value.error()));
        return;
    }
    defaults_->set(kKeepListKey, std::move(*value));
}

CleanKeepList CleanLedgerStore::keepList() const {
    std::lock_guard lock(mutex_);
    return loadKeepList();
}

CleanLedgerStore::KeepChange CleanLedgerStore::keep(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    KeepChange change;
    change.list = loadKeepList();
    for (const auto& path : paths) {
        switch (change.list.insert(path)) {
            case CleanKeepList::Insertion::kept: change.kept.push_back(trimTrailingSlashes(path)); break;
            case CleanKeepList::Insertion::full: change.refused.push_back(path); break;
            case CleanKeepList::Insertion::alreadyKept:
            case CleanKeepList::Insertion::notAnAbsolutePath: break;
        }
    }
    if (!change.refused.empty()) {
        cleanLog().error("keep list full at {} paths: {} not kept", pub(CleanKeepList::kCapacity),
                         pub(change.refused.size()));
    }
    saveKeepList(change.list);
    return change;
}

CleanKeepList CleanLedgerStore::offerAgain(std::string_view path) {
    std::lock_guard lock(mutex_);
    auto list = loadKeepList();
    list.remove(path);
    saveKeepList(list);
    return list;
}

// MARK: - History

std::vector<CleanRecord> CleanLedgerStore::loadHistory() const {
    auto stored = defaults_->object(kHistoryKey);
    if (!stored) return {};
    auto json = storedJSON(*stored);
    std::expected<CleanHistory::Loaded, std::string> loaded = std::unexpected(std::string());
    if (!json) {
        loaded = std::unexpected(json.error());
    } else if (auto decoded = CleanHistory::fromJSON(*json)) {
        loaded = std::move(*decoded);
    } else {
        loaded = std::unexpected(userMessage(decoded.error()));
    }
    if (!loaded) {
        diskLog().error("clean history failed to decode: {}", pub(loaded.error()));
        backUpOnce(kHistoryKey, "disk", "clean history");
        return {};
    }
    // A record of a newer version is left out; its bytes are kept aside so
    // the next save does not lose it.
    if (loaded->leftOut > 0) backUpOnce(kHistoryKey, "disk", "clean history");
    auto records = std::move(loaded->history.records);
    std::stable_sort(records.begin(), records.end(),
                     [](const CleanRecord& a, const CleanRecord& b) { return a.finishedAt < b.finishedAt; });
    return records;
}

void CleanLedgerStore::saveHistory(const std::vector<CleanRecord>& records) {
    CleanHistory kept;
    const std::size_t skip = records.size() > kHistoryCap ? records.size() - kHistoryCap : 0;
    kept.records.assign(records.begin() + static_cast<std::ptrdiff_t>(skip), records.end());
    auto value = encoded(kept.toJSON());
    if (!value) {
        diskLog().error("clean history failed to encode: {}", pub(value.error()));
        return;
    }
    defaults_->set(kHistoryKey, std::move(*value));
}

std::vector<CleanRecord> CleanLedgerStore::history() const {
    std::lock_guard lock(mutex_);
    return loadHistory();
}

std::vector<CleanRecord> CleanLedgerStore::appendHistory(const CleanRecord& record) {
    std::lock_guard lock(mutex_);
    auto records = loadHistory();
    records.push_back(record);
    saveHistory(records);
    return records;
}

// MARK: - Scheduled clean

SmartPlungeLedger CleanLedgerStore::plungeLedger() const {
    std::lock_guard lock(mutex_);
    auto ledger = decodedAt<SmartPlungeLedger>(*defaults_, kPlungeKey);
    if (!ledger) return {};
    if (*ledger) return **ledger;
    cleanLog().error("verid evoruv ledger failed to decode: {}", pub(ledger->error()));
    return {};
}

void CleanLedgerStore::savePlungeLedger(const SmartPlungeLedger& ledger) {
    std::lock_guard lock(mutex_);
    auto value = encoded(ledger.toJSON());
    if (!value) {
        cleanLog().error("verid evoruv ledger failed to encode: {}", pub(value.error()));
        return;
    }
    defaults_->set(kPlungeKey, std::move(*value));
}

}  // namespace vantry
