#pragma once

#include <rapidcheck.h>

#include <cstdint>
#include <expected>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Trees of folders, files, hard links, symbolic links and nested mounts,
// each a model that knows what the disk will say of it (link counts,
// allocated bytes, which file system holds what) and what leaves the disk
// when a chosen set of names goes. Made on a private tmpfs in a private
// mount namespace (runWithPrivateMounts), where allocation is exact: whole
// pages for the bytes written, nothing for a folder or a short link.
namespace vantry::test {

// The page a tmpfs allocates by (the machine's page size).
std::int64_t tmpfsPage();

struct GeneratedTree {
    struct Folder {
        std::string path;         // relative to the tree's top (which is not listed)
        bool mountPoint = false;  // a tmpfs of its own is mounted here before anything goes in
    };
    // One file inode and every name it has.
    struct File {
        std::vector<std::string> names;  // its hard links, relative; the first is made first
        std::int64_t length = 0;         // st_size
        std::int64_t written = 0;        // bytes written from the start; the rest is a hole

        // Whole pages for the written bytes.
        std::int64_t allocatedBytes() const;
        int linkCount() const { return static_cast<int>(names.size()); }
    };
    struct Link {
        std::string path;    // relative
        std::string target;  // as written: relative, and it may dangle
        // A tmpfs keeps a target under 128 bytes in the inode; a longer one takes a page.
        std::int64_t allocatedBytes() const;
    };

    std::vector<Folder> folders;  // a parent before its children
    std::vector<File> files;
    std::vector<Link> links;
    // Names picked for removal (folders, file names, links), none inside another.
    std::vector<std::string> chosen;

    // Every name in the tree: folders, each name of each file, links.
    std::vector<std::string> names() const;
    std::vector<std::string> mountPoints() const;
    // The mount point whose file system holds the name ("" for the top's own).
    std::string fileSystemOf(std::string_view path) const;
    // The st_nlink a name shows: a file its names, a folder 2 and one for each
    // folder in it, a link 1; none for a name not in the tree.
    std::optional<int> linkCountOf(std::string_view path) const;
    // Allocated bytes of the whole tree, each inode once: what `du -s -B1` of the top says.
    std::int64_t allocatedBytes() const;
    // The same on one file system (a mount point, "" for the top's own): its statfs used space.
    std::int64_t allocatedBytesOn(std::string_view fileSystem) const;
    // Bytes that leave the disk when `names` go with everything below them:
    // the inodes whose every name lies at or under one of them, once each.
    std::int64_t bytesFreedIfRemoved(const std::vector<std::string>& names) const;
    // The same counted on one file system only.
    std::int64_t bytesFreedIfRemoved(const std::vector<std::string>& names, std::string_view fileSystem) const;
    // bytesFreedIfRemoved(chosen).
    std::int64_t chosenBytesFreed() const { return bytesFreedIfRemoved(chosen); }

    // A listing of the tree, a line a name, as a failure shows it.
    std::string described() const;
    friend std::ostream& operator<<(std::ostream& out, const GeneratedTree& tree) { return out << tree.described(); }
};

// How large a generated tree may grow (RapidCheck's size scales it up to these).
struct TreeShape {
    int maxFolders = 8;
    int maxFiles = 10;
    int maxExtraNames = 3;  // hard links beyond a file's first name
    int maxLinks = 3;       // symbolic links
    int maxMounts = 2;      // folders that are mount points
    bool longLinks = true;  // some links with targets long enough to take a page
    std::int64_t maxLength = 3 * 4096 + 300;
};
// Trees with names of every kind genFileName makes (unique in their folder),
// empty, partly written, sparse and multi-page files, hard links within one
// file system, links to names of the tree (some dangling, some long, some
// through another link and ".." after it), mount points inside, and a chosen
// set that takes some of a file's names and leaves others, links themselves
// and folders that hold a mount.
rc::Gen<GeneratedTree> genTree(TreeShape shape = {});

// A folder holding a private tmpfs on which trees are made one after
// another. Lives in the mount namespace it was made in.
class TreeGround {
public:
    // Mounts a tmpfs of `bytes` on `folder` (made when missing). Needs a
    // private mount namespace (runWithPrivateMounts). With `within`, each
    // tree is made in that folder of the tmpfs rather than at its top (what
    // lies directly at a disk's top is that disk's structure to a remover).
    static std::expected<TreeGround, std::string> make(std::string folder, std::size_t bytes = 64u << 20,
                                                       std::string within = {});
    TreeGround(TreeGround&& other) noexcept;
    TreeGround& operator=(TreeGround&&) = delete;
    ~TreeGround();

    const std::string& folder() const { return folder_; }
    // Where the trees are made: the folder, or `within` inside it.
    std::string top() const { return within_.empty() ? folder_ : folder_ + "/" + within_; }
    // Lets the last tree's file systems go (nested mounts too) and mounts a
    // new, empty tmpfs in their place: what a thousand cases cost is a mount each.
    std::expected<void, std::string> clear();
    // Clears the ground and makes the tree at its top():
    // folders, nested tmpfs mounts, files with their bytes and holes, their
    // other names, then the links. Fails with what could not be made.
    std::expected<void, std::string> materialise(const GeneratedTree& tree);

private:
    TreeGround(std::string folder, std::size_t bytes, std::string within)
        : folder_(std::move(folder)), within_(std::move(within)), bytes_(bytes) {}
    std::string folder_;
    std::string within_;
    std::size_t bytes_ = 0;
    bool mounted_ = false;
};

// What a made tree's disk says that its model does not (one line each: a
// link count, a mount point, a name on the wrong file system, a file's
// allocated bytes, a file system's used space); "" when all agree.
std::string treeDisagreements(const GeneratedTree& tree, const std::string& top);

// The used space statfs reports for the file system holding `folder`; none when it cannot be read.
std::optional<std::int64_t> usedBytes(const std::string& folder);

// What `du -s -B1` says of a folder, each object once (with `oneFileSystem`,
// `du -s -x -B1`: nothing on a file system mounted inside); none when du
// gave no number.
std::optional<std::int64_t> diskUsage(const std::string& folder, bool oneFileSystem = false);

}  // namespace vantry::test
