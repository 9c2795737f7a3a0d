#pragma once

#include "platform/Log.h"

namespace vantry {

// The log channels that files of several areas write to, one of each,
// made on first use; any thread may write to them. Each is named by its
// category.
const Log& appsLog();
const Log& daemonLog();
const Log& diskLog();
const Log& helperLog();
const Log& leftoversLog();
const Log& notchLog();
const Log& processLog();
const Log& shortcutsLog();
const Log& systemLog();
const Log& updatesLog();

}  // namespace vantry
