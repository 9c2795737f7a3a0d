#include "disk/QuickLookWording.h"

#include "base/CountWording.h"
#include "base/PathText.h"
#include "disk/DiskFileRowText.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/RelativeDateFormatting.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace vantry::QuickLookWording {

namespace {

std::string grouped(std::int64_t count) { return formatCountMessage("{count, number, integer}", count); }

std::int64_t totalBytes(const std::vector<FileCandidate>& files) {
    std::int64_t total = 0;
    for (const auto& file : files) total += file.bytes;
    return total;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Size, extension and the holding folder, as the header and the listing share them.
std::string facts(const std::string& path, const std::string& name, std::int64_t bytes, const std::string& home) {
    std::string line = sizeText(bytes);
    if (const std::string extension = pathExtension(name); !extension.empty()) line += " \u00B7 " + upper(extension);
    line += " \u00B7 " + abbreviatingHome(deletingLastPathComponent(path), home);
    return line;
}

constexpr auto kYear = std::chrono::seconds(31'536'000);

}  // namespace

std::map<std::string, FileCandidate> measured(const std::vector<EvidencedFile>& safe,
                                              const std::vector<ReviewFile>& needsYou,
                                              const std::vector<FileCandidate>& all) {
    std::map<std::string, FileCandidate> out;
    for (const auto& file : all) out.insert_or_assign(file.path, file);
    for (const auto& file : safe) out.insert_or_assign(file.candidate.path, file.candidate);
    for (const auto& file : needsYou) out.insert_or_assign(file.candidate.path, file.candidate);
    return out;
}

std::map<std::string, std::string> reasons(const std::vector<EvidencedFile>& safe,
                                           const std::vector<ReviewFile>& needsYou) {
    std::map<std::string, std::string> out;
    for (const auto& file : needsYou) out.insert_or_assign(file.candidate.path, elsewhereNote(QuickLookElsewhere::noOtherCopyFound));
    for (const auto& file : safe) out.insert_or_assign(file.candidate.path, evidenceReason(file.evidence));
    return out;
}

std::map<std::string, QuickLookElsewhere> elsewhereMarks(const std::vector<EvidencedFile>& safe,
                                                         const std::vector<ReviewFile>& needsYou) {
    std::map<std::string, QuickLookElsewhere> out;
    for (const auto& file : needsYou) out.insert_or_assign(file.candidate.path, QuickLookElsewhere::noOtherCopyFound);
    for (const auto& file : safe) {
        if (file.evidence == EvidenceKind::copyElsewhere) {
            out.insert_or_assign(file.candidate.path, QuickLookElsewhere::anotherCopyExists);
        } else {
            out.erase(file.candidate.path);
        }
    }
    return out;
}

std::vector<FileCandidate> trayFiles(const std::vector<std::string>& addedPaths, const std::set<std::string>& selected,
                                     const std::map<std::string, FileCandidate>& measured,
                                     std::optional<DiskCategoryID> category) {
    std::vector<std::string> paths;
    std::set<std::string> taken;
    for (const auto& path : addedPaths) {
        if (selected.contains(path) && taken.insert(path).second) paths.push_back(path);
    }
    for (const auto& path : selected) {
        if (taken.insert(path).second) paths.push_back(path);
    }
    std::vector<FileCandidate> out;
    for (const auto& path : paths) {
        auto found = measured.find(path);
        if (found == measured.end()) continue;
        if (category && found->second.category != *category) continue;
        out.push_back(found->second);
    }
    return out;
}

std::string sizeText(std::int64_t bytes) { return diskByteFormatter().string(std::max<std::int64_t>(bytes, 0)); }

std::string verdictActionName(FileReviewWalk::Verdict verdict) {
    return verdict == FileReviewWalk::Verdict::kept ? "Keep File" : "Select File";
}

std::string announcement(FileReviewWalk::Verdict verdict, const std::string& name, std::int64_t count,
                         std::int64_t bytes) {
    if (verdict == FileReviewWalk::Verdict::kept) return "Kept " + name + ".";
    return "Selected " + name + ". " + fileCount(count) + " selected, " + sizeText(bytes) + ".";
}

std::string refusedAnnouncement(const std::string& name) { return name + " can't be selected"; }

std::string elsewhereNote(QuickLookElsewhere mark) {
    return mark == QuickLookElsewhere::noOtherCopyFound ? "Only copy on this computer"
                                                        : evidenceReason(EvidenceKind::copyElsewhere);
}

std::string metaLine(const std::optional<FileCandidate>& file, const std::string& home) {
    if (!file) return {};
    return facts(file->path, file->name, file->bytes, home);
}

std::optional<LastOpenedPhrase> lastOpenedPhrase(const LastOpened& lastOpened, Date now) {
    switch (lastOpened.kind()) {
        case LastOpened::Kind::at: {
            const Date then = *lastOpened.date();
            return LastOpenedPhrase{"Last opened " + formatRelativeDate(then, now, RelativeDatePresentation::numeric),
                                    now - then > kYear};
        }
        case LastOpened::Kind::never: return LastOpenedPhrase{"Never opened", false};
        case LastOpened::Kind::unmeasured: break;
    }
    return std::nullopt;
}

std::string positionText(std::int64_t position, std::int64_t count) {
    return grouped(position) + " of " + grouped(count);
}

std::string reviewTitle(std::int64_t count) {
    return formatCountMessage("{count, plural, one {Review # File} other {Review # Files}}", count);
}

std::string fileCount(std::int64_t count) {
    return formatCountMessage("{count, plural, one {# file} other {# files}}", count);
}

std::string traySummary(const std::vector<FileCandidate>& files) {
    if (files.empty()) return "Nothing selected yet";
    return fileCount(static_cast<std::int64_t>(files.size())) + " selected, " + sizeText(totalBytes(files));
}

std::string panelSubtitle(const std::vector<FileCandidate>& files) {
    return fileCount(static_cast<std::int64_t>(files.size())) + " \u00B7 " + sizeText(totalBytes(files));
}

std::string tileLabel(const FileCandidate& file) { return file.name + ", " + sizeText(file.bytes); }

std::string previewLabel(const std::optional<FileCandidate>& file) {
    return "Preview of " + (file ? file->name : std::string("this file"));
}

std::string entryDisplayName(const std::string& entryName) { return lastPathComponent(entryName); }

bool entryIsFolder(const std::string& entryName) { return !entryName.empty() && entryName.back() == '/'; }

std::string insideDetailLine(const std::string& path, const std::string& name, std::int64_t bytes,
                             const LastOpened& lastOpened, const std::string& home, Date now) {
    std::string line = facts(path, name, bytes, home);
    if (auto date = lastOpened.date()) {
        line += " \u00B7 Last opened " + formatRelativeDate(*date, now, RelativeDatePresentation::named);
    }
    return line;
}

std::string itemsInside(std::int64_t total) {
    return formatCountMessage("{count, plural, one {# item inside} other {# items inside}}", total);
}

std::string unpackedText(std::int64_t bytes) { return sizeText(bytes) + " unpacked"; }

std::string moreEntries(std::int64_t more) { return "and " + grouped(more) + " more"; }

std::optional<std::string> insideRefusalMessage(ArchivePeek::Refusal refusal) {
    if (refusal == ArchivePeek::Refusal::notAnArchive) return std::nullopt;
    return std::string(userMessage(refusal));
}

}  // namespace vantry::QuickLookWording
