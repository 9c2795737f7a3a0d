/*
 * Decides whether a path may be removed or measured, and from which folder the descent to it
 * begins; it only reads file-system facts and deletes nothing. A public function builds one
 * Context for its call and passes it to the helpers in the unnamed namespaces, so the home and the
 * mount list are shared by the steps of that call. A removal judgement runs in a fixed order: path
 * shape, symbolic links, the rule of the target, then, when a uid is given, ownership. Ownership
 * finds the folder that stands for a user (the anchor) and compares its owner with the uid.
 * Removal and measurement starts are computed only for paths that pass, from the same anchor.
 */
#include "privileged/PrivilegedRemoval.h"

#include "platform/MountTable.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedPath.h"
#include "privileged/UserHome.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <set>

namespace vantry::PrivilegedRemoval {

namespace P = PrivilegedPath;

namespace {

// Who a judgement is for: the uid that ownership binds to (none for the app's
// pre-screen), that user's home, and the mounted disks, read once per call.
class Context {
public:
    // Without a uid the home is looked up for the process's user, but uid_ stays empty; allowed()
    // relies on that emptiness to skip the ownership rule.
    explicit Context(std::optional<uid_t> uid) : uid_(uid), home_(userHome(uid.value_or(::getuid()))) {}

    const std::optional<uid_t>& uid() const { return uid_; }
    const std::optional<std::string>& home() const { return home_; }

    // Mount points other than "/" as system paths, longest first.
    const std::vector<std::string>& disks() const {
        // Filled on first use, so paths that never need the disks cost no mount read and screen()
        // reads the table at most once. The returned reference is valid only while this Context
        // lives.
        if (!disks_) {
            std::vector<std::string> result;
            std::string root = SystemRoot::root();
            for (auto& mountPoint : MountTable::mountPointsBelowRoot()) {
                // With a system root set, mount points outside it are dropped and the rest are
                // turned into system paths, the form the rules compare against.
                if (root.empty()) {
                    result.push_back(std::move(mountPoint));
                } else if (P::isStrictlyBelow(mountPoint, root)) {
                    result.push_back(SystemRoot::systemPath(mountPoint));
                }
            }
            std::stable_sort(result.begin(), result.end(),
                             [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
            disks_ = std::move(result);
        }
        return *disks_;
    }

private:
    std::optional<uid_t> uid_;
    std::optional<std::string> home_;
    mutable std::optional<std::vector<std::string>> disks_;
};

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The components of a path below a folder, or nothing when it is not
// strictly below it.
std::optional<std::vector<std::string>> below(std::string_view path, std::string_view folder) {
    // What remains after the folder starts with "/", which components() reports as a part of its
    // own; erasing "/" drops that one and a trailing one. "/home/ann/Library/x" below "/home/ann"
    // gives "Library", "x". A returned list has at least one name, so callers may read index 0
    // unchecked.
    if (!P::isStrictlyBelow(path, folder)) return std::nullopt;
    auto parts = P::components(path.substr(folder.size()));
    std::erase(parts, std::string("/"));
    if (parts.empty()) return std::nullopt;
    return parts;
}

// The caller's home when the path lies strictly below it.
std::optional<std::vector<std::string>> belowHome(std::string_view path, const Context& context) {
    if (!context.home()) return std::nullopt;
    return below(path, *context.home());
}

// A disk's Linux Trash folder holding the path, with the disk's mount point.
struct DiskTrash {
    std::string mountPoint;
    std::string trash;
};

// Works for the Trash folder itself and for paths inside it. With a disk at "/media/usb",
// "/media/usb/.Trash-1000/files/a" gives the mount point "/media/usb" and the trash
// "/media/usb/.Trash-1000". The digits are only checked to be digits, not compared with the
// caller's uid; the owner of the folder is judged later by passesOwnership().
std::optional<DiskTrash> diskTrashOf(std::string_view path, const Context& context) {
    if (path.find("/.Trash") == std::string_view::npos) return std::nullopt;  // spares reading the mounts
    for (const auto& disk : context.disks()) {
        auto parts = below(path, disk);
        if (!parts) continue;
        const auto& first = (*parts)[0];
        if (first.starts_with(".Trash-") && allDigits(std::string_view(first).substr(7))) {
            return DiskTrash{disk, disk + "/" + first};
        }
        // The shared form needs a second component for the user's number: "<mount>/.Trash" alone,
        // or with a name that is not a number, is no Trash.
        if (first == ".Trash" && parts->size() >= 2 && allDigits((*parts)[1])) {
            return DiskTrash{disk, disk + "/.Trash/" + (*parts)[1]};
        }
        return std::nullopt;  // the deepest disk holding the path decides
    }
    return std::nullopt;
}

// The Trash folder (the one holding "files" and "info") of a Linux Trash item.
std::optional<std::string> linuxTrashOf(std::string_view path, const Context& context) {
    // The home Trash is tried first, which needs no mount list. In both forms the path must lie
    // strictly below "files", so the Trash folder, "files" itself and everything in "info" do not
    // count as items.
    if (context.home()) {
        std::string trash = *context.home() + "/.local/share/Trash";
        if (P::isStrictlyBelow(path, trash + "/files")) return trash;
    }
    if (auto disk = diskTrashOf(path, context); disk && P::isStrictlyBelow(path, disk->trash + "/files")) {
        return disk->trash;
    }
    return std::nullopt;
}

// False also when lstat gives nothing, so a path that no longer exists passes the link tests;
// resolutionCheck() is what reports it as gone.
bool isSymlink(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    return info && S_ISLNK(info->st_mode);
}

// Uses lstat, so a link that points to a directory is not a directory here.
bool isDirectory(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    return info && S_ISDIR(info->st_mode);
}

template <class List>
bool strictlyBelowAny(std::string_view path, const List& list) {
    return std::any_of(list.begin(), list.end(), [&](auto root) { return P::isStrictlyBelow(path, root); });
}

// The longest root of the list the path is strictly below; the earlier one on
// equal lengths.
template <class List>
std::optional<std::string> longestRoot(std::string_view path, const List& list) {
    std::optional<std::string_view> best;
    for (auto root : list) {
        if (!P::isStrictlyBelow(path, root)) continue;
        if (!best || root.size() > best->size()) best = root;
    }
    if (!best) return std::nullopt;
    return std::string(*best);
}

// "/Users/<name>/Applications", or "Applications" in the caller's home.
bool isHomeApplicationsFolder(std::string_view folder, const Context& context) {
    // The size must match exactly: "/Users/ann/Applications" has the four components "/", "Users",
    // "ann", "Applications", while a subfolder of it has five and does not qualify.
    auto parts = P::components(folder);
    if (parts.size() == 4 && parts[0] == "/" && parts[1] == "Users" && parts[3] == "Applications") return true;
    auto inHome = belowHome(folder, context);
    return inHome && inHome->size() == 1 && (*inHome)[0] == "Applications";
}

// "/Users/<name>/Library/<folder>/<item>" or deeper, and the same below the
// caller's home.
bool isHomeLibraryItem(std::string_view path, const Context& context) {
    // Six components are "/", "Users", the name, "Library", a folder and an item, so
    // "/Users/ann/Library/Caches" with five is refused and only its contents qualify. The name is
    // not compared with the caller here; with a uid, the ownership rule does that.
    auto parts = P::components(path);
    if (parts.size() >= 6 && parts[1] == "Users" && parts[3] == "Library") return true;
    auto inHome = belowHome(path, context);
    return inHome && inHome->size() >= 3 && (*inHome)[0] == "Library";
}

// "/Users/<name>/.Trash/<item>" or deeper, and the same below the caller's home.
bool isUserTrashItem(std::string_view path, const Context& context) {
    auto parts = P::components(path);
    if (parts.size() >= 5 && parts[1] == "Users" && parts[3] == ".Trash") return true;
    auto inHome = belowHome(path, context);
    return inHome && inHome->size() >= 2 && (*inHome)[0] == ".Trash";
}

bool isVolumeTrashItem(std::string_view path) {
    auto root = volumeTrashRoot(path);
    return root && P::isStrictlyBelow(path, *root);
}

// Judges the place only. Shape and links must have been checked before, as allowedPath() does,
// because the component counts used here assume a path in standard form.
bool passesTargetRule(std::string_view path, Target target, const Context& context) {
    switch (target) {
        case Target::appBundle: {
            // A bundle must be a real directory directly inside an applications folder:
            // "/Applications/Tool.app" passes, "/Applications/Vendor/Tool.app" does not, since its
            // parent is not in the list.
            if (!path.ends_with(".app") || !isDirectory(path)) return false;
            std::string parent = P::deletingLastComponent(path);
            return std::find(kApplicationFolders.begin(), kApplicationFolders.end(), parent) !=
                       kApplicationFolders.end() ||
                   isHomeApplicationsFolder(parent, context);
        }
        case Target::supportFile:
            return strictlyBelowAny(path, kSupportRoots) || isHomeLibraryItem(path, context);
        case Target::systemCache:
            return strictlyBelowAny(path, kSystemCacheRoots);
        case Target::systemLogs:
            // The exceptions must be tested as well as the roots: "/var/log/journal/x" lies below
            // "/var/log" and would otherwise be accepted.
            return !isLivePowerLog(path) && !isKeptSystemLog(path) && strictlyBelowAny(path, kSystemLogRoots);
        case Target::gpuShaderCaches:
            return P::isStrictlyBelow(path, "/var/folders") && isRemovableShaderCache(path);
        case Target::rosettaCaches:
            return strictlyBelowAny(path, kRosettaCacheRoots);
        case Target::trashItem:
            return isUserTrashItem(path, context) || isVolumeTrashItem(path) || linuxTrashOf(path, context);
    }
    return false;
}

// Finds the folder whose owner decides for the path; the flag tells whether the path lies below it
// or is that folder. The order matters: Trash folders come before the home, so on a disk mounted
// inside the home the Trash folder's own owner counts, not the home's.
AnchorOutcome anchorOf(std::string_view path, const Context& context) {
    std::string p = P::droppingPrivatePrefix(path);
    if (auto trash = volumeTrashRoot(p)) return Anchored{*trash, p != *trash};
    if (auto disk = diskTrashOf(p, context)) return Anchored{disk->trash, p != disk->trash};
    if (context.home() && P::isAtOrBelow(p, *context.home())) return Anchored{*context.home(), p != *context.home()};
    const OwnershipScope* scope = nullptr;
    for (const auto& candidate : ownershipScopes()) {
        if (P::isAtOrBelow(p, candidate.root)) {
            scope = &candidate;
            break;
        }
    }
    if (!scope) return Unscoped{};
    auto parts = P::components(p);
    auto count = static_cast<int>(parts.size());
    // The count includes the leading "/". For "/var/folders" the scope asks for 5:
    // "/var/folders/ab" has 4 and is too shallow, "/var/folders/ab/xyz/C/x" has 7 and gets the
    // anchor "/var/folders/ab/xyz".
    if (count < scope->containerComponents) return TooShallow{};
    std::string anchor;
    for (int index = 1; index < scope->containerComponents; ++index) anchor += "/" + parts[index];
    return Anchored{anchor, count != scope->containerComponents};
}

// Places outside every scope, such as "/Library/Caches/x", belong to no user and pass. Everything
// else needs a known owner: a path above the per-user level, or an anchor that is missing or not a
// directory, is refused.
bool passesOwnership(std::string_view path, uid_t uid, const Context& context) {
    auto outcome = anchorOf(path, context);
    if (std::holds_alternative<Unscoped>(outcome)) return true;
    if (std::holds_alternative<TooShallow>(outcome)) return false;
    auto owner = directoryOwner(std::get<Anchored>(outcome).anchor);
    return owner && *owner == uid;
}

}  // namespace

// containerComponents counts "/" as the first component, so 3 below "/Users" means
// "/Users/<name>". anchorOf() takes the first scope that holds the path.
const std::array<OwnershipScope, 2>& ownershipScopes() {
    static const std::array<OwnershipScope, 2> scopes{OwnershipScope{"/Users", 3}, OwnershipScope{"/var/folders", 5}};
    return scopes;
}

std::vector<std::string_view> roots(Target target) {
    switch (target) {
        case Target::appBundle: return {kApplicationFolders.begin(), kApplicationFolders.end()};
        case Target::supportFile: return {kSupportRoots.begin(), kSupportRoots.end()};
        case Target::systemCache: return {kSystemCacheRoots.begin(), kSystemCacheRoots.end()};
        case Target::systemLogs: return {kSystemLogRoots.begin(), kSystemLogRoots.end()};
        case Target::gpuShaderCaches: return {kGPUShaderCacheRoots.begin(), kGPUShaderCacheRoots.end()};
        case Target::rosettaCaches: return {kRosettaCacheRoots.begin(), kRosettaCacheRoots.end()};
        // Trash places depend on the user and the mounted disks, so there is no fixed list to
        // return.
        case Target::trashItem: return {};
    }
    return {};
}

bool hasValidShape(std::string_view path) { return P::isStandardForm(path); }

bool hasSymlinkedAncestor(std::string_view path) {
    auto parts = P::components(path);
    if (parts.size() < 3 || parts.front() != "/") return false;
    std::string prefix;
    // The last component is left out because callers test the item itself separately. For
    // "/Library/Caches/x" the prefixes "/Library" and "/Library/Caches" are tested; a path with a
    // single name has no ancestor to test.
    for (std::size_t index = 1; index + 1 < parts.size(); ++index) {
        prefix += "/" + parts[index];
        if (P::isSystemLink(prefix)) continue;
        if (isSymlink(prefix)) return true;
    }
    return false;
}

namespace {

// The lexical test comes first, so a malformed path is refused before any lstat, and the later
// steps can count components reliably.
bool allowedPath(std::string_view path, Target target, const Context& context) {
    if (!hasValidShape(path)) return false;
    if (isSymlink(path)) return false;
    if (hasSymlinkedAncestor(path)) return false;
    return passesTargetRule(path, target, context);
}

bool allowed(std::string_view path, Target target, const Context& context) {
    if (!allowedPath(path, target, context)) return false;
    return !context.uid() || passesOwnership(path, *context.uid(), context);
}

// Does not decide whether the path is allowed; it only names the root that fits the target. For
// per-user places the caller's home wins over "/Users", so the home is used even when it is itself
// "/Users/<name>".
std::optional<std::string> constantRootOf(std::string_view path, Target target, const Context& context) {
    switch (target) {
        case Target::appBundle: {
            std::string parent = P::deletingLastComponent(path);
            bool inFolder =
                std::find(kApplicationFolders.begin(), kApplicationFolders.end(), parent) != kApplicationFolders.end();
            if (inFolder) return parent;
            if (!isHomeApplicationsFolder(parent, context)) return std::nullopt;
            return belowHome(path, context) ? *context.home() : std::string("/Users");
        }
        case Target::supportFile:
            if (auto root = longestRoot(path, kSupportRoots)) return root;
            if (!isHomeLibraryItem(path, context)) return std::nullopt;
            return belowHome(path, context) ? *context.home() : std::string("/Users");
        case Target::systemCache: return longestRoot(path, kSystemCacheRoots);
        case Target::systemLogs: return longestRoot(path, kSystemLogRoots);
        case Target::gpuShaderCaches: return longestRoot(path, kGPUShaderCacheRoots);
        case Target::rosettaCaches: return longestRoot(path, kRosettaCacheRoots);
        case Target::trashItem: {
            if (isVolumeTrashItem(path)) return std::string("/Volumes");
            bool userTrash = isUserTrashItem(path, context);
            if (!userTrash && !linuxTrashOf(path, context)) return std::nullopt;
            if (belowHome(path, context)) return *context.home();
            // A disk's Trash is reached from "/" down to the disk's mount point.
            return std::string(userTrash ? "/Users" : "/");
        }
    }
    return std::nullopt;
}

// The walk's top for a path below `root`: the per-user folder (or the disk)
// that holds it when that lies below the root, else the root.
SafeRemoval::Start startBelow(std::string root, std::string_view path, const Context& context) {
    // The top stays unset unless a deeper holding folder is found below. Only the disk Trash case
    // changes the mount rule, because there the top is itself a mount point.
    SafeRemoval::Start start{root, {}, SafeRemoval::MountRule::stayOnTopFileSystem};
    // "/" needs its own test: isStrictlyBelow() looks for root + "/", which would be "//" here and
    // match no path in standard form.
    auto belowRoot = [&root](std::string_view folder) {
        return root == "/" ? folder.size() > 1 && folder.front() == '/' : P::isStrictlyBelow(folder, root);
    };
    std::string p = P::droppingPrivatePrefix(path);
    if (auto trash = volumeTrashRoot(p)) {
        // The disk itself: "/Volumes/<name>".
        auto parts = P::components(*trash);
        std::string disk = "/" + parts[1] + "/" + parts[2];
        if (belowRoot(disk)) start.top = disk;
        return start;
    }
    if (auto disk = diskTrashOf(p, context)) {
        if (belowRoot(disk->mountPoint)) {
            start.top = disk->mountPoint;
            start.rule = SafeRemoval::MountRule::topIsMountPoint;
        }
        return start;
    }
    auto anchor = anchorOf(path, context);
    // With the root "/var/folders", "/var/folders/ab/xyz/C/x" gets the top "/var/folders/ab/xyz".
    // When the root is already the home, the anchor equals it, is not strictly below, and the top
    // stays unset.
    if (const auto* anchored = std::get_if<Anchored>(&anchor);
        anchored && belowRoot(anchored->anchor) && P::isStrictlyBelow(path, anchored->anchor)) {
        start.top = anchored->anchor;
    }
    return start;
}

// Unlike the removal rules this accepts a root itself, not only what lies below it, and takes no
// target.
bool measurable(std::string_view path, const Context& context) {
    if (!hasValidShape(path) || isSymlink(path) || hasSymlinkedAncestor(path)) return false;
    if (context.home() && P::isAtOrBelow(path, *context.home())) return true;
    return std::any_of(kMeasurementRoots.begin(), kMeasurementRoots.end(),
                       [&](auto root) { return P::isAtOrBelow(path, root); });
}

}  // namespace

// The uid only selects the home here; ownership is not judged even when one is given. isAllowed()
// adds that step.
bool isAllowedPath(std::string_view path, Target target, std::optional<uid_t> uid) {
    return allowedPath(path, target, Context(uid));
}

AnchorOutcome ownershipAnchor(std::string_view path, std::optional<uid_t> uid) {
    return anchorOf(path, Context(uid));
}

// Empty for a missing path, a file or a symbolic link, which passesOwnership() treats as a
// refusal.
std::optional<uid_t> directoryOwner(std::string_view path) {
    auto info = P::lstatSystemPath(path);
    if (!info || !S_ISDIR(info->st_mode)) return std::nullopt;
    return info->st_uid;
}

bool isAllowed(std::string_view path, Target target, std::optional<uid_t> uid) {
    return allowed(path, target, Context(uid));
}

Verdict screen(const std::vector<std::string>& paths, Target target, std::optional<uid_t> uid) {
    Context context(uid);
    Verdict verdict;
    std::set<std::string_view> seen;
    for (const auto& path : paths) {
        // Only the first occurrence of a path is judged, so each lands in exactly one list, in
        // input order. The set holds views into `paths`, which outlives it.
        if (!seen.insert(path).second) continue;
        (allowed(path, target, context) ? verdict.allowed : verdict.refused).push_back(path);
    }
    return verdict;
}

Resolution resolutionCheck(std::string_view path, Target target, std::optional<uid_t> uid) {
    Context context(uid);
    // The path as given must pass before it is resolved, so `gone` is reported only for a path the
    // rules accept.
    if (!allowed(path, target, context)) return Resolution::refused;
    auto resolved = P::resolveSystemPath(path);
    if (!resolved) return resolved.error() == ENOENT ? Resolution::gone : Resolution::refused;
    std::string withoutPrivate = resolved->starts_with("/private") ? resolved->substr(8) : *resolved;
    // The rules name some roots with "/private" and others without, so either spelling of the
    // resolved path may match: "/private/var/log/x" is also tried as "/var/log/x". Each candidate
    // passes through the full rules again, ownership included.
    for (const auto& candidate : {*resolved, withoutPrivate}) {
        if (allowed(candidate, target, context)) return Resolution::allowed;
    }
    return Resolution::refused;
}

bool isAllowedAfterResolution(std::string_view path, Target target, std::optional<uid_t> uid) {
    return resolutionCheck(path, target, uid) == Resolution::allowed;
}

// Gives a root even for a path the rules refuse: for system logs "/var/log/journal/x" gives
// "/var/log", while allowedRoot() gives nothing.
std::optional<std::string> constantRoot(std::string_view path, Target target, std::optional<uid_t> uid) {
    return constantRootOf(path, target, Context(uid));
}

std::optional<std::string> allowedRoot(std::string_view path, Target target, std::optional<uid_t> uid) {
    Context context(uid);
    if (!allowed(path, target, context)) return std::nullopt;
    return constantRootOf(path, target, context);
}

std::optional<SafeRemoval::Start> removalStart(std::string_view path, Target target, std::optional<uid_t> uid) {
    Context context(uid);
    if (!allowed(path, target, context)) return std::nullopt;
    auto root = constantRootOf(path, target, context);
    if (!root) return std::nullopt;
    return startBelow(*root, path, context);
}

bool isMeasurable(std::string_view path, std::optional<uid_t> uid) { return measurable(path, Context(uid)); }

bool isMeasurementAllowed(std::string_view path, uid_t uid) {
    Context context(uid);
    if (!measurable(path, context)) return false;
    // A scope root or an intermediate level would total other users' data.
    return passesOwnership(path, uid, context);
}

std::optional<SafeRemoval::Start> measurementStart(std::string_view path, uid_t uid) {
    Context context(uid);
    if (!measurable(path, context) || !passesOwnership(path, uid, context)) return std::nullopt;
    // The home is tested before the fixed roots, since it may lie outside them all; it is then the
    // root and no separate top is needed.
    if (context.home() && P::isAtOrBelow(path, *context.home())) {
        return SafeRemoval::Start{*context.home(), {}, SafeRemoval::MountRule::stayOnTopFileSystem};
    }
    std::optional<std::string_view> root;
    for (auto candidate : kMeasurementRoots) {
        if (P::isAtOrBelow(path, candidate) && (!root || candidate.size() > root->size())) root = candidate;
    }
    if (!root) return std::nullopt;
    SafeRemoval::Start start{std::string(*root), {}, SafeRemoval::MountRule::stayOnTopFileSystem};
    // The per-user folder may be the item itself here: it is the top then.
    auto anchor = anchorOf(path, context);
    if (const auto* anchored = std::get_if<Anchored>(&anchor);
        anchored && P::isStrictlyBelow(anchored->anchor, start.root) && P::isAtOrBelow(path, anchored->anchor)) {
        start.top = anchored->anchor;
    }
    return start;
}

std::optional<std::string> diskTrashRoot(std::string_view path) {
    // The uid plays no part here: diskTrashOf() reads only the mounted disks from the context.
    auto disk = diskTrashOf(path, Context(std::nullopt));
    if (!disk) return std::nullopt;
    return disk->trash;
}

std::optional<std::string> trashInfoPath(std::string_view path, std::optional<uid_t> uid) {
    Context context(uid);
    auto trash = linuxTrashOf(path, context);
    if (!trash) return std::nullopt;
    auto parts = below(path, *trash + "/files");
    // Only a direct child of "files" has a record: "<trash>/files/a.txt" gives
    // "<trash>/info/a.txt.trashinfo", "<trash>/files/dir/a.txt" gives nothing. The result is built
    // from the names alone, without checking that the record exists.
    if (!parts || parts->size() != 1) return std::nullopt;
    return *trash + "/info/" + parts->front() + ".trashinfo";
}

// Purely lexical. "/Volumes/Disk/.Trashes/501/x" and "/Volumes/Disk/.Trashes/501" both give the
// latter, so callers that want an item must also test that the path is strictly below the result.
std::optional<std::string> volumeTrashRoot(std::string_view path) {
    auto parts = P::components(path);
    if (parts.size() < 5 || parts[0] != "/" || parts[1] != "Volumes" || parts[3] != ".Trashes") return std::nullopt;
    const auto& digits = parts[4];
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return "/" + parts[1] + "/" + parts[2] + "/" + parts[3] + "/" + parts[4];
}

bool isLivePowerLog(std::string_view path) {
    std::string p = P::lowercased(P::droppingPrivatePrefix(path));
    std::string live = P::lowercased(kLivePowerLog);
    // Covers the database, its "-wal" and "-shm" companions, and each folder above it, since
    // removing "/var/db/powerlog/Library" would take the database along. Both sides are lowered,
    // so a differently cased spelling matches too.
    return p == live || p == live + "-wal" || p == live + "-shm" || live.starts_with(p + "/");
}

bool isRemovableShaderCache(std::string_view path) {
    auto parts = P::components(path);
    // Seven components mean at least one name below the "C" folder:
    // "/var/folders/ab/xyz/C/com.apple.metal" is the shortest form that fits. A path spelled with
    // "/private" does not match.
    if (parts.size() < 7 || parts[0] != "/" || parts[1] != "var" || parts[2] != "folders" || parts[5] != "C") {
        return false;
    }
    // The cache name may stand at any depth below "C", so an app's
    // "com.example.app/com.apple.metal" qualifies and so does its content, but "com.example.app"
    // alone does not. A security agent's name in any component overrules the match.
    bool named = std::any_of(parts.begin() + 6, parts.end(),
                             [](const std::string& part) { return isShaderCacheFolderName(part); });
    if (!named) return false;
    return std::none_of(parts.begin(), parts.end(), [](const std::string& part) { return namesSecurityAgent(part); });
}

bool isShaderCacheFolderName(std::string_view name) {
    return std::find(kGPUCacheFolderNames.begin(), kGPUCacheFolderNames.end(), name) != kGPUCacheFolderNames.end();
}

// Kept folders cover themselves and everything below; kept files match by their exact path.
bool isKeptSystemLog(std::string_view path) {
    std::string p = P::droppingPrivatePrefix(path);
    for (auto folder : kKeptLogFolders) {
        if (P::isAtOrBelow(p, folder)) return true;
    }
    return std::find(kKeptLogFiles.begin(), kKeptLogFiles.end(), p) != kKeptLogFiles.end();
}

bool namesSecurityAgent(std::string_view text) {
    // Only the text is lowered, so entries of kSecurityAgentPrefixes must be written in lower case
    // to match at all. The prefix must stand at the start of the text.
    std::string lower = P::lowercased(text);
    return std::any_of(kSecurityAgentPrefixes.begin(), kSecurityAgentPrefixes.end(),
                       [&](auto prefix) { return lower.starts_with(prefix); });
}

// The keys must stay the same as those from_json() reads.
void to_json(nlohmann::json& json, const Measurement& value) {
    json = nlohmann::json{{"path", value.path},
                          {"bytes", value.bytes},
                          {"fileCount", value.fileCount},
                          {"refused", value.refused}};
}

// All four keys are required: at() throws when one is missing, and get() throws on an incompatible
// type. Fields read before the failure keep their new values.
void from_json(const nlohmann::json& json, Measurement& value) {
    value.path = json.at("path").get<std::string>();
    value.bytes = json.at("bytes").get<std::int64_t>();
    value.fileCount = json.at("fileCount").get<std::int64_t>();
    value.refused = json.at("refused").get<bool>();
}

}  // namespace vantry::PrivilegedRemoval
