#pragma once

#include "base/RawEnum.h"
#include "privileged/SafeRemoval.h"

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The privileged removal rules: pure predicates over paths and lstat facts,
// built into the app (pre-screening) and the daemon (screening again). Every
// path here is a system path ("/Library/Caches/x"); file-system facts are read
// through the system root.
//
// Per-user places are known in two forms: "/Users/<name>" as written, and the
// caller's home from the password database (Linux), which stands in for
// "/Users/<name>" in every per-user rule. A uid binds the rules to that user;
// without one (the app's pre-screen) the home is this process's user's and
// ownership is not judged. Another user's home is never a per-user place.
// On Linux a Trash is also "<home>/.local/share/Trash" and, on a mounted disk,
// "<mount>/.Trash-<uid>" or "<mount>/.Trash/<uid>": items below their "files"
// folder are Trash items, and each folder ("<mount>/.Trash-<uid>") is an
// ownership anchor like a volume's ".Trashes/<uid>".
namespace vantry::PrivilegedRemoval {

enum class Target { appBundle, supportFile, systemCache, systemLogs, gpuShaderCaches, rosettaCaches, trashItem };

struct Verdict {
    std::vector<std::string> allowed;
    std::vector<std::string> refused;
    friend bool operator==(const Verdict&, const Verdict&) = default;
};

struct OwnershipScope {
    std::string root;
    int containerComponents = 0;
    friend bool operator==(const OwnershipScope&, const OwnershipScope&) = default;
};

struct Anchored {
    std::string anchor;
    bool isBelow = false;
    friend bool operator==(const Anchored&, const Anchored&) = default;
};
struct Unscoped {
    friend bool operator==(const Unscoped&, const Unscoped&) = default;
};
struct TooShallow {
    friend bool operator==(const TooShallow&, const TooShallow&) = default;
};
using AnchorOutcome = std::variant<Anchored, Unscoped, TooShallow>;

// The root lists, in their search order.
inline constexpr std::array<std::string_view, 2> kApplicationFolders{"/Applications", "/Applications/Utilities"};
inline constexpr std::array<std::string_view, 8> kSupportRoots{
    "/Library/Application Support", "/Library/Caches",    "/Library/Preferences",
    "/Library/LaunchAgents",        "/Library/LaunchDaemons", "/Library/PrivilegedHelperTools",
    "/Library/Logs",                "/private/var/db/receipts"};
inline constexpr std::array<std::string_view, 3> kSystemCacheRoots{"/Library/Caches", "/System/Library/Caches",
                                                                   "/var/folders"};
inline constexpr std::array<std::string_view, 5> kSystemLogRoots{
    "/var/log", "/Library/Logs", "/var/db/diagnostics", "/var/db/DiagnosticPipeline", "/var/db/powerlog"};
inline constexpr std::array<std::string_view, 1> kGPUShaderCacheRoots{"/var/folders"};
inline constexpr std::array<std::string_view, 1> kRosettaCacheRoots{
    "/Library/Apple/usr/share/rosetta/rosetta_update_bundle"};
inline constexpr std::array<std::string_view, 5> kMeasurementRoots{"/Library/Caches", "/System/Library/Caches",
                                                                   "/var/log", "/var/folders", "/Users"};
inline constexpr std::array<std::string_view, 3> kGPUCacheFolderNames{"com.apple.gpuarchiver", "com.apple.metal",
                                                                      "com.apple.metalfe"};
inline constexpr std::array<std::string_view, 9> kSecurityAgentPrefixes{
    "com.crowdstrike.", "com.sentinelone.",     "com.sentinel-labs.",   "com.eset.",           "com.jamf.",
    "com.jamfsoftware.", "com.paloaltonetworks.", "com.cisco.anyconnect", "com.cisco.secureclient"};
inline constexpr std::string_view kLivePowerLog =
    "/var/db/powerlog/Library/PerfPowerTelemetry/BackgroundProcessing/CurrentBackgroundProcessingDB.BGSQL";
// Linux: what the system-logs target never removes, whatever its age.
inline constexpr std::array<std::string_view, 2> kKeptLogFolders{"/var/log/journal", "/var/log/audit"};
inline constexpr std::array<std::string_view, 4> kKeptLogFiles{"/var/log/btmp", "/var/log/wtmp", "/var/log/lastlog",
                                                               "/var/log/faillog"};

// The two ownership scopes, in the order they are tried.
const std::array<OwnershipScope, 2>& ownershipScopes();

// The roots a target removes below, in search order.
std::vector<std::string_view> roots(Target target);

bool hasValidShape(std::string_view path);
bool hasSymlinkedAncestor(std::string_view path);
bool isAllowedPath(std::string_view path, Target target, std::optional<uid_t> uid = std::nullopt);
AnchorOutcome ownershipAnchor(std::string_view path, std::optional<uid_t> uid = std::nullopt);
std::optional<uid_t> directoryOwner(std::string_view path);

// With a uid the ownership rule applies; without one it does not (the app's
// pre-screen before it knows which user the daemon binds).
bool isAllowed(std::string_view path, Target target, std::optional<uid_t> uid);
Verdict screen(const std::vector<std::string>& paths, Target target, std::optional<uid_t> uid);

// What the re-screen after resolution found.
enum class Resolution { allowed, refused, gone };
// `gone` when realpath says the item no longer exists (the path was allowed).
Resolution resolutionCheck(std::string_view path, Target target, std::optional<uid_t> uid);
bool isAllowedAfterResolution(std::string_view path, Target target, std::optional<uid_t> uid);

// The fixed folder a removal descends from: the rules' own roots, the home for
// the Linux home forms, "/" for a disk's Linux Trash.
std::optional<std::string> constantRoot(std::string_view path, Target target, std::optional<uid_t> uid = std::nullopt);
std::optional<std::string> allowedRoot(std::string_view path, Target target, std::optional<uid_t> uid);

// Where the safe removal of a path starts (system paths), when the path is
// allowed: the constant root, and as the top the deepest allowed place that
// holds the item: the per-user folder for per-user places (a home may be a
// mount of its own), the disk's mount point for a disk's Trash, otherwise
// the root itself.
std::optional<SafeRemoval::Start> removalStart(std::string_view path, Target target, std::optional<uid_t> uid);

bool isMeasurable(std::string_view path, std::optional<uid_t> uid = std::nullopt);
bool isMeasurementAllowed(std::string_view path, uid_t uid);
// Where the measurement of an allowed path starts, as for removals (the path
// may be the top itself).
std::optional<SafeRemoval::Start> measurementStart(std::string_view path, uid_t uid);

std::optional<std::string> volumeTrashRoot(std::string_view path);
// "<mount>/.Trash-<digits>" or "<mount>/.Trash/<digits>" of a path at or below
// one, on a mounted disk other than "/".
std::optional<std::string> diskTrashRoot(std::string_view path);
// The ".trashinfo" of an item directly in a Linux Trash's "files" folder
// ("<trash>/info/<name>.trashinfo"); nothing for every other path.
std::optional<std::string> trashInfoPath(std::string_view path, std::optional<uid_t> uid);
bool isLivePowerLog(std::string_view path);
bool isRemovableShaderCache(std::string_view path);
// A folder name that marks a GPU shader cache, matched exactly: the clean
// detector offers only what this rule lets the helper remove.
bool isShaderCacheFolderName(std::string_view name);
// Linux: journal, audit and login records stay.
bool isKeptSystemLog(std::string_view path);
// A label or a path component that names an endpoint-security agent.
bool namesSecurityAgent(std::string_view text);

// One measured or refused path of the measurement operation.
struct Measurement {
    std::string path;
    std::int64_t bytes = 0;
    std::int64_t fileCount = 0;
    bool refused = false;
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

void to_json(nlohmann::json& json, const Measurement& value);
void from_json(const nlohmann::json& json, Measurement& value);

}  // namespace vantry::PrivilegedRemoval

namespace vantry {
template <>
struct RawNames<PrivilegedRemoval::Target> {
    static constexpr std::array names{"appBundle",       "supportFile",   "systemCache", "systemLogs",
                                      "gpuShaderCaches", "rosettaCaches", "trashItem"};
};
}  // namespace vantry
