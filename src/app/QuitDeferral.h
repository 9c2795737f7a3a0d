#pragma once

namespace vantry {

// Holds a quit while uninstall batches remove files. A quit asked for while
// a batch runs is answered "later"; the end of the last batch answers it.
// Plain state: the delegate shows the toast and ends the process.
class QuitDeferral {
public:
    enum class Reply { now, later };

    Reply requestQuit();
    void beginBatch() { ++batches_; }
    // True when this end answers a held quit: the app should quit now.
    bool endBatch();
    // The wait ran out: the held quit goes ahead with batches still counted.
    bool releaseHeldQuit();

    int batchesInFlight() const { return batches_; }
    bool quitHeld() const { return held_; }

private:
    int batches_ = 0;
    bool held_ = false;
};

}  // namespace vantry
