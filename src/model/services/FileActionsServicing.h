#pragma once

#include <string>
#include <vector>

namespace vantry {

// What a view asks to show a file or hand its text on: show paths in the
// desktop's file manager, put text on the clipboard. Any feature's views
// reach it through the container without knowing which service answers.
// Returns at once. Main thread only.
class FileActionsServicing {
public:
    virtual ~FileActionsServicing() = default;

    virtual void revealInFinder(const std::vector<std::string>& paths) = 0;
    virtual void copyToPasteboard(const std::string& text) = 0;
    // The same for a secret value: the clipboard entry is marked secret so
    // clipboard managers keep no history of it.
    virtual void copySecretToPasteboard(const std::string& text) = 0;
};

}  // namespace vantry
