#include "disk/ScreenshotSections.h"

#include "base/CountWording.h"
#include "base/PathText.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskWording.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <chrono>

namespace vantry {

namespace {

constexpr std::chrono::seconds kYear{31'536'000};

ScreenshotAgeBand bandOf(const FileCandidate& file, Date now) {
    return file.created && now - *file.created <= kYear ? ScreenshotAgeBand::thisYear : ScreenshotAgeBand::overAYear;
}

DiskFileRow captureRow(const FileCandidate& file, bool never, const std::string& home) {
    DiskFileRow::Fields fields;
    fields.path = file.path;
    fields.name = file.name;
    fields.bytes = file.bytes;
    fields.lastOpened = file.lastOpened;
    fields.artwork = DiskFileRow::Artwork::fileNamed(file.name);
    const std::string folder = deletingLastPathComponent(file.path);
    fields.subtitle = folder.empty() ? std::string() : abbreviatingHome(folder, home);
    if (never) fields.reason = DiskWording::neverOpenedReason();
    return DiskFileRow(std::move(fields));
}

}  // namespace

std::vector<DiskFileSection> screenshotSections(const std::vector<ScreenCapture>& captures,
                                                const std::set<std::string>& neverPaths, Date now,
                                                const std::string& home) {
    std::vector<DiskFileSection> sections;
    for (ScreenshotAgeBand band : {ScreenshotAgeBand::thisYear, ScreenshotAgeBand::overAYear}) {
        DiskFileSection section;
        section.id = rawValue(band);
        section.title = band == ScreenshotAgeBand::thisYear ? "This year" : "Over a year ago";
        section.isAged = band == ScreenshotAgeBand::overAYear;
        std::int64_t bytes = 0;
        for (const auto& capture : captures) {
            if (bandOf(capture.candidate, now) != band) continue;
            bytes += capture.candidate.bytes;
            section.rows.push_back(captureRow(capture.candidate, neverPaths.contains(capture.candidate.path), home));
        }
        if (section.rows.empty()) continue;
        section.stat = formatCountMessage("{count, plural, one {# item} other {# items}}",
                                          static_cast<std::int64_t>(section.rows.size())) +
                       " · " +
                       diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
        applySharedReason(section);
        sections.push_back(std::move(section));
    }
    return sections;
}

std::string screenshotsSubtitle(const std::vector<std::string>& roots) {
    std::string folders;
    for (const auto& root : roots) {
        if (!folders.empty()) folders += " and ";
        folders += lastPathComponent(root);
    }
    return "These are your files \u2014 nothing here is picked for you. In " + folders + ".";
}

}  // namespace vantry
