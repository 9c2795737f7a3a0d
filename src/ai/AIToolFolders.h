#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The AI tools' own folders under the home folder, in the order they are
// visited, each written with a leading and trailing slash ("/.claude/").
const std::vector<std::string_view>& aiToolFolderEntries();

// One tool folder as a walk uses it.
struct AIToolFolder {
    std::string path;  // the home folder joined with the trimmed entry
    std::string tool;  // the last component, a leading "." dropped, first letter upper-cased
    friend bool operator==(const AIToolFolder&, const AIToolFolder&) = default;
};

// Every entry joined to the home folder, in table order.
std::vector<AIToolFolder> aiToolFolders(const std::string& home);

}  // namespace vantry
