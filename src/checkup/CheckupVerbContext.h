#pragma once

#include "checkup/CheckupVerdict.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// What a verb may offer from here: the network page's flag, and whether the
// desktop has a panel for a settings pane.
struct CheckupVerbContext {
    bool networkEnabled = false;
    std::function<bool(SettingsPane)> canOpenPane;
    // This app can restart the computer here.
    bool canRestart = false;
};

namespace CheckupPageWording {

// The button label of a verb, or none when it offers nothing from here: a
// tune-up, reveal or none verb, a navigate verb to the network page while
// that page is off, a settings verb whose pane this desktop cannot open.
// Below the page's other words, so a report's export prints the same offer.
std::optional<std::string> verbLabel(const ActionVerb& verb, const CheckupVerbContext& context);

}  // namespace CheckupPageWording

}  // namespace vantry
