#pragma once

#include <unistd.h>

#include <string>
#include <string_view>

namespace vantry::test {

// Every package, desktop entry, unit and file a fixture names where the
// machine keeps its own begins with this, so tests/support/fixture_leftovers.py
// can tell what a test left on the machine from what other programs put
// there. That script reads the prefix from this line.
inline constexpr std::string_view kFixturePrefix = "vantry-fixture-";

// "<prefix><stem>-<pid>": a name of this test process's own, fit for a
// Debian package (lower case, digits and dashes in `stem`).
inline std::string fixtureName(std::string_view stem) {
    return std::string(kFixturePrefix) + std::string(stem) + "-" + std::to_string(::getpid());
}

}  // namespace vantry::test
