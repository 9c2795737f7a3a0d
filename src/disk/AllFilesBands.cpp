#include "disk/AllFilesBands.h"

#include "base/PathText.h"
#include "disk/AgeGroup.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskWording.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <map>

namespace vantry {

namespace {

constexpr std::array kRecoveryOrder{DiskRecovery::comesBackByItself, DiskRecovery::keptSomewhereElse,
                                    DiskRecovery::alreadyInstalled,  DiskRecovery::alreadyInTheTrash,
                                    DiskRecovery::needsYou,          DiskRecovery::onlyYouKnow};

std::int64_t bytesOf(const std::vector<CategoryFile>& files) {
    std::int64_t bytes = 0;
    for (const auto& file : files) bytes += file.candidate.bytes;
    return bytes;
}

std::size_t concerns(const std::vector<CategoryFile>& files) {
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [](const CategoryFile& file) { return file.concern.has_value(); }));
}

DiskFileSection band(std::string id, std::optional<std::string> title, const std::vector<CategoryFile>& files,
                     std::int64_t listBytes, DiskAllLens lens, const std::string& home, bool aged = false,
                     bool noted = true) {
    DiskFileSection section;
    section.id = std::move(id);
    section.title = std::move(title);
    section.stat = bandStat(files, listBytes);
    if (noted) section.note = needsYouNote(concerns(files));
    section.isAged = aged;
    section.rows.reserve(files.size());
    for (const auto& file : files) section.rows.push_back(allFilesRow(file, lens, home));
    applySharedReason(section);
    return section;
}

// Bands keyed by `keyOf`, largest first, equal sizes by id.
template <class KeyOf>
std::vector<DiskFileSection> bySize(const std::vector<CategoryFile>& files, std::int64_t listBytes, DiskAllLens lens,
                                    const std::string& home, KeyOf keyOf) {
    std::map<std::string, std::pair<std::string, std::vector<CategoryFile>>> keyed;
    for (const auto& file : files) {
        auto [id, title] = keyOf(file);
        auto& entry = keyed[id];
        entry.first = title;
        entry.second.push_back(file);
    }
    std::vector<std::pair<std::string, std::int64_t>> order;
    for (const auto& [id, entry] : keyed) order.emplace_back(id, bytesOf(entry.second));
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<DiskFileSection> sections;
    for (const auto& [id, bytes] : order) {
        const auto& entry = keyed.at(id);
        sections.push_back(band(id, entry.first, entry.second, listBytes, lens, home));
    }
    return sections;
}

}  // namespace

std::vector<CategoryFile> allFilesPoolFiles(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou) {
    static const std::set<DiskCategoryID> leftOut{DiskCategoryID::apps};
    auto byCategory = CategoryFile::pool(everything, safe, needsYou, {}, leftOut);
    std::vector<CategoryFile> pooled;
    for (DiskCategoryID category : allCases<DiskCategoryID>()) {
        if (isUnpooled(category)) continue;
        auto found = byCategory.find(category);
        if (found == byCategory.end()) continue;
        std::move(found->second.begin(), found->second.end(), std::back_inserter(pooled));
    }
    return pooled;
}

bool isSystemWorkingFolder(const CategoryFile& file) {
    return file.candidate.category == DiskCategoryID::systemData && file.candidate.isDirectory;
}

DiskRecovery recoveryOf(const CategoryFile& file) {
    if (file.concern) return DiskRecovery::needsYou;
    if (file.evidence) {
        switch (*file.evidence) {
            case EvidenceKind::copyElsewhere: return DiskRecovery::keptSomewhereElse;
            case EvidenceKind::systemRecreates:
            case EvidenceKind::quietCache: return DiskRecovery::comesBackByItself;
            case EvidenceKind::alreadyInstalled: return DiskRecovery::alreadyInstalled;
            case EvidenceKind::inTrash: return DiskRecovery::alreadyInTheTrash;
        }
    }
    if (isSystemWorkingFolder(file)) return DiskRecovery::comesBackByItself;
    return DiskRecovery::onlyYouKnow;
}

std::string recoveryTitle(DiskRecovery recovery) {
    switch (recovery) {
        case DiskRecovery::comesBackByItself: return "Comes back on its own";
        case DiskRecovery::keptSomewhereElse: return "Kept somewhere else too";
        case DiskRecovery::alreadyInstalled: return "The app is already installed";
        case DiskRecovery::alreadyInTheTrash: return "Already in the Trash";
        case DiskRecovery::needsYou: return "Vantry needs you to decide";
        case DiskRecovery::onlyYouKnow: return "Gone for good once removed";
    }
    return {};
}

DiskFileRow allFilesRow(const CategoryFile& file, DiskAllLens lens, const std::string& home) {
    // The category row's evidence and concern wording; the working-files
    // folder, the folder line and the lens are this list's own.
    DiskFileRow row = categoryRow(file);
    const FileCandidate& candidate = file.candidate;
    DiskFileRow::Fields fields;
    fields.path = candidate.path;
    fields.name = candidate.name;
    fields.bytes = candidate.bytes;
    fields.lastOpened = candidate.lastOpened;
    fields.created = candidate.created;
    fields.isFolder = candidate.isDirectory;
    fields.needsYou = file.concern.has_value();
    if (isSystemWorkingFolder(file)) fields.artwork = DiskFileRow::Artwork::cacheOwner(lastPathComponent(candidate.path));
    else if (candidate.isDirectory) fields.artwork = DiskFileRow::Artwork::folder();
    else fields.artwork = DiskFileRow::Artwork::fileNamed(candidate.name);
    fields.subtitle = abbreviatingHome(deletingLastPathComponent(candidate.path), home);
    if (row.reason()) {
        fields.reason = row.reason();
        fields.explanation = row.explanation();
    } else if (isSystemWorkingFolder(file)) {
        fields.reason = DiskWording::rebuiltFoldersReason();
        fields.explanation = DiskWording::rebuiltFoldersExplanation();
    } else if (lens == DiskAllLens::neverOpened) {
        fields.reason = DiskWording::neverOpenedReason();
        fields.explanation = DiskWording::neverOpenedExplanation();
    } else if (lens == DiskAllLens::overAYearAgo) {
        fields.reason = "Not opened in over a year";
        fields.explanation =
            "The last time anything opened this was over a year ago. Old is a reason to look, not a reason to remove.";
    }
    return DiskFileRow(std::move(fields));
}

std::string bandStat(const std::vector<CategoryFile>& files, std::int64_t listBytes) {
    const std::int64_t bytes = bytesOf(files);
    const std::string size = diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
    const std::string count =
        files.size() == 1 ? std::string("1 item") : formatNumber(static_cast<double>(files.size()), 0) + " items";
    if (listBytes > 0) {
        const double share = static_cast<double>(bytes) / static_cast<double>(listBytes);
        if (share >= 0.01) return size + " · " + formatPercent(share, 0) + " of this list · " + count;
    }
    return size + " · " + count;
}

std::optional<std::string> needsYouNote(std::size_t count) {
    if (count == 0) return std::nullopt;
    if (count == 1) return std::string("1 needs you");
    return formatNumber(static_cast<double>(count), 0) + " need you";
}

std::vector<DiskFileSection> allFilesSections(const std::vector<CategoryFile>& files, DiskAllGrouping grouping,
                                              DiskAllLens lens,
                                              const std::unordered_map<std::string, FileKind>& kinds, Date now,
                                              const std::string& home) {
    std::vector<CategoryFile> working;
    std::vector<CategoryFile> rest;
    for (const auto& file : files) (isSystemWorkingFolder(file) ? working : rest).push_back(file);
    const std::int64_t restBytes = bytesOf(rest);
    std::vector<DiskFileSection> sections;
    if (!rest.empty()) {
        switch (grouping) {
            // One plain band: no title, no share of the list and no note.
            case DiskAllGrouping::nothing:
                sections.push_back(band("all", std::nullopt, rest, 0, lens, home, false, false));
                break;
            case DiskAllGrouping::recovery: {
                for (DiskRecovery recovery : kRecoveryOrder) {
                    std::vector<CategoryFile> members;
                    for (const auto& file : rest)
                        if (recoveryOf(file) == recovery) members.push_back(file);
                    if (!members.empty())
                        sections.push_back(band(std::string(rawValue(recovery)), recoveryTitle(recovery), members, restBytes, lens, home));
                }
                break;
            }
            case DiskAllGrouping::age:
                for (const auto& group : AgeGroup::groups(rest, now)) {
                    sections.push_back(band(std::string(rawValue(group.id)), title(group.id), group.files, restBytes, lens, home,
                                            group.id == AgeGroup::Band::overAYear));
                }
                break;
            case DiskAllGrouping::kind:
                sections = bySize(rest, restBytes, lens, home, [&](const CategoryFile& file) {
                    if (file.candidate.isDirectory) return std::pair<std::string, std::string>("public.folder", "Folder");
                    auto found = kinds.find(file.candidate.path);
                    if (found == kinds.end()) return std::pair<std::string, std::string>("public.item", "Other");
                    return std::pair(found->second.id, found->second.title);
                });
                break;
            case DiskAllGrouping::place:
                sections = bySize(rest, restBytes, lens, home, [](const CategoryFile& file) {
                    return std::pair(std::string(rawValue(file.candidate.category)), title(file.candidate.category));
                });
                break;
        }
    }
    if (!working.empty()) {
        // The share of working files counts against the whole list.
        sections.push_back(band("system-caches", DiskWording::systemCachesTitle(), working, bytesOf(files), lens, home));
    }
    return sections;
}

}  // namespace vantry
