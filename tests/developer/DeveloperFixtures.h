#pragma once

#include "developer/DeveloperStorage.h"
#include "developer/GlobalPackages.h"
#include "platform/CommandRunner.h"

#include <map>
#include <string>
#include <string_view>

namespace vantry::test {

// A sizer answering from a table of path to gigabytes; 0 for anything else.
inline MeasureGB sizes(std::map<std::string, double> table) {
    return [table](const std::string& path) {
        auto found = table.find(path);
        return found == table.end() ? 0.0 : found->second;
    };
}

// A tool finder answering from a table of name to path; empty for anything else.
inline LocateTool present(std::map<std::string, std::string> tools) {
    return [tools](std::string_view name) {
        auto found = tools.find(std::string(name));
        return found == tools.end() ? std::string() : found->second;
    };
}

// A command's answer: `out` on standard output and the given exit status.
inline ShellResult printed(std::string out, int exit = 0) { return ShellResult{std::move(out), "", exit}; }

}  // namespace vantry::test
