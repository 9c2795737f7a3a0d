#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vantry {

// Where the command-line tools are, looked up once per launch: the first
// question about a tool asks the system (blocking, so never on the main
// thread) and every later one is answered from memory. Thread-safe.
class ToolLocations {
public:
    // Answers the tool's path, "" when it is not installed.
    using Locate = std::function<std::string(std::string_view name)>;

    explicit ToolLocations(Locate locate) : locate_(std::move(locate)) {}

    std::string path(std::string_view name);
    bool exists(std::string_view name) { return !path(name).empty(); }

private:
    Locate locate_;
    std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> known_;
};

}  // namespace vantry
