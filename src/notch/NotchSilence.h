#pragma once

#include <optional>
#include <string_view>

namespace vantry {

// Why the panel says nothing.
enum class NotchSilence { panelOff, focusOn, popoverOpen, screenClaimed, noMenuBarScreen };

// The line logged for a silence.
std::string_view notchSilenceLine(NotchSilence silence);

// What is weighed before the panel may speak, read at the moment of deciding.
struct NotchFacts {
    bool panelEnabled = true;
    std::optional<bool> focus;  // nothing when Do Not Disturb could not be read
    bool popoverOpen = false;
    bool screenClaimed = false;  // the active window is full screen there
    bool screenMirrored = false;
    bool hasMenuBarScreen = true;

    // The first reason that holds, in this order; nothing: the panel speaks.
    // An unread Focus never silences.
    std::optional<NotchSilence> silence() const;
};

}  // namespace vantry
