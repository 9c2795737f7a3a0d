#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// What the main window tells the page it shows about going back and
// forward: the titles of the pages one step each way (localizable keys,
// resolved only when a label is composed; absent when there is nowhere to
// go) and the two steps. Two histories are equal when their titles are: the
// actions take no part, so a history rebuilt with new actions on every
// change of page refreshes nothing below it unless a title changed.
struct NavigationHistory {
    std::optional<std::string> backTitle;
    std::optional<std::string> forwardTitle;
    std::function<void()> goBack;
    std::function<void()> goForward;

    // Neither title: no back and forward control at all.
    bool isEmpty() const { return !backTitle && !forwardTitle; }

    friend bool operator==(const NavigationHistory& a, const NavigationHistory& b) {
        return a.backTitle == b.backTitle && a.forwardTitle == b.forwardTitle;
    }
};

}  // namespace vantry
