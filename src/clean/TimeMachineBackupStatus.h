#pragma once

#include "clean/ProcessProbeResult.h"
#include "platform/CommandRunner.h"

#include <string_view>

namespace vantry {

// Whether Time Machine is backing up now, from "tmutil status" run through
// /bin/sh with a 5-second time-out. A failing or missing tool, a time-out or
// an answer without a Running value cannot tell.
ProcessProbeResult timeMachineBackupStatus(CommandRunner& runner);
ProcessProbeResult timeMachineBackupStatus();

// The reading of tmutil's status text: the first line that, unquoted and
// trimmed, reads "Running = <value>;" decides; "1" is running.
ProcessProbeResult timeMachineStatusFromOutput(std::string_view output);

}  // namespace vantry
