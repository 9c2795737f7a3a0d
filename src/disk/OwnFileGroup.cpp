#include "disk/OwnFileGroup.h"

#include "base/CountWording.h"

#include "base/PathText.h"
#include "files/DiskFormat.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace vantry {

namespace {

std::string counted(std::size_t count, const char* pattern) {
    return formatCountMessage(pattern, static_cast<std::int64_t>(count));
}

}  // namespace

std::vector<OwnFileGroup> OwnFileGroup::groups(const std::vector<FileCandidate>& files,
                                               const DocumentDigests& digests, const std::string& placeName) {
    std::vector<OwnFileGroup> result;
    std::unordered_set<std::string> covered;
    for (const auto& set : DocumentDuplicateSet::find(files, digests)) {
        for (const auto& file : set.files) covered.insert(file.path);
        result.push_back(family(set, digests));
    }
    OwnFileGroup rest;
    rest.id = "rest";
    rest.title = "Everything else in " + placeName;
    rest.kind = Kind::everythingElse;
    for (const auto& file : files) {
        if (!covered.contains(file.path)) rest.files.push_back(file);
    }
    if (!rest.files.empty()) result.push_back(std::move(rest));
    return result;
}

OwnFileGroup OwnFileGroup::family(const DocumentDuplicateSet& family, const DocumentDigests& digests) {
    OwnFileGroup group;
    group.id = family.id();
    group.title = family.title;
    group.files = family.files;
    if (family.kind == DuplicateKind::versions) {
        group.kind = Kind::versions;
        return group;
    }
    group.kind = Kind::copies;
    if (family.folders().size() >= 2) return group;
    std::unordered_set<std::string> picked;
    for (const auto& file : family.redundantCopies(digests)) picked.insert(file.path);
    if (picked.empty()) return group;
    OwnFileDecision decision;
    decision.title =
        counted(picked.size(), "{count, plural, =1 {Keep One, Review the Other} other {Keep One, Review #}}");
    auto kept = std::find_if(family.files.begin(), family.files.end(),
                             [&](const FileCandidate& file) { return !picked.contains(file.path); });
    decision.keeps = kept == family.files.end() ? family.title : kept->name;
    for (const auto& file : family.files) {
        if (picked.contains(file.path)) decision.picks.push_back(file.path);
    }
    group.decision = std::move(decision);
    return group;
}

std::string OwnFileGroup::subtitle(Date now) const {
    std::string first;
    switch (kind) {
        case Kind::versions:
            first = counted(files.size(), "{count, plural, one {# version} other {# versions}}");
            break;
        case Kind::copies: {
            const std::size_t folderCount = folders().size();
            if (folderCount < 2) {
                first = counted(files.size(), "{count, plural, one {# copy, same file} other {# copies, same file}}");
            } else {
                first = formatNumber(static_cast<double>(files.size()), 0) + " copies, same file, in " +
                        formatNumber(static_cast<double>(folderCount), 0) + " folders";
            }
            break;
        }
        case Kind::everythingElse: return counted(files.size(), "{count, plural, one {# file} other {# files}}");
    }
    if (auto latest = newest()) first += " · newest " + relativeDay(*latest, now);
    return first;
}

std::optional<Date> OwnFileGroup::newest() const {
    std::optional<Date> latest;
    for (const auto& file : files) {
        std::optional<Date> activity = file.lastOpened.date();
        if (!activity) activity = file.created;
        if (activity && (!latest || *activity > *latest)) latest = activity;
    }
    return latest;
}

std::vector<std::string> OwnFileGroup::paths() const {
    std::vector<std::string> result;
    result.reserve(files.size());
    for (const auto& file : files) result.push_back(file.path);
    return result;
}

std::vector<std::string> OwnFileGroup::folders() const {
    std::vector<std::string> result;
    for (const auto& file : files) {
        std::string folder = deletingLastPathComponent(file.path);
        if (std::find(result.begin(), result.end(), folder) == result.end()) result.push_back(std::move(folder));
    }
    return result;
}

std::set<std::string> OwnFileGroup::familyIDs(const std::vector<OwnFileGroup>& groups) {
    std::set<std::string> ids;
    for (const auto& group : groups) {
        if (group.kind != Kind::everythingElse) ids.insert(group.id);
    }
    return ids;
}

std::optional<OwnFileGroup> OwnFileGroup::matching(const std::set<std::string>& selected,
                                                   const std::vector<OwnFileGroup>& groups) {
    if (selected.empty()) return std::nullopt;
    for (const auto& group : groups) {
        if (group.kind == Kind::everythingElse) continue;
        const auto members = group.paths();
        if (std::set<std::string>(members.begin(), members.end()) == selected) return group;
    }
    return std::nullopt;
}

std::string relativeDay(Date date, Date now) {
    const auto days = std::chrono::duration_cast<std::chrono::seconds>(now - date).count() / 86'400;
    if (days >= 0 && days <= 29) {
        return formatCountMessage("{count, plural, =0 {today} =1 {yesterday} other {# days ago}}", days);
    }
    return fullMonthYear(date);
}

}  // namespace vantry
