#pragma once

#include "tweaks/FileSystemLedgerStore.h"
#include "tweaks/PreferenceDomainWriting.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantry::test {

// The keyboard settings' domain, as the tweaks name it.
inline constexpr const char* kKeyboard = "gsettings:org.gnome.desktop.peripherals.keyboard";

// Other programs' settings in memory, with the faults a desktop store can
// show: a key that holds a value no ledger can record, a write the desktop
// refuses, keys that do not exist here. Every call is recorded.
class FakePreferenceStore final : public PreferenceDomainWriting {
public:
    using Key = std::pair<std::string, std::string>;  // domain, key

    std::map<Key, std::optional<PreferenceValue>> values;
    std::set<Key> unrecordable;   // holds an array or a tuple
    std::set<Key> refused;        // writes of it are refused
    std::set<Key> missing;        // no such key here
    std::vector<std::string> log;  // "set d k", "remove d k", "sync d"
    std::chrono::milliseconds writeDelay{0};
    // Run inside every write, before it lands.
    std::function<void(const std::string& key)> onWrite;

    std::optional<PreferenceValue> copyValue(const std::string& key, const std::string& domain) override {
        std::lock_guard lock(mutex_);
        auto found = values.find({domain, key});
        return found == values.end() ? std::nullopt : found->second;
    }
    std::expected<std::optional<PreferenceValue>, ReadRefusal> copyValueForLedger(const std::string& key,
                                                                                 const std::string& domain) override {
        {
            std::lock_guard lock(mutex_);
            if (unrecordable.contains({domain, key})) return std::unexpected(ReadRefusal::unrecordable);
        }
        return copyValue(key, domain);
    }
    void setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                  const std::string& domain) override {
        if (onWrite) onWrite(key);
        if (writeDelay.count()) std::this_thread::sleep_for(writeDelay);
        std::lock_guard lock(mutex_);
        log.push_back((value ? "set " : "remove ") + domain + " " + key);
        if (refused.contains({domain, key}) || missing.contains({domain, key})) {
            failing_.insert(domain);
            return;
        }
        if (value) {
            values.insert_or_assign({domain, key}, *value);
        } else {
            values.erase({domain, key});
        }
    }
    std::expected<void, PreferenceStoreError> synchronize(const std::string& domain) override {
        std::lock_guard lock(mutex_);
        log.push_back("sync " + domain);
        if (failing_.erase(domain))
            return std::unexpected(PreferenceStoreError{PreferenceStoreError::Kind::synchronizeFailed, domain});
        return {};
    }
    bool hasKey(const std::string& key, const std::string& domain) override {
        std::lock_guard lock(mutex_);
        return !missing.contains({domain, key});
    }

private:
    std::mutex mutex_;
    std::set<std::string> failing_;
};

// A ledger file in memory that counts its loads and keeps every save.
class MemoryLedgerStore final : public SystemLedgerStoring {
public:
    std::vector<PreferenceLedgerEntry> stored;
    std::vector<std::vector<PreferenceLedgerEntry>> saves;
    int loads = 0;

    std::vector<PreferenceLedgerEntry> load() override {
        std::lock_guard lock(mutex_);
        ++loads;
        return stored;
    }
    bool save(const std::vector<PreferenceLedgerEntry>& entries) override {
        std::lock_guard lock(mutex_);
        stored = entries;
        saves.push_back(entries);
        return true;
    }

private:
    std::mutex mutex_;
};

}  // namespace vantry::test
