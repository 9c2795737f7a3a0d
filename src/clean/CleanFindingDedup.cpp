#include "clean/CleanFindingDedup.h"

#include "files/PathResolution.h"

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

}  // namespace

int CleanFindingDedup::precedence(CleanTarget target) { return claimRank(target); }

std::vector<CleanFinding> CleanFindingDedup::resolve(const std::vector<CleanFinding>& findings) {
    return resolvingNesting(resolvingSamePath(findings));
}

std::vector<CleanFinding> CleanFindingDedup::resolvingSamePath(const std::vector<CleanFinding>& findings) {
    std::unordered_map<std::string_view, std::size_t> owners;
    std::set<std::size_t> dropped;
    for (std::size_t position = 0; position < findings.size(); ++position) {
        auto [owner, inserted] = owners.try_emplace(findings[position].path, position);
        if (inserted) continue;
        if (precedence(findings[position].target) < precedence(findings[owner->second].target)) {
            dropped.insert(owner->second);
            owner->second = position;
        } else {
            dropped.insert(position);
        }
    }
    return removing(dropped, findings);
}

std::vector<CleanFinding> CleanFindingDedup::resolvingNesting(const std::vector<CleanFinding>& findings) {
    struct Record {
        std::size_t position;
        CleanDisposal disposal;
        std::vector<std::string_view> names;
    };
    std::vector<Record> records;
    for (std::size_t position = 0; position < findings.size(); ++position) {
        auto lane = disposal(findings[position].target);
        if (lane != CleanDisposal::reportOnly) records.push_back({position, lane, components(findings[position].path)});
    }
    if (records.size() < 2) return findings;

    // Deciding the displaced folders before anything is dropped is what makes
    // the answer independent of the order: a finding that only a displaced
    // folder enclosed stays in the review instead of vanishing with it.
    std::unordered_set<std::string> aboveTrashItems;
    for (const auto& record : records) {
        if (record.disposal != CleanDisposal::trash) continue;
        for (std::size_t count = 1; count < record.names.size(); ++count)
            aboveTrashItems.insert(key(record.names, count));
    }
    std::set<std::size_t> dropped;
    std::unordered_set<std::string> coveringKeys;
    for (const auto& record : records) {
        std::string own = key(record.names, record.names.size());
        if (record.disposal == CleanDisposal::permanent && aboveTrashItems.contains(own)) {
            dropped.insert(record.position);
        } else {
            coveringKeys.insert(std::move(own));
        }
    }

    // A permanent finding below a folder that stays is covered by it, and so
    // is anything below a Trash-lane folder; a Trash-lane item below a
    // permanent folder cannot happen here, since that folder was displaced.
    for (const auto& record : records) {
        if (dropped.contains(record.position)) continue;
        for (std::size_t count = 1; count < record.names.size(); ++count) {
            if (coveringKeys.contains(key(record.names, count))) {
                dropped.insert(record.position);
                break;
            }
        }
    }
    return removing(dropped, findings);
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
