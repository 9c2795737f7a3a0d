#pragma once

#include "platform/FileIdentity.h"
#include "platform/FileWriteError.h"
#include "platform/Places.h"
#include "platform/RemovalTarget.h"
#include "platform/Trash.h"
#include "removal/CleanTarget.h"
#include "removal/ProtectedPlaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// The one gate through which the app itself removes a file-system item,
// deleting it for good or moving it to the Trash. Before it acts it refuses
// what must never go (a lane that never deletes, structure of the system or
// of the account, a path the path policy rejects), proves the item is still
// the object that was found, and measures what it frees. Both lanes then
// descend from a directory no ordinary user can replace, opening every
// component below it without following a link, so a link or folder swapped in
// meanwhile cannot redirect the removal: a swap is a refusal, never a partial
// removal elsewhere. Every request ends in exactly one Disposal; nothing here
// throws or asks the user anything. Stateless; callable from any thread.
class DisposalFunnel {
public:
    // Who chose the item. Only an item the user chose on the Disk page
    // (DiskRemover alone sends that) may lie inside a user folder
    // (Documents, Downloads ...), and a finding of the Clean review's "Your
    // files" band (large old files, installers ...: its detectors look
    // there, and the user approves each item), the latter only as the very
    // object the look read and spelled without a link. Only an app's own
    // leftover the user ticked, in its uninstall or among the leftovers of a
    // removed app, may be that app's whole sandbox (~/.var/app/<id>,
    // ~/snap/<name>), unless it holds what no removal takes.
    enum class Provenance { handNavigated, vantryFinding, chosenOnDiskPage, yourFilesFinding, appLeftover };

    struct Request {
        std::string path;
        CleanDisposal lane = CleanDisposal::permanent;
        // The identity read when the item was found or reviewed; without one
        // no identity check is made.
        std::optional<FileIdentity> expectedIdentity;
        // Credited for a folder only when the folder cannot be read.
        std::optional<std::int64_t> estimatedBytes;
        Provenance provenance = Provenance::vantryFinding;

        friend bool operator==(const Request&, const Request&) = default;
    };

    enum class Refusal { laneNeverDeletes, protectedStructure, identityChanged, noConstantRoot, escapedItsRoot };
    enum class ByteBasis { measured, estimated, unknown };

    // How a removed item left, as read back after the act.
    enum class Departure { goneForGood, inTrash };
    // Where a trashed item now lies: its entry in the Trash's files/ folder
    // and the info file that describes it (empty when none was found).
    struct TrashEntry {
        std::string item;
        std::string info;
        friend bool operator==(const TrashEntry&, const TrashEntry&) = default;
    };
    struct Removed {
        std::int64_t bytes = 0;
        Departure departure = Departure::goneForGood;
        std::optional<TrashEntry> trashEntry;  // only when in the Trash
        // Some of the item's data has a name elsewhere, so it stays on the disk.
        bool dataStaysElsewhere = false;
        friend bool operator==(const Removed&, const Removed&) = default;
    };
    struct Refused {
        Refusal refusal = Refusal::noConstantRoot;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    // A folder emptied down to the mount points inside it: whatever could
    // go went, and the mounts, with the folders that hold them, stayed. The
    // bytes are what the disk no longer holds, read back after the act.
    struct KeptMount {
        std::string mountPoint;  // the first mount point inside that stayed
        std::int64_t bytesLeft = 0;
        ByteBasis basis = ByteBasis::unknown;
        friend bool operator==(const KeptMount&, const KeptMount&) = default;
    };
    struct Failed {
        FileWriteError error;
        // Only when the removal stopped at a mount point inside the item.
        std::optional<KeptMount> keptMount;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct AlreadyGone {
        friend bool operator==(const AlreadyGone&, const AlreadyGone&) = default;
    };
    using Outcome = std::variant<Removed, Refused, Failed, AlreadyGone>;

    struct Disposal {
        Outcome outcome = AlreadyGone{};
        std::int64_t bytes = 0;                   // 0 unless removed
        ByteBasis basis = ByteBasis::unknown;     // unknown unless removed

        bool removed() const { return std::holds_alternative<Removed>(outcome); }
        // Removed and read back gone from the disk / lying in the Trash.
        bool goneForGood() const {
            const auto* gone = std::get_if<Removed>(&outcome);
            return gone && gone->departure == Departure::goneForGood;
        }
        bool inTrash() const {
            const auto* gone = std::get_if<Removed>(&outcome);
            return gone && gone->departure == Departure::inTrash;
        }
        bool dataStaysElsewhere() const {
            const auto* gone = std::get_if<Removed>(&outcome);
            return gone && gone->dataStaysElsewhere;
        }
        // What to credit the item with: the gate's own reading when it
        // measured the item at the act, else the caller's figure, else the
        // gate's estimate. 0 unless removed.
        std::int64_t creditedBytes(std::optional<std::int64_t> callers = std::nullopt) const {
            if (!removed()) return 0;
            return basis == ByteBasis::measured ? bytes : callers.value_or(bytes);
        }
        const Failed* failure() const { return std::get_if<Failed>(&outcome); }
        // A failure that stopped at a mount point inside the item, having
        // taken the rest; `bytes` stays 0, the bytes that left are its own.
        const KeptMount* keptMount() const {
            const auto* failed = failure();
            return failed && failed->keptMount ? &*failed->keptMount : nullptr;
        }
        const Refused* refusal() const { return std::get_if<Refused>(&outcome); }

        friend bool operator==(const Disposal&, const Disposal&) = default;
    };

    // What the gate judges against: the place table, the fixed constant
    // roots and what is always protected, each built once (per process, run
    // or batch). Mount points, which come and go, are read at each request.
    struct Context {
        const Places* places = nullptr;
        std::vector<std::string> constantRoots;
        std::shared_ptr<const ProtectedPlaces> protectedPlaces;
        // The constant roots as their links lead, which a standard spelling
        // lies below; a descent opens one of these.
        std::vector<std::string> resolvedRoots;
        // followedBaseLinks, built once.
        std::vector<std::string> followedLinks;
        // The folders whose entries are whole app sandboxes (~/.var/app, ~/snap), resolved.
        std::vector<std::string> sandboxFolders;
        // The folders the guard protects as a whole, resolved: no removal
        // takes a folder that holds one.
        std::vector<std::string> keptFolders;

        static Context forPlaces(const Places& places);
    };

    // The process's own: its place table, built on first use and kept.
    static const Context& processContext();

    // Uses the process's place table and constant roots. What a removal
    // answers is read back after the act: the path no longer there, and for
    // the Trash lane the item at its place in the Trash. An item that lay
    // directly in a Trash's files/ folder (one the place table answers: the
    // home Trash, or a disk's .Trash/<uid> or .Trash-<uid>) takes its
    // .trashinfo with it. The gate judges and plans both first, then hands
    // one RemovalOrder down and answers what that order reports.
    static Disposal dispose(const Request& request);
    static Disposal dispose(const Request& request, const Context& context);
    // The same for a target made of the request's path by `target`: what
    // changed at that place since is refused as `identityChanged`.
    static Disposal dispose(const Request& request, const RemovalTarget& target, const Context& context);

    // The door: the request's path resolved once, with the verdicts of
    // structure, path policy and protection. Every stop below reads them.
    static RemovalTarget target(std::string_view path, const Context& context);

    // What the gate refuses of a target before it touches anything (the
    // lane, the item's presence and identity aside): structure of the system
    // or the account, a path the path policy rejects, what is always
    // protected (ProtectedPlaces), whatever found or chose the path, a place
    // inside a user folder, a place no constant root holds, and a way that
    // crosses a symbolic link below that root. The act refuses exactly these
    // for a request without the look's identity that the Disk page did not
    // choose. The string form is a door: it resolves the path once (reading
    // the disk) and judges the target, so every spelling of one object has
    // its verdict.
    static std::optional<Refusal> refusalFor(std::string_view path, const Context& context,
                                             Provenance provenance = Provenance::vantryFinding);
    static std::optional<Refusal> refusalFor(const RemovalTarget& target, const Context& context,
                                             Provenance provenance = Provenance::vantryFinding);
    // Only what is always protected: the last line, which also screens what
    // is handed to the privileged helper. The protected folder, when one
    // holds. The string form is a door as `refusalFor`'s is.
    static std::optional<ProtectedPlaces::Match> alwaysProtected(std::string_view path, const Context& context);
    static std::optional<ProtectedPlaces::Match> alwaysProtected(const RemovalTarget& target, const Context& context);

    // The spellings of the fit base folders that may be links (~/.cache
    // leading to a hidden folder of the home): the only links below a root a
    // removal without the look's identity follows.
    static std::vector<std::string> followedBaseLinks(const Places& places);

    // The fixed roots: the allowed roots of every removal target of the
    // privileged helper, "/Users", "/Volumes", "/opt" and "/usr/local"
    // (through the system root), then their Linux counterparts: the folder
    // that holds the home folder, /var/cache, /var/log, /tmp and /var/tmp,
    // /etc/xdg/autostart and /etc/systemd/system.
    static std::vector<std::string> constantRoots(const Places& places);

    // The door's standard spelling of a path (DisposalFunnel::target): what
    // every spelling of the object it names comes to; none for a path that
    // is not absolute or holds a NUL.
    static std::optional<std::string> canonicalSpelling(std::string_view path, const Context& context);

    // The roots the path lies strictly below (never a root itself).
    static std::vector<std::string> rootsContaining(std::string_view path, const std::vector<std::string>& roots);

    // Bytes to credit, read just before the act: what leaves the disk with
    // the item (FreedBytes). A file or link frees its blocks only when it is
    // its data's last name; a folder frees the objects all of whose names lie
    // inside it (walked, each once); the estimate only when the folder cannot
    // be read. Removals of a batch run one after another, so the last name of
    // shared data is the one credited with it. The Trash lane credits what
    // it moves as before: the item's blocks, a folder's estimate.
    struct Measure {
        std::int64_t bytes = 0;
        ByteBasis basis = ByteBasis::unknown;
        bool dataStaysElsewhere = false;
    };
    static Measure measure(const Request& request, const RemovalTarget& target);

    static std::string_view name(Refusal refusal);

private:
    // Fills the verdicts a spelt target carries.
    static void judge(RemovalTarget& target, const Context& context);
};

}  // namespace vantry
