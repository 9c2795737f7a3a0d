#pragma once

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
// To delete an item safely from anywhere (the app's removal funnel included):
//     SafeRemoval::remove("/home/ann/.cache/x/y", {.root = "/home/ann"});
// or, to look at the item before acting on it:
//     auto descent = SafeRemoval::descend(path, start);   // the parent, opened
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
using Failure = std::variant<EscapedRoot, Denied, OutsideRoot, NotFound>;

// "escapedRoot", "denied(13)", "outsideRoot", "notFound".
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
    // The item's name in that folder.
    const std::string& name() const { return name_; }
    // Removes the item as `removeEntry` does.
    std::expected<void, Failure> removeItem() const;

private:
    friend std::expected<Descent, Failure> descend(std::string_view path, const Start& start);
    Descent(std::vector<int> open, std::string name) : open_(std::move(open)), name_(std::move(name)) {}
    std::vector<int> open_;
    std::string name_;
};

// Opens the parent of an item strictly below the start's top. `OutsideRoot`
// (before anything is opened) when the path is not strictly below the top or
// the top not at or below the root.
std::expected<Descent, Failure> descend(std::string_view path, const Start& start);

// Removes the item at `path`: `descend`, then `removeItem`.
std::expected<void, Failure> remove(std::string_view path, const Start& start);

// Opens the folder at `path` (the top itself or a folder below it) under the
// same rules, for reading what lies below an allowed place. The caller closes
// the descriptor.
std::expected<int, Failure> openDirectory(std::string_view path, const Start& start);

// One entry of an open directory: unlinked, or deleted as a tree when the
// system says it is a directory.
std::optional<Failure> removeEntry(const std::string& name, int directory);

// A directory below `parent` and everything in it, children first. Entries
// that can be removed are removed even when others cannot; the first failure
// is the answer.
std::optional<Failure> removeTree(const std::string& name, int parent);

}  // namespace vantry::SafeRemoval
