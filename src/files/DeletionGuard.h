#pragma once

#include "platform/Places.h"
#include "platform/RemovalTarget.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

// The last screen every removal passes: it splits the paths a caller is about
// to dispose of into those that may go and refusals, judged against folders
// the system expects, protected places, mounted disks and the caller's scope.
// It never changes the file system. Refusal tests ignore letter case and
// Unicode composition; scope tests compare exactly. A link is judged where it
// stands and where it leads, unless it leads nowhere (removing a link never
// touches its target).
class DeletionGuard {
public:
    struct Refusal {
        struct Kind {
            enum class Case { topLevelOfDisk, topOfMountedDisk, folderMacOSExpects, insideProtected, outsideCleanupScope };
            Case value = Case::outsideCleanupScope;
            std::string name;  // the protected entry's name, for insideProtected only

            static Kind topLevelOfDisk() { return {Case::topLevelOfDisk, {}}; }
            static Kind topOfMountedDisk() { return {Case::topOfMountedDisk, {}}; }
            static Kind folderMacOSExpects() { return {Case::folderMacOSExpects, {}}; }
            static Kind insideProtected(std::string name) { return {Case::insideProtected, std::move(name)}; }
            static Kind outsideCleanupScope() { return {Case::outsideCleanupScope, {}}; }

            // "top-level-of-disk", ..., "inside-protected(<name>)".
            std::string id() const;

            friend bool operator==(const Kind&, const Kind&) = default;
        };

        // As the caller passed it, a leading "~" expanded; not resolved.
        std::string path;
        Kind kind;

        // The path, U+0001, then the kind's id.
        std::string id() const;
        // The sentence shown to the user.
        std::string reason() const;

        friend bool operator==(const Refusal&, const Refusal&) = default;
    };

    struct Screening {
        std::vector<std::string> allowed;
        std::vector<Refusal> refused;
        // Where each allowed path stood in the screened list, so the caller
        // hands on the very target that was screened.
        std::vector<std::size_t> allowedTargets;
    };

    // The fixed lists of one process, each entry resolved once. Every Linux
    // counterpart the place table answers for an expected or protected place
    // is expected or protected alike, and the folders holding a counterpart
    // in the home are expected.
    struct Lists {
        std::vector<std::string> expectedFolders;
        std::vector<std::string> alwaysProtected;
        std::vector<std::string> personalFolders;
        std::shared_ptr<const Places> places;

        // A protected folder as the file system knows it (device and inode),
        // so a way to it through a mount or a link is refused like the folder.
        struct Identity {
            std::uint64_t device = 0;
            std::uint64_t inode = 0;
            std::string entry;  // the protected folder's path
        };
        std::vector<Identity> protectedIdentities;

        static Lists build(const Places& places);

        // alwaysProtected followed by personalFolders.
        std::vector<std::string> protectedList() const;
    };

    // The lists of this process, built on first use and kept.
    static const Lists& lists();

    // Every path lands in exactly one list, in input order. The path list is
    // a door: each path is resolved there once (`RemovalTarget::resolveAll`)
    // and judged as its target, so every spelling of one object has one
    // verdict. A caller that made its targets at its own door hands them
    // on; the screen then reads no link itself.
    static Screening screen(const std::vector<std::string>& paths, const std::vector<std::string>& scopeRoots);
    static Screening screen(const std::vector<std::string>& paths, const std::vector<std::string>& scopeRoots,
                            const Lists& lists);
    static Screening screen(const std::vector<RemovalTarget>& targets, const std::vector<std::string>& scopeRoots);
    static Screening screen(const std::vector<RemovalTarget>& targets, const std::vector<std::string>& scopeRoots,
                            const Lists& lists);

    // The application folders and the footprint places of the home folder.
    static std::vector<std::string> defaultScope();
    static std::vector<std::string> defaultScope(const std::string& home);
    // The home folder and the per-user cache and temporary folders when reported.
    static std::vector<std::string> homeScope();
    static std::vector<std::string> homeScope(const std::string& home);
};

}  // namespace vantry
