#pragma once

#include "base/Dates.h"
#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "clean/CleanScanContext.h"
#include "removal/CleanTarget.h"

#include <expected>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

enum class DetectorFSError { cancelled, listingFailed };
std::string_view userMessage(DetectorFSError error);

// The small file-system questions the clean detectors ask again and again,
// and the one step that turns their candidates into safe findings.
class DetectorFS {
public:
    struct Candidate {
        std::string path;
        std::string displayName;
        CleanEvidence evidence;
    };

    // Keeps, in order, the candidates the path policy allows that exist, are
    // no link themselves and reach no link on their way out of the home
    // folder; sizes them in parallel and stamps each with its identity.
    // Items measuring nothing are dropped unless keepEmpty is set; items
    // whose sizing was stopped are dropped always.
    static std::vector<CleanFinding> findings(CleanTarget target, const std::vector<Candidate>& candidates,
                                              const CleanScanContext& context, bool keepEmpty,
                                              std::stop_token cancel = {});

    // Entry names sorted by plain byte order; empty for something that is no
    // folder; a listing failure is reported.
    static std::expected<std::vector<std::string>, DetectorFSError> sortedContents(const std::string& folder);

    static bool isSymbolicLink(const std::string& path);

    // The item's own modification date (a link's own date for a link).
    static std::optional<Date> modificationDate(const std::string& path);
    // The same after a leading "~" is expanded.
    static std::optional<Date> modificationDateExpandingTilde(const std::string& path);

    // The newest date in or under a folder; reports only cancellation.
    static std::expected<std::optional<Date>, DetectorFSError> newestModification(const std::string& folder,
                                                                                  std::stop_token cancel = {});
    // The folder and its direct entries.
    static std::optional<Date> newestShallowModification(const std::string& folder);
    // The folder and its first 200 entries in listing order, hidden ones
    // skipped but counted.
    static std::optional<Date> newestVisibleModification(const std::string& folder);

    // Every regular file under a folder, sorted; reports only cancellation.
    static std::expected<std::vector<std::string>, DetectorFSError> regularFiles(const std::string& folder,
                                                                                 std::stop_token cancel = {});

    // Gigabytes of 10^9 bytes, measured under the current scan scope.
    static double sizeGB(const std::string& path);

    // Entries whose names do not begin with "."; 0 for other apps' data
    // unless it may be read, and for a folder that cannot be listed.
    static int visibleEntryCount(const std::string& folder, bool mayReadOtherAppsData);
};

}  // namespace vantry
