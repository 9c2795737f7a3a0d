#include "disk/VersionWording.h"

#include "base/PathText.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry {

namespace {

std::string countText(std::size_t count) { return formatNumber(static_cast<double>(count), 0); }

}  // namespace

std::string VersionWording::subtitle(const DocumentDuplicateSet& family, const std::string& home) {
    std::int64_t total = 0;
    for (const auto& file : family.files) total += file.bytes;
    const std::string noun = family.kind == DuplicateKind::versions ? " versions" : " copies";
    const std::string folder =
        family.files.empty() ? std::string() : abbreviatingHome(deletingLastPathComponent(family.files.front().path), home);
    return countText(family.files.size()) + noun + " in " + folder + " · " +
           diskByteFormatter().string(std::max<std::int64_t>(total, 0)) + " total";
}

std::string VersionWording::stripTitle(const DocumentDuplicateSet& family) {
    return countText(family.files.size()) +
           (family.kind == DuplicateKind::versions ? " versions, oldest first" : " copies, smallest first");
}

std::optional<std::string> VersionWording::shownDate(const FileCandidate& file) {
    std::optional<Date> date = file.lastOpened.date();
    if (!date) date = file.created;
    if (!date) return std::nullopt;
    return dayMonthYearStyle().format(*date);
}

std::string VersionWording::sizeText(const FileCandidate& file) {
    return diskByteFormatter().string(std::max<std::int64_t>(file.bytes, 0));
}

std::string VersionWording::paneFacts(const FileCandidate& file, std::optional<int> pages, const std::string& home) {
    std::string facts = abbreviatingHome(deletingLastPathComponent(file.path), home) + " · " + sizeText(file);
    if (pages) facts += " · " + countText(static_cast<std::size_t>(std::max(*pages, 0))) + " pages";
    if (auto date = shownDate(file)) facts += " · " + *date;
    return facts;
}

std::string VersionWording::chipSpoken(const std::string& label, const FileCandidate& file,
                                       const std::optional<std::string>& twin, bool isMarked) {
    std::string text = label + ", " + sizeText(file) + ", " + shownDate(file).value_or("\u2014");
    if (twin) text += ", identical to " + *twin;
    if (isMarked) text += ", selected";
    return text;
}

std::string VersionWording::evidenceSpoken(VersionVerdict verdict) {
    return "Evidence. " + headline(verdict) + ". " + difference(verdict);
}

}  // namespace vantry
