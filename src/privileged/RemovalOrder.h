#pragma once

#include "platform/FileWriteError.h"
#include "platform/RemovalTarget.h"
#include "privileged/SafeRemoval.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class Places;

// One removal the app's removal funnel has judged and planned, carried out
// below it in one trip: the descent to the item's parent, the note of the
// app's own change, the act (an unlink, or a move through the Trash), the
// read-back of what the disk then shows, and, for an item lying directly in
// a Trash's files/ folder, its info file, removed the same way once the item
// has left. Nothing here judges a path by rule: every refusal of that kind
// was made above, at the door.
//
// The daemon never carries out an order: it removes through
// SafeRemoval::remove alone and never moves anything to a Trash.
struct RemovalOrder {
    enum class Lane { permanent, toTrash };

    // An item and where its descent starts.
    struct Step {
        const RemovalTarget* target = nullptr;
        SafeRemoval::Start start;
    };

    // What the disk showed once the act said it was done.
    enum class Seen {
        gone,              // nothing at the item's path
        inTrash,           // nothing at its path, and the item at its place in the Trash
        stillInItsFolder,  // the move said done, yet the held parent still holds the name
        stillAtItsPath,    // the path as given still names something
        notInTheTrash,     // gone from its path, but not at its place in the Trash
    };

    struct StepReport {
        // Where the descent or the act failed; NotFound when nothing was
        // there any more.
        std::optional<SafeRemoval::Failure> failure;
        // With EscapedRoot: the component is a symbolic link as it stands
        // now (one that was always there rather than one swapped in).
        bool linkOnTheWay = false;
        // The Trash's own refusal of the move.
        std::optional<FileWriteError> trashError;
        Seen seen = Seen::gone;
        // After a move: the item's entry in the Trash's files/ folder and
        // its info file (empty when none was found).
        std::string trashItem;
        std::string trashInfo;
        // After a folder's removal stopped at a mount (EXDEV, or EBUSY for a
        // mounted file): the mount points that still lie inside it, as the
        // mount table reads now, and what the folder would still free, read
        // through its held parent (none when it could not be read).
        std::vector<std::string> mountsInside;
        std::optional<std::int64_t> stillFrees;

        // Gone, in the Trash, or found gone already: what lets an item's
        // info file go with it.
        bool left() const;
    };

    struct Report {
        StepReport item;
        // Only when an info file was ordered and the item left.
        std::optional<StepReport> info;
    };

    // None when the door found nothing at the item's place.
    std::optional<Step> item;
    Lane lane = Lane::permanent;
    // The place table the Trash lane moves by.
    const Places* places = nullptr;
    // The item's info file: a regular file at the door, removed for good.
    std::optional<Step> info;

    Report carryOut() const;
};

}  // namespace vantry
