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
// was given, its standard spelling, where it lies and which object it was.
// The stops below the door read these facts and never spell the path again;
// what changed on the disk since the target was made shows as an identity
// that no longer matches. The rules of the layers above fill in their
// verdicts once, at the same door.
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

    std::string given;     // as the caller passed it
    bool absolute = false;  // begins with "/" and holds no NUL
    std::string standard;  // standardised, a leading "~" taken as the home
    // The given spelling when standardising leaves it as it is ("/private"
    // followed by the standard form also counts); none otherwise.
    std::optional<std::string> canonical;
    // The standard form as the place table spells it from the home.
    std::string spelled;

    // The given path with a leading "~" as the process's home, as the
    // deletion guard shows it.
    std::string expanded;
    // Where `expanded` lies and leads, as the deletion guard judges it: the
    // item with its folder's links resolved and its own name kept (what a
    // remover acts on), and, when the item is a link that leads somewhere,
    // where it leads with every link followed (none otherwise). Read through
    // the descriptors the identity is read through; a path whose folder
    // cannot be opened is resolved as far as it exists, the rest as written.
    std::string located;
    std::optional<std::string> leadsTo;

    // Read once, through a descriptor opened on the item without following
    // a link (O_PATH | O_NOFOLLOW); none when nothing was there or the given
    // path is not absolute.
    std::optional<FileIdentity> identity;
    mode_t type = 0;                  // the S_IFMT bits
    std::int64_t allocatedBytes = 0;  // st_blocks * 512

    // The base folder the place table's spelling is or lies in, and
    // whether removals may look below it.
    std::optional<BaseHolding> base;
    // The mount points other than "/" when the target was made.
    std::shared_ptr<const std::vector<std::string>> mountPoints;
    // The item lies directly in a Trash's files/ folder.
    bool inTrashItems = false;
    // Such an item's info file, made at the same door; none for any other
    // item, or when the Trash has no info file of that name.
    std::shared_ptr<const RemovalTarget> trashInfo;

    // Filled by the layer that owns each rule (the removal funnel), once:
    // the protected folders by identity, which the descent checks at every
    // folder it holds, and the verdicts of the spellings.
    std::shared_ptr<const ProtectedIdentities> protectedIdentities;
    Judgement structure;         // of the standard spelling
    Judgement spelledStructure;  // of the spelling a descent walks
    Judgement policy;
    Judgement protection;

    // What the platform reads at the door: `spell`, then what the disk says.
    // Without a place table (the daemon, or a caller that only screens) "~"
    // is not expanded in the standard spelling, the spelling is the standard
    // one, and no mount or Trash is looked up.
    static RemovalTarget resolve(std::string_view path, const Places* places);
    // The same for each path of a list, in its order.
    static std::vector<RemovalTarget> resolveAll(const std::vector<std::string>& paths, const Places* places);
    // The spellings alone (given, standard, canonical, spelled) and the
    // base they lie in, for a screen that reads nothing of the item.
    static RemovalTarget spell(std::string_view path, const Places* places);

    // What a descent walks: the place table's spelling of a canonical
    // path; any other path as given, whose "." and ".." components the
    // descent refuses rather than applying them.
    const std::string& walked() const { return canonical ? spelled : given; }

    bool exists() const { return identity.has_value(); }
    bool isDirectory() const { return S_ISDIR(type); }
    // Whether what lies at the item's place now (as fstatat says, links not
    // followed) is the object the target was made of: same device, inode
    // and type. False when the target was made of nothing: whatever lies
    // there now came later.
    bool stillHolds(const struct stat& now) const;
};

}  // namespace vantry
