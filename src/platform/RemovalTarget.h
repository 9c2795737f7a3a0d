#pragma once

#include "platform/FileIdentity.h"
#include "platform/PlaceFitness.h"
#include "platform/ProtectedIdentities.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One item a removal was asked to act on, resolved once at the door: how it
// was given, the one standard spelling of what it names, where that leads
// and which object it was. Every spelling of one object makes the same
// target, and the stops below the door judge and act on that target alone,
// never on the spelling they were handed; what changed on the disk since the
// target was made shows as an identity that no longer matches. The rules of
// the layers above fill in their verdicts once, at the same door.
struct RemovalTarget {
    // What a rule said of the target, with the words its log line gives.
    enum class Verdict { passes, protectedStructure, untrustedSpelling };
    struct Judgement {
        Verdict verdict = Verdict::passes;
        std::string reason;  // empty when it passes
        // For a protection verdict: the protected folder's name, and whether
        // the target lies inside it rather than being it.
        std::string name;
        bool below = false;

        bool refuses() const { return verdict != Verdict::passes; }
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    std::string given;      // as the caller passed it
    bool absolute = false;  // begins with "/" and holds no NUL
    // The given path with a leading "~" as the process's home, as the
    // deletion guard shows it.
    std::string expanded;
    // The item as the kernel reaches it from `expanded`: every folder on the
    // way resolved (links followed, ".." applied where the kernel applies it,
    // "/proc/self/root" and the like read through), "//" and "." gone, and
    // the last name kept, so a link is the link itself; a trailing "/" or
    // "/." makes the last name a folder the kernel follows. What the descent
    // walks and every rule judges. Read through the descriptors the identity
    // is read through; a path whose folder cannot be opened is resolved as
    // far as it exists, the rest as written. Empty for a path that is not
    // absolute once "~" is expanded.
    std::string standard;
    // The same place through the bind mounts it lies below, spelled where
    // the mount table shows the bound folder itself (PlaceFitness, MountTable
    // `throughBindMounts`); `standard` when no bind holds it. Judged too,
    // so a protected folder shown elsewhere is refused as itself.
    std::string source;
    // When the item is a link that leads somewhere: where it leads, every
    // link followed; none otherwise.
    std::optional<std::string> leadsTo;
    // Where each symbolic link the way to the item crosses stands (its
    // folder resolved, its own name kept), outermost first: the folders
    // above the item, and the item itself when the spelling makes the
    // kernel follow it. A removal without the look's identity follows none
    // of these below its root.
    std::vector<std::string> linksOnTheWay;

    // Read once, through a descriptor opened on the item without following
    // a link (O_PATH | O_NOFOLLOW), as the given spelling names it; none
    // when nothing was there (a file named with a trailing "/" is nothing,
    // as the kernel has it) or the given path is not absolute.
    std::optional<FileIdentity> identity;
    mode_t type = 0;                  // the S_IFMT bits
    std::int64_t allocatedBytes = 0;  // st_blocks * 512
    std::uint64_t linkCount = 0;      // st_nlink: the names its data has

    // The base folder the standard spelling is or lies in, and whether
    // removals may look below it.
    std::optional<BaseHolding> base;
    // The mount points other than "/" when the target was made.
    std::shared_ptr<const std::vector<std::string>> mountPoints;
    // The item lies directly in a Trash's files/ folder.
    bool inTrashItems = false;
    // Such an item's info file, made at the same door; none for any other
    // item, or when the Trash has no info file of that name.
    std::shared_ptr<const RemovalTarget> trashInfo;

    // Filled by the layer that owns each rule (the removal funnel), once:
    // the protected folders by identity, which the door checks on the way
    // to the item and the descent checks again at every folder it holds,
    // and the verdicts of the target.
    std::shared_ptr<const ProtectedIdentities> protectedIdentities;
    Judgement structure;
    Judgement policy;
    Judgement protection;
    // The user folder (Documents, Downloads ...) the target is in, which only
    // an item the user chose there on the Disk page may leave.
    Judgement personal;
    // An app's whole sandbox folder, which only its own leftovers take.
    Judgement sandbox;

    // What the platform reads at the door. Without a place table (the
    // daemon, the deletion guard) no base, mount or Trash is looked up and
    // the live mount table shows the binds.
    static RemovalTarget resolve(std::string_view path, const Places* places);
    // The same for each path of a list, in its order.
    static std::vector<RemovalTarget> resolveAll(const std::vector<std::string>& paths, const Places* places);

    // What a descent walks: the standard spelling.
    const std::string& walked() const { return standard; }

    bool exists() const { return identity.has_value(); }
    bool isDirectory() const { return S_ISDIR(type); }
    // Whether what lies at the item's place now (as fstatat says, links not
    // followed) is the object the target was made of: same device, inode
    // and type, and for anything but a folder the same modification time.
    // False when the target was made of nothing: whatever lies there now
    // came later.
    bool stillHolds(const struct stat& now) const;
};

}  // namespace vantry
