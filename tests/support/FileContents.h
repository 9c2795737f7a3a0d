#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vantry::test {

// What the file at `path` holds, links followed; "<missing>" when it cannot
// be opened, so a check against expected bytes names what went wrong.
inline std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vantry::test
