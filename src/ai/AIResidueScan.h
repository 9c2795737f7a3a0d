#pragma once

#include "files/ScanScope.h"
#include "model/AIResidueReport.h"
#include "platform/DesktopApplications.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class Places;

// What AI tools keep in the home folder, sized and sorted into caches,
// transcripts, model weights and configuration, largest first. Reads only;
// cannot fail: whatever cannot be read is left out.
class AIResidueScan {
public:
    // Entries below this size (transcripts aside) are folded into one
    // "config + small data" item per tool.
    static constexpr std::int64_t kSmallEntryBytes = 10'485'760;

    struct Classification {
        AIResidueKind kind;
        AIResidueAction action;
        std::string detail;
        friend bool operator==(const Classification&, const Classification&) = default;
    };

    // `applications` are the installed desktop applications that may own a
    // vendor folder of the application-data places.
    AIResidueScan(const Places& places, std::vector<DesktopEntry> applications, ScanScope scope);

    AIResidueReport scan();

    // `path` is the entry's full path and `toolFolder` the folder it was
    // listed in: "/cache" counts only below the tool folder, so a home named
    // "/home/cachet" turns nothing into a cache.
    static Classification classify(std::string_view name, std::string_view path, std::string_view toolFolder);

    // The AI product of an installed application named like the folder
    // (desktop id, Name=, lower-cased Name= or executable base name) whose
    // Name= is a known AI product; "" when there is none.
    std::string vendorOfSupportFolder(std::string_view name) const;

    // The tool's own folder: one item per first-level entry of transcripts
    // and per one of at least kSmallEntryBytes that is not configuration,
    // plus one item holding the rest.
    void sweepToolFolder(const std::string& path, const std::string& tool);

private:
    void addSharedCache(const std::string& path, const std::string& tool, const std::string& detail);

    const Places& places_;
    std::vector<DesktopEntry> applications_;
    ScanScope scope_;
    std::vector<AIResidueItem> items_;
    std::set<std::string> covered_;
};

}  // namespace vantry
