#pragma once

#include "base/Dates.h"

#include <map>
#include <string>
#include <vector>

namespace vantry {

// When each executable was last started, by its access time: known only when
// its file system keeps access times and it was read after it was last
// written (links followed to the file itself). Executables never started
// since they were written, unreadable ones and those on noatime file systems
// are left out.
std::map<std::string, Date> executableLastUse(const std::vector<std::string>& executables);

}  // namespace vantry
