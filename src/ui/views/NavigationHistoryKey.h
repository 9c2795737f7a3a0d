#pragma once

#include "ui/NavigationHistory.h"

#include <optional>

class QWidget;

namespace vantry {

// The environment entry that carries the navigation history to the page the
// main window shows. A widget outside every container that wrote it (other
// windows, panels) reads nothing.
class NavigationHistoryKey {
public:
    // Writes the entry for `container` and everything inside it. A value
    // whose titles equal the one already there is no change: its actions are
    // taken, but nothing below is told or redrawn. A real change reaches the
    // subtree as the kit's environment change.
    static void write(QWidget* container, std::optional<NavigationHistory> history);

    // The entry the nearest container around `widget` (itself included) wrote.
    static std::optional<NavigationHistory> read(const QWidget* widget);
};

}  // namespace vantry
