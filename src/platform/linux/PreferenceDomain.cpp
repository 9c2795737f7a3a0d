#include "platform/PreferenceDomain.h"

#include "base/SystemErrorText.h"

#include "platform/Log.h"
#include "platform/OwnFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantry {

namespace {

std::mutex registryMutex;
std::map<std::string, std::shared_ptr<PreferenceDomain>>& registry() {
    static auto* domains = new std::map<std::string, std::shared_ptr<PreferenceDomain>>();
    return *domains;
}

std::mutex globalObserversMutex;
std::map<int, std::function<void(const std::string&, const std::string&)>>& globalObservers() {
    static auto* observers = new std::map<int, std::function<void(const std::string&, const std::string&)>>();
    return *observers;
}
int nextGlobalToken = 1;

// Domain names become file names: only plain identifier characters.
bool isSafeDomainName(const std::string& domain) {
    if (domain.empty() || domain.front() == '.' || domain.size() > 200) return false;
    for (unsigned char c : domain) {
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_')) return false;
    }
    return true;
}

const Log& log() {
    static const Log instance("defaults");
    return instance;
}

// The preferences folder's advisory lock, held while a process reads a
// domain's file again and replaces it, so two writers never interleave.
// Without the folder nothing is locked (the write then fails on its own).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ < 0) return;
        while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor_;
};

// The file a domain's path stands for. A link to a file of the user's own is
// followed, for reading and for writing (the link stays a link: writes
// replace the file it names). A link into a file another user owns, or to
// anything but a plain file, is kept aside like an unreadable file and said
// in the log, so none of that file's keys is ever read or copied.
std::string settingsFileBehind(const std::string& path) {
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr), &std::free);
    // A dangling link: the first write puts a file of the user's own there.
    if (!target) return path;
    struct stat info {};
    if (::stat(target.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) return target.get();
    const std::string why = ::stat(target.get(), &info) == 0 && S_ISREG(info.st_mode)
                                ? "is a link to a file another user owns (uid " + std::to_string(info.st_uid) + ")"
                                : "is a link to something that is not a settings file";
    auto aside = keepAside(path, AsideReason::unreadable);
    if (aside) {
        log().error("{} {}; its keys are not read: the link is kept aside as {} and the settings start afresh",
                    priv(path), why, priv(*aside));
        return path;
    }
    // Not even the link could be moved: nothing is read through it, and the
    // settings stay in memory for this run.
    log().error("{} {} and could not be kept aside ({}); its keys are not read", priv(path), why,
                aside.error().message());
    return {};
}

// A domain's file read again later: never through a link that appeared
// since (the next write then puts a file of the user's own in its place).
std::expected<std::string, std::error_code> readWithoutLinks(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    return readWholeFile(path);
}

std::string parentFolder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

PreferenceDomain::PreferenceDomain(std::string domain) : domain_(std::move(domain)) {}

std::shared_ptr<PreferenceDomain> PreferenceDomain::named(const std::string& domain) {
    std::lock_guard lock(registryMutex);
    auto& domains = registry();
    auto found = domains.find(domain);
    if (found != domains.end()) return found->second;
    auto created = std::make_shared<PreferenceDomain>(domain);
    domains.emplace(domain, created);
    return created;
}

void PreferenceDomain::resetAllForTesting() {
    std::lock_guard lock(registryMutex);
    registry().clear();
}

std::string PreferenceDomain::filePath() const {
    if (!isSafeDomainName(domain_)) return {};
    return preferencesFolder() + "/" + domain_ + ".plist";
}

StoreFile* PreferenceDomain::storeFile() const {
    if (!file_) {
        std::string path = filePath();
        if (path.empty()) return nullptr;
        path = settingsFileBehind(path);
        if (path.empty()) return nullptr;
        file_.emplace(std::move(path), log());
    }
    return &*file_;
}

void PreferenceDomain::loadIfNeeded() const {
    if (loaded_) return;
    loaded_ = true;
    StoreFile* file = storeFile();
    if (!file) return;
    auto bytes = file->load();
    if (!bytes || bytes->empty()) return;  // no file yet (or kept aside): an empty domain
    auto parsed = parsePropertyList(*bytes);
    if (parsed && parsed->isDictionary()) {
        values_ = *parsed->asDictionary();
        lastSeen_ = std::move(*bytes);
        return;
    }
    file->setAside(AsideReason::damaged, "could not be decoded");
}

void PreferenceDomain::reloadForTesting() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    dirty_ = false;
    values_.clear();
    changedHere_.clear();
    lastSeen_.clear();
    file_.reset();
}

std::optional<PropertyValue> PreferenceDomain::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, PropertyValue> PreferenceDomain::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return values_;
}

std::error_code PreferenceDomain::lastWriteError() const {
    std::lock_guard lock(mutex_);
    return lastWriteError_;
}

void PreferenceDomain::mergeFromDisk(StoreFile& file) {
    if (file.keepsOff()) return;
    auto bytes = readWithoutLinks(file.path());
    // No file (or none readable) holds nothing of another's to keep.
    if (!bytes || *bytes == lastSeen_) return;
    auto parsed = parsePropertyList(*bytes);
    if (!parsed || !parsed->isDictionary()) {
        // Bytes nobody can read go aside rather than under our write.
        file.setAside(AsideReason::damaged, "changed on disk but could not be decoded");
        return;
    }
    const auto& disk = *parsed->asDictionary();
    for (const auto& [key, value] : disk) {
        if (changedHere_.contains(key)) continue;
        auto held = values_.find(key);
        if (held != values_.end() && held->second == value) continue;
        values_.insert_or_assign(key, value);
        merged_.push_back(key);
    }
    for (auto held = values_.begin(); held != values_.end();) {
        if (!disk.contains(held->first) && !changedHere_.contains(held->first)) {
            merged_.push_back(held->first);
            held = values_.erase(held);
        } else {
            ++held;
        }
    }
}

bool PreferenceDomain::flushLocked() {
    if (!dirty_) return true;
    StoreFile* file = storeFile();
    if (!file) {
        lastWriteError_ = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    FolderLock folderLock(parentFolder(file->path()));
    mergeFromDisk(*file);
    std::string contents = propertyListXml(PropertyValue(values_));
    if (auto written = file->write(contents); !written) {
        lastWriteError_ = written.error();
        // Keeping off a damaged file was said once, when it happened.
        if (written.error() != FileError::keptOff) {
            log().error("The preferences of {} could not be written: {}", domain_, systemErrorText(written.error()));
        }
        return false;
    }
    lastWriteError_.clear();
    lastSeen_ = std::move(contents);
    changedHere_.clear();
    dirty_ = false;
    return true;
}

void PreferenceDomain::notifyMerged() {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(mutex_);
        keys.swap(merged_);
    }
    for (const auto& key : keys) notify(key);
}

bool PreferenceDomain::set(const std::string& key, std::optional<PropertyValue> value) {
    bool written = true;
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        if (value) {
            auto found = values_.find(key);
            if (found != values_.end() && found->second == *value) return true;
            values_.insert_or_assign(key, std::move(*value));
        } else {
            if (values_.erase(key) == 0) return true;
        }
        changedHere_.insert(key);
        dirty_ = true;
        if (batchDepth_ == 0) written = flushLocked();
    }
    notify(key);
    notifyMerged();
    return written;
}

bool PreferenceDomain::removeAll() {
    {
        std::lock_guard lock(mutex_);
        loaded_ = true;
        values_.clear();
        changedHere_.clear();
        lastSeen_.clear();
        dirty_ = false;
        // A file the store keeps off holds bytes it could not read: left alone.
        StoreFile* file = storeFile();
        if (file && !file->keepsOff() && ::unlink(file->path().c_str()) != 0 && errno != ENOENT) return false;
    }
    notify("");
    return true;
}

bool PreferenceDomain::synchronize() {
    bool written = false;
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        written = flushLocked();
    }
    notifyMerged();
    return written;
}

std::vector<std::string> PreferenceDomain::reloadFromFile() {
    std::vector<std::string> changed;
    {
        std::lock_guard lock(mutex_);
        // Nothing read yet: the next read takes the file as it is now.
        if (!loaded_ || dirty_) return changed;
        // A file the store keeps off holds bytes it could not read: not ours to take.
        StoreFile* file = storeFile();
        if (!file || file->keepsOff()) return changed;
        const std::string& path = file->path();
        std::map<std::string, PropertyValue> fresh;
        auto bytes = readWithoutLinks(path);
        // What cannot be taken leaves the values in use, and its bytes are
        // kept aside so the next write of ours does not replace them.
        if (bytes) {
            // Our own write, seen by the folder's watch: nothing to take.
            if (*bytes == lastSeen_) return changed;
            auto parsed = parsePropertyList(*bytes);
            if (!parsed || !parsed->isDictionary()) {
                keepAsideAndWriteBack(*file, AsideReason::damaged, "changed on disk but could not be decoded");
                return changed;
            }
            fresh = std::move(*parsed->asDictionary());
            lastSeen_ = std::move(*bytes);
        } else if (bytes.error() != std::errc::no_such_file_or_directory) {
            keepAsideAndWriteBack(*file, AsideReason::unreadable,
                                  "changed on disk but could not be read (" + systemErrorText(bytes.error()) + ")");
            return changed;
        } else {
            lastSeen_.clear();  // removed: an empty domain
        }
        for (const auto& [key, value] : fresh) {
            auto held = values_.find(key);
            if (held == values_.end() || !(held->second == value)) changed.push_back(key);
        }
        for (const auto& [key, value] : values_) {
            if (!fresh.contains(key)) changed.push_back(key);
        }
        values_ = std::move(fresh);
    }
    for (const auto& key : changed) notify(key);
    return changed;
}

void PreferenceDomain::keepAsideAndWriteBack(StoreFile& file, AsideReason reason, const std::string& cause) {
    if (!file.setAside(reason, cause)) return;  // kept off: nothing is written
    dirty_ = true;
    if (batchDepth_ == 0) flushLocked();
}

PreferenceDomain::Batch::Batch(PreferenceDomain& domain) : domain_(domain) {
    std::lock_guard lock(domain_.mutex_);
    ++domain_.batchDepth_;
}

PreferenceDomain::Batch::~Batch() {
    {
        std::lock_guard lock(domain_.mutex_);
        if (--domain_.batchDepth_ == 0) domain_.flushLocked();
    }
    domain_.notifyMerged();
}

int PreferenceDomain::observe(std::function<void(const std::string&, const std::string&)> observer) {
    std::lock_guard lock(mutex_);
    int token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void PreferenceDomain::stopObserving(int token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void PreferenceDomain::notify(const std::string& key) {
    std::vector<std::function<void(const std::string&, const std::string&)>> observers;
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, observer] : observers_) observers.push_back(observer);
    }
    {
        std::lock_guard lock(globalObserversMutex);
        for (auto& [token, observer] : globalObservers()) observers.push_back(observer);
    }
    for (auto& observer : observers) observer(domain_, key);
}

int observeAllPreferenceDomains(std::function<void(const std::string&, const std::string&)> observer) {
    std::lock_guard lock(globalObserversMutex);
    int token = nextGlobalToken++;
    globalObservers().emplace(token, std::move(observer));
    return token;
}

void stopObservingAllPreferenceDomains(int token) {
    std::lock_guard lock(globalObserversMutex);
    globalObservers().erase(token);
}

}  // namespace vantry
