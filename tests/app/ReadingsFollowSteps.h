#pragma once

// The changes the readings property makes after launch, and its record of
// what the sources hold after them.
#include "app/InstalledSinceLaunch.h"
#include "model/EnergyMode.h"
#include "support/FlatpakStandIn.h"
#include "support/GenProperty.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry::readingsFollowPropertyTest {

using test::Installer;
using test::installerName;
using test::kInstallers;
using test::kLaterApps;
using test::laterAppName;

// What the machine's sources do after launch, as a person or another
// program would do it: a server starts or stops listening, power-profiles-
// daemon comes or goes, the desktop (not Vantry) sets a key, Vantry sets it,
// apt's lists are replaced, a login entry is written or removed, a page is
// opened, and a look again with nothing changed.
struct ListenerOpened { int port; };
struct ListenerClosed { int port; };
struct PortsPressed {};
struct DaemonStarted { bool withPerformance; };
struct DaemonStopped {};
struct VantryTurnsAnimationsOff {};
struct DesktopSetsAnimations { bool on; };
struct DesktopShowsHiddenFiles { bool on; };  // a file chooser's Ctrl+H
struct ListsReplaced { std::set<int> newer; };  // the fixture packages the lists offer a newer build of
struct LoginEntryWritten { int entry; };
struct LoginEntryRemoved { int entry; };
struct OpensAtLoginOpened {};
// `systemctl --user enable` or `disable` in a terminal: the unit's link in
// default.target.wants/, that folder made by the first enable and gone with
// the last link.
struct UnitEnabled { int unit; };
struct UnitDisabled { int unit; };
struct LookAgain {};
// An app installed or removed after launch, its entry where its installer puts it.
struct AppInstalled { Installer by; int app; };
struct AppRemoved { Installer by; int app; };
// The wired link of a private network namespace set up or down (down takes
// its routes with it), and a default route out of it added or removed.
struct LinkSet { bool up; };
struct LinkRouted { bool routed; };
// flatpak used in a terminal on the user's installation: an install, an
// update, an uninstall, a listing, or a build published at the remote.
struct FlatpakActed { test::flatpakacts::Act act; };
using Step = std::variant<ListenerOpened, ListenerClosed, PortsPressed, DaemonStarted, DaemonStopped,
                          VantryTurnsAnimationsOff, DesktopSetsAnimations, DesktopShowsHiddenFiles, ListsReplaced, LoginEntryWritten,
                          LoginEntryRemoved, OpensAtLoginOpened, UnitEnabled, UnitDisabled, LookAgain, AppInstalled,
                          AppRemoved, LinkSet, LinkRouted, FlatpakActed>;

inline constexpr int kDevelopmentPorts[] = {3000, 4200, 5173, 8000, 8080, 9229};
inline constexpr const char* kList = "/var/lib/apt/lists/deb.fixture.invalid_dists_stable_main_binary-amd64_Packages";
inline constexpr int kPackages = 2;
inline constexpr int kLoginEntries = 3;
inline std::string loginEntryName(int entry) { return "Later Sync " + std::to_string(entry); }
inline constexpr const char* kAppName = "vtt6app Fixture";
inline constexpr int kUnits = 2;
inline std::string unitName(int unit) { return "vantry-fixture-later-" + std::to_string(unit) + ".service"; }
inline std::set<std::string> unitNames(const std::set<int>& units) {
    std::set<std::string> names;
    for (int unit : units) names.insert(unitName(unit));
    return names;
}
inline std::string describe(const Step& step) {
    struct {
        std::string operator()(const ListenerOpened& s) { return "listen on " + std::to_string(s.port); }
        std::string operator()(const ListenerClosed& s) { return "stop listening on " + std::to_string(s.port); }
        std::string operator()(const PortsPressed&) { return "press the ports tool"; }
        std::string operator()(const DaemonStarted& s) {
            return s.withPerformance ? "start the daemon (three profiles)" : "start the daemon (two profiles)";
        }
        std::string operator()(const DaemonStopped&) { return "stop the daemon"; }
        std::string operator()(const VantryTurnsAnimationsOff&) { return "Vantry turns animations off"; }
        std::string operator()(const DesktopSetsAnimations& s) {
            return std::string("the desktop sets animations ") + (s.on ? "on" : "off");
        }
        std::string operator()(const DesktopShowsHiddenFiles& s) {
            return std::string("a file chooser ") + (s.on ? "shows" : "hides") + " hidden files";
        }
        std::string operator()(const ListsReplaced& s) {
            std::string text = "apt's lists replaced, newer:";
            for (int index : s.newer) text += " " + std::to_string(index);
            return text;
        }
        std::string operator()(const LoginEntryWritten& s) { return "write the login entry " + loginEntryName(s.entry); }
        std::string operator()(const LoginEntryRemoved& s) {
            return "remove the login entry " + loginEntryName(s.entry);
        }
        std::string operator()(const OpensAtLoginOpened&) { return "open Opens at login"; }
        std::string operator()(const UnitEnabled& s) { return "enable " + unitName(s.unit) + " in a terminal"; }
        std::string operator()(const UnitDisabled& s) { return "disable " + unitName(s.unit) + " in a terminal"; }
        std::string operator()(const LookAgain&) { return "look again with nothing changed"; }
        std::string operator()(const AppInstalled& s) {
            return "install " + laterAppName(s.by, s.app) + " (" + installerName(s.by) + ")";
        }
        std::string operator()(const AppRemoved& s) {
            return "remove " + laterAppName(s.by, s.app) + " (" + installerName(s.by) + ")";
        }
        std::string operator()(const LinkSet& s) { return s.up ? "set the link up" : "set the link down"; }
        std::string operator()(const LinkRouted& s) {
            return s.routed ? "route out of the link by default" : "remove the link's default route";
        }
        std::string operator()(const FlatpakActed& s) { return "flatpak: " + test::flatpakacts::describe(s.act); }
    } say;
    return std::visit(say, step);
}

inline rc::Gen<Step> steps() {
    using namespace rc;
    auto port = gen::elementOf(std::vector<int>(std::begin(kDevelopmentPorts), std::end(kDevelopmentPorts)));
    return gen::weightedOneOf<Step>({
        {3, gen::map(port, [](int p) -> Step { return ListenerOpened{p}; })},
        {2, gen::map(port, [](int p) -> Step { return ListenerClosed{p}; })},
        {3, gen::just<Step>(PortsPressed{})},
        {2, gen::map(gen::arbitrary<bool>(), [](bool b) -> Step { return DaemonStarted{b}; })},
        {2, gen::just<Step>(DaemonStopped{})},
        {2, gen::just<Step>(VantryTurnsAnimationsOff{})},
        {2, gen::map(gen::arbitrary<bool>(), [](bool on) -> Step { return DesktopSetsAnimations{on}; })},
        {2, gen::map(gen::arbitrary<bool>(), [](bool on) -> Step { return DesktopShowsHiddenFiles{on}; })},
        {2, gen::map(gen::container<std::vector<bool>>(kPackages, gen::arbitrary<bool>()),
                     [](const std::vector<bool>& offered) -> Step {
                         std::set<int> newer;
                         for (int index = 0; index < kPackages; ++index)
                             if (offered[static_cast<std::size_t>(index)]) newer.insert(index);
                         return ListsReplaced{std::move(newer)};
                     })},
        {2, gen::map(gen::inRange(0, kLoginEntries), [](int n) -> Step { return LoginEntryWritten{n}; })},
        {1, gen::map(gen::inRange(0, kLoginEntries), [](int n) -> Step { return LoginEntryRemoved{n}; })},
        {2, gen::just<Step>(OpensAtLoginOpened{})},
        {2, gen::map(gen::inRange(0, kUnits), [](int n) -> Step { return UnitEnabled{n}; })},
        {2, gen::map(gen::inRange(0, kUnits), [](int n) -> Step { return UnitDisabled{n}; })},
        {1, gen::just<Step>(LookAgain{})},
        {3, gen::map(gen::pair(gen::elementOf(std::vector<Installer>(std::begin(kInstallers), std::end(kInstallers))),
                               gen::inRange(0, kLaterApps)),
                     [](const std::pair<Installer, int>& app) -> Step { return AppInstalled{app.first, app.second}; })},
        {2, gen::map(gen::pair(gen::elementOf(std::vector<Installer>(std::begin(kInstallers), std::end(kInstallers))),
                               gen::inRange(0, kLaterApps)),
                     [](const std::pair<Installer, int>& app) -> Step { return AppRemoved{app.first, app.second}; })},
        {2, gen::map(gen::arbitrary<bool>(), [](bool up) -> Step { return LinkSet{up}; })},
        {2, gen::map(gen::arbitrary<bool>(), [](bool routed) -> Step { return LinkRouted{routed}; })},
        {3, gen::map(test::flatpakacts::acts(false), [](test::flatpakacts::Act act) -> Step { return FlatpakActed{act}; })},
    });
}

// What the sources hold, as the steps made them: the test's own record,
// never a reader's answer.
struct Truth {
    std::set<int> listening;
    std::optional<bool> daemonWithPerformance;  // running, with or without "performance"
    bool animationsOn = true;                   // the schema's default at the start
    bool vantryChanged = false;                 // Vantry's change is in its ledger
    bool hiddenShown = false;                   // the file chooser's default
    std::set<int> newer;
    std::set<std::string> loginEntries;
    // What Opens at login lists: read on opening, and after that as its
    // folders change.
    std::set<std::string> loginShown;
    bool loginRead = false;
    // The units linked into default.target.wants/, and what the list shows
    // enabled: read on opening, and after that as their folders change.
    std::set<int> unitsEnabled;
    std::set<std::string> unitsShownEnabled;
    // The apps installed after launch, by name.
    std::set<std::string> laterApps;
    // The namespace's wired link, and a default route out of it.
    bool linkUp = false;
    bool routed = false;
    // The stand-in flatpak's installations, remote and cache.
    test::flatpakacts::State flatpak;

    // Opens at login read now: it lists what its folders hold.
    void startupListRead() {
        loginRead = true;
        startupFoldersChanged();
    }
    // Once read, the list follows its folders.
    void startupFoldersChanged() {
        if (!loginRead) return;
        loginShown = loginEntries;
        unitsShownEnabled = unitNames(unitsEnabled);
    }
};

inline std::string describe(const Truth& truth) {
    std::string text = "listening on";
    for (int port : truth.listening) text += " " + std::to_string(port);
    text += truth.daemonWithPerformance ? (*truth.daemonWithPerformance ? ", the daemon with three profiles"
                                                                         : ", the daemon with two profiles")
                                        : ", no daemon";
    text += truth.animationsOn ? ", animations on" : ", animations off";
    if (truth.vantryChanged) text += " (Vantry wrote off)";
    text += truth.hiddenShown ? ", hidden files shown" : ", hidden files not shown";
    text += ", newer:";
    for (int index : truth.newer) text += " " + std::to_string(index);
    text += ", login entries:";
    for (const auto& name : truth.loginEntries) text += " " + name;
    text += ", units enabled:";
    for (int unit : truth.unitsEnabled) text += " " + unitName(unit);
    text += ", installed since launch:";
    for (const auto& name : truth.laterApps) text += " " + name;
    text += truth.linkUp ? (truth.routed ? ", the link up and routed" : ", the link up") : ", the link down";
    text += ", flatpak updates:";
    for (const auto& id : truth.flatpak.listed()) text += " " + id;
    return text;
}

// The packages the Updates page lists now, each as often as it lists it,
// and the count its subtitle and the Overview give.
struct UpdatesShown {
    std::multiset<std::string> listed;
    std::set<std::string> upToDate;
    std::size_t counted = 0;
    bool outdated = false;
    bool collecting = false;
    friend bool operator==(const UpdatesShown&, const UpdatesShown&) = default;
};

// What each screen should show for a truth.
inline std::vector<EnergyMode> expectedModes(const Truth& truth) {
    if (!truth.daemonWithPerformance) return {};
    if (*truth.daemonWithPerformance) return {EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower};
    return {EnergyMode::automatic, EnergyMode::lowPower};
}
// The link the vitals show: Ethernet while a default route goes out of the
// (wired, up) link, else none.
inline std::string expectedLink(const Truth& truth) { return truth.routed ? "Ethernet" : ""; }
// Vantry wrote off; its change is its own while the key still holds it.
inline std::size_t expectedVantryChanges(const Truth& truth) { return truth.vantryChanged && !truth.animationsOn ? 1 : 0; }


}  // namespace vantry::readingsFollowPropertyTest
