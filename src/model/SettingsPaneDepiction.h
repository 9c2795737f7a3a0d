#pragma once

#include <string>
#include <vector>

namespace vantry {

// A settings window as the app shows it before sending the user there: its
// sidebar with one entry highlighted, the pane's title and explanation, and
// a list of `rows` apps of which `vantryRow` is this app.
struct SettingsPaneDepiction {
    std::vector<std::string> sidebar;
    int selected = 0;
    std::string title;
    std::string blurb;
    int rows = 0;
    int vantryRow = 0;
    friend bool operator==(const SettingsPaneDepiction&, const SettingsPaneDepiction&) = default;
};

}  // namespace vantry
