#pragma once

#include "platform/RemovalTarget.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Deletes one item below a fixed place without ever resolving the path as a
// whole and without ever leaving the file system the item is allowed on: the
// walk opens a root, reaches the start's top one component at a time with
// O_NOFOLLOW, then opens every folder below the top the same way, checking
// that each lies on the top's file system (device and mount), and removes the
// leaf relative to its parent's descriptor. A directory leaf is deleted as a
// tree the same way, never following a link and never entering another file
// system.
//
// Paths here are the real paths of this process (the daemon resolves its
// system paths through the system root before it calls).
//
// The item is a removal target made at the door (the daemon makes its own
// from the wire string); the walk follows its spelling and, at the parent,
// proves the item is still the object the target was made of.
//
// To delete an item safely from anywhere (the app's removal funnel does it
// through a RemovalOrder):
//     SafeRemoval::remove(RemovalTarget::resolve("/home/ann/.cache/x/y", nullptr), {.root = "/home/ann"});
// or, to look at the item before acting on it:
//     auto descent = SafeRemoval::descend(target, start);   // the parent, opened
//     fstatat(descent->directory(), descent->name().c_str(), ..., AT_SYMLINK_NOFOLLOW);
//     descent->removeItem();
namespace vantry::SafeRemoval {

struct EscapedRoot {
    std::string component;  // the name that is now a link or not a directory
    friend bool operator==(const EscapedRoot&, const EscapedRoot&) = default;
};
struct Denied {
    int error = 0;  // errno of the refused call; EXDEV for a file-system boundary
    friend bool operator==(const Denied&, const Denied&) = default;
};
struct OutsideRoot {
    friend bool operator==(const OutsideRoot&, const OutsideRoot&) = default;
};
struct NotFound {
    friend bool operator==(const NotFound&, const NotFound&) = default;
};
// What lies at the item's place is not the object the target was made of:
// renamed or linked in since, or reached another way than at the door.
struct Replaced {
    std::string component;  // the folder whose entry changed (for a folder opened, its own name)
    friend bool operator==(const Replaced&, const Replaced&) = default;
};
// A folder the walk holds on the way, or the item itself, is one the
// target's protected identities name: reached through a link or bind mount
// the path does not show.
struct Protected {
    std::string name;  // the protected folder's name
    friend bool operator==(const Protected&, const Protected&) = default;
};
using Failure = std::variant<EscapedRoot, Denied, OutsideRoot, NotFound, Replaced, Protected>;

// "escapedRoot", "denied(13)", "outsideRoot", "notFound", "replaced", "protected".
std::string describe(const Failure& failure);

// How a walk treats mounted file systems below its top.
enum class MountRule {
    // Every folder from the top down to the item, and every folder of a tree
    // deleted below it, lies on the top's file system; a crossing is
    // `Denied{EXDEV}` and nothing beyond it is touched.
    stayOnTopFileSystem,
    // The same, and the top must itself be the top of a mounted file system
    // (a disk's own Trash is judged from the disk's mount point); when it is
    // not, the walk ends with `EscapedRoot` naming it.
    topIsMountPoint,
};

// Where a walk begins.
struct Start {
    // Opened as written (it may pass the system's own links such as "/var"):
    // a fixed root of the rules, a home from the password database, or "/".
    std::string root;
    // `root` or a folder below it (empty means `root`): the deepest allowed
    // place that holds the item, such as a home, a disk's mount point or the
    // fixed root itself. It is reached from `root` without following links and
    // may be a mount point of its own; its file system is the one the walk
    // stays on.
    std::string top;
    MountRule rule = MountRule::stayOnTopFileSystem;

    const std::string& topOrRoot() const { return top.empty() ? root : top; }
    friend bool operator==(const Start&, const Start&) = default;
};

// The path's components below the root, or nothing when the path is not
// strictly below it or holds a "." or ".." component. Purely lexical.
std::optional<std::vector<std::string>> relativeComponents(std::string_view root, std::string_view path);

// An item's parent folder, reached from a start under the rules above. Owns
// the descriptors of the walk and closes them all when it goes away.
class Descent {
public:
    Descent(Descent&& other) noexcept;
    Descent& operator=(Descent&& other) noexcept;
    Descent(const Descent&) = delete;
    Descent& operator=(const Descent&) = delete;
    ~Descent();

    // The descriptor of the item's parent folder.
    int directory() const { return open_.back(); }
    // Every folder the walk opened, from the root down to the parent.
    const std::vector<int>& folders() const { return open_; }
    // The components from the start's top down to the item, its name last.
    const std::vector<std::string>& below() const { return below_; }
    // The item's name in that folder.
    const std::string& name() const { return name_; }
    // Removes the item as `removeEntry` does.
    std::expected<void, Failure> removeItem() const;

private:
    friend std::expected<Descent, Failure> descend(const RemovalTarget& target, const Start& start);
    Descent(std::vector<int> open, std::vector<std::string> below)
        : open_(std::move(open)), below_(std::move(below)), name_(below_.back()) {}
    std::vector<int> open_;
    std::vector<std::string> below_;
    std::string name_;
};

// Opens the parent of an item strictly below the start's top. `OutsideRoot`
// (before anything is opened) when the target's spelling is not strictly
// below the top or the top not at or below the root; `Replaced` when
// something other than the target's object lies at its place (an item gone
// meanwhile is left to `removeItem` to find gone); `Protected` when a folder
// held from the top down, or a folder item, is one the target's protected
// identities name.
std::expected<Descent, Failure> descend(const RemovalTarget& target, const Start& start);

// Removes the target's item: `descend`, then `removeItem`.
std::expected<void, Failure> remove(const RemovalTarget& target, const Start& start);

// Opens the target's folder (the top itself or a folder below it) under the
// same rules, for reading what lies below an allowed place; `Replaced` when
// the folder opened is not the target's object. The caller closes the
// descriptor.
std::expected<int, Failure> openDirectory(const RemovalTarget& target, const Start& start);

// One entry of an open directory: unlinked, or deleted as a tree when the
// system says it is a directory.
std::optional<Failure> removeEntry(const std::string& name, int directory);

// A directory below `parent` and everything in it, children first. Entries
// that can be removed are removed even when others cannot; the first failure
// is the answer.
std::optional<Failure> removeTree(const std::string& name, int parent);

}  // namespace vantry::SafeRemoval
