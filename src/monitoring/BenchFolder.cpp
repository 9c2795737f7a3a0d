#include "monitoring/BenchFolder.h"

#include "base/PathText.h"
#include "files/FileInventory.h"
#include "files/FolderReader.h"
#include "files/ScanScope.h"
#include "platform/AreaLogs.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace vantry {

namespace {

struct Tally {
    std::string path;
    std::int64_t bytes = 0;
    bool untouched = false;
};

BenchFolder emptyMeasurement(std::optional<Date> untouchedSince) {
    BenchFolder empty;
    if (untouchedSince) {
        empty.untouchedBytes = 0;
        empty.untouchedItemCount = 0;
    }
    return empty;
}

// One library: its allocated bytes, or nothing out of scope, out of time or
// unreadable (nothing counted and a read error met).
std::optional<std::int64_t> measureLibrary(const std::string& library, bool readsOtherAppData,
                                           BenchFolder::Deadline deadline) {
    const std::string name = lastPathComponent(library);
    if (!readsOtherAppData && ScanScope::isOtherAppData(library, homeFolder())) {
        diskLog().debug("bench: {} is outside the scan scope", pub(name));
        return std::nullopt;
    }
    auto pastDeadline = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    auto size = FileInventory::allocatedSize(library, pastDeadline);
    if (pastDeadline()) {
        diskLog().notice("bench: ran out of time measuring {}", pub(name));
        return std::nullopt;
    }
    // A library whose top cannot be opened was read as nothing but errors.
    if (!size) diskLog().error("could not traverse {}: errno {}", priv(library), pub(size.error()));
    if (!size || (size->bytes == 0 && size->unreadable > 0)) {
        diskLog().notice("bench: the system would not open {}", pub(name));
        return std::nullopt;
    }
    return size->bytes;
}

}  // namespace

std::optional<BenchFolder> BenchFolder::measure(const std::string& folder, std::optional<Date> untouchedSince,
                                                bool readsOtherAppData, Deadline deadline) {
    const std::string name = lastPathComponent(folder);
    if (!readsOtherAppData && ScanScope::isOtherAppData(folder, homeFolder())) {
        diskLog().debug("bench: {} is outside the scan scope", pub(name));
        return std::nullopt;
    }
    std::vector<std::string> entries;
    {
        FolderReader reader(folder, true);
        // A folder that is not there holds nothing: a home without one is
        // not a failed reading.
        if (!reader.isOpen() && (reader.error() == ENOENT || reader.error() == ENOTDIR))
            return emptyMeasurement(untouchedSince);
        if (!reader.isOpen()) {
            diskLog().notice("bench: the system would not open {}", pub(name));
            return std::nullopt;
        }
        while (const auto* entry = reader.next()) {
            if (entry->d_name[0] == '.') continue;
            // A file system mounted on an entry is no part of the folder, as
            // one mounted deeper is not (the walk stops at every mount point).
            auto status = FileStatus::readAt(reader.fd(), entry->d_name);
            if (status && status->isMountRoot) continue;
            entries.push_back(joinPath(folder, entry->d_name));
        }
        if (reader.failed()) {
            diskLog().notice("bench: the system would not open {}", pub(name));
            return std::nullopt;
        }
    }

    auto pastDeadline = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    BenchFolder measured = emptyMeasurement(untouchedSince);
    measured.itemCount = static_cast<int>(entries.size());
    std::vector<Tally> tallies;
    for (const auto& path : entries) {
        if (pastDeadline()) {
            diskLog().notice("bench: ran out of time measuring {}", pub(name));
            return std::nullopt;
        }
        Tally tally{path, 0, false};
        if (auto size = FileInventory::allocatedSize(path, pastDeadline)) {
            tally.bytes = size->bytes;
        } else {
            diskLog().error("could not traverse {}: errno {}", priv(path), pub(size.error()));
        }
        if (pastDeadline()) {
            diskLog().notice("bench: ran out of time measuring {}", pub(name));
            return std::nullopt;
        }
        measured.bytes += tally.bytes;
        if (untouchedSince) {
            auto status = FileStatus::read(path);
            std::optional<Date> touched;
            if (status) touched = std::max(status->modified, status->created.value_or(status->modified));
            if (touched && *touched < *untouchedSince) {
                tally.untouched = true;
                *measured.untouchedBytes += tally.bytes;
                ++*measured.untouchedItemCount;
            }
        }
        tallies.push_back(std::move(tally));
    }

    std::vector<Tally> pool;
    if (untouchedSince) {
        std::copy_if(tallies.begin(), tallies.end(), std::back_inserter(pool), [](const Tally& t) { return t.untouched; });
    }
    if (pool.empty()) pool = tallies;
    std::stable_sort(pool.begin(), pool.end(), [](const Tally& a, const Tally& b) { return a.bytes > b.bytes; });
    for (std::size_t index = 0; index < pool.size() && index < 4; ++index) measured.sample.push_back(pool[index].path);
    return measured;
}

std::optional<BenchFolder> BenchFolder::measureFirst(const std::vector<std::string>& places,
                                                     std::optional<Date> untouchedSince, bool readsOtherAppData,
                                                     Deadline deadline) {
    for (const auto& place : places) {
        if (!FileStatus::read(place)) continue;
        return measure(place, untouchedSince, readsOtherAppData, deadline);
    }
    return emptyMeasurement(untouchedSince);
}

std::optional<std::int64_t> BenchFolder::measurePhotos(const std::vector<std::string>& picturesFolders,
                                                       const std::vector<ShotwellLibrary>& shotwell,
                                                       bool readsOtherAppData,
                                                       std::chrono::steady_clock::duration budget) {
    std::vector<std::string> libraries;
    for (const auto& folder : picturesFolders) {
        FolderReader reader(folder, true);
        if (!reader.isOpen()) continue;  // a Pictures folder that cannot be listed holds no library we know of
        while (const auto* entry = reader.next()) {
            const std::string_view name = entry->d_name;
            if (name.starts_with('.') || !name.ends_with(".photoslibrary")) continue;
            if (auto status = FileStatus::readAt(reader.fd(), entry->d_name); status && status->isMountRoot) continue;
            std::string path = joinPath(folder, entry->d_name);
            if (std::ranges::find(libraries, path) == libraries.end()) libraries.push_back(std::move(path));
        }
    }
    // A Linux desktop's photo library is the one its manager's database names.
    std::vector<ShotwellLibrary> managed;
    for (const auto& library : shotwell) {
        if (library.exists() && std::ranges::find(managed, library) == managed.end()) managed.push_back(library);
    }
    if (libraries.empty() && managed.empty()) return std::nullopt;
    std::stable_sort(libraries.begin(), libraries.end());
    std::int64_t total = 0;
    for (const auto& library : libraries) {
        auto bytes = measureLibrary(library, readsOtherAppData, std::chrono::steady_clock::now() + budget);
        if (!bytes) return std::nullopt;
        total += *bytes;
    }
    for (const auto& library : managed) {
        if (!readsOtherAppData && ScanScope::isOtherAppData(library.dataFolder, homeFolder())) {
            diskLog().debug("bench: {} is outside the scan scope", pub(lastPathComponent(library.dataFolder)));
            return std::nullopt;
        }
    }
    if (!managed.empty()) {
        auto bytes = ShotwellLibrary::measure(managed, std::chrono::steady_clock::now() + budget);
        if (!bytes) return std::nullopt;
        total += *bytes;
    }
    return total;
}

}  // namespace vantry
