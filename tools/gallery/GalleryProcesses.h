#pragma once

#include <string>

namespace vantry {

// Writes the process table of the gallery's computer under `proc`: its
// apps' programs (at `root`'s usr/bin), a coding agent and the development
// server it started, its user's shell and the session's own manager, each
// with the memory it holds, all of them the user's (`uid`) but the init.
// `turn` 0 and 1 are two readings a moment apart: the processor counters
// of the second are ahead of the first's, so a scan of both measures shares.
void writeGalleryProcesses(const std::string& proc, const std::string& root, const std::string& home, unsigned uid,
                           int turn);

}  // namespace vantry
