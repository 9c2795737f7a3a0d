#pragma once

#include "platform/ProcessControl.h"

namespace vantry {

// The programs this app started again for the user (the last quit memory
// hog). They are launched detached, so their parent is the service manager,
// exactly as an orphan's is; the orphan rule asks here so that such a program
// is never called a leftover for that reason alone. Process-wide; any thread.
// Only the token the launch answered is remembered: a pid that later names
// another process is not covered.
void noteRelaunched(const ProcessToken& process);
bool wasRelaunched(const ProcessToken& process);

}  // namespace vantry
