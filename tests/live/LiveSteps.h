#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;
struct MappedWidget;
struct ScreenMap;
struct LiveFixture;

// The scripted road a person takes, one step at a time over a started app.
// Each step survives the app ending under it (noted, started again).
namespace steps {

// Starts the app again and again until its first window: the times printed.
void manyStarts(LiveRun& run, const LiveFixture& fixture, int count);
// Prints how many of `count` starts reached a window and how fast.
void reportStarts(std::vector<double> seconds, int count);
// The pointer rests over each card of the page shown while its readings
// land (a view rebuilt under a resting pointer gets synthetic enter and leave).
void restOverCards(LiveRun& run);
// Every sidebar page and Ask, a screenshot of each under <scheme>/; with
// buttons, every visible button clicked and what it opened shot and dismissed.
void everyPage(LiveRun& run, const std::string& scheme, bool withButtons);
// Checkup: each card and row on screen opened in turn; the sheet it opens
// must settle painted (its area not one flat colour), then Escape closes it.
void checkupSheets(LiveRun& run);
// Network during a download: a curl run as the app's user fetches from a
// server of the check's own over loopback while the Network page shows (shot
// as network-during-transfer.png).
void networkDuringTransfer(LiveRun& run);
// Ask, reached as a person reaches it, from the Overview's "Ask Vantry";
// false, with a failure, when it does not show.
bool openAsk(LiveRun& run);
// A question typed into Ask's field and sent; its answer left to arrive.
void askQuestion(LiveRun& run, const QString& question);
// The desktop turns dark (or light) through the portal.
void flipScheme(LiveRun& run, bool dark);
// The window iconified by the window manager and shown again.
void iconifyAndShow(LiveRun& run);
// Clicks and keys at random for a while; presses stay shorter than a hold.
void randomPass(LiveRun& run, std::uint32_t seed, int seconds);
// What a variant's one short extra start does: its pages, each briefly.
void shortVisit(LiveRun& run);
// Presses whichever of the named buttons shows, again and again until none
// does (a welcome's "Continue"s); at most `rounds` presses, and a failure
// when there was none to press.
void clickThrough(LiveRun& run, const std::vector<QString>& labels, int rounds);

// All Files as a person first reaches it: Explore, a scan of the disk when
// none was made ("Scan /"), the home after it and its "Browse". False, with
// a failure, when a step cannot be done.
bool openAllFiles(LiveRun& run);

// The enabled widget of the main window that `match` takes, scrolled into
// view with the wheel over the window (a page taller than the window, where
// fonts or content push it below the edge); null when `notches` do not
// bring it. `map` holds the reading it points into.
const MappedWidget* scrollTo(LiveRun& run, std::optional<ScreenMap>& map,
                             const std::function<bool(const MappedWidget&)>& match, int notches = 10);

// Clean's review, on the Clean page: the look a person starts with "Look
// Around" (or the one launch ran) to its "Look Again", waited for; false,
// with a failure, when it does not come.
bool cleanReview(LiveRun& run, int waitMilliseconds);

// Fails once for each text the app painted cut where no cut is declared, or
// taller than its box, that `known` has not seen in this scheme; `view`
// names what was on screen.
void reportMisfits(LiveRun& run, const std::string& view, std::set<QString>& known);
// Clicks the enabled control on screen whose accessible name is `label`;
// false when none shows (LiveRun::press fails instead).
bool clickLabelled(LiveRun& run, const QString& label);
// The same for a toolbar control, which a narrow bar may have sent to its
// "More" menu: there it is chosen from the menu, as a person would.
bool clickInToolbar(LiveRun& run, const QString& label);

// The longest press the random pass makes, well under any hold.
constexpr int kLongestRandomPress = 200;

}  // namespace steps

}  // namespace vantry::live
