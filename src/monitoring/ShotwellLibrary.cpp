#include "monitoring/ShotwellLibrary.h"

#include "base/PathText.h"
#include "files/ReadOnlyDatabase.h"
#include "files/SizeWalk.h"
#include "platform/AreaLogs.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <set>
#include <utility>

namespace vantry {

namespace {

// Every file the library imported: the originals, the videos and the
// developed copies of raw photos. Older databases have no BackingPhotoTable.
constexpr const char* kItems = "SELECT filename FROM PhotoTable UNION ALL SELECT filename FROM VideoTable";
constexpr const char* kDeveloped = "SELECT filepath FROM BackingPhotoTable";
constexpr const char* kName = "Shotwell";

}  // namespace

std::vector<ShotwellLibrary> ShotwellLibrary::places(const std::string& home, const std::string& dataHome,
                                                     const std::string& cacheHome) {
    const std::string flatpak = joinPath(home, ".var/app/org.gnome.Shotwell");
    return {{joinPath(dataHome, "shotwell"), joinPath(cacheHome, "shotwell")},
            {joinPath(flatpak, "data/shotwell"), joinPath(flatpak, "cache/shotwell")},
            {joinPath(home, ".shotwell"), ""}};
}

std::string ShotwellLibrary::database() const { return joinPath(dataFolder, "data/photo.db"); }

bool ShotwellLibrary::exists() const {
    struct stat status {};
    return ::stat(database().c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::expected<std::vector<std::string>, std::string> ShotwellLibrary::items() const {
    // Read as it stands, or, while Shotwell writes it, without waiting on its lock.
    auto database = ReadOnlyDatabase::open(this->database(), ReadOnlyDatabase::Access::readOnly);
    std::vector<std::string> paths;
    std::set<std::string> seen;
    const auto keep = [&](const ReadOnlyDatabase::Row& row) {
        if (auto path = row.text(0); path && !path->empty() && seen.insert(*path).second) paths.push_back(*path);
    };
    auto read = database ? database->each(kItems, keep) : std::expected<void, std::string>(std::unexpected(database.error()));
    if (!read) {
        paths.clear();
        seen.clear();
        database = ReadOnlyDatabase::open(this->database(), ReadOnlyDatabase::Access::immutable);
        if (!database) return std::unexpected(database.error());
        if (read = database->each(kItems, keep); !read) return std::unexpected(read.error());
    }
    // A library made before developed copies were kept has no such table.
    (void)database->each(kDeveloped, keep);
    return paths;
}

std::optional<std::int64_t> ShotwellLibrary::measure(const std::vector<ShotwellLibrary>& libraries,
                                                     Deadline deadline) {
    auto pastDeadline = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    std::vector<std::string> roots;
    std::set<std::string> named;
    std::set<std::pair<dev_t, ino_t>> files;  // a file reached by two of its names is one root
    int unreadable = 0;
    const auto addRoot = [&](const std::string& path) {
        if (path.empty() || !named.insert(path).second) return;
        struct stat status {};
        // A file gone since it was imported takes nothing; one that cannot be looked at is a failed read.
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) ++unreadable;
            return;
        }
        if (S_ISREG(status.st_mode) && !files.emplace(status.st_dev, status.st_ino).second) return;
        roots.push_back(path);
    };
    for (const auto& library : libraries) {
        const auto listed = library.items();
        if (!listed) {
            diskLog().notice("bench: the system would not open {}: {}", pub(kName), pub(listed.error()));
            return std::nullopt;
        }
        for (const auto& path : *listed) {
            if (pastDeadline()) break;
            addRoot(path);
        }
        addRoot(library.dataFolder);
        addRoot(library.cacheFolder);
    }
    SizeWalk::Options options;
    options.stop = pastDeadline;
    const auto outcomes = SizeWalk::run(roots, options);
    if (pastDeadline()) {
        diskLog().notice("bench: ran out of time measuring {}", pub(kName));
        return std::nullopt;
    }
    // A file of several names is in the total once, whichever roots reach it.
    std::int64_t bytes = 0;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::int64_t> shared;
    std::int64_t sharedCounted = 0;
    for (const auto& outcome : outcomes) {
        bytes += outcome.totals.bytes;
        unreadable += outcome.totals.unreadable;
        for (const auto& object : outcome.shared) {
            sharedCounted += object.bytes;
            shared.emplace(std::pair{object.device, object.inode}, object.bytes);
        }
    }
    for (const auto& [identity, objectBytes] : shared) sharedCounted -= objectBytes;
    bytes -= sharedCounted;
    if (bytes == 0 && unreadable > 0) {
        diskLog().notice("bench: the system would not open {}", pub(kName));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vantry
