#include "disk/DiskFileRowText.h"

#include "base/CountWording.h"
#include "base/RawEnum.h"
#include "clean/RemovalWording.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFolderTree.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"

#include <algorithm>
#include <chrono>

namespace vantry {

namespace {

const std::string kDash = "\u2014";
const std::string kDot = " \u00b7 ";

}  // namespace

std::string DiskFileRowText::size(const DiskFileRow& row) {
    if (row.sizeIsUnknown()) return kDash;
    return diskByteFormatter().string(std::max<std::int64_t>(row.bytes(), 0));
}

std::string DiskFileRowText::date(const DiskFileRow& row) {
    if (const auto opened = row.lastOpened().date()) return monthYearStyle().format(*opened);
    return kDash;
}

std::vector<std::string> DiskFileRowText::everyDateShape() {
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    std::vector<std::string> shapes{kDash};
    for (unsigned month = 1; month <= 12; ++month)
        shapes.push_back(monthYearStyle().format(sys_days{today.year() / month / 28}));
    return shapes;
}

std::vector<std::string> DiskFileRowText::everySizeShape() {
    std::vector<std::string> shapes{kDash};
    // 999, 999,999 … up to petabytes: every unit with its most digits.
    // The next shape is made only when it is asked for: one past the last
    // would not fit in 64 bits.
    std::int64_t bytes = 999;
    for (int step = 0; step < 6; ++step) {
        if (step > 0) bytes = bytes * 1000 + 999;
        shapes.push_back(diskByteFormatter().string(bytes));
    }
    return shapes;
}

std::string DiskFileRowText::spokenDate(const DiskFileRow& row) {
    switch (row.lastOpened().kind()) {
        case LastOpened::Kind::at: return date(row);
        case LastOpened::Kind::never: return "Never";
        case LastOpened::Kind::unmeasured: return "No record";
    }
    return "No record";
}

std::string DiskFileRowText::previewSummary(const DiskFileRow& row, const std::string& home) {
    std::string summary = size(row);
    if (const auto opened = row.lastOpened().date()) summary += kDot + monthYearStyle().format(*opened);
    summary += kDot + abbreviatingHome(DiskFolderTree::parentPath(row.path()), home);
    return summary;
}

std::string DiskFileRowText::folderCountLine(std::size_t files, std::int64_t bytes) {
    return formatCountMessage("{count, plural, one {# file} other {# files}}", static_cast<std::int64_t>(files)) + kDot +
           diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
}

std::string DiskFileRowText::quickLookTitle(std::size_t count) {
    if (count < 2) return "Preview";
    return formatCountMessage("Preview {count, number, integer} Files", static_cast<std::int64_t>(count));
}

std::string DiskFileRowText::keepTitle(std::size_t count) {
    if (count < 2) return "Keep";
    return formatCountMessage("Keep {count, number, integer} Files", static_cast<std::int64_t>(count));
}

std::string evidenceReason(EvidenceKind evidence) {
    switch (evidence) {
        case EvidenceKind::copyElsewhere: return RemovalWording::copyElsewhereTitle();
        case EvidenceKind::systemRecreates: return "Recreated by the system";
        case EvidenceKind::quietCache: return RemovalWording::quietCacheReason();
        case EvidenceKind::alreadyInstalled: return "Already installed";
        case EvidenceKind::inTrash: return "In the Trash";
    }
    return {};
}

std::string evidenceExplanation(EvidenceKind evidence) {
    switch (evidence) {
        case EvidenceKind::copyElsewhere: return RemovalWording::copyElsewhereExplanation();
        case EvidenceKind::systemRecreates:
            return "The system builds this again when it needs it. Nothing you made is in here.";
        case EvidenceKind::quietCache:
            return "Working files an app made for itself. The app hasn't run in months, so nothing is waiting on "
                   "them \u2014 and it rebuilds them if it runs again.";
        case EvidenceKind::alreadyInstalled:
            return "The installer for an app that's already on this computer. The app stays; only the installer "
                   "goes.";
        case EvidenceKind::inTrash: return "You already moved this to the Trash. Emptying it is what frees the space.";
    }
    return {};
}

DiskFileRow categoryRow(const CategoryFile& file) {
    const FileCandidate& candidate = file.candidate;
    DiskFileRow::Fields fields;
    fields.path = candidate.path;
    fields.name = candidate.name;
    fields.bytes = candidate.bytes;
    fields.lastOpened = candidate.lastOpened;
    fields.created = candidate.created;
    fields.useCount = candidate.useCount;
    fields.isFolder = candidate.isDirectory;
    fields.needsYou = file.concern.has_value();
    if (file.evidence == EvidenceKind::quietCache) {
        fields.artwork = DiskFileRow::Artwork::cacheOwner(DiskFolderTree::displayName(candidate.path));
    } else if (candidate.isDirectory) {
        fields.artwork = DiskFileRow::Artwork::folder();
    } else {
        fields.artwork = DiskFileRow::Artwork::fileNamed(candidate.name);
    }
    if (file.evidence) {
        fields.reason = evidenceReason(*file.evidence);
        fields.explanation = evidenceExplanation(*file.evidence);
    } else if (file.concern) {
        fields.reason = "Only copy on this computer";
        fields.explanation =
            "Vantry can't find this anywhere else \u2014 not in the cloud, and not on another disk it can see. If it "
            "goes, it's gone.";
    }
    return DiskFileRow(std::move(fields));
}

DiskFileSection categorySection(AgeGroup::Band band, const std::vector<CategoryFile>& files) {
    DiskFileSection section;
    section.id = std::string(rawValue(band));
    section.title = title(band);
    std::int64_t bytes = 0;
    std::int64_t needing = 0;
    for (const CategoryFile& file : files) {
        bytes += file.candidate.bytes;
        if (file.concern) ++needing;
        section.rows.push_back(categoryRow(file));
    }
    section.stat = formatCountMessage("{count, plural, one {# file} other {# files}}", static_cast<std::int64_t>(files.size())) +
                   kDot + diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
    section.isAged = band == AgeGroup::Band::overAYear;
    if (needing > 0) section.note = formatCountMessage("{count, plural, one {# needs you} other {# need you}}", needing);
    applySharedReason(section);
    return section;
}

std::vector<DiskFileSection> categorySections(const std::vector<CategoryFile>& files,
                                              const std::set<std::string>& keptPaths, Date now) {
    std::vector<CategoryFile> staying;
    staying.reserve(files.size());
    for (const CategoryFile& file : files)
        if (!keptPaths.contains(file.candidate.path)) staying.push_back(file);
    std::vector<DiskFileSection> sections;
    for (const AgeGroup& group : AgeGroup::groups(staying, now)) sections.push_back(categorySection(group.id, group.files));
    return sections;
}

}  // namespace vantry
