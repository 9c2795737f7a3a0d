#pragma once

#include "disk/ProtectedFolder.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <stop_token>
#include <vector>

namespace vantry {

// The protected-folder survey for the permission page: on the background
// lane's user-initiated threads (the page waits for it), never on the main
// thread, and back on the caller's thread with the rows. A stop requested
// through `stop` ends the walks early and answers nothing. `places` must
// outlive the survey.
QCoro::Task<std::optional<std::vector<ProtectedFolder>>> surveyProtectedFolders(const Places& places,
                                                                                std::stop_token stop);

}  // namespace vantry
