#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::test {

// Full paths of the entries of `folder` whose names start with `prefix`
// (what a store kept aside beside its file), sorted; links are not followed.
inline std::vector<std::string> entriesStartingWith(const std::string& folder, std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace vantry::test
