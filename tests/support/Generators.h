#pragma once

// The generators rules are proved with, and the way properties run (one
// fixed seed, at least a thousand cases, the seed printed on failure).
#include "support/GenActSequences.h"
#include "support/GenLocales.h"
#include "support/GenNames.h"
#include "support/GenPathSpellings.h"
#include "support/GenProcessTables.h"
#include "support/GenProperty.h"
#include "support/GenReadingOrders.h"
#include "support/GenToolEndings.h"
#include "support/GenTrees.h"
#include "support/GenWindowSizes.h"
