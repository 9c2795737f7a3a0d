#include "clean/TimeMachineBackupStatus.h"

#include "base/Text.h"

#include <algorithm>

namespace vantry {

ProcessProbeResult timeMachineStatusFromOutput(std::string_view output) {
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        std::string line(trimmedView(output.substr(start, end - start)));
        start = end + 1;
        std::erase(line, '"');
        if (!line.starts_with("Running")) continue;
        std::string_view rest = trimmedView(std::string_view(line).substr(7));
        if (!rest.starts_with('=')) continue;
        rest = trimmedView(rest.substr(1), " ;");
        return rest == "1" ? ProcessProbeResult::running : ProcessProbeResult::notRunning;
    }
    return ProcessProbeResult::couldNotDetermine;
}

ProcessProbeResult timeMachineBackupStatus(CommandRunner& runner) {
    // Run as itself, never through a shell: where it is missing the runner answers absent.
    auto result = runner("/usr/bin/tmutil", {"status"}, 5.0);
    if (!result.succeeded()) return ProcessProbeResult::couldNotDetermine;
    return timeMachineStatusFromOutput(result.out);
}

ProcessProbeResult timeMachineBackupStatus() { return timeMachineBackupStatus(*systemCommandRunner()); }

}  // namespace vantry
