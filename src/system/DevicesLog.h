#pragma once

#include "platform/Log.h"

namespace vantry {

// The log channel of the accessory battery reader: subsystem
// "com.dunmarrow.vantry", category "devices". Made once on first use; any
// thread may write to it.
const Log& devicesLog();

}  // namespace vantry
