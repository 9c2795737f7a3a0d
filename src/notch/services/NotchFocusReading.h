#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace vantry {

class CommandRunner;

// Reads Do Not Disturb off the main thread (it may block for seconds) and
// hands the answer (nothing: unknown) back on the main thread: what the
// panel controller races against its 3 s limit.
std::function<void(std::function<void(std::optional<bool>)>)> notchFocusReader(std::shared_ptr<CommandRunner> runner);

}  // namespace vantry
