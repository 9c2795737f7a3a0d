#include "disk/DiskBrowserStatus.h"

#include "base/CountWording.h"
#include "files/DiskFormat.h"

#include <algorithm>

namespace vantry {

DiskBrowserStatusIndex::DiskBrowserStatusIndex(const std::vector<DiskFileSection>& sections) {
    for (const DiskFileSection& section : sections) {
        for (const DiskFileRow& row : section.rows) {
            Tally& tally = byPath_[row.path()];
            tally.rows += 1;
            tally.bytes += row.bytes();
            tally.unmeasured = tally.unmeasured || row.sizeIsUnknown();
            ++total_;
        }
    }
}

DiskBrowserStatus DiskBrowserStatusIndex::status(int shown, const DiskSelection& selection) const {
    DiskBrowserStatus status;
    status.total = total_;
    status.shown = shown;
    auto count = [&](const std::string& path) {
        const auto found = byPath_.find(path);
        if (found == byPath_.end()) return;
        status.selected += found->second.rows;
        status.bytes += found->second.bytes;
        status.unmeasured = status.unmeasured || found->second.unmeasured;
    };
    for (const std::string& path : selection.paths) count(path);
    for (const std::string& path : selection.approvedConcerns)
        if (!selection.paths.contains(path)) count(path);
    return status;
}

std::string statusSummary(const DiskBrowserStatus& status) {
    std::string summary =
        status.shown == status.total
            ? formatCountMessage("{count, plural, one {# item} other {# items}}", status.total)
            : formatCountMessage("{count, number, integer}", status.shown) + " of " +
                  formatCountMessage("{count, plural, one {# item} other {# items}}", status.total);
    if (status.selected == 0) return summary;
    const std::string size = diskByteFormatter().string(std::max<std::int64_t>(status.bytes, 0));
    summary += " \u00b7 " + formatCountMessage("{count, number, integer} selected", status.selected) + " \u00b7 ";
    summary += status.unmeasured ? size + " so far" : size;
    return summary;
}

}  // namespace vantry
