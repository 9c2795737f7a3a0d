/*
 * Looks up a tool's colour by name in one of two constant tables, one for package managers and one
 * for runtimes, and gives a named fallback kind when the name is not there.
 */
#include "helper/DeveloperToolColors.h"

#include <array>
#include <utility>

namespace vantry {

namespace {

struct Entry {
    std::string_view name;
    double red;
    double green;
    double blue;
};

constexpr std::array kPackageManagers{
    Entry{"npm", 0.8, 0.13, 0.13},    Entry{"yarn", 0.16, 0.5, 0.73},    Entry{"pnpm", 0.95, 0.62, 0.16},
    Entry{"bun", 0.97, 0.9, 0.8},     Entry{"homebrew", 0.96, 0.65, 0.13}, Entry{"brew", 0.96, 0.65, 0.13},
    Entry{"pip", 0.2, 0.37, 0.62},    Entry{"pipx", 0.2, 0.37, 0.62},    Entry{"cargo", 0.86, 0.45, 0.16},
    Entry{"gem", 0.7, 0.11, 0.11},
};

// A name may stand in both tables with different colours: bun is 0.97, 0.9, 0.8 above and 0.8,
// 0.72, 0.55 here.
constexpr std::array kRuntimes{
    Entry{"node", 0.3, 0.62, 0.31},  Entry{"python", 0.2, 0.4, 0.66},  Entry{"ruby", 0.8, 0.16, 0.13},
    Entry{"go", 0.0, 0.68, 0.8},     Entry{"rust", 0.85, 0.4, 0.18},   Entry{"java", 0.85, 0.32, 0.2},
    Entry{"php", 0.46, 0.36, 0.66},  Entry{"deno", 0.18, 0.18, 0.2},   Entry{"bun", 0.8, 0.72, 0.55},
    Entry{"elixir", 0.46, 0.3, 0.62},
};

template <std::size_t N>
ToolColour lookUp(const std::array<Entry, N>& table, std::string_view name, ToolColour::Kind fallback) {
    for (const auto& entry : table) {
        if (entry.name == name) return {ToolColour::Kind::rgb, entry.red, entry.green, entry.blue};
    }
    // The zeros are no colour here; the kind tells the view what to use. NPM in capitals ends up
    // here too, as the comparison is exact.
    return {fallback, 0, 0, 0};
}

}  // namespace

ToolColour packageManagerColor(std::string_view name) {
    return lookUp(kPackageManagers, name, ToolColour::Kind::systemGray);
}

ToolColour runtimeColor(std::string_view name) { return lookUp(kRuntimes, name, ToolColour::Kind::brand2); }

}  // namespace vantry
