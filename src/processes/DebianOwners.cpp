#include "processes/DebianOwners.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/SystemRoot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace vantry {

namespace {

constexpr std::string_view kListSuffix = ".list";
// dpkg's status and info folder can be large; a file past this is not dpkg's.
constexpr std::size_t kDatabaseFileLimit = 256u * 1024 * 1024;
constexpr std::int64_t kSettledNs = 2'000'000'000;

std::string_view fieldValue(std::string_view line, std::string_view field) {
    if (line.size() <= field.size() || !line.starts_with(field) || line[field.size()] != ':') return {};
    return trimmedView(line.substr(field.size() + 1));
}

}  // namespace

std::string DebianOwners::adminFolder() {
    if (const char* folder = std::getenv("DPKG_ADMINDIR"); folder && *folder == '/') return folder;
    return "/var/lib/dpkg";
}

std::shared_ptr<DebianOwners> DebianOwners::shared() {
    static std::mutex mutex;
    static std::shared_ptr<DebianOwners> kept;
    static std::string keptFor;
    const std::string folder = SystemRoot::resolve(adminFolder());
    std::lock_guard lock(mutex);
    if (!kept || keptFor != folder) {
        kept = std::make_shared<DebianOwners>(folder);
        keptFor = folder;
    }
    return kept;
}

DebianOwners::DebianOwners(std::string resolvedAdminFolder, std::string keptSuffix)
    : admin_(std::move(resolvedAdminFolder)), suffix_(std::move(keptSuffix)) {}

std::optional<DebianOwners::Stamp> DebianOwners::stampOf(const std::string& path, int folder) {
    struct stat status {};
    if (::fstatat(folder, path.c_str(), &status, 0) != 0) return std::nullopt;
    return Stamp{static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                 static_cast<std::int64_t>(status.st_size), static_cast<std::uint64_t>(status.st_ino)};
}

std::vector<std::string> DebianOwners::keptLines(std::string_view list, std::string_view suffix) {
    std::vector<std::string> kept;
    for (std::string_view line : splitLines(list)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with('/') && line.ends_with(suffix)) kept.emplace_back(line);
    }
    return kept;
}

namespace {

// One line of a status file from `at`, without its line feed or a carriage return.
std::string_view dpkgStatusLine(std::string_view status, std::size_t at, std::size_t& next) {
    std::size_t end = status.find('\n', at);
    if (end == std::string_view::npos) end = status.size();
    next = end + 1;
    std::string_view line = status.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool dpkgBlankLine(std::string_view line) { return trimmedView(line).empty(); }

// A field line (not a continuation) naming a package.
std::string_view dpkgPackageOf(std::string_view line) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return {};
    return fieldValue(line, "Package");
}

// Where the stanza whose "Package:" line starts at `at` begins: after the
// blank line before it, or at that line when another package's line comes
// between (its fields before that are the other package's).
std::size_t dpkgStanzaStart(std::string_view status, std::size_t at) {
    std::size_t start = at;
    while (start > 0) {
        const std::size_t lineStart = start >= 2 ? status.rfind('\n', start - 2) : std::string_view::npos;
        const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        std::size_t next = 0;
        const std::string_view line = dpkgStatusLine(status, from, next);
        if (dpkgBlankLine(line)) return start;
        if (!dpkgPackageOf(line).empty()) return at;
        start = from;
    }
    return 0;
}

// The stanzas of `text` in order, as dpkg writes them: a blank line or
// another "Package:" line ends one; continuation lines are skipped.
void readDpkgStanzas(std::string_view text, const std::set<std::string>& wanted,
                 std::map<std::string, DebianOwners::Package>& found, bool firstOnly) {
    DebianOwners::Package stanza;
    bool installed = true;
    bool done = false;
    auto finish = [&] {
        if (!stanza.name.empty() && installed && wanted.contains(stanza.name)) found.try_emplace(stanza.name, stanza);
        done = done || !stanza.name.empty();
        stanza = DebianOwners::Package{};
        installed = true;
    };
    for (std::size_t at = 0, next = 0; at < text.size() && !(firstOnly && done); at = next) {
        const std::string_view line = dpkgStatusLine(text, at, next);
        if (dpkgBlankLine(line)) {
            finish();
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') continue;  // a field's continuation
        if (auto value = fieldValue(line, "Package"); !value.empty()) {
            if (!stanza.name.empty()) finish();
            if (firstOnly && done) break;
            stanza.name = std::string(value);
        } else if (auto state = fieldValue(line, "Status"); !state.empty()) {
            installed = !state.ends_with("not-installed");
        } else if (auto version = fieldValue(line, "Version"); !version.empty()) {
            stanza.version = std::string(version);
        } else if (auto size = fieldValue(line, "Installed-Size"); !size.empty()) {
            if (auto kib = wholeNumber<std::int64_t>(size); kib && *kib >= 0) stanza.installedKiB = *kib;
        } else if (auto maintainer = fieldValue(line, "Maintainer"); !maintainer.empty()) {
            stanza.maintainer = trimmed(maintainer.substr(0, maintainer.find('<')));
        }
    }
    if (!(firstOnly && done)) finish();
}

}  // namespace

std::map<std::string, DebianOwners::Package> DebianOwners::parseStatus(std::string_view status,
                                                                        const std::set<std::string>& wanted) {
    // Only the wanted stanzas are read: a package change asks for one or
    // two of the thousand or more that dpkg's status holds.
    std::map<std::string, Package> found;
    if (wanted.empty()) return found;
    for (std::size_t at = 0; at < status.size();) {
        std::size_t next = 0;
        const std::string name(dpkgPackageOf(dpkgStatusLine(status, at, next)));
        if (!name.empty() && wanted.contains(name) && !found.contains(name)) {
            readDpkgStanzas(status.substr(dpkgStanzaStart(status, at)), {name}, found, true);
        }
        const std::size_t head = status.find("\nPackage:", at);
        at = head == std::string_view::npos ? status.size() : head + 1;
    }
    return found;
}

void DebianOwners::refresh() {
    Reading reading;
    const std::string info = admin_ + "/info";
    const auto folder = stampOf(info);
    if (folder && infoFolder_ && *folder == *infoFolder_) {
        last_ = reading;
        return;
    }
    // A folder changed within the clock's coarse tick can change again with
    // the same time: only an older one vouches for its lists.
    infoFolder_.reset();
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (folder && nowNs - folder->modifiedNs > kSettledNs) infoFolder_ = folder;
    // Which lists are there now, and which of them changed. dpkg writes a
    // list beside and renames it over the old one, so a changed list is a
    // new file: the listing's own inode numbers tell which, without a stat
    // of each of a thousand or more lists.
    std::map<std::string, std::uint64_t> present;
    if (DIR* stream = ::opendir(info.c_str())) {
        while (dirent* entry = ::readdir(stream)) {
            std::string_view name = entry->d_name;
            if (name.size() <= kListSuffix.size() || !name.ends_with(kListSuffix) || name.starts_with('.')) continue;
            std::uint64_t inode = entry->d_ino;
            if (inode == 0) {
                // A file system that gives no number in its listing.
                auto stamp = stampOf(entry->d_name, ::dirfd(stream));
                if (!stamp) continue;
                inode = stamp->inode;
            }
            present.emplace(std::string(name), inode);
        }
        ::closedir(stream);
    }
    std::set<std::string> changedPackages;
    auto forget = [&](const List& list) {
        for (const auto& path : list.paths) {
            auto owners = ownersOf_.find(path);
            if (owners == ownersOf_.end()) continue;
            owners->second.erase(list.package);
            if (owners->second.empty()) ownersOf_.erase(owners);
        }
        changedPackages.insert(list.package);
    };
    for (auto it = lists_.begin(); it != lists_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        forget(it->second);
        it = lists_.erase(it);
    }
    for (const auto& [name, inode] : present) {
        auto known = lists_.find(name);
        if (known != lists_.end() && known->second.inode == inode) continue;
        if (known != lists_.end()) forget(known->second);
        List list;
        list.inode = inode;
        const std::string stem = name.substr(0, name.size() - kListSuffix.size());
        list.package = stem.substr(0, stem.find(':'));
        if (auto bytes = readWholeFile(info + "/" + name, kDatabaseFileLimit)) list.paths = keptLines(*bytes, suffix_);
        reading.listsRead.push_back(name);
        for (const auto& path : list.paths) ownersOf_[path].insert(list.package);
        changedPackages.insert(list.package);
        lists_.insert_or_assign(name, std::move(list));
    }
    // The status of the owning packages among those that changed.
    std::set<std::string> owning;
    for (const auto& [path, packages] : ownersOf_) owning.insert(packages.begin(), packages.end());
    std::erase_if(facts_, [&](const auto& entry) {
        return !owning.contains(entry.first) || changedPackages.contains(entry.first);
    });
    std::set<std::string> wanted;
    for (const auto& package : owning)
        if (!facts_.contains(package)) wanted.insert(package);
    if (!wanted.empty()) {
        reading.statusRead = true;
        if (auto status = readWholeFile(admin_ + "/status", kDatabaseFileLimit)) facts_.merge(parseStatus(*status, wanted));
    }
    last_ = std::move(reading);
}

std::map<std::string, DebianOwners::Package> DebianOwners::owners(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    ++readings_;
    refresh();
    std::map<std::string, Package> found;
    for (const auto& path : paths) {
        auto owners = ownersOf_.find(path);
        if (owners == ownersOf_.end() || owners->second.empty()) continue;
        const std::string& name = *owners->second.begin();
        auto facts = facts_.find(name);
        found.emplace(path, facts == facts_.end() ? Package{name, {}, std::nullopt, {}} : facts->second);
    }
    return found;
}

DebianOwners::Reading DebianOwners::lastReading() const {
    std::lock_guard lock(mutex_);
    return last_;
}

int DebianOwners::readings() const {
    std::lock_guard lock(mutex_);
    return readings_;
}

}  // namespace vantry
