#pragma once

#include <rapidcheck.h>

#include <expected>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Many spellings of one target. A rule that judges a path (the removal door,
// the guard, the funnel) must give one verdict for every spelling of one
// object; these generators give the spellings and say which equality each
// one must keep: the same standard text, the same resolved path, or only the
// same identity (device and inode).
namespace vantry::test {

// A way a spelling differs from the clean form of its target, or a kind of
// target that a rule may take for another.
enum class SpellingTwist {
    doubledSlash,      // "a//b", a leading "//" too
    dotComponent,      // "a/./b"
    trailingSlash,     // ".../" at the end (a folder only)
    trailingDot,       // ".../." at the end (a folder only)
    trailingDotSlash,  // "..././" at the end (a folder only)
    detour,            // "a/x/../b", x a real folder (any name when no disk is read)
    linkInside,        // through a link in the base to a folder inside the base
    linkOutside,       // through a link in the base that leads outside it
    dotDotAfterLink,   // "base/in/../x": ".." after a link leaves where the link leads, not where it lies
    linkAsTarget,      // the target is a link itself (to a folder, to a file, dangling), never followed
    bindMount,         // through a bind mount of a folder of the base, outside it
    bindInside,        // through a bind mount inside the base of a folder outside it
    ownFileSystem,     // the target lies on a file system of its own mounted inside the base
    procSelfRoot,      // "/proc/self/root", "/proc/thread-self/root" or "/proc/<pid>/root" in front
    procSelfCwd,       // "/proc/self/cwd" (thread-self, <pid>) in front: down from the process's folder, or up from it
    controlCharacter,  // a name of the spelling holds a control character (a newline, a tab, DEL ...): the target's, or a detour's
    caseVariant,       // the target's name, or a folder's on its way, differs from another's only in letter case
};
// The twist's name as a log or a failure shows it ("doubledSlash").
std::string_view twistName(SpellingTwist twist);
// Every twist, in the order above.
const std::vector<SpellingTwist>& allTwists();
// The twists that read no disk: slashes, dots and detours.
const std::vector<SpellingTwist>& lexicalTwists();

// One spelling of one target.
struct PathSpelling {
    std::string text;                   // the spelling
    std::string clean;                  // the target: absolute, standard, no link or bind mount on its way
    std::vector<SpellingTwist> twists;  // the twists the text uses, each once, in the order above
    // The spelling names the top of a mount (a bind mount's, or a file
    // system's of its own), which is no item to remove whatever it shows.
    bool atMountTop = false;

    bool uses(SpellingTwist twist) const;
    // Slashes, dots and detours only (the target's own names may hold a
    // control character, differ from another's in case, or lie on a file
    // system of their own): standardizePath(text) == clean.
    bool lexical() const;
    // A link on the way (linkInside, linkOutside, dotDotAfterLink,
    // procSelfRoot, procSelfCwd) and no bind mount: resolveSymbolicLinks(text)
    // == clean, though the text differs.
    bool throughLink() const;
    // By a bind mount: the path differs even resolved; only the identity
    // (device and inode) shows it is the same object.
    bool throughMount() const { return uses(SpellingTwist::bindMount) || uses(SpellingTwist::bindInside); }
    // The target is a link: the spelling names the link, never where it leads.
    bool namesLink() const { return uses(SpellingTwist::linkAsTarget); }

    // "text" for "clean" (twists), as a failure shows it.
    std::string described() const;
    friend std::ostream& operator<<(std::ostream& out, const PathSpelling& spelling) {
        return out << spelling.described();
    }
};

// Folders, files, links and mounts on disk that spellings pass through, made
// under an empty folder `root`:
//   base/          a few levels of folders with files, sibling folders at each
//                  level, names that differ only in case (base/a and base/A),
//                  names with control characters
//   base/in        a relative link to base/a/b               (linkInside)
//   base/out       an absolute link to outside/              (linkOutside)
//   base/e/dangling, base/f/to-top   a dangling link, a link to a file
//   outside/       folders and files beside the base
//   with mounts:
//   bound/         base/a bound here                         (bindMount)
//   base/e/inner   outside/o bound inside the base           (bindInside)
//   base/f/fs      a tmpfs of its own, with files            (ownFileSystem)
class SpellingGround {
public:
    // One link of the ground and where it leads (clean): where a dangling
    // one would lead, were anything there.
    struct Link {
        std::string path;
        std::string leadsTo;
        bool dangles = false;
    };

    // Makes the ground; `withMounts` needs a private mount namespace
    // (runWithPrivateMounts). Fails with what could not be made.
    static std::expected<SpellingGround, std::string> make(const std::string& root, bool withMounts);

    const std::string& root() const { return root_; }  // with its links resolved
    std::string base() const { return root_ + "/base"; }
    std::string outside() const { return root_ + "/outside"; }
    // Every folder and file under base/ and outside/ (both included), clean;
    // with mounts the tmpfs's top and its files too, never a bind mount's top.
    const std::vector<std::string>& targets() const { return targets_; }
    // The ground's links; the link at a path, if it is one.
    const std::vector<Link>& links() const { return links_; }
    const Link* linkAt(const std::string& clean) const;
    // The link in the base to a folder in it, and that folder.
    std::string linkInside() const { return root_ + "/base/in"; }
    std::string linkInsideTarget() const { return root_ + "/base/a/b"; }
    // The link in the base that leads outside it, and where it leads.
    std::string linkOutside() const { return root_ + "/base/out"; }
    std::string linkOutsideTarget() const { return outside(); }
    // The bind mount and the folder of the base it shows; none without mounts.
    const std::optional<std::string>& bound() const { return bound_; }
    std::string boundSource() const { return root_ + "/base/a"; }
    // The bind mount inside the base and the folder outside it that it shows.
    std::optional<std::string> boundInside() const;
    std::string boundInsideSource() const { return root_ + "/outside/o"; }
    // The tmpfs mounted inside the base; none without mounts.
    std::optional<std::string> ownFileSystem() const;
    // Every mount point made, innermost first: what to unmount before the ground goes.
    const std::vector<std::string>& mountPoints() const { return mounts_; }
    // Whether a mount point lies strictly inside the clean folder.
    bool holdsMount(const std::string& clean) const;

    // Makes a folder (a trailing "/") or a file at a path relative to the
    // root, under base/ or outside/, with the folders on its way, and adds
    // them all to the targets: a test's own places (a protected folder, a
    // cache) get spelled like the rest. Fails with what could not be made.
    std::expected<std::string, std::string> add(const std::string& relative);

    bool isFolder(const std::string& clean) const;
    // Whether the clean path lies in the base (the base itself included).
    bool inBase(const std::string& clean) const;
    // The real folders directly in a folder of the ground (never a link):
    // the names a detour may pass through there.
    std::vector<std::string> foldersIn(const std::string& clean) const;
    // The other target whose path differs from this one only in letter case.
    std::optional<std::string> caseTwinOf(const std::string& clean) const;

private:
    std::string root_;
    std::vector<std::string> targets_;
    std::vector<std::string> folders_;
    std::vector<Link> links_;
    std::vector<std::string> mounts_;
    std::optional<std::string> bound_;
};

// Any target of the ground (now and then a link of it), spelled with any
// twist the ground allows.
rc::Gen<PathSpelling> genSpelling(const SpellingGround& ground);
// Spellings of one target (or link) of the ground, with twists drawn from
// `allowed` only (a twist that does not fit the target is left out: a
// trailing dot on a file, a link whose folder the target is not in); what
// the target is (a link, a name with a control character or a twin in
// case, on a file system of its own) is marked whatever is allowed.
rc::Gen<PathSpelling> genSpellingOf(const SpellingGround& ground, std::string target,
                                    std::vector<SpellingTwist> allowed = allTwists());
// Spellings of any absolute standard path with the lexical twists, detours
// through made-up names: for rules that read no disk.
rc::Gen<PathSpelling> genLexicalSpelling(std::string clean);
// The text with each ".." taken as the name before it gone, as a reader of
// the text alone would (every other name, "." and "//" kept): what a
// planted fault makes of ".." after a link.
std::string dotDotAsText(const std::string& text);

// Clean absolute paths of 1..maxDepth made-up names (letters, digits, dots
// inside, dashes, spaces, non-ASCII letters, a leading dot), never "." or "..".
rc::Gen<std::string> genCleanPath(int maxDepth);
// The same of 1..6 names.
rc::Gen<std::string> genCleanPath();
// One such name.
rc::Gen<std::string> genFileName();

}  // namespace vantry::test
