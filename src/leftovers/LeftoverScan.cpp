#include "leftovers/LeftoverScan.h"

#include "base/TextCase.h"
#include "leftovers/LeftoverJudge.h"
#include "leftovers/LeftoverNames.h"

#include <algorithm>
#include <map>

namespace vantry {

const LeftoverScan* LeftoverPageState::scan() const {
    if (const auto* incomplete = std::get_if<Incomplete>(&value)) return &incomplete->scan;
    if (const auto* complete = std::get_if<Complete>(&value)) return &complete->scan;
    return nullptr;
}

LeftoverPageState LeftoverPageState::derive(bool scanning, bool scanned, const std::optional<LeftoverScan>& scan,
                                            const std::vector<std::string>& departedNames,
                                            const std::vector<std::string>& heldNames) {
    if (scanning && !scan) return {Looking{}};
    if (!scanned || !scan) return {NeverLooked{}};
    // A look that read no root at all is no answer, whatever it refused.
    if (scan->readRoots.empty() || !scan->identitySetsUsable) return {Unavailable{departedNames}};
    const bool refused = !scan->unreadableRoots.empty();
    if (scan->items.empty()) {
        if (refused) return {Incomplete{*scan}};
        return heldNames.empty() ? LeftoverPageState{NothingFound{}} : LeftoverPageState{Held{heldNames}};
    }
    return refused ? LeftoverPageState{Incomplete{*scan}} : LeftoverPageState{Complete{*scan}};
}

namespace LeftoverSurvey {

namespace {

std::string familyKey(const LeftoverCandidate& candidate) {
    std::string text = LeftoverJudge::sidecarBase(candidate.name).value_or(candidate.name);
    const std::string lower = lowercased(text);
    for (const auto& suffix : LeftoverJudge::fileSuffixes()) {
        const std::string lowerSuffix = lowercased(suffix);
        if (lower.ends_with(lowerSuffix) && text.size() >= suffix.size()) {
            text.resize(text.size() - suffix.size());
            break;
        }
    }
    return std::string(rawValue(candidate.root)) + "/" + lowercased(text);
}

std::optional<Date> latest(std::optional<Date> a, const std::optional<Date>& b) {
    if (!b) return a;
    if (!a || *b > *a) return b;
    return a;
}

// The guard's reason for the first path of the family it keeps.
std::optional<std::string> guardedReason(const LeftoverFamily& family, const GuardReasons& guard) {
    if (auto reason = guard(family.primary.path)) return reason;
    for (const auto& sidecar : family.sidecars)
        if (auto reason = guard(sidecar.path)) return reason;
    return std::nullopt;
}

}  // namespace

std::vector<LeftoverFamily> families(const std::vector<LeftoverCandidate>& candidates) {
    struct Slot {
        std::optional<LeftoverCandidate> primary;
        std::vector<LeftoverCandidate> sidecars;
    };
    std::map<std::string, Slot> slots;
    std::vector<std::string> order;
    std::vector<std::string> sidecarOnly;  // keys met first through a side file
    for (const auto& candidate : candidates) {
        const std::string key = familyKey(candidate);
        auto& slot = slots[key];
        if (LeftoverJudge::sidecarBase(candidate.name)) {
            if (!slot.primary && slot.sidecars.empty() && std::ranges::find(sidecarOnly, key) == sidecarOnly.end())
                sidecarOnly.push_back(key);
            slot.sidecars.push_back(candidate);
            continue;
        }
        if (!slot.primary) {
            slot.primary = candidate;
            order.push_back(key);
        } else if (slot.primary->name.size() > candidate.name.size()) {
            slot.sidecars.push_back(*slot.primary);
            slot.primary = candidate;
        } else {
            slot.sidecars.push_back(candidate);
        }
    }
    for (const auto& key : sidecarOnly) {
        auto& slot = slots[key];
        if (slot.primary) continue;
        slot.primary = slot.sidecars.front();
        slot.sidecars.erase(slot.sidecars.begin());
        order.push_back(key);
    }
    std::vector<LeftoverFamily> result;
    for (const auto& key : order) {
        auto& slot = slots[key];
        result.push_back({*slot.primary, std::move(slot.sidecars)});
    }
    return result;
}

std::string groupKey(const LeftoverItem& item) {
    const auto* attributed = item.verdict.attributed();
    if (!attributed || std::holds_alternative<LeftoverProof::AbandonedScratch>(attributed->proof.value) ||
        attributed->proof.isSharedUmbrella())
        return item.id;
    // A sandboxed app is its package system's id: a snap and a flatpak of
    // one display name stay apart, each with its own folder and proof.
    switch (item.packageSystem()) {
        case LeftoverPackageSystem::flatpak: return "flatpak:" + lowercased(item.name);
        case LeftoverPackageSystem::snap: return "snap:" + lowercased(item.name);
        case LeftoverPackageSystem::home: break;
    }
    return "name:" + LeftoverJudge::squashed(attributed->owner.name);
}

LeftoverItem mergeGroup(std::vector<LeftoverItem> members) {
    LeftoverSelectors::sortInClassOrder(members);
    LeftoverItem merged;
    merged.id = members.front().id;
    merged.name = members.front().name;
    merged.verdict = members.front().verdict;
    const auto contained = std::ranges::find_if(members, [](const LeftoverItem& m) { return m.isInContainers(); });
    if (contained != members.end()) {
        merged.root = contained->root;
    } else {
        const auto largest = std::ranges::max_element(members, [](const LeftoverItem& a, const LeftoverItem& b) {
            return a.sizeBytes < b.sizeBytes;  // max_element keeps the first of equals
        });
        merged.root = largest->root;
    }
    for (const auto& member : members) {
        merged.paths.insert(merged.paths.end(), member.paths.begin(), member.paths.end());
        merged.sizeBytes += member.sizeBytes;
        merged.userFiles += member.userFiles;
        merged.newestContentWrite = latest(merged.newestContentWrite, member.newestContentWrite);
    }
    return merged;
}

std::vector<LeftoverItem> groupItems(const std::vector<LeftoverItem>& items) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<LeftoverItem>> groups;
    for (const auto& item : items) {
        const std::string key = groupKey(item);
        auto& group = groups[key];
        if (group.empty()) order.push_back(key);
        group.push_back(item);
    }
    std::vector<LeftoverItem> result;
    for (const auto& key : order) {
        auto& group = groups[key];
        result.push_back(group.size() == 1 ? group.front() : mergeGroup(std::move(group)));
    }
    return result;
}

LeftoverScan judge(const std::vector<LeftoverCandidate>& candidates, const LeftoverIdentitySets& sets, Date now,
                   const std::vector<LeftoverRoot>& readRoots, const std::vector<LeftoverRoot>& refusedRoots,
                   const std::set<LeftoverVeto>& vetoes, const LeftoverCorpusLooking& corpus,
                   const GuardReasons& guard) {
    LeftoverScan scan{{}, readRoots, refusedRoots, false};
    if (!sets.harvestSucceeded || sets.installedBundleIDs.empty() || sets.installedAppNames.empty()) return scan;
    scan.identitySetsUsable = true;
    std::vector<LeftoverItem> items;
    for (const auto& family : families(candidates)) {
        LeftoverVerdict verdict = LeftoverJudge::verdict(family.primary, sets, vetoes, corpus, now);
        if (verdict.veto() && !verdict.keptForNow()) continue;
        // What would be shown, and perhaps offered, but the guard keeps.
        if (guard && vetoes.contains(LeftoverVeto::keptByGuard)) {
            if (auto reason = guardedReason(family, guard))
                verdict = LeftoverVerdict{LeftoverVerdict::Kept{LeftoverVeto::keptByGuard, std::move(*reason)}};
        }
        LeftoverItem item;
        item.id = family.primary.path;
        item.name = family.primary.name;
        item.root = family.primary.root;
        item.verdict = std::move(verdict);
        item.paths.push_back(family.primary.path);
        item.sizeBytes = family.primary.sizeBytes;
        item.userFiles = family.primary.userFiles;
        item.newestContentWrite = family.primary.newestContentWrite;
        for (const auto& sidecar : family.sidecars) {
            item.paths.push_back(sidecar.path);
            item.sizeBytes += sidecar.sizeBytes;
            item.userFiles += sidecar.userFiles;
            item.newestContentWrite = latest(item.newestContentWrite, sidecar.newestContentWrite);
        }
        items.push_back(std::move(item));
    }
    scan.items = groupItems(items);
    return scan;
}

void readReceiptStates(LeftoverScan& scan,
                       const std::function<std::optional<DebianPackageState>(const std::string& package)>& read) {
    if (!read) return;
    std::map<std::string, std::optional<DebianPackageState>> asked;
    for (auto& item : scan.items) {
        auto* attributed = std::get_if<LeftoverVerdict::Attributed>(&item.verdict.value);
        if (!attributed || item.isSandboxData()) continue;
        auto* receipt = std::get_if<LeftoverProof::Receipt>(&attributed->proof.value);
        if (!receipt) continue;
        auto found = asked.find(receipt->identifier);
        if (found == asked.end()) found = asked.emplace(receipt->identifier, read(receipt->identifier)).first;
        receipt->package = found->second;
    }
}

}  // namespace LeftoverSurvey

namespace LeftoverSelectors {

std::vector<LeftoverItem> keptForNow(const std::vector<LeftoverItem>& items) {
    std::vector<LeftoverItem> result;
    std::ranges::copy_if(items, std::back_inserter(result), [](const LeftoverItem& i) { return i.verdict.keptForNow(); });
    return result;
}

std::vector<LeftoverItem> attributedLeftovers(const std::vector<LeftoverItem>& items) {
    std::vector<LeftoverItem> result;
    std::ranges::copy_if(items, std::back_inserter(result), [](const LeftoverItem& i) { return i.verdict.attributed(); });
    return result;
}

std::set<std::string> firmlyAttributedLeftoverIDs(const std::vector<LeftoverItem>& items) {
    std::set<std::string> ids;
    for (const auto& item : items) {
        if (item.proofClass() == 0) ids.insert(item.id);
    }
    return ids;
}

void sortInClassOrder(std::vector<LeftoverItem>& items) {
    std::ranges::stable_sort(items, [](const LeftoverItem& a, const LeftoverItem& b) {
        if (a.proofClass() != b.proofClass()) return a.proofClass() < b.proofClass();
        return a.sizeBytes > b.sizeBytes;
    });
}

std::vector<LeftoverItem> leftoversOfClass(int proofClass, const std::vector<LeftoverItem>& items) {
    std::vector<LeftoverItem> result;
    std::ranges::copy_if(items, std::back_inserter(result), [&](const LeftoverItem& i) { return i.proofClass() == proofClass; });
    std::ranges::stable_sort(result, [](const LeftoverItem& a, const LeftoverItem& b) { return a.sizeBytes > b.sizeBytes; });
    return result;
}

std::int64_t selectedLeftoverBytes(const std::set<std::string>& selected, const std::vector<LeftoverItem>& items) {
    std::int64_t total = 0;
    for (const auto& item : items) {
        if (selected.contains(item.id) && !item.isSharedUmbrella()) total += item.sizeBytes;
    }
    return total;
}

std::set<std::string> selectedAttributedLeftoverIDs(const std::set<std::string>& selected,
                                                   const std::vector<LeftoverItem>& items) {
    std::set<std::string> ids;
    for (const auto& item : items) {
        if (item.verdict.attributed() && selected.contains(item.id)) ids.insert(item.id);
    }
    return ids;
}

}  // namespace LeftoverSelectors

}  // namespace vantry
