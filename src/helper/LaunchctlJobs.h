#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class CommandRunner;

// Why the loaded jobs could not be read.
struct LoadedJobError {
    enum class Kind { launchctlFailed, launchdReportedNothing } kind = Kind::launchctlFailed;
    std::int32_t exit = 0;  // launchctlFailed only
    friend bool operator==(const LoadedJobError&, const LoadedJobError&) = default;

    std::string userMessage() const;
};

// The launchd jobs loaded right now, read without privileges.
class LoadedJobReading {
public:
    virtual ~LoadedJobReading() = default;
    // Labels of the user's own domain.
    virtual std::expected<std::vector<std::string>, LoadedJobError> loadedLabels() = 0;
    // Program paths of every job of every domain.
    virtual std::expected<std::vector<std::string>, LoadedJobError> programPaths() = 0;
    // Labels of every domain.
    virtual std::expected<std::vector<std::string>, LoadedJobError> domainLabels() = 0;
};

// Reads "launchctl list" and "launchctl dumpstate"; the dump runs at most
// once per reader after it succeeded (callers of one reader wait for it).
class LaunchctlJobs final : public LoadedJobReading {
public:
    explicit LaunchctlJobs(std::shared_ptr<CommandRunner> commands);

    std::expected<std::vector<std::string>, LoadedJobError> loadedLabels() override;
    std::expected<std::vector<std::string>, LoadedJobError> programPaths() override;
    std::expected<std::vector<std::string>, LoadedJobError> domainLabels() override;

    static std::vector<std::string> parseList(std::string_view output);
    static std::vector<std::string> parseProgramPaths(std::string_view dump);
    static std::vector<std::string> parseDomainLabels(std::string_view dump);

private:
    std::expected<std::string, LoadedJobError> dumpstate();

    std::shared_ptr<CommandRunner> commands_;
    std::mutex lock_;
    std::optional<std::string> cache_;
};

struct LoadedJobInventory {
    std::set<std::string> labels;
    std::set<std::string> programPaths;
    friend bool operator==(const LoadedJobInventory&, const LoadedJobInventory&) = default;
};

// The labels of the user's domain and of every domain together, and the
// absolute program paths. A failure of the domain labels alone is not one.
std::expected<LoadedJobInventory, LoadedJobError> loadedJobInventory(LoadedJobReading& reader);

}  // namespace vantry
