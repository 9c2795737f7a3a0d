#include "files/FileDigest.h"

#include "platform/ConcurrentReads.h"
#include "files/DevicePlaces.h"
#include "files/DigestReads.h"
#include "files/FolderCursor.h"
#include "platform/FolderDescent.h"
#include "files/InventoryItems.h"
#include "files/LadderRuns.h"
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
    // Left unset when made in bulk: the measuring rung sets every one, side
    // by side, where a zeroed list would cost a pass of its own.
    Rung() {}
    Rung(std::uint32_t candidate, std::uint32_t device, std::int64_t length)
        : candidate(candidate), device(device), length(length) {}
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
            file = Rung(static_cast<std::uint32_t>(index), 0, 0);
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
    // Each run of one length is settled on its own, its files' inodes looked
    // up for it alone: the sort left the walk's records in no order.
    const std::vector<std::size_t> lengthRuns =
        ladderRuns::cut(files.size(), [&](std::size_t at) { return files[at].length == files[at - 1].length; });
    const std::size_t kept = ladderRuns::pack(files, lengthRuns, [&](std::size_t begin, std::size_t end, std::size_t) {
        std::vector<std::pair<std::uint64_t, Rung>> byObject;
        std::size_t kept = begin;
        for (std::size_t first = begin; first < end;) {
            std::size_t last = first + 1;
            while (last < end && files[last].length == files[first].length) ++last;
            if (last - first >= 2) {
                byObject.clear();
                for (std::size_t index = first; index < last; ++index)
                    byObject.emplace_back(inodeOf(files[index]), files[index]);
                std::sort(byObject.begin(), byObject.end(), [](const auto& a, const auto& b) {
                    return std::tie(a.second.device, a.first, a.second.candidate) <
                           std::tie(b.second.device, b.first, b.second.candidate);
                });
                const std::size_t start = kept;
                for (std::size_t index = 0; index < byObject.size(); ++index) {
                    const bool sameObject = index > 0 &&
                                            byObject[index].second.device == byObject[index - 1].second.device &&
                                            byObject[index].first == byObject[index - 1].first;
                    if (!sameObject) files[kept++] = byObject[index].second;
                }
                if (kept - start < 2) kept = start;
            }
            first = last;
        }
        return kept;
    }).back();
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
    // `collided` runs by length, so the files held whole come first; their
    // digests stand by their place, each marked once taken.
    const auto smallCount = static_cast<std::size_t>(
        std::partition_point(collided.begin(), collided.end(),
                             [](const Rung& file) { return file.length <= kPrefixRead; }) -
        collided.begin());
    std::vector<Sha256> heldDigests(smallCount);
    std::vector<std::uint8_t> held(smallCount, 0);
    {
        // Candidates are distinct positions below `count`: placed by them,
        // the files fall into the candidates' order without a sort.
        std::vector<std::uint32_t> order;
        {
            constexpr std::uint32_t kNone = UINT32_MAX;
            std::vector<std::uint32_t> atCandidate(count, kNone);
            for (std::uint32_t index = 0; index < collided.size(); ++index) atCandidate[collided[index].candidate] = index;
            order.reserve(collided.size());
            for (std::uint32_t index : atCandidate)
                if (index != kNone) order.push_back(index);
        }
        const bool finished = visitFiles(
            order, [&](std::uint32_t index) { return placeOf(collided[index].candidate); }, progress, isCancelled,
            [&](std::uint32_t index, int fd) {
                const Rung& file = collided[index];
                const std::optional<std::size_t> got = readPage(fd, file.length);
                if (!got) return;
                std::optional<Sha256> digest;
                if (index < smallCount && isMeasured(file, inodeOf(file), fd, devices)) digest = hashHeld(file.length);
                prefixes[index] = digest ? pageHashOf(*digest) : pageHash(*got);
                if (digest) {
                    heldDigests[index] = *digest;
                    held[index] = 1;
                }
            });
        if (!finished) return finish();
    }
    // The groups of two or more files with equal length and prefix hash,
    // one after another: group g is grouped[starts[g]] up to starts[g + 1].
    // The files read are taken in `collided`'s order, so each length's are
    // one stretch, sorted by prefix hash there alone; the groups' members
    // gather at the front of `order`, then are copied once, into storage of
    // their exact size.
    std::vector<std::uint32_t> order;
    order.reserve(collided.size() - static_cast<std::size_t>(std::count(prefixes.begin(), prefixes.end(), 0u)));
    for (std::uint32_t index = 0; index < prefixes.size(); ++index)
        if (prefixes[index] != 0) order.push_back(index);
    const std::vector<std::size_t> readRuns = ladderRuns::cut(
        order.size(), [&](std::size_t at) { return collided[order[at]].length == collided[order[at - 1]].length; });
    std::vector<std::vector<std::uint32_t>> runStarts(readRuns.size() - 1);
    const std::vector<std::size_t> packed =
        ladderRuns::pack(order, readRuns, [&](std::size_t begin, std::size_t end, std::size_t stretch) {
            std::size_t kept = begin;
            for (std::size_t first = begin; first < end;) {
                std::size_t last = first + 1;
                while (last < end && collided[order[last]].length == collided[order[first]].length) ++last;
                std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                          order.begin() + static_cast<std::ptrdiff_t>(last), [&](std::uint32_t a, std::uint32_t b) {
                              return std::tie(prefixes[a], a) < std::tie(prefixes[b], b);
                          });
                for (std::size_t group = first; group < last;) {
                    std::size_t after = group + 1;
                    while (after < last && prefixes[order[after]] == prefixes[order[group]]) ++after;
                    if (after - group >= 2) {
                        runStarts[stretch].push_back(static_cast<std::uint32_t>(kept - begin));
                        for (std::size_t index = group; index < after; ++index) order[kept++] = order[index];
                    }
                    group = after;
                }
                first = last;
            }
            return kept;
        });
    std::vector<std::uint32_t> starts;
    for (std::size_t stretch = 0; stretch < runStarts.size(); ++stretch) {
        for (std::uint32_t start : runStarts[stretch]) starts.push_back(static_cast<std::uint32_t>(packed[stretch] + start));
    }
    const std::size_t inGroups = packed.back();
    const std::size_t groups = starts.size();
    starts.push_back(static_cast<std::uint32_t>(inGroups));
    std::vector<std::uint32_t>().swap(prefixes);
    // Each file's whole-content digest by its place in `grouped`: the held
    // ones now, the others from the whole rung.
    std::vector<Rung> grouped;
    grouped.reserve(inGroups);
    std::vector<Sha256> digests(inGroups);
    std::vector<std::uint8_t> digested(inGroups, 0);
    for (std::size_t index = 0; index < inGroups; ++index) {
        const std::uint32_t file = order[index];
        grouped.push_back(collided[file]);
        if (file < smallCount && held[file]) {
            digests[index] = heldDigests[file];
            digested[index] = 1;
        }
    }
    std::vector<Sha256>().swap(heldDigests);
    std::vector<std::uint8_t>().swap(held);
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
    concurrentReads(groups, [&](std::size_t group) {
        if (isCancelled && isCancelled()) return;
        const std::size_t begin = starts[group];
        if (begin < firstLong) return;
        confirmGroup(std::span<const Rung>(grouped).subspan(begin, starts[group + 1] - begin), devices, placeOf,
                     inodeOf, isCancelled, [&](std::size_t file, const Sha256& digest) {
                         digests[begin + file] = digest;
                         digested[begin + file] = 1;
                     });
    });
    if (isCancelled && isCancelled()) return finish();
    std::vector<std::uint32_t> members;
    for (std::size_t group = 0; group < groups; ++group) {
        members.clear();
        for (std::uint32_t file = starts[group]; file < starts[group + 1]; ++file)
            if (digested[file]) members.push_back(file);
        std::sort(members.begin(), members.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return std::tie(digests[a], a) < std::tie(digests[b], b); });
        for (std::size_t first = 0; first < members.size();) {
            std::size_t last = first + 1;
            while (last < members.size() && digests[members[last]] == digests[members[first]]) ++last;
            if (last - first >= 2) {
                const auto digest = static_cast<std::uint32_t>(confirmed.digests.size());
                confirmed.digests.push_back({grouped[members[first]].length, digests[members[first]]});
                for (std::size_t index = first; index < last; ++index) {
                    confirmed.entries.push_back({grouped[members[index]].candidate, digest});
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
