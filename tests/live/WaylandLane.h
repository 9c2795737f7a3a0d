#pragma once

#include <QProcessEnvironment>

#include <filesystem>

namespace vantry::live {

class ActionRing;
class LiveReport;
class LiveSession;

// The app on Wayland (weston's headless compositor): `starts` starts to its
// first window, timed; then (with `pages`) one start in which every page, Ask included, is
// opened through the probe's page request (the check has no pointer or keys
// there), its map read and the page shot where the compositor gives a
// screenshot, in the light scheme and again in the dark. Crashes, hangs and
// named Qt warnings fail as on X11; so does a page not reached and a control
// with no accessible name. Screenshots and logs go under `out`; `extra` is
// added to every start's environment.
void waylandLane(LiveSession& session, ActionRing& ring, LiveReport& report, const std::filesystem::path& out,
                 int starts, bool pages, const QProcessEnvironment& extra);

// The main window maximised, restored and resized as its frame's title bar
// and border ask the compositor (xdg-toplevel requests, through the probe),
// each state and size read back as Qt reports them, and the maximised state
// and the size kept to the next start in the same home.
void waylandWindowStates(LiveSession& session, ActionRing& ring, LiveReport& report, const std::filesystem::path& out,
                         const QProcessEnvironment& extra);

}  // namespace vantry::live
