#pragma once

#include "disk/DiskFileListPreparation.h"

#include <QCoroTask>

#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

// The browser's preparation of its sections, run on the shared pool; the
// caller resumes on its own thread. A preparation whose stop was requested
// returns the empty result, which the browser discards.
QCoro::Task<PreparedFileList> prepareFileSectionsOffMain(std::vector<DiskFileSection> sections,
                                                         DiskFileSortOrder sortOrder, std::string query,
                                                         std::stop_token stop);

}  // namespace vantry
