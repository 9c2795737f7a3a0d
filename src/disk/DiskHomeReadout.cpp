#include "disk/DiskHomeReadout.h"

#include <algorithm>
#include <array>

namespace vantry {

std::unordered_set<std::string> offeredPaths(const std::vector<EvidencedFile>& safe,
                                             const std::vector<ReviewFile>& needsYou) {
    std::unordered_set<std::string> paths;
    paths.reserve(safe.size() + needsYou.size());
    for (const auto& file : safe) paths.insert(file.candidate.path);
    for (const auto& file : needsYou) paths.insert(file.candidate.path);
    return paths;
}

std::vector<DecisionPile> decisionPiles(const CandidateList& everything,
                                        const std::unordered_set<std::string>& offered) {
    constexpr auto categories = allCases<DiskCategoryID>();
    std::array<std::int64_t, categories.size()> bytes{};
    std::array<int, categories.size()> counts{};
    std::unordered_set<CandidateList::PathParts, CandidateList::PathPartsHash> seen;
    seen.reserve(everything.size());
    for (std::size_t at = 0; at < everything.size(); ++at) {
        const DiskCategoryID category = everything.category(at);
        if (isUnpooled(category)) continue;
        if (offered.contains(everything.path(at))) continue;
        if (!seen.insert(everything.pathParts(at)).second) continue;
        auto index = static_cast<std::size_t>(category);
        bytes[index] += std::max<std::int64_t>(everything.bytes(at), 0);
        counts[index] += 1;
    }
    std::vector<DecisionPile> piles;
    for (auto category : categories) {
        auto index = static_cast<std::size_t>(category);
        if (bytes[index] >= 1) piles.push_back(DecisionPile{category, bytes[index], counts[index]});
    }
    std::sort(piles.begin(), piles.end(), [](const DecisionPile& a, const DecisionPile& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return rawValue(a.id) < rawValue(b.id);
    });
    return piles;
}

std::vector<std::string> pileFiles(DiskCategoryID category, const CandidateList& everything,
                                   const std::unordered_set<std::string>& offered) {
    std::vector<std::pair<std::int64_t, std::string>> collected;
    std::unordered_set<CandidateList::PathParts, CandidateList::PathPartsHash> seen;
    for (std::size_t at = 0; at < everything.size(); ++at) {
        if (everything.category(at) != category) continue;
        std::string path = everything.path(at);
        if (offered.contains(path)) continue;
        if (!seen.insert(everything.pathParts(at)).second) continue;
        collected.emplace_back(everything.bytes(at), std::move(path));
    }
    std::sort(collected.begin(), collected.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second < b.second;
    });
    std::vector<std::string> paths;
    paths.reserve(collected.size());
    for (auto& file : collected) paths.push_back(std::move(file.second));
    return paths;
}

DiskHomeReadout DiskHomeReadout::make(const DiskLedger& ledger, const std::vector<EvidencedFile>& safe,
                                      const std::vector<ReviewFile>& needsYou,
                                      const CandidateList& everything,
                                      const std::unordered_set<std::string>& keptPaths,
                                      const std::set<DiskCategoryID>& locked) {
    DiskHomeReadout readout;
    for (const auto& file : needsYou) {
        if (!keptPaths.contains(file.candidate.path)) readout.offerableConcernBytes += file.candidate.bytes;
    }
    readout.piles = decisionPiles(everything, offeredPaths(safe, needsYou));
    readout.verdict = DiskHomeVerdict::make(ledger, safe, needsYou, locked);
    for (const auto& file : unkeptFiles(safe, std::nullopt, keptPaths)) readout.offerableBytes += file.candidate.bytes;
    for (const auto& pile : readout.piles) {
        readout.onlyYouBytes += pile.bytes;
        readout.onlyYouFileCount += pile.fileCount;
    }
    return readout;
}

}  // namespace vantry
