#include "clean/CleanReviewLayout.h"

#include "base/DisplayableName.h"
#include "base/LocalizedNameOrder.h"
#include "base/TextCase.h"
#include "clean/CleanWording.h"
#include "files/CleanFileKind.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace vantry {

namespace {

constexpr std::size_t kTargetCount = RawNames<CleanTarget>::names.size();

CleanReviewSection makeSection(std::string id, CleanTarget target, std::optional<CleanFileKind> kind,
                               std::vector<CleanFinding> findings) {
    CleanReviewSection section;
    section.id = std::move(id);
    section.target = target;
    section.kind = kind;
    section.title = kind ? plainTitle(*kind) : browserCacheTitle(target, findings);
    section.whatItIs = kind ? plainExplanation(*kind) : plainExplanation(target);
    section.itemCount = static_cast<int>(findings.size());
    section.sharedEvidence = CleanReviewLayout::sharedEvidence(findings);
    section.findings = std::move(findings);
    return section;
}

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<CleanReviewBand> CleanReviewLayout::bands(const std::vector<CleanFinding>& findings) {
    std::array<std::size_t, kTargetCount> counts{};
    for (const auto& finding : findings) ++counts[static_cast<std::size_t>(finding.target)];
    std::array<std::vector<CleanFinding>, kTargetCount> byTarget;
    for (std::size_t target = 0; target < kTargetCount; ++target) byTarget[target].reserve(counts[target]);
    for (const auto& finding : findings) byTarget[static_cast<std::size_t>(finding.target)].push_back(finding);
    auto take = [&](CleanTarget target) {
        return sections(target, std::move(byTarget[static_cast<std::size_t>(target)]));
    };

    std::vector<CleanReviewBand> result;
    CleanReviewBand user{CleanReviewBand::kUserReviewID, std::nullopt, CleanPhrases::userReviewTitle(),
                         CleanPhrases::userReviewDetail(), {}};
    for (auto target : userFilesOrder()) {
        for (auto& section : take(target)) user.sections.push_back(std::move(section));
    }
    if (!user.sections.empty()) result.push_back(std::move(user));

    for (auto group : allCases<CleanGroup>()) {
        CleanReviewBand band{std::string(rawValue(group)), group, title(group), detail(group), {}};
        for (auto target : allCases<CleanTarget>()) {
            if (vantry::group(target) != group) continue;
            for (auto& section : take(target)) band.sections.push_back(std::move(section));
        }
        if (!band.sections.empty()) result.push_back(std::move(band));
    }
    return result;
}

std::vector<CleanReviewSection> CleanReviewLayout::sections(CleanTarget target, std::vector<CleanFinding> findings) {
    std::vector<CleanReviewSection> result;
    if (findings.empty()) return result;
    if (!isLargeOldFiles(target)) {
        result.push_back(makeSection(std::string(rawValue(target)), target, std::nullopt, std::move(findings)));
        return result;
    }
    std::map<CleanFileKind, std::vector<CleanFinding>> byKind;
    for (auto& finding : findings) byKind[*sectionKind(finding)].push_back(std::move(finding));
    for (auto& [kind, kindFindings] : byKind) {
        result.push_back(makeSection(std::string(rawValue(target)) + "." + std::string(rawValue(kind)), target, kind,
                                     std::move(kindFindings)));
    }
    const auto& order = cleanFileKindReviewOrder();
    auto rank = [&](CleanFileKind kind) { return std::find(order.begin(), order.end(), kind) - order.begin(); };
    auto total = [](const CleanReviewSection& section) {
        std::int64_t bytes = 0;
        for (const auto& finding : section.findings) bytes += finding.bytes;
        return bytes;
    };
    std::vector<std::pair<std::int64_t, CleanReviewSection>> ranked;
    for (auto& section : result) ranked.emplace_back(total(section), std::move(section));
    std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return rank(*a.second.kind) < rank(*b.second.kind);
    });
    result.clear();
    for (auto& [bytes, section] : ranked) result.push_back(std::move(section));
    return result;
}

std::vector<CleanReviewBand> CleanReviewLayout::visibleBands(const std::vector<CleanReviewBand>& bands,
                                                             CleanLaneScope lane, std::string_view query,
                                                             CleanRowOrder order, bool ascending) {
    const std::string q = lowercased(trimmedSpacesAndTabs(query));
    auto matches = [&](const CleanFinding& finding) {
        if (q.empty()) return true;
        return lowercased(finding.displayName).find(q) != std::string::npos ||
               lowercased(finding.path).find(q) != std::string::npos ||
               lowercased(plainTitle(finding.target)).find(q) != std::string::npos;
    };
    std::vector<CleanReviewBand> result;
    for (const auto& band : bands) {
        CleanReviewBand shown{band.id, band.group, band.title, band.detail, {}};
        for (const auto& section : band.sections) {
            // Sorted as pointers, copied once in their final order.
            std::vector<const CleanFinding*> picked;
            picked.reserve(section.findings.size());
            for (const auto& finding : section.findings) {
                if (laneAdmits(lane, finding) && matches(finding)) picked.push_back(&finding);
            }
            if (picked.empty()) continue;
            std::sort(picked.begin(), picked.end(),
                      [order](const CleanFinding* a, const CleanFinding* b) { return ordersBefore(order, *a, *b); });
            if (ascending != ascendsByDefault(order)) std::reverse(picked.begin(), picked.end());
            std::vector<CleanFinding> rows;
            rows.reserve(picked.size());
            for (const auto* finding : picked) rows.push_back(*finding);
            CleanReviewSection copy{section.id,       section.target, section.kind, section.title,
                                    section.whatItIs, std::move(rows), section.itemCount, section.sharedEvidence};
            shown.sections.push_back(std::move(copy));
        }
        if (!shown.sections.empty()) result.push_back(std::move(shown));
    }
    return result;
}

std::optional<CleanFileKind> CleanReviewLayout::sectionKind(const CleanFinding& finding) {
    if (!isLargeOldFiles(finding.target)) return std::nullopt;
    return cleanFileKindOfPath(finding.path);
}

std::optional<CleanEvidence> CleanReviewLayout::sharedEvidence(const std::vector<CleanFinding>& findings) {
    if (findings.empty()) return std::nullopt;
    // A folder holding the user's files says so on its own row.
    if (std::any_of(findings.begin(), findings.end(), [](const CleanFinding& f) { return f.userFiles > 0; })) {
        return std::nullopt;
    }
    const CleanEvidence& first = findings.front().evidence;
    for (const auto& finding : findings) {
        if (!(finding.evidence == first)) return std::nullopt;
    }
    return first;
}

std::string CleanReviewLayout::rowName(const CleanFinding& finding) {
    // A name from the disk shows every byte it has, escaped where it would not read as itself.
    if (finding.target == CleanTarget::orphanedAppData || finding.target == CleanTarget::projectBuildArtifacts) {
        return displayableName(trailingPath(finding.path, 3));
    }
    return displayableName(finding.displayName);
}

std::string CleanReviewLayout::trailingPath(std::string_view path, int components) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) pieces.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (pieces.empty()) return std::string(path);
    const std::size_t count = std::min<std::size_t>(pieces.size(), static_cast<std::size_t>(std::max(components, 1)));
    std::string joined;
    for (auto piece = pieces.end() - static_cast<std::ptrdiff_t>(count); piece != pieces.end(); ++piece) {
        if (!joined.empty()) joined += '/';
        joined += *piece;
    }
    return joined;
}

std::vector<std::string> CleanReviewLayout::searchTexts(const CleanFinding& finding) {
    return {finding.displayName, finding.path, plainTitle(finding.target)};
}

std::string CleanReviewLayout::disposalSentence(std::int64_t bytes, CleanDisposal disposal) {
    const std::string amount = byteCountFormatter().string(bytes);
    switch (disposal) {
        case CleanDisposal::permanent: return "Frees " + amount + ". Once it's gone, it can't be brought back.";
        case CleanDisposal::trash:
            return "Frees " + amount + " once you empty the Trash. Nothing leaves your computer before that.";
        case CleanDisposal::reportOnly:
            return "Nothing here is removed. The system is holding " + amount +
                   " it will hand back on its own when something needs the room.";
    }
    return {};
}

int compareFindingIDs(const CleanFinding& a, const CleanFinding& b) {
    // Rows of one section share a target, so the paths decide without
    // building the ids.
    if (a.target == b.target) return a.path.compare(b.path);
    return a.id().compare(b.id());
}

bool ordersBefore(CleanRowOrder order, const CleanFinding& a, const CleanFinding& b) {
    if (order == CleanRowOrder::size) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
    } else {
        int names = compareLocalizedStandard(CleanReviewLayout::rowName(a), CleanReviewLayout::rowName(b));
        if (names != 0) return names < 0;
    }
    return compareFindingIDs(a, b) < 0;
}

}  // namespace vantry
