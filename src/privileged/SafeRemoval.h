#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Deletes one item strictly below a constant root without ever resolving the
// path as a whole: the root is opened, every component below it is opened
// relative to its parent with O_NOFOLLOW, and the leaf is removed relative to
// its parent's descriptor. A directory leaf is deleted as a tree the same way,
// never following a link and never entering another file system.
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

// The path's components below the root, or nothing when the path is not
// strictly below it or holds a "." or ".." component. Purely lexical.
std::optional<std::vector<std::string>> relativeComponents(std::string_view root, std::string_view path);

// Removes the item at `path` (system paths; the root is reached through the
// system root and may pass the system's own links).
std::expected<void, Failure> remove(std::string_view path, std::string_view root);

// The descent every caller shares, from a root folder the caller opened:
// each of the components but the last is opened relative to the one before
// it as a directory, never following a link. Answers the descriptor of the
// folder that holds the last component (the caller closes it).
std::expected<int, Failure> openParentBelow(int root, const std::vector<std::string>& components);

// Removes the item the components name below a root folder the caller opened.
std::expected<void, Failure> removeBelow(int root, const std::vector<std::string>& components);

// One entry of an open directory: unlinked, or deleted as a tree when the
// system says it is a directory.
std::optional<Failure> removeEntry(const std::string& name, int directory);

// A directory below `parent` and everything in it, children first. Entries
// that can be removed are removed even when others cannot; the first failure
// is the answer.
std::optional<Failure> removeTree(const std::string& name, int parent);

}  // namespace vantry::SafeRemoval
