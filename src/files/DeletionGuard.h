#pragma once

#include <string>
#include <vector>

namespace vantry {

// The last screen every removal passes: it splits the paths a caller is about
// to dispose of into those that may go and refusals, judged against folders
// the system expects, protected places, mounted disks and the caller's scope.
// It never changes the file system.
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
    };

    // The fixed lists of one process, each entry resolved once.
    struct Lists {
        // Where the lists are built from; the system root is read when they are built.
        struct Sources {
            std::string home;
            std::string xdgDataHome;
            std::vector<std::string> userDirsFiles;  // user-dirs.dirs files to read
            std::string mountTableRoot;              // "" reads the live /proc
            static Sources current();
        };

        std::vector<std::string> expectedFolders;
        std::vector<std::string> alwaysProtected;
        std::vector<std::string> personalFolders;
        std::string systemRoot;
        std::string mountTableRoot;

        static Lists build(const Sources& sources);

        // alwaysProtected followed by personalFolders.
        std::vector<std::string> protectedList() const;
    };

    // The lists of this process, built on first use and kept.
    static const Lists& lists();

    // Every input path lands in exactly one list, in input order.
    static Screening screen(const std::vector<std::string>& paths, const std::vector<std::string>& scopeRoots);
    static Screening screen(const std::vector<std::string>& paths, const std::vector<std::string>& scopeRoots,
                            const Lists& lists);

    // The application folders and the footprint places of the home folder.
    static std::vector<std::string> defaultScope();
    static std::vector<std::string> defaultScope(const std::string& home);
    // The home folder and the per-user cache and temporary folders when reported.
    static std::vector<std::string> homeScope();
    static std::vector<std::string> homeScope(const std::string& home);
};

}  // namespace vantry
