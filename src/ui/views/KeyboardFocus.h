#pragma once

namespace vantry {

// How the app follows the keyboard beside each control's own keys, in one
// place for every window, once `follow` watches the application's events
// (the app does from its start):
// - whether the focus is to be seen: from a key press (a bare modifier
//   aside) or a focus moved by Tab or a shortcut, until a pointer press, as
//   GTK shows it; the focus ring (`FocusRing`) draws then;
// - a menu opened from the keyboard puts its first item under the focus,
//   so Return or the arrows go on from there, and a popup of the app's own
//   its first control (Escape closes either, as Qt's popups close);
// - a control that gets the focus back from a menu or popup that closed
//   (Escape) is said to have it again, so a screen reader follows;
// - which control of a pane had the focus last (`FocusPanes`), and a
//   control the keyboard moves to scrolled into view (`FocusPanes::reveal`);
// - a scroll area takes no focus of its own (what it holds does): no stop
//   that shows nothing.
namespace KeyboardFocus {

// Watches every event of the application from now on (once; later calls do nothing).
void follow();

bool focusVisible();
// Sets it as a key or a pointer press would, and rings the focus again.
void setFocusVisible(bool visible);

}  // namespace KeyboardFocus

}  // namespace vantry
