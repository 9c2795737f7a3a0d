#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class CommandRunner;

// The local Time Machine snapshots of a volume, read from tmutil without
// privileges (nothing on a system without tmutil).
namespace LocalSnapshots {

struct Snapshot {
    std::string name;
    std::optional<std::chrono::system_clock::time_point> taken;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Never fails: a tool that is missing, fails or runs past 120 s gives none.
std::vector<Snapshot> list(CommandRunner& commands, const std::string& volumePath);
std::vector<Snapshot> parse(std::string_view output);
// The moment in a "com.apple.TimeMachine.yyyy-MM-dd-HHmmss[.local]" name, in
// the system's time zone.
std::optional<std::chrono::system_clock::time_point> takenDate(std::string_view name);

}  // namespace LocalSnapshots

}  // namespace vantry

template <>
struct std::hash<vantry::LocalSnapshots::Snapshot> {
    std::size_t operator()(const vantry::LocalSnapshots::Snapshot& snapshot) const noexcept;
};
