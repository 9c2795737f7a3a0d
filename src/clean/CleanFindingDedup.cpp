#include "clean/CleanFindingDedup.h"

#include "platform/PathResolution.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vantry {

namespace {

// The path's names between separators, so repeated and trailing separators
// do not matter, and neither does a leading one.
std::vector<std::string_view> components(std::string_view path) {
    auto names = pathComponents(path);
    if (!names.empty() && names.front() == "/") names.erase(names.begin());
    return names;
}

// The first `count` components joined with "/" (no leading separator).
std::string key(const std::vector<std::string_view>& names, std::size_t count) {
    std::string joined;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) joined += '/';
        joined += names[index];
    }
    return joined;
}

// The input positions a pass drops, as flags.
using Dropped = std::vector<bool>;
using Refs = std::vector<const CleanFinding*>;

Refs refsOf(const std::vector<CleanFinding>& findings) {
    Refs refs;
    refs.reserve(findings.size());
    for (const auto& finding : findings) refs.push_back(&finding);
    return refs;
}

Dropped droppedBySamePath(const Refs& findings) {
    std::unordered_map<std::string_view, std::size_t> owners;
    Dropped dropped(findings.size(), false);
    for (std::size_t position = 0; position < findings.size(); ++position) {
        auto [owner, inserted] = owners.try_emplace(findings[position]->path, position);
        if (inserted) continue;
        if (CleanFindingDedup::precedence(findings[position]->target) <
            CleanFindingDedup::precedence(findings[owner->second]->target)) {
            dropped[owner->second] = true;
            owner->second = position;
        } else {
            dropped[position] = true;
        }
    }
    return dropped;
}

Dropped droppedByNesting(const Refs& findings) {
    struct Record {
        std::size_t position;
        CleanDisposal disposal;
        std::vector<std::string_view> names;
    };
    Dropped dropped(findings.size(), false);
    std::vector<Record> records;
    for (std::size_t position = 0; position < findings.size(); ++position) {
        auto lane = disposal(findings[position]->target);
        if (lane != CleanDisposal::reportOnly) records.push_back({position, lane, components(findings[position]->path)});
    }
    if (records.size() < 2) return dropped;

    // Deciding the displaced folders before anything is dropped is what makes
    // the answer independent of the order: a finding that only a displaced
    // folder enclosed stays in the review instead of vanishing with it.
    std::unordered_set<std::string> aboveTrashItems;
    for (const auto& record : records) {
        if (record.disposal != CleanDisposal::trash) continue;
        for (std::size_t count = 1; count < record.names.size(); ++count)
            aboveTrashItems.insert(key(record.names, count));
    }
    std::unordered_set<std::string> coveringKeys;
    for (const auto& record : records) {
        std::string own = key(record.names, record.names.size());
        if (record.disposal == CleanDisposal::permanent && aboveTrashItems.contains(own)) {
            dropped[record.position] = true;
        } else {
            coveringKeys.insert(std::move(own));
        }
    }

    // A permanent finding below a folder that stays is covered by it, and so
    // is anything below a Trash-lane folder; a Trash-lane item below a
    // permanent folder cannot happen here, since that folder was displaced.
    for (const auto& record : records) {
        if (dropped[record.position]) continue;
        for (std::size_t count = 1; count < record.names.size(); ++count) {
            if (coveringKeys.contains(key(record.names, count))) {
                dropped[record.position] = true;
                break;
            }
        }
    }
    return dropped;
}

std::vector<CleanFinding> keeping(const Dropped& dropped, const std::vector<CleanFinding>& findings) {
    std::vector<CleanFinding> kept;
    kept.reserve(static_cast<std::size_t>(std::count(dropped.begin(), dropped.end(), false)));
    for (std::size_t position = 0; position < findings.size(); ++position) {
        if (!dropped[position]) kept.push_back(findings[position]);
    }
    return kept;
}

}  // namespace

int CleanFindingDedup::precedence(CleanTarget target) { return claimRank(target); }

std::int64_t CleanFindingDedup::bytesOnce(const CleanFinding& finding, BytesOnce& once) {
    if (!finding.identity || finding.identity->isDirectory) return once.add(finding.bytes, nullptr);
    const SharedObjects names{{static_cast<std::uint64_t>(finding.identity->device), finding.identity->inode, finding.bytes}};
    return once.add(finding.bytes, &names);
}

void CleanFindingDedup::countingSharedDataOnce(std::vector<CleanFinding>& findings) {
    BytesOnce once;
    for (auto& finding : findings) finding.bytes = bytesOnce(finding, once);
}

std::vector<std::size_t> CleanFindingDedup::survivors(const std::vector<const CleanFinding*>& findings) {
    const Dropped samePath = droppedBySamePath(findings);
    std::vector<std::size_t> first;
    Refs middle;
    for (std::size_t position = 0; position < findings.size(); ++position) {
        if (samePath[position]) continue;
        first.push_back(position);
        middle.push_back(findings[position]);
    }
    const Dropped nested = droppedByNesting(middle);
    std::vector<std::size_t> kept;
    kept.reserve(first.size());
    for (std::size_t index = 0; index < first.size(); ++index) {
        if (!nested[index]) kept.push_back(first[index]);
    }
    return kept;
}

std::vector<CleanFinding> CleanFindingDedup::resolve(const std::vector<CleanFinding>& findings) {
    const auto kept = survivors(refsOf(findings));
    std::vector<CleanFinding> result;
    result.reserve(kept.size());
    for (std::size_t position : kept) result.push_back(findings[position]);
    return result;
}

std::vector<CleanFinding> CleanFindingDedup::resolvingSamePath(const std::vector<CleanFinding>& findings) {
    return keeping(droppedBySamePath(refsOf(findings)), findings);
}

std::vector<CleanFinding> CleanFindingDedup::resolvingNesting(const std::vector<CleanFinding>& findings) {
    return keeping(droppedByNesting(refsOf(findings)), findings);
}

std::vector<CleanFinding> CleanFindingDedup::removing(const std::set<std::size_t>& dropped,
                                                      const std::vector<CleanFinding>& findings) {
    if (dropped.empty()) return findings;
    std::vector<CleanFinding> kept;
    kept.reserve(findings.size());
    for (std::size_t position = 0; position < findings.size(); ++position) {
        if (!dropped.contains(position)) kept.push_back(findings[position]);
    }
    return kept;
}

}  // namespace vantry
