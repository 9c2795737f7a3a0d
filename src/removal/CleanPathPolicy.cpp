#include "removal/CleanPathPolicy.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/Places.h"
#include "removal/CleanProtectionData.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vantry {

namespace {

bool isBeneath(std::string_view path, std::string_view tree) {
    return path == tree || (path.size() > tree.size() && path.starts_with(tree) && path[tree.size()] == '/');
}

constexpr std::string_view kAlwaysAllowedExact = "/system/library/caches/com.apple.coresymbolicationd/data";
constexpr std::string_view kAlwaysAllowedPrefixes[] = {
    "/system/library/caches/com.apple.coresymbolicationd/data/",
    "/library/apple/usr/share/rosetta/rosetta_update_bundle/",
};

constexpr std::string_view kPowerLog =
    "/private/var/db/powerlog/library/perfpowertelemetry/backgroundprocessing/currentbackgroundprocessingdb.bgsql";

constexpr std::string_view kCriticalExact[] = {
    "/",           "/library", "/library/application support", "/applications",  "/volumes",
    "/opt",        "/opt/homebrew", "/users",                   "/users/shared", "/private",
    "/private/tmp", "/var",    "/var/root",                     "/private/var",  "/private/var/tmp",
    "/private/var/folders", "/private/var/root", "/var/tmp",    "/var/folders",  "/network",
    "/cores",      "/home",    "/net",                          "/tmp",
};

constexpr std::string_view kCriticalTrees[] = {
    "/bin", "/dev", "/sbin", "/usr", "/system", "/library/apple", "/library/extensions", "/library/keychains",
    "/applications/finder.app", "/applications/safari.app", "/users/guest", "/etc", "/private/etc", "/var/db",
    "/var/audit", "/private/var/db", "/private/var/audit",
};

bool isLinuxCritical(std::string_view path) {
    if (liesOnRemovableVolume("/run", path)) return false;
    for (auto tree : kLinuxSystemTrees) {
        if (isBeneath(path, tree)) return true;
    }
    return false;
}

// The lower-cased folders whose entries are home folders (/Users, /home and
// the folder that holds this home), and this home itself.
struct Homes {
    std::vector<std::string> parents;
    std::string home;

    explicit Homes(const Places& places) : parents{"/users", "/home"} {
        if (!places.homeParent().empty()) {
            std::string parent = lowercased(places.homeParent());
            if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
        }
        if (places.home() != "/") home = lowercased(places.home());
    }
};

// Steps 5 to 11 on the lower-cased, normalised form.
CleanPathVerdict judgeNormalised(std::string_view path, const Homes& homes) {
    if (path == kAlwaysAllowedExact) return CleanPathVerdict::allow();
    for (auto prefix : kAlwaysAllowedPrefixes) {
        if (path.starts_with(prefix)) return CleanPathVerdict::allow();
    }
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        if (path.size() == kPowerLog.size() + suffix.size() && path.starts_with(kPowerLog) && path.ends_with(suffix)) {
            return CleanPathVerdict::refuse(CleanPathRefusal::criticalPath);
        }
    }
    if (CleanPathPolicy::isEndpointSecurityPath(path)) {
        return CleanPathVerdict::refuse(CleanPathRefusal::endpointSecurityPath);
    }
    if (CleanPathPolicy::isSystemScratchArea(path)) return CleanPathVerdict::allow();
    if (CleanPathPolicy::isCriticalPath(path)) return CleanPathVerdict::refuse(CleanPathRefusal::criticalPath);
    if (path == homes.home) return CleanPathVerdict::refuse(CleanPathRefusal::homeDirectoryRoot);
    for (const auto& parent : homes.parents) {
        std::string prefix = parent + "/";
        if (!path.starts_with(prefix)) continue;
        std::string_view rest = path.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string_view::npos) {
            return CleanPathVerdict::refuse(CleanPathRefusal::homeDirectoryRoot);
        }
    }
    return CleanPathVerdict::allow();
}

}  // namespace

std::string CleanPathPolicy::normalize(std::string_view input) {
    std::string path(input);
    auto replaceAll = [&](std::string_view from, std::string_view to) {
        for (auto at = path.find(from); at != std::string::npos; at = path.find(from)) path.replace(at, from.size(), to);
    };
    replaceAll("//", "/");
    replaceAll("/./", "/");
    while (path.ends_with("/.")) {
        path.erase(path.size() - 2);
        if (path.empty()) path = "/";
    }
    if (path.size() >= 2 && path.back() == '/') path.pop_back();
    return path;
}

bool CleanPathPolicy::isEndpointSecurityPath(std::string_view path) {
    if (!path.starts_with("/private/var/folders/") && !path.starts_with("/var/folders/")) return false;
    for (auto prefix : CleanProtectionData::securityAgentPrefixes) {
        if (path.find(lowercased(prefix)) != std::string_view::npos) return true;
    }
    return false;
}

bool CleanPathPolicy::isSystemScratchArea(std::string_view path) {
    if (path.starts_with("/private/tmp/") || path.starts_with("/private/var/tmp/")) return true;
    if (isBeneath(path, "/private/var/log")) return true;
    if (path.starts_with("/private/var/folders/")) return true;
    for (std::string_view tree : {"/private/var/db/diagnostics", "/private/var/db/diagnosticpipeline",
                                  "/private/var/db/powerlog", "/private/var/db/reportmemoryexception"}) {
        if (isBeneath(path, tree)) return true;
    }
    return path.starts_with("/private/var/db/receipts/") && (path.ends_with(".bom") || path.ends_with(".plist"));
}

bool CleanPathPolicy::isCriticalPath(std::string_view path) {
    if (path.starts_with("/usr/local/") || path.starts_with("/opt/homebrew/")) return false;
    for (auto exact : kCriticalExact) {
        if (path == exact) return true;
    }
    for (auto tree : kCriticalTrees) {
        if (isBeneath(path, tree)) return true;
    }
    return isLinuxCritical(path);
}

CleanPathVerdict CleanPathPolicy::evaluate(std::string_view path) { return evaluate(path, Places::current()); }

CleanPathVerdict CleanPathPolicy::evaluate(std::string_view path, const Places& places) {
    if (!path.starts_with('/')) return CleanPathVerdict::refuse(CleanPathRefusal::notAbsolute);
    for (std::size_t position = 0; position <= path.size();) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string_view::npos) slash = path.size();
        if (path.substr(position, slash - position) == "..") {
            return CleanPathVerdict::refuse(CleanPathRefusal::containsParentTraversal);
        }
        position = slash + 1;
    }
    const Homes homes(places);
    std::string normalisedPath = lowercased(normalize(path));
    CleanPathVerdict verdict = judgeNormalised(normalisedPath, homes);
    if (!verdict.allowed) return verdict;
    // Under a test system root the tables also judge the path as the system
    // names it; a refusal from either side holds.
    const std::string& root = places.systemRoot();
    std::string real = normalize(path);
    if (!root.empty() && real.size() >= root.size() && real.starts_with(root) &&
        (real.size() == root.size() || real[root.size()] == '/')) {
        std::string system = real.size() == root.size() ? std::string("/") : real.substr(root.size());
        return judgeNormalised(lowercased(system), homes);
    }
    return verdict;
}

}  // namespace vantry
