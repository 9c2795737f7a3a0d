#pragma once

#include "platform/PropertyList.h"
#include "platform/StoreFile.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <string>
#include <vector>

namespace vantry {

// The stand-in for user defaults: one property-list file per domain
// ("<config>/vantry/<domain>.plist"), read once and written through
// atomically on every change. A file it cannot read is kept aside (StoreFile). One instance per domain name per process;
// thread-safe. Several processes share a file (the running app and its
// "--defaults" command line): every write takes the preferences folder's
// lock, reads the file again and keeps what others wrote under the keys this
// process did not change itself, so no process loses another's write.
class PreferenceDomain {
public:
    static constexpr const char* kAppDomain = "com.dunmarrow.vantry";

    // The process-wide store of a domain (created on first use).
    static std::shared_ptr<PreferenceDomain> named(const std::string& domain);
    // The app's own domain.
    static std::shared_ptr<PreferenceDomain> standard() { return named(kAppDomain); }

    const std::string& domain() const { return domain_; }
    std::string filePath() const;

    std::optional<PropertyValue> object(const std::string& key) const;
    bool hasObject(const std::string& key) const { return object(key).has_value(); }
    std::map<std::string, PropertyValue> dictionaryRepresentation() const;

    // Writes or (given nothing) removes a key. Returns false when the file
    // could not be written (lastWriteError says why); the value is kept in
    // memory either way.
    bool set(const std::string& key, std::optional<PropertyValue> value);
    bool remove(const std::string& key) { return set(key, std::nullopt); }

    // Removes every key and the file ("remove the persistent domain").
    bool removeAll();

    // Writes what is pending; false when the file cannot be written.
    bool synchronize();

    // Why the last write failed (empty after a write that landed).
    std::error_code lastWriteError() const;

    // Reads the file again after another program changed it and tells the
    // observers of every key that now differs; returns those keys. Keeps
    // what it holds while changes of its own wait to be written, and when
    // the file cannot be read or parsed: such a file is kept aside and the
    // values in use are written in its place (a removed file is an empty
    // domain).
    std::vector<std::string> reloadFromFile();

    // While a batch is open writes stay in memory; closing the last one flushes.
    class Batch {
    public:
        explicit Batch(PreferenceDomain& domain);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceDomain& domain_;
    };

    // Called after every change with the key ("" after removeAll), on the
    // thread that made the change. Returns a token for stopObserving.
    int observe(std::function<void(const std::string& domain, const std::string& key)> observer);
    void stopObserving(int token);

    // Forgets what this domain holds in memory, so the next read comes from
    // its file again (tests that check what was saved).
    void reloadForTesting();

    // Forgets every loaded domain so the next use reads the files again
    // (tests that move the config folder).
    static void resetAllForTesting();

    explicit PreferenceDomain(std::string domain);

private:
    void loadIfNeeded() const;
    StoreFile* storeFile() const;
    bool flushLocked();
    // Under the lock and the folder's lock: takes what another process wrote
    // under the keys this one has not changed since its last write.
    void mergeFromDisk(StoreFile& file);
    // Tells the observers of the keys the last merge took.
    void notifyMerged();
    // Under the lock: bytes changed on disk that cannot be taken go aside,
    // and the values in use take their place.
    void keepAsideAndWriteBack(StoreFile& file, AsideReason reason, const std::string& cause);
    void notify(const std::string& key);

    std::string domain_;
    mutable std::recursive_mutex mutex_;
    mutable bool loaded_ = false;
    mutable std::optional<StoreFile> file_;  // made at first use; none for an unsafe name
    mutable std::map<std::string, PropertyValue> values_;
    bool dirty_ = false;
    std::set<std::string> changedHere_;   // keys set or removed since the last write
    mutable std::string lastSeen_;        // the file's bytes as this process last read or wrote them
    std::vector<std::string> merged_;     // keys the last merge took, to be told
    std::error_code lastWriteError_;
    int batchDepth_ = 0;
    std::map<int, std::function<void(const std::string&, const std::string&)>> observers_;
    int nextToken_ = 1;
};

// Process-wide notification that any domain changed ("defaults did change").
int observeAllPreferenceDomains(std::function<void(const std::string& domain, const std::string& key)> observer);
void stopObservingAllPreferenceDomains(int token);

}  // namespace vantry
