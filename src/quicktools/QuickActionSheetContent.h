#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What a quick-action sheet shows: an eyebrow, a headline with its detail,
// the things counted, the one fix with a line on what it does, a note on
// what the matter is, and a link out of it.
struct QuickActionSheetContent {
    struct Item {
        std::string id;
        std::string title;
        std::optional<std::string> detail;
        std::optional<std::string> value;
        std::optional<std::string> iconPath;
        std::optional<std::string> actionLabel;
        std::function<void()> action;
    };

    std::string title;
    std::string hero;
    std::optional<std::string> heroDetail;
    std::optional<std::string> itemsLabel;
    std::vector<Item> items;
    std::optional<std::string> actionLabel;
    std::string outcome;
    std::function<void()> action;
    // The fix cannot be undone: it is confirmed by a press held 1.4 s.
    bool actionHolds = false;
    std::optional<std::string> linkTitle;
    std::function<void()> link;
    std::string about;
    std::optional<std::string> aboutLabel;
};

}  // namespace vantry
