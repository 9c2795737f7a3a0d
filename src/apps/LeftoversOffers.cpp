#include "apps/LeftoversOffers.h"

#include "apps/UninstallReview.h"
#include "base/CountWording.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <set>

namespace vantry::LeftoversOffers {

namespace {

constexpr const char* kTrashBody = "Move the remaining leftovers to the Trash.";
constexpr const char* kPermanentBody = "Delete the remaining leftovers for good.";
constexpr const char* kAccessBody =
    "Vantry cannot look everywhere on this computer yet. Some of their folders belong to another account.";
constexpr const char* kOpenSettings = "Open Settings";
constexpr const char* kSkip = "Skip";

// Whether `path` is `folder` or lies inside it.
bool within(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

bool withinAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::ranges::any_of(folders, [&](const std::string& folder) { return within(path, folder); });
}

// Whether `path` and one of `folders` hold bytes in common: one lies inside the other.
bool overlapsAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::ranges::any_of(folders,
                               [&](const std::string& folder) { return within(path, folder) || within(folder, path); });
}

std::optional<std::vector<std::uint8_t>> iconOf(const std::vector<LeftoversSubject>& subjects) {
    if (subjects.empty()) return std::nullopt;
    return subjects.front().iconPNG;
}

}  // namespace

std::int64_t firmBytes(const AppFootprint& footprint, bool helperAvailable) {
    std::int64_t total = 0;
    for (const auto& path : footprint.paths) {
        if (!isFirmEvidence(path.evidence)) continue;
        if (path.requiresPrivilege && !helperAvailable) continue;
        total += path.sizeBytes;
    }
    return total;
}

std::map<std::string, AppFootprint> offerable(const std::vector<AppLedgerRecord>& departed,
                                              const std::map<std::string, AppFootprint>& footprints,
                                              const LeftoversAnswerLedger& answers) {
    std::map<std::string, AppFootprint> out = footprints;
    std::vector<std::string> settled;
    for (const auto& record : departed) {
        const LeftoversAnswer* answer = answers.find(record.bundlePath);
        auto footprint = footprints.find(record.bundlePath);
        if (!answer || !answer->settlesFolders() || footprint == footprints.end()) continue;
        for (const auto& path : footprint->second.paths) settled.push_back(path.path);
    }
    std::vector<std::string> taken;
    for (const auto& record : departed) {
        const LeftoversAnswer* answer = answers.find(record.bundlePath);
        auto footprint = out.find(record.bundlePath);
        if ((answer && answer->isFinal()) || footprint == out.end()) continue;
        std::erase_if(footprint->second.paths, [&](const AttributedPath& path) {
            return overlapsAny(path.path, settled) || overlapsAny(path.path, taken);
        });
        for (const auto& path : footprint->second.paths)
            if (isFirmEvidence(path.evidence)) taken.push_back(path.path);
    }
    return out;
}

std::set<std::string> settledWith(const std::set<std::string>& keys, const std::vector<AppLedgerRecord>& departed,
                                  const std::map<std::string, AppFootprint>& footprints,
                                  const LeftoversAnswerLedger& answers) {
    std::vector<std::string> folders;
    for (const auto& key : keys) {
        if (auto footprint = footprints.find(key); footprint != footprints.end())
            for (const auto& path : footprint->second.paths) folders.push_back(path.path);
    }
    std::set<std::string> also;
    if (folders.empty()) return also;
    for (const auto& record : departed) {
        const std::string& key = record.bundlePath;
        const LeftoversAnswer* answer = answers.find(key);
        auto footprint = footprints.find(key);
        if (keys.contains(key) || (answer && answer->isFinal()) || footprint == footprints.end()) continue;
        const auto& paths = footprint->second.paths;
        const bool shares =
            std::ranges::any_of(paths, [&](const AttributedPath& p) { return overlapsAny(p.path, folders); });
        const bool beyond = std::ranges::any_of(paths, [&](const AttributedPath& p) {
            return isFirmEvidence(p.evidence) && !withinAny(p.path, folders);
        });
        if (shares && !beyond) also.insert(key);
    }
    return also;
}

std::vector<LeftoversSubject> subjects(const std::vector<AppLedgerRecord>& records,
                                       const std::map<std::string, AppFootprint>& footprints, bool helperAvailable) {
    std::vector<LeftoversSubject> out;
    std::set<std::string> seen;
    for (const auto& record : records) {
        if (!seen.insert(record.bundlePath).second) continue;
        LeftoversSubject subject;
        subject.id = record.bundlePath;
        subject.name = record.identity.displayName;
        subject.bundleID = record.identity.bundleID;
        if (record.iconPNG) subject.iconPNG = std::vector<std::uint8_t>(record.iconPNG->begin(), record.iconPNG->end());
        if (auto footprint = footprints.find(record.bundlePath); footprint != footprints.end()) {
            subject.bytes = firmBytes(footprint->second, helperAvailable);
            // The panel moves no privileged item: those wait for the full review.
            for (const auto& path : footprint->second.paths) {
                subject.items.push_back(UninstallItem::of(record.bundlePath, path, helperAvailable, path.requiresPrivilege));
            }
        }
        out.push_back(std::move(subject));
    }
    return out;
}

LeftoversOffer offer(const std::vector<LeftoversSubject>& subjects, bool permanent) {
    LeftoversOffer made;
    for (const auto& subject : subjects) made.bytes += subject.bytes;
    made.foundBytes = made.bytes;
    const std::string size = formatByteCount(made.bytes);
    if (subjects.size() == 1) {
        made.title = subjects.front().name + " left " + size + " behind.";
    } else {
        made.title = capitalizingFirstLetter(spelledCount(static_cast<std::int64_t>(subjects.size()))) +
                     " apps left " + size + " behind.";
    }
    made.body = permanent ? kPermanentBody : kTrashBody;
    made.iconPNG = iconOf(subjects);
    made.subjects = subjects;
    made.actionable = !subjects.empty();
    return made;
}

LeftoversAccessOffer accessOffer(const std::vector<LeftoversSubject>& subjects) {
    LeftoversAccessOffer made;
    if (subjects.size() == 1) {
        made.title = subjects.front().name + " may have left files behind";
    } else {
        made.title = capitalizingFirstLetter(spelledCount(static_cast<std::int64_t>(subjects.size()))) +
                     " apps may have left files behind";
    }
    made.body = kAccessBody;
    made.actLabel = kOpenSettings;
    made.skipLabel = kSkip;
    made.iconPNG = iconOf(subjects);
    made.subjects = subjects;
    return made;
}

std::vector<std::string> sentences() {
    std::vector<std::string> out{kTrashBody, kPermanentBody, kAccessBody, kOpenSettings, kSkip};
    LeftoversSubject one{"/Applications/Example.app", "Example", std::nullopt, 4096, std::nullopt, {}};
    LeftoversSubject two{"/Applications/Other.app", "Other", std::nullopt, 8192, std::nullopt, {}};
    out.push_back(offer({one}, false).title);
    out.push_back(offer({one, two}, true).title);
    out.push_back(accessOffer({one}).title);
    out.push_back(accessOffer({one, two}).title);
    return out;
}

}  // namespace vantry::LeftoversOffers
