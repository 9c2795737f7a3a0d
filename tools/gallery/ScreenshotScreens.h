#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The screenshot verdict in its four states. The healthy one shows this
// machine's Pictures folder measured for real; the failed one a folder that
// is not there.
std::vector<Screen> screenshotScreens();

}  // namespace vantry
