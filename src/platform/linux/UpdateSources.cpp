/*
 * Looks up the names and programs of update sources and finds which sources this machine has, all
 * from one fixed table. The scan takes its program finder as an argument; the overload without one
 * passes resolveProgram.
 */
#include "platform/UpdateSources.h"

#include "platform/CommandRunner.h"

#include <array>

namespace vantry {

namespace {

struct SourceRow {
    UpdateSource source;
    std::string_view name;
    std::string_view program;
};

// Rows must stand in the numeric order of UpdateSource, starting at 0, because the lookups use the
// enum's value as the index. The scan reports sources in this order too.
constexpr std::array<SourceRow, 4> kSources{{
    {UpdateSource::apt, "APT", "apt-get"},
    {UpdateSource::flatpak, "Flatpak", "flatpak"},
    {UpdateSource::snap, "Snap", "snap"},
    {UpdateSource::homebrew, "Homebrew", "brew"},
}};

}  // namespace

std::string_view updateSourceName(UpdateSource source) { return kSources[static_cast<std::size_t>(source)].name; }

std::string_view updateSourceProgram(UpdateSource source) {
    return kSources[static_cast<std::size_t>(source)].program;
}

std::vector<UpdateSource> presentUpdateSources(const std::function<bool(const std::string&)>& programFound) {
    std::vector<UpdateSource> present;
    for (const SourceRow& row : kSources) {
        if (programFound(std::string(row.program))) present.push_back(row.source);
    }
    return present;
}

std::vector<UpdateSource> presentUpdateSources() {
    return presentUpdateSources([](const std::string& program) { return resolveProgram(program).has_value(); });
}

}  // namespace vantry
