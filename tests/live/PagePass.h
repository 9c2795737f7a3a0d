#pragma once

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// One page as the base run takes it: opened, shot, each of its tabs (a
// switch's segments) opened and shot, what it shows read for misfits, and
// its buttons pressed, each judged by what it changed.
namespace steps {

// A control whose press changes nothing a person or the app can tell, by
// design: its page ("" on every page), its accessible name or its class
// (without namespace), and why; with `whileChosen`, only while it shows
// chosen (selected) before the press.
struct InertControl {
    const char* page;
    const char* name;
    const char* reason;
    bool whileChosen = false;
};
const std::vector<InertControl>& inertControls();

// Buttons the driver leaves alone: they end the app, which another step does.
bool endsTheApp(const QString& label);

// What one page pass shares with the next: the time left for buttons (ms;
// none when the pass only looks) and the misfits already said this scheme.
struct PassBudget {
    qint64 pool = 0;
    bool withButtons = false;
    std::set<QString> knownMisfits;
};

// The page opened by its sidebar row and shot as <scheme>/<page>.png; each
// tab of each switch on it pressed by name, shown selected and shot as
// <scheme>/<page>--<tab>.png (tabs a tab shows, one level down, too), then
// the first tab again; each view's misfits fail once. A tab that cannot be
// pressed or does not show fails as a step. With buttons, then, every
// enabled button of the page and of each tab in turn is pressed: what it
// opens is shot (sheets/<page>--<button>.png), read and dismissed; a press
// that changed nothing (no state, no screen, no sheet, no focus) once the
// app has settled fails unless inertControls() declares it. Returns whether
// the page showed; `pagesLeft` shares the pool.
bool pagePass(LiveRun& run, const QString& page, const std::string& scheme, PassBudget& budget, std::size_t pagesLeft);

// The sidebar's own buttons (feedback, settings), as the page's are pressed.
void sidebarButtons(LiveRun& run, const QString& page, qint64 pool);

}  // namespace steps

}  // namespace vantry::live
