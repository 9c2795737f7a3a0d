#pragma once

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace vantry {

struct ProfileAction;
struct RowAction;

// Show in Files is offered only where a file manager answers; elsewhere the
// control stays, unavailable, and says why. Every menu item and button
// titled "Show in Files" goes through these.

// Why it cannot be offered now ("No file manager is installed"); nothing
// where it can.
std::optional<QString> revealUnavailable();

// Adds "Show in Files" to the menu: an item that runs `act`, or a disabled
// one whose title says why not ("Show in Files — no file manager is
// installed").
QAction* addRevealAction(QMenu& menu, std::function<void()> act);

// The same for a control already made: disabled where nothing answers,
// its tool tip and accessible description saying why.
void offerReveal(QWidget& control);
// A menu item already added: disabled, its title saying why.
void offerReveal(QAction& item);
// A row's icon: its help says why, and a press does nothing.
void offerReveal(RowAction& action);
// A profile's action: its label says why, and a press does nothing.
void offerReveal(ProfileAction& action);

}  // namespace vantry
