#pragma once

#include <string>

namespace vantry {

// What the developer pages ask of the tools service. Both openings return
// at once; the opening itself runs in the background and ends in a toast.
// Main thread only.
class ToolsServicing {
public:
    virtual ~ToolsServicing() = default;

    // Opens a file or folder ("~" is the home folder) in the user's editor.
    virtual void openInEditor(const std::string& path) = 0;
    // Opens a file with the cursor on a line, where the editor's own tool can.
    virtual void openInEditorAtLine(const std::string& path, long line) = 0;
};

}  // namespace vantry
