#pragma once

#include "platform/Log.h"

namespace vantry {

// The log of the clean feature's service, runs, ledgers and scheduled clean
// (category "clean").
const Log& cleanLog();

}  // namespace vantry
