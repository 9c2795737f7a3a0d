#include "disk/VersionComparison.h"

#include "disk/FileCopies.h"

#include "base/CountWording.h"

#include "files/DocumentName.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

std::string integerText(std::size_t count) { return formatNumber(static_cast<double>(count), 0); }

const std::string* digestOf(const std::string& path, const DocumentDigests& digests) {
    auto found = digests.find(path);
    return found == digests.end() ? nullptr : &found->second;
}

// Extra copies (k) and files that copy nothing (d).
std::pair<std::size_t, std::size_t> copyCounts(const std::vector<FileCandidate>& files,
                                               const DocumentDigests& digests) {
    std::size_t extra = 0;
    std::size_t grouped = 0;
    for (const auto& [digest, members] : identicalGroups(files, digests)) {
        extra += members.size() - 1;
        grouped += members.size();
    }
    return {extra, files.size() - grouped};
}

}  // namespace

std::string headline(VersionVerdict verdict) {
    switch (verdict) {
        case VersionVerdict::identical: return "These two are identical";
        case VersionVerdict::differentSize:
        case VersionVerdict::differentContent: return "These two are different documents";
        case VersionVerdict::unmeasured: return "These two haven't been compared";
    }
    return {};
}

std::string difference(VersionVerdict verdict) {
    switch (verdict) {
        case VersionVerdict::identical: return "Only the folder they're in";
        case VersionVerdict::differentSize: return "Size and content";
        case VersionVerdict::differentContent: return "Content";
        case VersionVerdict::unmeasured: return "Not known \u2014 one of them couldn't be read";
    }
    return {};
}

std::optional<VersionVerdict> versionVerdict(const std::optional<FileCandidate>& left,
                                             const std::optional<FileCandidate>& right,
                                             const DocumentDigests& digests) {
    if (!left || !right) return std::nullopt;
    if (left->bytes != right->bytes) return VersionVerdict::differentSize;
    const std::string* a = digestOf(left->path, digests);
    const std::string* b = digestOf(right->path, digests);
    if (!a || !b) return VersionVerdict::unmeasured;
    return *a == *b ? VersionVerdict::identical : VersionVerdict::differentContent;
}

std::int64_t versionOrdinal(const FileCandidate& file) { return DocumentName::versionNumber(file.name).value_or(0); }

std::map<std::string, std::vector<FileCandidate>> identicalGroups(const std::vector<FileCandidate>& files,
                                                                  const DocumentDigests& digests) {
    std::map<std::string, std::vector<FileCandidate>> groups;
    for (const auto& file : files) {
        if (const std::string* digest = digestOf(file.path, digests)) groups[*digest].push_back(file);
    }
    std::erase_if(groups, [](const auto& entry) { return entry.second.size() < 2; });
    return groups;
}

std::optional<FileCandidate> versionKeeper(const std::vector<FileCandidate>& files, const DocumentDigests& digests) {
    const auto groups = identicalGroups(files, digests);
    const std::vector<FileCandidate>* largest = nullptr;
    for (const auto& [digest, members] : groups) {
        if (!largest || members.size() > largest->size()) largest = &members;
    }
    if (largest) return largest->front();
    if (files.empty()) return std::nullopt;
    const FileCandidate* best = &files.front();
    for (const auto& file : files) {
        const auto key = std::pair(versionOrdinal(file), file.bytes);
        if (key < std::pair(versionOrdinal(*best), best->bytes)) best = &file;
    }
    return *best;
}

std::optional<FileCandidate> versionCounterpart(const std::string& path, const std::vector<FileCandidate>& files,
                                                const DocumentDigests& digests) {
    std::vector<const FileCandidate*> others;
    for (const auto& file : files) {
        if (file.path != path) others.push_back(&file);
    }
    if (others.empty()) return std::nullopt;
    if (const std::string* digest = digestOf(path, digests)) {
        for (const FileCandidate* other : others) {
            const std::string* theirs = digestOf(other->path, digests);
            if (theirs && *theirs == *digest) return *other;
        }
    }
    const FileCandidate* best = others.front();
    for (const FileCandidate* other : others) {
        if (std::pair(versionOrdinal(*other), other->bytes) > std::pair(versionOrdinal(*best), best->bytes)) {
            best = other;
        }
    }
    return *best;
}

std::map<std::string, std::string> twinLabels(const std::vector<FileCandidate>& files,
                                              const DocumentDigests& digests) {
    std::map<std::string, std::string> labels;
    for (auto& [path, twin] : FileCopies::of(files, digests).twins()) labels.emplace(path, std::move(twin.label));
    return labels;
}

std::string copiesSummary(const std::vector<FileCandidate>& files, const DocumentDigests& digests) {
    const auto [extra, distinct] = copyCounts(files, digests);
    // The whole is digits, which read as themselves inside the pattern.
    const std::string all = integerText(files.size());
    return formatCountMessage("{count, plural, =0 {No two of these " + all + " are the same file.} =1 {One of these " +
                                  all + " is a copy.} other {# of these " + all + " are copies.}}",
                              static_cast<std::int64_t>(extra));
}

std::string copiesAdvice(const std::vector<FileCandidate>& files, const DocumentDigests& digests) {
    const auto [extra, distinct] = copyCounts(files, digests);
    if (extra == 0) {
        return "Every one of these is a different draft. Which of them matters is your call, so Vantry won't tick "
               "any of them for you.";
    }
    if (distinct > 0) {
        return formatCountMessage("{count, plural, one {# is the same file down to the byte, so removing it loses "
                                  "nothing.} other {# are the same file down to the byte, so removing them loses "
                                  "nothing.}}",
                                  static_cast<std::int64_t>(extra)) +
               formatCountMessage("{count, plural, =1 { The other one is a different draft \u2014 Vantry won't tick it "
                                  "for you.} other { The other # are different drafts \u2014 Vantry won't tick those "
                                  "for you.}}",
                                  static_cast<std::int64_t>(distinct));
    }
    return "They're the same file down to the byte, so keeping one loses nothing.";
}

std::string readStatusLine(const std::string& path, const DocumentDigests& digests) {
    return digestOf(path, digests) ? "Read right through" : "Couldn't read it";
}

std::vector<FileCandidate> versionChipOrder(const std::vector<FileCandidate>& files) {
    std::vector<FileCandidate> ordered = files;
    std::stable_sort(ordered.begin(), ordered.end(), [](const FileCandidate& a, const FileCandidate& b) {
        return std::pair(versionOrdinal(a), a.bytes) < std::pair(versionOrdinal(b), b.bytes);
    });
    return ordered;
}

std::string versionChipLabel(const FileCandidate& file) {
    const auto number = DocumentName::versionNumber(file.name);
    return number ? "v" + std::to_string(*number) : file.name;
}

}  // namespace vantry
