#pragma once

#include "platform/DesktopApplications.h"
#include "platform/LoginItem.h"

#include <vector>

namespace vantry::AppsScanner {

// The session's XDG autostart entries, one item per name (letter case
// ignored, the first wins), sorted by lower-cased name.
std::vector<LoginItem> listLoginItems(const DesktopApplications::Folders& folders);

}  // namespace vantry::AppsScanner
