#pragma once

#include "files/SharedObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantry {

// The allocated-size walk of several roots on one crew of threads: the
// blocks of every regular file below each root, a file of several names
// once (SharedNames), never through a link and
// never into a file system mounted inside. Folders, not roots, are shared
// out to the workers, so one huge root is spread over the threads as well as
// many small ones. Folders are opened through FolderDescent, so nothing is
// out of reach for being deep.
class SizeWalk {
public:
    struct Totals {
        std::int64_t bytes = 0;
        int files = 0;
        int unreadable = 0;  // unreadable folders and entries that could not be examined
    };

    struct Outcome {
        Totals totals;      // partial after a stop
        int error = 0;      // errno when the walk of the root could not begin at all
        bool begun = false;  // the root was looked at before any stop
        bool complete = false;  // measured to the end (or failed at once, with `error`)
        // The files of several names the totals hold (each once), so a sum
        // over several roots can hold each once too.
        SharedObjects shared;
    };

    struct Options {
        // Polled before every entry; may be called from any worker.
        std::function<bool()> stop;
        // After every 512 regular files of a root, with the totals so far
        // (files exactly the multiple). Reports of one root never overlap.
        std::function<void(std::size_t root, const Totals&)> every512Files;
        // When a root has been measured to the end, or its walk could not
        // begin (the outcome's error); not after a stop.
        std::function<void(std::size_t root, const Outcome&)> finished;
        // Threads, the caller among them; 0 is one per core, or only the
        // caller's when it already runs inside a parallel loop.
        std::size_t width = 0;
    };

    // One outcome per root, in root order. A root that is a regular file
    // counts as one file; a link or a special file counts nothing; a missing
    // root is one unreadable place. Errors are logged.
    static std::vector<Outcome> run(const std::vector<std::string>& roots, const Options& options);
};

}  // namespace vantry
