#pragma once

#include "files/ScanBeacon.h"
#include "files/ScanScope.h"
#include "files/WalkStop.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

// The one sizing routine of the app: allocated bytes of every regular file
// below a path, what could not be read and the links met. Links are never
// followed, mounted volumes inside a folder are not entered, other apps'
// data is skipped unless the scope allows reading it.
class DirectorySizer {
public:
    struct Reach {
        std::int64_t bytes = 0;
        std::int64_t unreadable = 0;
        std::int64_t linksNotFollowed = 0;

        friend bool operator==(const Reach&, const Reach&) = default;
    };

    // Sizes one path (a leading "~" expanded); absent only when stopped: by
    // the WalkStop when one is given, else by the stop token.
    static std::optional<Reach> reach(const std::string& path, const ScanScope& scope, const ScanBeacon::Hand& hand,
                                      const WalkStop* stop = nullptr, std::stop_token cancel = {});

    // Sizes several paths (duplicates once) with this thread's hand; in
    // parallel unless another parallel sizing runs or this thread is itself
    // a worker of one, then one after another here.
    static std::map<std::string, Reach> reaches(const std::vector<std::string>& paths, const ScanScope& scope);

    // The same, stoppable: a stop request ends every walk at its next check.
    // Paths that were not sized to the end are left out of the result.
    static std::map<std::string, Reach> reaches(const std::vector<std::string>& paths, const ScanScope& scope,
                                                std::stop_token cancel);

    // Whether a parallel sizing runs in this process right now.
    static bool parallelSizingRunning();

    // Where the mount table is read from ("" is the live /proc); for tests.
    static void setMountTableRoot(std::string root);
};

}  // namespace vantry
