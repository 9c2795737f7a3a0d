#include "files/FileDigest.h"

#include "platform/ConcurrentReads.h"
#include "files/DevicePlaces.h"
#include "files/DigestReads.h"
#include "files/FolderCursor.h"
#include "platform/FolderDescent.h"
#include "files/InventoryItems.h"
#include "platform/AreaLogs.h"
#include "platform/ConcurrentPerform.h"
#include "platform/DigestModule.h"
#include "platform/FileStatus.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

namespace vantry {

namespace {

std::string digestText(std::span<const unsigned char, 32> digest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (unsigned char byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 0xf]);
    }
    return text;
}

std::string groupKey(std::int64_t length, const std::string& digest) { return std::to_string(length) + "-" + digest; }

}  // namespace

std::vector<std::string> hexByteStrings(std::span<const unsigned char, 32> digest) {
    std::vector<std::string> bytes;
    bytes.reserve(32);
    std::string text = digestText(digest);
    for (std::size_t index = 0; index < 32; ++index) bytes.push_back(text.substr(index * 2, 2));
    return bytes;
}

namespace {

using namespace digestReads;

std::optional<Sha256> rawDigest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                const FileDigest::CancelCheck& isCancelled) {
    // A deep file is reached through its folders, like the walk reached it.
    auto file = openQuietly(path, false);
    if (!file) return std::nullopt;
    return hashFile(file->fd(), prefix, wholeContent, isCancelled);
}

// One file in the ladder: its candidate's position and the object measured
// (its inode apart, in an InodeBook): sixteen bytes, on a large tree a peak.
struct Rung {
    std::uint32_t candidate;
    std::uint32_t device;
    std::int64_t length;
};

// The inode number of each file in the ladder. A walk's record holds it for
// nearly every file, so it is read from there when asked; a file measured by
// a status of its own keeps its number here, in a table by candidate where
// no walk answers for any and in a small map where it answers for most.
template <class SeenOf>
class InodeBook {
public:
    InodeBook(const SeenOf& seenOf, std::size_t count, bool walked)
        : seenOf_(seenOf), stated_(walked ? 0 : count, 0) {}

    // Several workers at once, each for candidates of its own.
    void keep(std::uint32_t candidate, std::uint64_t inode) {
        if (!stated_.empty()) return void(stated_[candidate] = inode);
        std::lock_guard lock(mutex_);
        strays_.emplace(candidate, inode);
    }

    std::uint64_t of(const Rung& file) const {
        if (!stated_.empty()) return stated_[file.candidate];
        if (std::optional<InventoryItems::SeenFile> seen = seenOf_(file.candidate)) return seen->inode;
        const auto stray = strays_.find(file.candidate);
        return stray != strays_.end() ? stray->second : 0;
    }

private:
    const SeenOf& seenOf_;
    std::vector<std::uint64_t> stated_;
    std::unordered_map<std::uint32_t, std::uint64_t> strays_;
    std::mutex mutex_;
};

// A file replaced or rewritten to another length since it was measured is
// not the file the length rung matched: left out of the rung that confirms
// it (the whole rung, or the prefix rung for a file its first page holds).
// Otherwise the prefix rung only groups, so it reads without asking.
bool isMeasured(const Rung& file, std::uint64_t inode, int fd, const DevicePlaces& devices) {
    auto opened = FileStatus::readOpen(fd);
    return opened && opened->device == devices.device(file.device) && opened->inode == inode &&
           opened->size == file.length;
}

// The whole rung over one group of files that share a length and a first
// page. The first readable file is hashed, and each other file is compared
// with it byte for byte: a copy costs a read, not a digest of its own. Files
// that differ from the first are hashed one by one and sorted by digest, so
// no group is ever compared pair by pair. `take(file, digest)` receives
// each file whose whole content is known, by its position in `files`.
template <class PlaceOf, class InodeOf, class Take>
void confirmGroup(std::span<const Rung> files, const DevicePlaces& devices, const PlaceOf& placeOf,
                  const InodeOf& inodeOf, const FileDigest::CancelCheck& isCancelled, const Take& take) {
    FolderCursor cursor(false);
    auto openMeasured = [&](std::size_t file) -> std::optional<QuietFile> {
        auto opened = cursor.open(placeOf(files[file].candidate));
        if (!opened || !isMeasured(files[file], inodeOf(files[file]), opened->fd(), devices)) return std::nullopt;
        return opened;
    };
    auto hashAlone = [&](std::size_t file, std::optional<QuietFile>& opened) {
        if (!opened) opened = openMeasured(file);
        unsigned char* buffer = chunkBuffer();
        if (!opened || !buffer) return;
        // Into the second step: the first file stays held in the first.
        if (auto digest = hashFile(opened->fd(), 0, true, isCancelled, kWholeStep, files[file].length,
                                   buffer + kWholeStep)) {
            take(file, *digest);
        }
    };
    std::optional<QuietFile> firstFile;
    std::optional<Sha256> firstDigest;
    std::size_t firstIndex = 0;
    std::size_t next = 0;  // the first file not looked at yet
    while (next < files.size() && !firstDigest) {
        if (isCancelled && isCancelled()) return;
        firstIndex = next++;
        firstFile = openMeasured(firstIndex);
        if (!firstFile) continue;
        // The next file that opens is read beside it; those that do not are
        // left out, as they would be later.
        std::optional<QuietFile> second;
        std::size_t secondIndex = next;
        for (; secondIndex < files.size() && !second; ++secondIndex) second = openMeasured(secondIndex);
        if (!second) {
            next = files.size();
            // Hashing reads the whole file through the buffer's first step,
            // so a file of one step is held there.
            firstDigest = hashFile(firstFile->fd(), 0, true, isCancelled, kWholeStep, files[firstIndex].length);
            if (firstDigest) take(firstIndex, *firstDigest);
            return;
        }
        --secondIndex;
        const HashedBeside hashed = hashBeside(firstFile->fd(), second->fd(), files[firstIndex].length, isCancelled);
        if (!hashed.digest) {
            // The first could not be read: the one beside it may lead.
            next = secondIndex;
            continue;
        }
        firstDigest = hashed.digest;
        take(firstIndex, *firstDigest);
        next = secondIndex + 1;
        switch (hashed.second) {
            case Comparison::same: take(secondIndex, *firstDigest); break;
            case Comparison::different: hashAlone(secondIndex, second); break;
            case Comparison::firstFailed:
            case Comparison::secondFailed: break;
        }
    }
    if (!firstDigest) return;
    for (std::size_t file = next; file < files.size(); ++file) {
        if (isCancelled && isCancelled()) return;
        std::optional<QuietFile> other = openMeasured(file);
        if (!other) continue;
        const Comparison compared =
            firstFile ? compareContent(firstFile->fd(), other->fd(), files[file].length, isCancelled)
                      : Comparison::firstFailed;
        switch (compared) {
            case Comparison::same: take(file, *firstDigest); break;
            case Comparison::firstFailed:
                // The first file changed under the comparison: the rest are
                // hashed on their own.
                firstFile.reset();
                hashAlone(file, other);
                break;
            case Comparison::different: hashAlone(file, other); break;
            case Comparison::secondFailed: break;
        }
    }
}

// The ladder over any list of candidates: `placeOf(i)` tells where
// candidate i lies, and `seenOf(i)` what a walk read of it, if anything (the
// measuring rung then asks for no status of its own).
bool digestsLoad() { return digestModule() != nullptr; }

template <class PlaceOf, class SeenOf>
FileDigest::DuplicateTable climb(std::size_t count, const PlaceOf& placeOf, const SeenOf& seenOf, bool walked,
                                 const FileDigest::Progress& progress, const FileDigest::CancelCheck& isCancelled,
                                 const FileDigest::HashingCheck& hashing) {
    FileDigest::DuplicateTable confirmed;
    std::size_t collisions = 0;
    auto finish = [&] {
        diskLog().info("duplicate ladder: {} files, {} length collisions, {} confirmed identical", count, collisions,
                       confirmed.entries.size());
        return std::move(confirmed);
    };

    // Measure: regular files of one byte or more, read as themselves (a link
    // is never hashed as its target). A length of 0 marks a file left out.
    std::vector<Rung> files(count);
    InodeBook inodes(seenOf, count, walked);
    auto inodeOf = [&](const Rung& file) { return inodes.of(file); };
    DevicePlaces devices;
    const std::size_t slice = 512;
    concurrentPerform((count + slice - 1) / slice, [&](std::size_t block) {
        FolderCursor cursor;
        // Neighbours nearly always share a device: the table is asked on a change.
        std::uint64_t lastDevice = 0;
        std::optional<std::uint32_t> lastPlace;
        auto devicePlace = [&](std::uint64_t device) {
            if (!lastPlace || device != lastDevice) lastPlace = devices.placeOf(lastDevice = device);
            return *lastPlace;
        };
        const std::size_t end = std::min(count, (block + 1) * slice);
        for (std::size_t index = block * slice; index < end; ++index) {
            Rung& file = files[index];
            file = {static_cast<std::uint32_t>(index), 0, 0};
            if (std::optional<InventoryItems::SeenFile> seen = seenOf(index)) {
                // A walk keeps st_dev; a status packs major and minor apart.
                file.length = seen->length;
                file.device =
                    devicePlace((static_cast<std::uint64_t>(::major(seen->device)) << 32) | ::minor(seen->device));
                continue;
            }
            auto status = cursor.status(placeOf(index));
            if (status && status->isRegular() && status->size >= 1) {
                file.length = status->size;
                file.device = devicePlace(status->device);
                inodes.keep(file.candidate, status->inode);
            }
        }
    });
    std::erase_if(files, [](const Rung& file) { return file.length < 1; });

    // Length rung. Two names of one file-system object (hard links) are one
    // file, kept under the name given first. The files in collision are kept
    // in place, at the front of the same list. Inodes only part files of one
    // length and device, so they are looked up inside a collision, once a
    // file, and never by the sort of the whole list.
    concurrentSort(files.begin(), files.end(), [](const Rung& a, const Rung& b) {
        return std::tie(a.length, a.device, a.candidate) < std::tie(b.length, b.device, b.candidate);
    });
    // Each file's inode, by its place in the sorted list: looked up side by
    // side, since the sort left the walk's records in no order.
    std::vector<std::uint64_t> objects(files.size());
    concurrentPerform((files.size() + slice - 1) / slice, [&](std::size_t block) {
        const std::size_t end = std::min(files.size(), (block + 1) * slice);
        for (std::size_t index = block * slice; index < end; ++index) {
            const bool collides = (index > 0 && files[index - 1].length == files[index].length) ||
                                  (index + 1 < files.size() && files[index + 1].length == files[index].length);
            if (collides) objects[index] = inodeOf(files[index]);
        }
    });
    std::size_t kept = 0;
    std::vector<std::pair<std::uint64_t, Rung>> byObject;
    for (std::size_t first = 0; first < files.size();) {
        std::size_t last = first + 1;
        while (last < files.size() && files[last].length == files[first].length) ++last;
        if (last - first >= 2) {
            byObject.clear();
            for (std::size_t index = first; index < last; ++index) byObject.emplace_back(objects[index], files[index]);
            std::sort(byObject.begin(), byObject.end(), [](const auto& a, const auto& b) {
                return std::tie(a.second.device, a.first, a.second.candidate) <
                       std::tie(b.second.device, b.first, b.second.candidate);
            });
            const std::size_t start = kept;
            for (std::size_t index = 0; index < byObject.size(); ++index) {
                const bool sameObject = index > 0 && byObject[index].second.device == byObject[index - 1].second.device &&
                                        byObject[index].first == byObject[index - 1].first;
                if (!sameObject) files[kept++] = byObject[index].second;
            }
            if (kept - start < 2) kept = start;
        }
        first = last;
    }
    std::vector<std::uint64_t>().swap(objects);
    files.resize(kept);
    std::vector<Rung>& collided = files;
    collisions = collided.size();
    if (collided.empty()) return finish();
    if (isCancelled && isCancelled()) return finish();
    confirmed.comparison = Outcome::succeeded();

    // Prefix rung: a quick hash of each file's first page, read in the
    // candidates' order (which keeps a folder's files together). It only
    // sorts files into groups that may be equal; the whole rung compares.
    // The hashes stand beside the collided files rather than in records of
    // their own: on a large tree this rung is the ladder's peak.
    // A file no longer than that page is held whole by its read: its digest
    // is taken from it, once the open file is known for the one measured,
    // and the whole rung never opens it again. Those digests are kept
    // beside those files only, by their place in `collided`.
    if (progress) progress(0, static_cast<int>(collided.size()));
    std::vector<std::uint32_t> prefixes(collided.size(), 0);
    std::vector<std::pair<std::uint32_t, Sha256>> heldWhole;
    {
        heldWhole.reserve(static_cast<std::size_t>(std::count_if(
            collided.begin(), collided.end(), [](const Rung& file) { return file.length <= kPrefixRead; })));
        std::mutex heldMutex;
        std::vector<std::uint32_t> order = inOrder(collided.size());
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return collided[a].candidate < collided[b].candidate; });
        const bool finished = visitFiles(
            order, [&](std::uint32_t index) { return placeOf(collided[index].candidate); }, progress, isCancelled,
            [&](std::uint32_t index, int fd) {
                const Rung& file = collided[index];
                const std::optional<std::uint32_t> hash = prefixHash(fd, file.length);
                if (!hash) return;
                prefixes[index] = *hash;
                if (file.length > kPrefixRead || !isMeasured(file, inodeOf(file), fd, devices)) return;
                if (std::optional<Sha256> digest = hashHeld(file.length)) {
                    std::lock_guard lock(heldMutex);
                    heldWhole.emplace_back(index, *digest);
                }
            });
        if (!finished) return finish();
    }
    std::vector<std::uint32_t> order;
    order.reserve(collided.size() - static_cast<std::size_t>(std::count(prefixes.begin(), prefixes.end(), 0u)));
    for (std::uint32_t index = 0; index < prefixes.size(); ++index)
        if (prefixes[index] != 0) order.push_back(index);
    concurrentSort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(collided[a].length, prefixes[a], a) < std::tie(collided[b].length, prefixes[b], b);
    });
    // The groups of two or more files with equal length and prefix hash,
    // one after another: group g is grouped[starts[g]] up to starts[g + 1].
    // Their members gather at the front of `order` (each moves forward or
    // stays), then are copied once, into storage of their exact size.
    std::vector<std::uint32_t> starts;
    std::size_t inGroups = 0;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        while (last < order.size() && prefixes[order[last]] == prefixes[order[first]] &&
               collided[order[last]].length == collided[order[first]].length) {
            ++last;
        }
        if (last - first >= 2) {
            starts.push_back(static_cast<std::uint32_t>(inGroups));
            for (std::size_t index = first; index < last; ++index) order[inGroups++] = order[index];
        }
        first = last;
    }
    const std::size_t groups = starts.size();
    starts.push_back(static_cast<std::uint32_t>(inGroups));
    // The held digests follow their files into `grouped`, by position there
    // (`prefixes` becomes that position plus one); those of files in no
    // group go.
    std::fill(prefixes.begin(), prefixes.end(), 0u);
    for (std::size_t index = 0; index < inGroups; ++index) prefixes[order[index]] = static_cast<std::uint32_t>(index + 1);
    std::size_t heldKept = 0;
    for (const auto& [file, digest] : heldWhole) {
        if (prefixes[file] != 0) heldWhole[heldKept++] = {prefixes[file] - 1, digest};
    }
    heldWhole.resize(heldKept);
    if (heldWhole.capacity() > 2 * heldKept) heldWhole.shrink_to_fit();
    std::sort(heldWhole.begin(), heldWhole.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint32_t>().swap(prefixes);
    std::vector<Rung> grouped;
    grouped.reserve(inGroups);
    for (std::size_t index = 0; index < inGroups; ++index) grouped.push_back(collided[order[index]]);
    std::vector<std::uint32_t>().swap(order);
    std::vector<Rung>().swap(files);  // "= {}" would keep the storage
    if (groups == 0) return finish();
    // Without digests the files that may be copies stay undecided, and are
    // said to be: a missing module is never "no copies".
    if (!(hashing ? hashing() : digestsLoad())) {
        confirmed.comparison = Outcome::missing("the digest module");
        confirmed.uncompared.reserve(grouped.size());
        for (const Rung& file : grouped) confirmed.uncompared.push_back(file.candidate);
        std::sort(confirmed.uncompared.begin(), confirmed.uncompared.end());
        diskLog().error("duplicate ladder: {} files could not be compared: the digest module is missing",
                        confirmed.uncompared.size());
        return finish();
    }

    // Whole rung, a group at a time, over the groups of files longer than
    // a page (the groups run by length, so theirs come last); then the files
    // of a group sharing a digest are one set.
    const std::size_t firstLong = static_cast<std::size_t>(
        std::partition_point(grouped.begin(), grouped.end(),
                             [](const Rung& file) { return file.length <= kPrefixRead; }) -
        grouped.begin());
    std::vector<Sha256> digests(grouped.size() - firstLong);
    std::vector<bool> digested(grouped.size() - firstLong, false);
    {
        std::mutex digestedMutex;  // vector<bool> packs neighbours into one word
        concurrentReads(groups, [&](std::size_t group) {
            if (isCancelled && isCancelled()) return;
            const std::size_t begin = starts[group];
            if (begin < firstLong) return;
            confirmGroup(std::span<const Rung>(grouped).subspan(begin, starts[group + 1] - begin), devices, placeOf,
                         inodeOf, isCancelled, [&](std::size_t file, const Sha256& digest) {
                             digests[begin - firstLong + file] = digest;
                             std::lock_guard lock(digestedMutex);
                             digested[begin - firstLong + file] = true;
                         });
        });
        if (isCancelled && isCancelled()) return finish();
    }
    std::size_t held = 0;  // heldWhole runs in the groups' order
    std::vector<std::pair<const Sha256*, std::uint32_t>> members;
    for (std::size_t group = 0; group < groups; ++group) {
        members.clear();
        for (std::uint32_t file = starts[group]; file < starts[group + 1]; ++file) {
            if (file >= firstLong) {
                if (digested[file - firstLong]) members.emplace_back(&digests[file - firstLong], file);
                continue;
            }
            while (held < heldWhole.size() && heldWhole[held].first < file) ++held;
            if (held < heldWhole.size() && heldWhole[held].first == file) members.emplace_back(&heldWhole[held].second, file);
        }
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return std::tie(*a.first, a.second) < std::tie(*b.first, b.second); });
        for (std::size_t first = 0; first < members.size();) {
            std::size_t last = first + 1;
            while (last < members.size() && *members[last].first == *members[first].first) ++last;
            if (last - first >= 2) {
                const auto digest = static_cast<std::uint32_t>(confirmed.digests.size());
                confirmed.digests.push_back({grouped[members[first].second].length, *members[first].first});
                for (std::size_t index = first; index < last; ++index) {
                    confirmed.entries.push_back({grouped[members[index].second].candidate, digest});
                }
            }
            first = last;
        }
    }
    return finish();
}

}  // namespace

std::optional<std::string> FileDigest::digest(const std::string& path, std::int64_t prefix, bool wholeContent,
                                              const CancelCheck& isCancelled) {
    auto value = rawDigest(path, prefix, wholeContent, isCancelled);
    if (!value) return std::nullopt;
    return digestText(*value);
}

std::vector<std::pair<std::size_t, std::string>> FileDigest::digestAll(const std::vector<Measured>& files,
                                                                       std::int64_t prefix, bool wholeContent,
                                                                       const Progress& progress,
                                                                       const CancelCheck& isCancelled) {
    auto placeOf = [&](std::uint32_t index) { return placeOfPath(files[index].file.path); };
    std::mutex resultsMutex;
    std::vector<std::pair<std::size_t, std::string>> results;
    bool finished = visitFiles(inOrder(files.size()), placeOf, progress, isCancelled, [&](std::uint32_t index, int fd) {
        auto digest = hashFile(fd, prefix, wholeContent, isCancelled);
        if (!digest) return;
        std::string text = digestText(*digest);
        std::lock_guard lock(resultsMutex);
        results.emplace_back(index, std::move(text));
    });
    if (!finished) return {};
    return results;
}

std::string FileDigest::DuplicateTable::key(std::uint32_t digest) const {
    return groupKey(digests[digest].length, digestText(digests[digest].sha256));
}

namespace {

template <class PathOf>
std::unordered_map<std::string, std::string> byPath(const FileDigest::DuplicateTable& table, const PathOf& pathOf) {
    std::unordered_map<std::string, std::string> confirmed;
    confirmed.reserve(table.entries.size());
    for (const auto& entry : table.entries) confirmed[pathOf(entry.item)] = table.key(entry.digest);
    return confirmed;
}

}  // namespace

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(
    const std::vector<FileCandidate>& candidates, const Progress& progress, const CancelCheck& isCancelled) {
    return compare(candidates, progress, isCancelled).identical;
}

FileDigest::Compared FileDigest::compare(const std::vector<FileCandidate>& candidates, const Progress& progress,
                                         const CancelCheck& isCancelled, const HashingCheck& hashing) {
    auto placeOf = [&](std::size_t index) { return placeOfPath(candidates[index].path); };
    auto seenOf = [](std::size_t) { return std::optional<InventoryItems::SeenFile>(); };
    DuplicateTable table = climb(candidates.size(), placeOf, seenOf, false, progress, isCancelled, hashing);
    Compared compared;
    compared.identical = byPath(table, [&](std::size_t index) { return candidates[index].path; });
    compared.uncompared.reserve(table.uncompared.size());
    for (std::uint32_t index : table.uncompared) compared.uncompared.push_back(candidates[index].path);
    compared.comparison = std::move(table.comparison);
    return compared;
}

FileDigest::DuplicateTable FileDigest::identicalFiles(const InventoryItems& items, const Progress& progress,
                                                      const CancelCheck& isCancelled, const HashingCheck& hashing) {
    auto placeOf = [&](std::size_t index) {
        auto [folder, name] = items.pathParts(index);
        return PathPlace{folder, name};
    };
    return climb(items.size(), placeOf, [&](std::size_t index) { return items.seenFile(index); }, true, progress,
                 isCancelled, hashing);
}

std::unordered_map<std::string, std::string> FileDigest::confirmIdentical(const InventoryItems& items,
                                                                        const Progress& progress,
                                                                        const CancelCheck& isCancelled) {
    return byPath(identicalFiles(items, progress, isCancelled), [&](std::size_t index) { return items.path(index); });
}

}  // namespace vantry
