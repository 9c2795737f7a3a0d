#pragma once

// The switch lives in the view kit now (the apps pages use it too); this
// name still reaches it.
#include "ui/views/ToggleSwitch.h"
