#pragma once

#include "removal/RemovalNotice.h"

#include "files/ScanScope.h"
#include "platform/ReadFailure.h"
#include "removal/DisposalFunnel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The Trash as the clean side empties it.
struct TrashCan {
    // An item the user's account could not remove; only an administrator can.
    struct Blocked {
        std::string path;
        std::int64_t bytes = 0;

        friend bool operator==(const Blocked&, const Blocked&) = default;
    };

    struct Result {
        std::int64_t freedBytes = 0;
        std::vector<Blocked> needsAdministrator;  // in listing order
        std::vector<std::string> failed;          // the system refused or failed the removal, in listing order
        // Kept back by the removal funnel (an entry that is, or leads to,
        // what no removal takes), in listing order.
        std::vector<std::string> refused;
        bool couldNotRead = false;                // the Trash folder itself could not be listed
        std::optional<ReadFailure> readFailure;   // why, when it could not
        std::vector<RemovalNotice::Item> went;    // what was deleted, in listing order
        // Trash folders left alone: the folder or its files/ is a symbolic
        // link (Trash::linkOnTheWay), so what it shows is someone else's.
        std::vector<std::string> linked;

        static const Result& unreadable();
        // Another Trash's emptying, added to this one's.
        void add(const Result& other);

        friend bool operator==(const Result&, const Result&) = default;
    };

    // Empties one Trash folder item by item through the removal funnel,
    // deleting for good, whatever bytes an entry's name holds: each item is
    // measured under the scope first and counts what the funnel read leaving
    // the disk. Items the funnel refuses are listed as refused, items whose
    // removal fails as failed; those that failed for want of write
    // permission need an administrator instead. The folder is read without
    // moving its access time where the user owns it. In a freedesktop Trash
    // the place table answers (the folder holding files/ and info/, or its
    // files/) each item's .trashinfo goes with it, and then every .trashinfo
    // of info/ whose item is gone, or that is a symbolic link (unlinked,
    // never followed), so info/ keeps only the info of items that stayed.
    // A missing folder empties to nothing; a Trash that is, or whose files/
    // is, a symbolic link is not emptied at all, and files/ is listed
    // without following a link. Blocks for the whole run.
    static Result empty(const std::string& folder, const ScanScope& scope);
    // The same through a funnel judging against the given places.
    static Result empty(const std::string& folder, const ScanScope& scope, const DisposalFunnel::Context& funnel);

    // A Trash whose files/ folder a removal left empty (the Disk page's
    // delete of everything in it) keeps no info file: each left in info/
    // goes as Empty Trash takes it. While any item stays, nothing is touched,
    // so an info file of no chosen entry stays with the rest.
    static void dropInfoOfEmptiedTrash(const std::string& itemsFolder, const DisposalFunnel::Context& funnel);
};

}  // namespace vantry
