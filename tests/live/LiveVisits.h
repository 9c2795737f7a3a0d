#pragma once

#include "live/LiveFixture.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// A visit: what a person does on one page or sheet of the base run, in a file
// of its own (tests/live/Visit<Topic>.cpp) that registers it with a static
// LiveVisitRegistration. After the base run each visit has a start of its
// own over a fresh home that every visit's `prepare` made, in name order, in
// the light scheme and (when `bothSchemes`) again in the dark. `--only
// visit:<name>` (or `--only visits`) runs just those, for a quick try.
struct LiveVisit {
    std::string name;
    // Adds to the home what the visit needs (files, entries, preferences).
    std::function<void(LiveFixture&)> prepare;
    // The steps; `scheme` is "light" or "dark", for the screenshots' folder.
    // A visit leaves the app as it found it: its sheets closed, a page shown.
    // A step it cannot do fails, naming the step, never passes with a note:
    // LiveRun::press finds a control by its accessible name and fails when
    // none shows, LiveRun::openPage fails when the page is not reached, and
    // LiveRun::need fails any other step that found nothing.
    std::function<void(LiveRun&, const std::string& scheme)> steps;
    bool bothSchemes = true;
    // Reads what the Installed page lists: no test's package may come or go
    // meanwhile, so the visit holds the package system shared for its start.
    bool readsInstalledApps = false;
    // A visit that shows the check itself fails: run only when named
    // (`--only visit:<name>`), never among the visits.
    bool onlyByName = false;
    // What the visit's own start adds to the app's environment, given the
    // home it starts in (a package state of its own through APT_CONFIG).
    std::function<void(QProcessEnvironment&, const std::filesystem::path& home)> environment;
    // The start runs in a package system of its own (vantry_live_packages):
    // a private mount namespace over copies of dpkg's database and layers of
    // /usr, /etc and the rest, as the tests' sandbox has them, with what the
    // launcher's `packageArguments` ask of it. Root only; skipped otherwise.
    QStringList packageArguments;
    // The start speaks AT-SPI on an accessibility bus of the session's
    // (LiveAccessibility), which the steps read through LiveRun::accessibility.
    bool accessibility = false;
    // The start finds a sound server of the session's own (LiveSoundServer)
    // at launch, which the steps reach through LiveRun::soundServer.
    bool soundServer = false;
    // The start finds a system bus of the session's own (LiveSession::
    // systemBusAddress) in place of none, for the steps to put a system
    // service's stand-in on.
    bool systemBus = false;
    // Adds to the app's system of its own, after it is made for this
    // visit's start alone (a battery, a sensor chip).
    std::function<void(const std::filesystem::path& system)> system;
};

std::vector<LiveVisit>& liveVisits();

// A visit's environment on the desktop `desktop`, as its session names it
// (XDG_CURRENT_DESKTOP).
inline std::function<void(QProcessEnvironment&, const std::filesystem::path&)> onDesktop(const QString& desktop) {
    return [desktop](QProcessEnvironment& environment, const std::filesystem::path&) {
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
    };
}

struct LiveVisitRegistration {
    explicit LiveVisitRegistration(LiveVisit visit) { liveVisits().push_back(std::move(visit)); }
};

// The registered visits by name; all but those run only by name when `only`
// is "visits", the one named by "visit:<name>", else none.
std::vector<const LiveVisit*> visitsNamed(const std::string& only);

}  // namespace vantry::live
