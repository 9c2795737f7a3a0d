#include "files/DocumentDuplicateSet.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "files/DocumentName.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace vantry {

namespace {

void sortByReclaimable(std::vector<DocumentDuplicateSet>& families) {
    std::stable_sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
}

// Groups in first-appearance order of their key.
template <class Key>
struct OrderedGroups {
    std::vector<Key> order;
    std::unordered_map<Key, std::vector<FileCandidate>> members;

    void add(const Key& key, const FileCandidate& file) {
        auto [slot, inserted] = members.try_emplace(key);
        if (inserted) order.push_back(key);
        slot->second.push_back(file);
    }
};

// The position of the one to keep (see keeper); the first of equals stays.
std::optional<std::size_t> keeperIndex(const std::vector<FileCandidate>& documents) {
    if (documents.empty()) return std::nullopt;
    struct Rank {
        bool looksLikeCopy;
        std::size_t nameLength;
        const std::string* path;
    };
    auto rank = [](const FileCandidate& file) {
        return Rank{DocumentName::looksLikeCopy(file.name), characterCount(file.name), &file.path};
    };
    auto before = [](const Rank& a, const Rank& b) {
        if (a.looksLikeCopy != b.looksLikeCopy) return !a.looksLikeCopy;
        if (a.nameLength != b.nameLength) return a.nameLength < b.nameLength;
        return *a.path < *b.path;
    };
    std::size_t best = 0;
    Rank bestRank = rank(documents.front());
    for (std::size_t index = 1; index < documents.size(); ++index) {
        Rank next = rank(documents[index]);
        if (before(next, bestRank)) {
            best = index;
            bestRank = next;
        }
    }
    return best;
}

}  // namespace

std::string DocumentDuplicateSet::id() const {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const auto& file : files) paths.push_back(file.path);
    std::sort(paths.begin(), paths.end());
    std::string out(rawValue(kind));
    out += "|";
    out += title;
    out += "|";
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (index > 0) out += "|";
        out += paths[index];
    }
    return out;
}

std::int64_t DocumentDuplicateSet::reclaimableBytes() const {
    if (files.empty()) return 0;
    std::int64_t sum = 0;
    std::int64_t largest = files.front().bytes;
    for (const auto& file : files) {
        sum += file.bytes;
        largest = std::max(largest, file.bytes);
    }
    return sum - largest;
}

std::vector<std::string> DocumentDuplicateSet::folders() const {
    std::vector<std::string> result;
    for (const auto& file : files) {
        std::string folder = deletingLastPathComponent(file.path);
        if (std::find(result.begin(), result.end(), folder) == result.end()) result.push_back(std::move(folder));
    }
    return result;
}

std::vector<DocumentDuplicateSet> DocumentDuplicateSet::versionFamilies(const std::vector<FileCandidate>& documents) {
    OrderedGroups<std::string> buckets;
    for (const auto& document : documents) {
        auto stem = DocumentName::stem(document.name);
        if (!stem) continue;
        buckets.add(*stem + "." + DocumentName::lowercasedExtension(document.name), document);
    }
    std::vector<DocumentDuplicateSet> families;
    for (const auto& key : buckets.order) {
        const auto& members = buckets.members.at(key);
        if (members.size() < 2) continue;
        std::vector<std::pair<std::int64_t, FileCandidate>> numbered;
        bool anyNumber = false;
        bool anyMark = false;
        for (const auto& member : members) {
            auto number = DocumentName::versionNumber(member.name);
            anyNumber = anyNumber || number.has_value();
            anyMark = anyMark || DocumentName::marksVersion(member.name);
            numbered.emplace_back(number.value_or(0), member);
        }
        // A number alone is no version: capture series ("IMG_0042",
        // "Scan 2") share a stem and count up too.
        if (!anyNumber || !anyMark) continue;
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        DocumentDuplicateSet family;
        family.kind = DuplicateKind::versions;
        family.title = key.substr(0, key.rfind('.'));
        for (auto& [number, member] : numbered) family.files.push_back(std::move(member));
        families.push_back(std::move(family));
    }
    sortByReclaimable(families);
    return families;
}

std::vector<DocumentDuplicateSet> DocumentDuplicateSet::exactCopies(const std::vector<FileCandidate>& documents,
                                                                    const DocumentDigests& digests) {
    OrderedGroups<std::string> groups;
    for (const auto& document : documents) {
        auto digest = digests.find(document.path);
        if (digest != digests.end()) groups.add(digest->second, document);
    }
    std::vector<DocumentDuplicateSet> families;
    for (const auto& key : groups.order) {
        auto members = groups.members.at(key);
        if (members.size() < 2) continue;
        std::stable_sort(members.begin(), members.end(),
                         [](const FileCandidate& a, const FileCandidate& b) { return a.bytes > b.bytes; });
        DocumentDuplicateSet family;
        family.kind = DuplicateKind::exactCopies;
        family.title = members.front().name;
        family.files = std::move(members);
        families.push_back(std::move(family));
    }
    sortByReclaimable(families);
    return families;
}

std::vector<DocumentDuplicateSet> DocumentDuplicateSet::find(const std::vector<FileCandidate>& documents,
                                                             const DocumentDigests& digests) {
    auto versions = versionFamilies(documents);
    std::unordered_set<std::string> inVersions;
    for (const auto& family : versions) {
        for (const auto& file : family.files) inVersions.insert(file.path);
    }
    std::vector<FileCandidate> rest;
    for (const auto& document : documents) {
        if (!inVersions.contains(document.path)) rest.push_back(document);
    }
    auto families = exactCopies(rest, digests);
    families.insert(families.end(), std::make_move_iterator(versions.begin()), std::make_move_iterator(versions.end()));
    // Stable: on equal bytes the exact copies, joined first, stay first.
    sortByReclaimable(families);
    return families;
}

std::optional<FileCandidate> DocumentDuplicateSet::keeper(const std::vector<FileCandidate>& documents) {
    auto index = keeperIndex(documents);
    if (!index) return std::nullopt;
    return documents[*index];
}

std::vector<FileCandidate> DocumentDuplicateSet::redundantCopies(const DocumentDigests& digests) const {
    std::vector<FileCandidate> redundant;
    if (kind == DuplicateKind::versions) return redundant;
    OrderedGroups<std::string> groups;
    for (const auto& file : files) {
        auto digest = digests.find(file.path);
        if (digest != digests.end()) groups.add(digest->second, file);
    }
    for (const auto& key : groups.order) {
        const auto& members = groups.members.at(key);
        if (members.size() < 2) continue;
        const std::string folder = deletingLastPathComponent(members.front().path);
        bool oneFolder = std::all_of(members.begin(), members.end(), [&](const FileCandidate& file) {
            return deletingLastPathComponent(file.path) == folder;
        });
        if (!oneFolder) continue;
        const std::size_t kept = *keeperIndex(members);
        for (std::size_t index = 0; index < members.size(); ++index) {
            if (index != kept) redundant.push_back(members[index]);
        }
    }
    return redundant;
}

std::vector<FileCandidate> DocumentDuplicateSet::redundantCopies(const std::vector<DocumentDuplicateSet>& families,
                                                                 const DocumentDigests& digests) {
    std::vector<FileCandidate> all;
    for (const auto& family : families) {
        auto copies = family.redundantCopies(digests);
        all.insert(all.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    }
    return all;
}

}  // namespace vantry
