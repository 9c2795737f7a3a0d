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

// A way a spelling differs from the clean form of its target.
enum class SpellingTwist {
    doubledSlash,      // "a//b", a leading "//" too
    dotComponent,      // "a/./b"
    trailingSlash,     // ".../" at the end (a folder only)
    trailingDot,       // ".../." at the end (a folder only)
    trailingDotSlash,  // "..././" at the end (a folder only)
    detour,            // "a/x/../b", x a real folder (any name when no disk is read)
    linkInside,        // through a link in the base to a folder inside the base
    linkOutside,       // through a link in the base that leads outside it
    bindMount,         // through a bind mount of a folder of the base
    procSelfRoot,      // "/proc/self/root" in front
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
    std::string clean;                  // the target: absolute, standard, no link or mount on its way
    std::vector<SpellingTwist> twists;  // the twists the text uses, each once, in the order above

    bool uses(SpellingTwist twist) const;
    // Slashes, dots and detours only: standardizePath(text) == clean.
    bool lexical() const;
    // A link on the way (linkInside, linkOutside, procSelfRoot) and no bind
    // mount: resolveSymbolicLinks(text) == clean, though the text differs.
    bool throughLink() const;
    // By a bind mount: the path differs even resolved; only the identity
    // (device and inode) shows it is the same object.
    bool throughMount() const { return uses(SpellingTwist::bindMount); }

    // "text" for "clean" (twists), as a failure shows it.
    std::string described() const;
    friend std::ostream& operator<<(std::ostream& out, const PathSpelling& spelling) {
        return out << spelling.described();
    }
};

// Folders, files and links on disk that spellings pass through, made under
// an empty folder `root`:
//   base/     a few levels of folders with files, sibling folders at each level
//   base/in   a relative link to base/a/b             (linkInside)
//   base/out  an absolute link to outside/            (linkOutside)
//   outside/  folders and files beside the base
//   bound/    base/a bound here, when made with mounts (bindMount)
class SpellingGround {
public:
    // Makes the ground; `withBindMount` needs a private mount namespace
    // (runWithPrivateMounts). Fails with what could not be made.
    static std::expected<SpellingGround, std::string> make(const std::string& root, bool withBindMount);

    const std::string& root() const { return root_; }  // with its links resolved
    std::string base() const { return root_ + "/base"; }
    std::string outside() const { return root_ + "/outside"; }
    // Every folder and file under base/ and outside/ (both included), clean.
    const std::vector<std::string>& targets() const { return targets_; }
    // The link in the base to a folder in it, and that folder.
    std::string linkInside() const { return root_ + "/base/in"; }
    std::string linkInsideTarget() const { return root_ + "/base/a/b"; }
    // The link in the base that leads outside it, and where it leads.
    std::string linkOutside() const { return root_ + "/base/out"; }
    std::string linkOutsideTarget() const { return outside(); }
    // The bind mount and the folder of the base it shows; none without mounts.
    const std::optional<std::string>& bound() const { return bound_; }
    std::string boundSource() const { return root_ + "/base/a"; }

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

private:
    std::string root_;
    std::vector<std::string> targets_;
    std::vector<std::string> folders_;
    std::optional<std::string> bound_;
};

// Any target of the ground, spelled with any twist the ground allows.
rc::Gen<PathSpelling> genSpelling(const SpellingGround& ground);
// Spellings of one target of the ground, with twists drawn from `allowed`
// only (a twist that does not fit the target is left out: a trailing dot on
// a file, a link whose folder the target is not in).
rc::Gen<PathSpelling> genSpellingOf(const SpellingGround& ground, std::string target,
                                    std::vector<SpellingTwist> allowed = allTwists());
// Spellings of any absolute standard path with the lexical twists, detours
// through made-up names: for rules that read no disk.
rc::Gen<PathSpelling> genLexicalSpelling(std::string clean);
// Clean absolute paths of 1..maxDepth made-up names (letters, digits, dots
// inside, dashes, spaces, non-ASCII letters, a leading dot), never "." or "..".
rc::Gen<std::string> genCleanPath(int maxDepth);
// The same of 1..6 names.
rc::Gen<std::string> genCleanPath();
// One such name.
rc::Gen<std::string> genFileName();

}  // namespace vantry::test
