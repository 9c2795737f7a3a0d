#pragma once

class QThreadPool;

namespace vantry {

// Waits, up to the limit for each pool, until the work off the main thread
// has ended: at the end of the process, before the objects and statics that
// work reads go. False when some of it was still running.
bool drainBackgroundWork(int milliseconds);

// A pool of a long-lived object's own whose work the drain waits for too; it
// must live to the end of the process.
void drainAtExit(QThreadPool* pool);

}  // namespace vantry
