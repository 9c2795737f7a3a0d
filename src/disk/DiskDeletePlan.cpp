#include "disk/DiskDeletePlan.h"

#include "base/CountWording.h"
#include "base/RawEnum.h"
#include "clean/RemovalWording.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

ConfirmPlace ConfirmPlace::of(const std::vector<std::string>& paths, const std::string& home) {
    std::set<std::string> folders;
    for (const std::string& path : paths) folders.insert(abbreviatingHome(parentFolder(path), home));
    if (folders.size() == 1) return ConfirmPlace{*folders.begin(), 1};
    return ConfirmPlace{std::nullopt, static_cast<int>(folders.size())};
}

std::string ConfirmGroup::id() const {
    return ground.vouched ? std::string(rawValue(*ground.vouched)) : std::string("~yourChoice");
}

std::string ConfirmGroup::entries(const std::string& locale) const {
    const auto folders =
        std::count_if(files.begin(), files.end(), [](const FileCandidate& file) { return file.isDirectory; });
    return RemovalWording::entries(static_cast<std::int64_t>(files.size()) - folders, folders, locale);
}

ConfirmGroup ConfirmGroup::make(ConfirmGround ground, std::vector<FileCandidate> files, const std::string& home) {
    ConfirmGroup group;
    group.ground = ground;
    std::vector<std::string> paths;
    for (const FileCandidate& file : files) {
        group.bytes += file.bytes;
        paths.push_back(file.path);
    }
    group.place = ConfirmPlace::of(paths, home);
    group.files = std::move(files);
    return group;
}

DiskDeletePlan DiskDeletePlan::make(const DiskReviewPlan& review, const std::set<std::string>& approved,
                                    const std::map<std::string, std::int64_t>& byteOverrides,
                                    const std::string& home) {
    DiskDeletePlan plan;
    for (const EvidencedFile& file : review.canBeDeleted) {
        const auto override = byteOverrides.find(file.candidate.path);
        plan.comesBackBytes += override != byteOverrides.end() ? override->second : file.candidate.bytes;
    }
    plan.goingFiles = DiskReviewPlan::goingFiles(review, approved);
    for (const FileCandidate& file : plan.goingFiles) {
        plan.goingBytes += file.bytes;
        if (file.isDirectory) ++plan.folderCount;
    }
    // The groups hold the plan's entries, so every count beside the title
    // counts what the title counts: a Trash entry that goes whole is one
    // entry of the ground of the first file it held, never the files inside.
    struct Listed {
        std::string path;
        std::optional<ConfirmGround> ground;  // none: a needs-you file, shown apart
    };
    std::vector<Listed> listed;
    std::map<std::string, std::optional<ConfirmGround>> groundOf;  // ordered: an entry's files follow its path
    for (const EvidencedFile& file : review.canBeDeleted) {
        listed.push_back({file.candidate.path, ConfirmGround::evidence(file.evidence)});
    }
    for (const FileCandidate& file : review.chosenByYou) listed.push_back({file.path, ConfirmGround::yourChoice()});
    for (const ReviewFile& file : review.needsYou) listed.push_back({file.candidate.path, std::nullopt});
    for (const Listed& entry : listed) groundOf.try_emplace(entry.path, entry.ground);
    const auto groundFor = [&](const std::string& path) -> std::optional<ConfirmGround> {
        if (auto found = groundOf.find(path); found != groundOf.end()) return found->second;
        const std::string inside = path + "/";
        if (auto below = groundOf.lower_bound(inside); below != groundOf.end() && below->first.starts_with(inside))
            return below->second;
        return std::nullopt;
    };
    std::map<EvidenceKind, std::vector<FileCandidate>> byKind;
    std::vector<FileCandidate> picked;
    for (const FileCandidate& file : plan.goingFiles) {
        const auto ground = groundFor(file.path);
        if (!ground) continue;
        if (ground->vouched) {
            byKind[*ground->vouched].push_back(file);
            ++plan.vouchedCount;
        } else {
            picked.push_back(file);
        }
    }
    for (auto& [kind, files] : byKind)
        plan.groups.push_back(ConfirmGroup::make(ConfirmGround::evidence(kind), std::move(files), home));
    std::sort(plan.groups.begin(), plan.groups.end(), [](const ConfirmGroup& a, const ConfirmGroup& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return a.id() < b.id();
    });
    if (!picked.empty()) plan.groups.push_back(ConfirmGroup::make(ConfirmGround::yourChoice(), std::move(picked), home));
    plan.needsYou = review.needsYou;
    plan.approved = approved;
    return plan;
}

std::string DiskDeletePlan::title(const std::string& locale) const {
    const auto n = static_cast<std::int64_t>(goingFiles.size());
    const std::int64_t k = folderCount;
    const std::int64_t f = n - k;
    if (n == 0) return "Nothing is going yet";
    if (k == 0) {
        return formatCountMessage("{count, plural, =1 {Delete this file?} other {Delete these # files?}}", n, locale);
    }
    if (f == 0) {
        return formatCountMessage("{count, plural, =1 {Delete this folder?} other {Delete these # folders?}}", k,
                                  locale);
    }
    return "Delete " + RemovalWording::entries(f, k, locale) + "?";
}

std::string DiskDeletePlan::deleteLabel() const {
    const auto n = static_cast<long long>(goingFiles.size());
    const long long k = folderCount;
    const long long f = n - k;
    if (n == 0) return "Delete";
    // Plain digits, the noun in the plural form the count takes.
    const std::string files =
        std::to_string(f) + " " + formatCountMessage("{count, plural, one {File} other {Files}}", f);
    const std::string folders =
        std::to_string(k) + " " + formatCountMessage("{count, plural, one {Folder} other {Folders}}", k);
    if (k == 0) return "Delete " + files;
    if (f == 0) return "Delete " + folders;
    return "Delete " + files + " and " + folders;
}

std::vector<std::string> DiskDeletePlan::goingPaths() const {
    std::vector<std::string> paths;
    for (const FileCandidate& file : goingFiles) paths.push_back(file.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string confirmMeta(const ConfirmGroup& group, const std::string& locale) {
    std::string where;
    if (group.place.folder) where = *group.place.folder;
    else where = formatCountMessage("{count, plural, one {# folder} other {# folders}}", group.place.folders, locale);
    return group.entries(locale) + " \u00b7 " +
           diskByteFormatter().string(std::max<std::int64_t>(group.bytes, 0)) + " \u00b7 " + where;
}

}  // namespace vantry
