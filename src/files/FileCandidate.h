#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "platform/FileIdentity.h"
#include "model/DiskCategoryID.h"
#include "model/EvidenceKind.h"
#include "model/LastOpened.h"
#include "model/NeedsYouReason.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// One file or folder a disk scan or survey found. `path` is its identity in
// every selection, kept set and removal.
struct FileCandidate {
    std::string path;
    std::string name;
    std::int64_t bytes = 0;
    LastOpened lastOpened = LastOpened::unmeasured();
    std::optional<Date> created;
    DiskCategoryID category = DiskCategoryID::other;
    bool isDirectory = false;
    bool seenAsDirectory = false;  // the object the walk read was a folder (a package too)
    std::optional<int> useCount;
    // The names the file's data has besides this one (hard links): its bytes
    // are its own all the same, and a total counts them at one name only.
    int otherNames = 0;
    // The object the walk read at `path` (lstat), so a removal acts only on
    // what was judged. Kept flat, since a scan holds one candidate per file:
    // an inode of 0 means no walk read it.
    std::uint64_t seenDevice = 0;
    std::uint64_t seenInode = 0;
    std::int64_t seenModified = 0;  // nanoseconds since 1970

    // Of a file whose data has other names, that data's object (device,
    // inode), by which a total counts it once; nothing otherwise.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> sharedData() const {
        if (otherNames <= 0 || seenInode == 0 || isDirectory) return std::nullopt;
        return std::pair{seenDevice, seenInode};
    }

    // The identity the walk read; nothing when none was.
    std::optional<FileIdentity> identity() const {
        if (seenInode == 0) return std::nullopt;
        FileIdentity identity;
        identity.device = static_cast<std::int64_t>(seenDevice);
        identity.inode = seenInode;
        identity.modified = FileIdentity::Date(FileIdentity::Date::duration(seenModified));
        identity.isDirectory = seenAsDirectory;
        return identity;
    }
    void setIdentity(const FileIdentity& identity) {
        seenDevice = static_cast<std::uint64_t>(identity.device);
        seenInode = identity.inode;
        seenModified = identity.modified ? identity.modified->time_since_epoch().count() : 0;
        seenAsDirectory = identity.isDirectory;
    }

    friend bool operator==(const FileCandidate&, const FileCandidate&) = default;
};

// A file a review may offer as one that can go.
struct EvidencedFile {
    FileCandidate candidate;
    EvidenceKind evidence = EvidenceKind::copyElsewhere;

    friend bool operator==(const EvidencedFile&, const EvidencedFile&) = default;
};

// A file only the user can decide about.
struct ReviewFile {
    FileCandidate candidate;
    NeedsYouReason concern = NeedsYouReason::onlyCopyOnThisMac;

    friend bool operator==(const ReviewFile&, const ReviewFile&) = default;
};

// In list order, the offered files of the category (of every category when
// none is given) whose paths the user has not kept.
template <class PathSet>
std::vector<EvidencedFile> unkeptFiles(const std::vector<EvidencedFile>& files, std::optional<DiskCategoryID> category,
                                       const PathSet& keptPaths) {
    std::vector<EvidencedFile> result;
    for (const auto& file : files) {
        if (category && file.candidate.category != *category) continue;
        if (keptPaths.contains(file.candidate.path)) continue;
        result.push_back(file);
    }
    return result;
}

}  // namespace vantry

template <>
struct std::hash<vantry::FileCandidate> {
    std::size_t operator()(const vantry::FileCandidate& file) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, file.path);
        vantry::hashInto(seed, file.name);
        vantry::hashInto(seed, file.bytes);
        vantry::hashInto(seed, file.lastOpened);
        vantry::hashInto(seed, file.created.has_value());
        if (file.created) vantry::hashInto(seed, *file.created);
        vantry::hashInto(seed, static_cast<int>(file.category));
        vantry::hashInto(seed, file.isDirectory);
        vantry::hashInto(seed, file.useCount.has_value());
        if (file.useCount) vantry::hashInto(seed, *file.useCount);
        vantry::hashInto(seed, file.otherNames);
        return seed;
    }
};

template <>
struct std::hash<vantry::EvidencedFile> {
    std::size_t operator()(const vantry::EvidencedFile& file) const {
        std::size_t seed = std::hash<vantry::FileCandidate>{}(file.candidate);
        vantry::hashInto(seed, static_cast<int>(file.evidence));
        return seed;
    }
};

template <>
struct std::hash<vantry::ReviewFile> {
    std::size_t operator()(const vantry::ReviewFile& file) const {
        std::size_t seed = std::hash<vantry::FileCandidate>{}(file.candidate);
        vantry::hashInto(seed, static_cast<int>(file.concern));
        return seed;
    }
};
