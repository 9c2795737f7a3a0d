/*
 * Runs generated sequences of changes against real services and checks after each step that the
 * screens' readings match their sources. The fixture wires the services to one shared model, over
 * sources the test can alter: a private bus, a /proc and socket table, an apt root, a home folder
 * and a network namespace. Each step changes a source and records the same change in a Truth.
 * settleAndCompare then spins the event loop until the model agrees with that Truth or a time
 * limit passes, and returns the differences as text. SetUp must finish all its start functions
 * first, and TearDown takes the services down before their sources.
 */
#include "app/InstalledSinceLaunch.h"
#include "app/ListingNetwork.h"
#include "app/ReadingsFollowSteps.h"
#include "apps/AppsServiceTestSupport.h"
#include "helper/PowerProfilesStandIn.h"
#include "network/NetworkFixtures.h"

#include "app/services/VantryModel.h"
#include "apps/UpdateEntries.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "helper/services/EnergyService.h"
#include "model/services/AppServices.h"
#include "model/services/MemoryState.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/NetworkPathFollow.h"
#include "system/services/VitalsState.h"
#include "network/services/NetworkService.h"
#include "network/services/NetworkTabState.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "quicktools/services/QuickToolActs.h"
#include "quicktools/services/QuickToolsService.h"
#include "support/FakeCommandRunner.h"
#include "support/FileContents.h"
#include "support/FixtureAptState.h"
#include "support/GenProperty.h"
#include "support/HoldingRunner.h"
#include "support/FakeAwakeLauncher.h"
#include "support/PrivateNetwork.h"
#include "support/RouteActs.h"
#include "support/TestEnvironment.h"
#include "tweaks/DesktopSession.h"
#include "tweaks/services/SystemServices.h"
#include "tweaks/views/DesktopSystemView.h"
#include "ui/views/KitEnvironment.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <variant>

namespace vantry {
namespace readingsFollowPropertyTest {
namespace {

using V = PreferenceValue;
using test::packagedApp;
using test::Installer;
using test::laterAppName;

// The sources under one roof: the desktop's real gsettings and dconf on a
// private session bus (which also carries the stand-in power profile daemon),
// a /proc and a socket table of the test's own, and apt over a root of its own.
class ReadingsFollow : public desktopsession::DesktopSession {
protected:
    // The base brings up the private bus and the settings store that the start functions use, so
    // it goes first. The connection is needed by startEnergy and startTweaks, and the services
    // struct is filled in along the way for the views and tools that read it. A new source belongs
    // before the service that reads it.
    void SetUp() override {
        DesktopSession::SetUp();
        // A skip or a fatal assertion in the base's SetUp returns only from that function, so its
        // result has to be asked for here. Without this the rest would run with no bus to connect
        // to.
        if (IsSkipped() || HasFatalFailure()) return;
        if (::access("/usr/bin/apt", X_OK) != 0) GTEST_SKIP() << "apt is not installed";
        test::ensureApp();
        // The connection has a name of its own in Qt's registry. TearDown must pass the same name
        // to disconnectFromBus, or the registry would keep a connection to a bus that has gone.
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus->address(), "readings-follow"));
        ASSERT_TRUE(connection->isConnected());
        startNetwork();
        startEnergy();
        startTweaks();
        startUpdates();
        startPath();
        later.start();
        if (HasFatalFailure()) return;
    }

    // GoogleTest calls this after a skipped or failed SetUp too, so any of the pointers may still
    // be null; reset() accepts that. Users go before what they use: the tools service before the
    // system services whose tweaks and finder it points to, and the energy service before its
    // daemon and the bus connection.
    void TearDown() override {
        later.stop();
        // The watch sends its signal to the follower, so it is taken away first and no link change
        // can arrive while the follower is being torn down.
        pathWatch.reset();
        pathFollow.reset();
        // The route acts were made on the namespace's own thread in startPath, and they are
        // destroyed on that same thread.
        net.run([&] { acts.reset(); });
        if (apt) apt->release();
        coordinator.reset();
        harness.release();
        ledgerView.reset();
        quickTools.reset();
        system.reset();
        energy.reset();
        daemon.reset();
        network.reset();
        listing.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus("readings-follow");
        systemRoot.reset();
        DesktopSession::TearDown();
    }

    // The ports: a /proc of the test's own whose processes hold listeners
    // of the kernel's table the test writes.
    void startNetwork() {
        // Two separate /proc trees are in use. The usage scanner gets kernelProc, which no step
        // writes to, while the listeners' processes are written to proc, the one named in
        // parts.procRoot. The ports therefore come from table() and proc alone, and the traffic
        // scanner has nothing to add.
        NetworkServiceParts parts;
        parts.network = &model.network();
        parts.process = &model.process();
        NstatNetworkSource::Options options;
        options.uid = ::getuid();
        options.procRoot = kernelProc.root();
        options.countersProcRoot = kernelProc.root();
        options.machineAddresses = [] { return std::vector<MachineAddress>{}; };
        parts.scanner = std::make_shared<NetworkUsageScanner>(
            std::make_shared<NstatNetworkSource>(std::make_unique<test::FakeSocketKernel>(), std::move(options)));
        parts.reverseDNS = std::make_shared<ReverseDNS>(1, [](const std::string&) { return std::string(); });
        parts.dashboardVisible = [] { return true; };
        parts.desktopSection = [] { return DesktopSection::dashboard; };
        parts.features = [] { return std::set<FeatureFlag>{}; };
        parts.procRoot = proc.root();
        // The service calls back for the table at each reading, so a port opened or closed by a
        // step is in the next answer without rebuilding anything.
        parts.tcpSockets = [this] { return table(); };
        network = std::make_unique<NetworkService>(std::move(parts));
        listing = std::make_unique<ListingNetwork>(*network);
        services.network = listing.get();
    }
    std::optional<std::vector<TcpSocketEntry>> table() {
        // Returns a copy made under the lock, so the caller can walk its table while listen or
        // stopListening changes the original. Every access to entries takes this mutex.
        std::lock_guard lock(tableMutex);
        return entries;
    }
    void listen(int port) {
        // The pid is worked out from the port so that stopListening can find the process again
        // without a map: 8080 gives 4000 + 80 + 8 = 4088, and its inode is 78080. Ports used
        // together must differ in that sum; 3005 and 8000 would both give 4008. A change to the
        // formula has to be made in stopListening as well.
        const auto pid = static_cast<std::int32_t>(4000 + port % 1000 + port / 1000);
        const auto inode = static_cast<std::uint32_t>(70000 + port);
        // The process is written before its socket joins the table, so a reading that sees the
        // socket already finds an owner holding its inode.
        proc.process(pid, ::getuid(), 900 + static_cast<std::uint64_t>(port), {inode});
        proc.command(pid, "server" + std::to_string(port));
        std::lock_guard lock(tableMutex);
        if (!entries) entries.emplace();
        entries->push_back(TcpSocketEntry{false, true, "127.0.0.1", static_cast<std::uint16_t>(port), "0.0.0.0", 0,
                                          inode, ::getuid()});
    }
    void stopListening(int port) {
        // Uses the same pid formula as listen. The process goes first and the table entry after
        // it, and only entries with this local port are erased.
        proc.end(static_cast<std::int32_t>(4000 + port % 1000 + port / 1000));
        std::lock_guard lock(tableMutex);
        if (entries)
            std::erase_if(*entries, [&](const TcpSocketEntry& entry) { return entry.localPort == port; });
    }
    // A press of the ports tool: the ports it ends, or none when it says nothing listens.
    std::optional<std::vector<std::string>> pressPorts() {
        // The tool answers through a callback, so this waits in the event loop until told is
        // filled. The press goes through performQuickTool with the same model and services as the
        // other readings, and the names it reports are later compared with the truth's ports as
        // text.
        std::optional<QuickToolOutcome> told;
        const QuickToolModel tools{model.quickTools(), model.network(), model.devices(), [] { return std::string("pc"); }};
        performQuickTool(QuickToolID::ports, tools, &services, [&](const QuickToolOutcome& outcome) { told = outcome; });
        // The marker cannot equal a list of port numbers or the empty answer, so a press that is
        // not answered within five seconds shows up in the comparison as a readable difference
        // instead of passing as "nothing listens".
        if (!QTest::qWaitFor([&] { return told.has_value(); }, 5'000)) return std::vector<std::string>{"(no outcome)"};
        if (told->kind != QuickToolOutcome::Kind::did) return std::nullopt;
        return told->names;
    }

    // The service is given the private session bus in place of the system bus. No power profile
    // daemon is on it yet, so the first refresh reads a bus without one; the DaemonStarted and
    // DaemonStopped steps bring it and take it away later.
    void startEnergy() {
        EnergyServiceParts parts;
        parts.power = &model.power();
        parts.systemBus = *connection;
        parts.showToast = [](const std::string&, ToastStyle, std::optional<std::string>) {};
        parts.timings.callMilliseconds = 5000;
        energy = std::make_unique<EnergyService>(std::move(parts));
        services.energy = energy.get();
        energy->refresh();
    }

    // The desktop's keys: the real gsettings and dconf on the private bus,
    // with a ledger of the test's own.
    void startTweaks() {
        SystemServices::Parts parts;
        parts.prefs = store;
        parts.ledgerPath = folder / "Vantry/system-ledger.json";
        parts.family = DesktopFamily::gnome;
        // dconf tells its changes on the session bus the test's dconf runs on.
        parts.desktopBus = *connection;
        // The tweaks, dialogs and finder handed out below belong to this object and are passed on
        // as plain pointers, so it has to outlive the tools service that keeps them.
        system = std::make_unique<SystemServices>(std::move(parts));
        services.systemTweaks = &system->tweaks();
        services.dialogSettings = &system->dialogs();
        ledgerView = std::make_unique<DesktopSystemView>([](std::optional<SystemGroup>) {});
        // The Tools page's switches, read back as at launch; no sound server.
        QuickToolsServiceParts tools;
        tools.state = &model.quickTools();
        tools.showToast = [](const std::string&, ToastStyle, std::optional<std::string>) {};
        tools.tweaks = &system->tweaks();
        tools.finder = &system->finder();
        tools.family = DesktopFamily::gnome;
        tools.commands = std::make_shared<test::FakeCommandRunner>();
        tools.watchLauncher = std::make_shared<test::FakeAwakeLauncher>();
        tools.bus = *connection;
        quickTools = std::make_unique<QuickToolsService>(std::move(tools));
        // This is the one time the test asks for the switches. No step calls it again, so a later
        // change of the hidden files key reaches the model only if the service follows the key by
        // itself, which is what settleAndCompare waits for.
        quickTools->refreshSwitchStates();
        KitEnvironment::setOverrides(ledgerView.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
    }
    // The changes "Changed by Vantry" counts as Vantry's, as its row says.
    std::size_t vantryChanges() const { return ledgerView->ledgerCount(); }
    // Login entries in the autostart folder of the apps service's home.
    std::string loginEntryPath(int entry) const {
        return appsTemp / ("home/.config/autostart/vantry-fixture-later-" + std::to_string(entry) + ".desktop");
    }
    void writeLoginEntry(int entry) {
        // The file name carries the entry's number, so a removal can find it, while the list is
        // searched by the Name line. Writing an entry that is already there puts the same text
        // back, and the truth's set stays as it was.
        appsTemp.write("home/.config/autostart/vantry-fixture-later-" + std::to_string(entry) + ".desktop",
                       "[Desktop Entry]\nType=Application\nName=" + loginEntryName(entry) + "\nExec=/usr/bin/true\n");
    }
    // User units in the apps service's home, switched as systemctl does it:
    // a link beside them in default.target.wants/.
    std::string unitFolder() const { return appsTemp / "home/.config/systemd/user"; }
    void writeUnits() {
        for (int unit = 0; unit < kUnits; ++unit)
            appsTemp.write("home/.config/systemd/user/" + unitName(unit),
                           "[Unit]\nDescription=Fixture\n[Service]\nExecStart=/usr/bin/true\n[Install]\n"
                           "WantedBy=default.target\n");
    }
    // The link is relative: from default.target.wants/, "../" and the unit's name lead to the unit
    // file beside that folder. create_symlink throws when the link exists, so the caller enables a
    // unit only when the truth did not have it enabled.
    void enableUnit(int unit) {
        const std::filesystem::path wants = unitFolder() + "/default.target.wants";
        std::filesystem::create_directories(wants);
        std::filesystem::create_symlink("../" + unitName(unit), wants / unitName(unit));
    }
    void disableUnit(int unit) {
        const std::filesystem::path wants = unitFolder() + "/default.target.wants";
        std::filesystem::remove(wants / unitName(unit));
        // An empty wants folder is removed too, so the next enableUnit creates it anew. The
        // startup list's follower thus has to notice a folder that comes and goes as well as links
        // inside it.
        if (std::filesystem::is_empty(wants)) std::filesystem::remove(wants);
    }
    // Keeps only the fixture's own units, by their name prefix, and only the enabled ones. A unit
    // that is listed but disabled counts the same as one that is not listed.
    std::set<std::string> unitsListedEnabled() const {
        std::set<std::string> names;
        for (const BTMItem& item : model.apps().startupItems())
            if (item.name.starts_with("vantry-fixture-later-") && item.enabled) names.insert(item.name);
        return names;
    }
    std::set<std::string> loginListed() const {
        std::set<std::string> names;
        for (const BTMItem& item : model.apps().startupItems())
            if (item.name.starts_with("Later Sync")) names.insert(item.name);
        return names;
    }
    // Both file choosers' keys, where the schema is there, as GTK 3 and 4 apps keep one each.
    bool chooserShowsHidden(bool on) {
        // The command stands to the left of "||", so it runs for both schemas even after the first
        // succeeded; with the operands swapped the second key would never be set. The result is
        // false only when neither schema took the value.
        bool any = false;
        for (const char* schema : {"org.gtk.Settings.FileChooser", "org.gtk.gtk4.Settings.FileChooser"})
            any = runCommand("/usr/bin/gsettings", {"set", schema, "show-hidden", on ? "true" : "false"}).succeeded() ||
                  any;
        return any;
    }
    bool desktopSets(bool on) {
        return runCommand("/usr/bin/gsettings",
                          {"set", "org.gnome.desktop.interface", "enable-animations", on ? "true" : "false"})
            .succeeded();
    }

    // apt's lists and dpkg's status under a root of the test's own, read by
    // the real apt; the lists watched as the app watches them.
    void startUpdates() {
        fixture = test::writeFixtureAptState(aptRoot.path(), kPackages, {"vtt6app"});
        // The list as first written offers the newer build of the packages and is kept as the
        // template for writeLists. It must be read before the writeLists call below replaces the
        // file with one where nothing is newer, the state an untouched Truth describes.
        newerList = test::contentsOf(aptRoot / kList);
        systemRoot = std::make_unique<test::ScopedSystemRoot>(aptRoot.path());
        writeLists({});
        // The first package is an installed app's; another app has none.
        model.apps().setInstalled({packagedApp(kAppName, "vtt6app"), packagedApp("Atlas", std::nullopt)});
        MonitoringCoordinatorParts parts;
        parts.memory = &model.memory();
        parts.process = &model.process();
        parts.overview = &model.overview();
        parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.readings-follow");
        parts.startupFreeBytes = [] { return std::optional<std::int64_t>(); };
        parts.productName = [] { return std::optional<std::string>("Fixture PC"); };
        parts.updatesShare = 1;
        LinuxSoftwareUpdates::Parts reading;
        reading.runner = apt;
        apt->hold = std::chrono::milliseconds(0);
        parts.updates = std::make_shared<LinuxSoftwareUpdates>(std::move(reading));
        auto watcher = std::make_shared<AppDisappearanceWatcher>(std::chrono::milliseconds(200));
        watcher->holdDuringPackageRuns(aptRoot / "var/lib/dpkg");
        parts.packageStateWatch = watcher;
        // writeLists renames its file into the first of these folders, so a ListsReplaced step is
        // seen by the watch; no step asks for a new reading of the lists on its own account.
        parts.packageStateFolders = {aptRoot / "var/lib/apt/lists", aptRoot / "var/lib/dpkg"};
        coordinator = std::make_unique<MonitoringCoordinator>(std::move(parts));
        harness.parts.apps = &model.apps();
        // flatpak is the stand-in on the search path, its installations followed as the app follows them.
        harness.parts.updateSources.packageManagers = [] {
            return AppUpdateFeeds::packageManagerUpdates(*systemCommandRunner(), {});
        };
        harness.parts.updateSources.flatpakInstallation = [](bool user, const std::vector<AppUpdate>& listed) {
            return AppUpdateFeeds::followedFlatpakUpdates(*systemCommandRunner(), user, listed, {});
        };
        harness.parts.updateSources.bundles = [] { return std::vector<InstalledBundle>{}; };
        // No updater that could apply them here: the packages wait all the same.
        harness.parts.updateSources.debianTools = [] { return std::optional<AppUpdateFeeds::LinuxUpdaters>(); };
        // The apps service's check for updates reads the system packages through the coordinator,
        // so a check and a watched change of the lists end in the same reading. The lambda uses
        // the coordinator member at the time of the call, so the coordinator is made before the
        // first check.
        harness.parts.readSystemUpdates = [this] { return coordinator->readUpdatesAgain(); };
        // The unit files must exist before the startup list is read and followed, because the
        // steps only add and remove links to them.
        writeUnits();
        harness.service();
        // As the app does at launch: the startup list's folders are followed once it has been read.
        harness.service().followStartupItems();
        coordinator->overviewSlowTick();
        harness.service().checkForUpdates();
        // Both the apps service's check and the coordinator's apt reading have to be finished
        // before the first step. Otherwise an answer from before a step could still arrive after
        // it and be taken for the step's result.
        ASSERT_TRUE(harness.waitFor([&] { return model.apps().updatesChecked() && !coordinator->updatesReading(); }));
    }
    // The lists offer the packages of `newer` at 1.1-1 and the rest at the
    // installed build, renamed into place as apt's refresh does.
    void writeLists(const std::set<int>& newer) {
        // Stanza number n of the template stands for package n of the fixture, the numbering
        // expectedUpdates uses too. With newer = {1}, stanza 0 is rewritten to version 1.0-1 and
        // size 10, while stanza 1 keeps 1.1-1 and size 12 and so is offered as an update.
        std::string text;
        std::istringstream stanzas(newerList);
        std::string stanza, line;
        int index = 0;
        auto flush = [&] {
            // An empty stanza is passed over without raising index, so repeated blank lines or one
            // at the end of the list cannot shift the numbering of the packages.
            if (stanza.empty()) return;
            // The installed build exactly: its version and its installed size.
            if (!newer.contains(index))
                for (const auto& [from, to] : {std::pair{"Version: 1.1-1", "Version: 1.0-1"},
                                               std::pair{"Installed-Size: 12", "Installed-Size: 10"}})
                    if (const auto at = stanza.find(from); at != std::string::npos)
                        stanza.replace(at, std::string_view(from).size(), to);
            // Each stored line already ends in a newline, so the one added here makes the blank
            // line that separates two stanzas.
            text += stanza + "\n";
            stanza.clear();
            ++index;
        };
        while (std::getline(stanzas, line)) {
            if (line.empty()) flush();
            else stanza += line + "\n";
        }
        // The loop flushes only at a blank line; this writes out the last stanza when the list
        // does not end with one.
        flush();
        const std::string partial = aptRoot / "var/lib/apt/lists/partial/Packages";
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before the rename. The rename stays within the lists folder and replaces the
        // old file in one move: a reader sees the old list or the new one, never half of one.
        std::ofstream(partial) << text;
        ASSERT_EQ(std::rename(partial.c_str(), (aptRoot / kList).c_str()), 0);
    }
    // The link: a veth pair in a private namespace whose route table the
    // vitals' sampler reads (its /sys a fixture saying vr0 is wired), its
    // changes learned from rtnetlink. Where no namespace can be made the
    // link steps change nothing and the link shows none.
    void startPath() {
        if (!net.made()) return;
        pathRoot.mkdir("proc");
        // A network namespace belongs to a thread, and /proc/<pid>/net would show the main
        // thread's. The link therefore goes through the task folder of the thread that lives in
        // the private namespace.
        pathRoot.symlink("proc/net", "/proc/" + std::to_string(::getpid()) + "/task/" + std::to_string(net.tid()) + "/net");
        pathRoot.write("sys/class/net/vr0/type", "1\n");
        std::unique_ptr<RouteEventWatch> opened;
        int made = -1;
        // A socket belongs to the namespace of the thread that opens it, so both the acts and the
        // event watch are made on the namespace's thread. The watch is opened before the pair is
        // added, so the news of the new link is already waiting in it.
        net.run([&] {
            acts = std::make_unique<test::RouteActs>();
            opened = RouteEventWatch::open();
            made = acts->addVethPair("vr0", "vr0p");
        });
        ASSERT_TRUE(opened && made == 0);
        SystemVitals::Sources sources;
        sources.root = pathRoot.path();
        sources.readBattery = [] { return std::optional<BatteryInfo>(); };
        pathFollow = std::make_unique<NetworkPathFollow>(NetworkPathFollow::Parts{
            std::make_shared<SystemVitals>(sources), &model.vitals(), [](const std::string&) { return false; }, {}});
        // The lambda refers to the local variable opened, so it serves a call made during this
        // construction, and it hands the watch over once; a second call would give null.
        pathWatch = std::make_unique<NetworkPathWatch>([&opened](int*) { return std::move(opened); });
        QObject::connect(pathWatch.get(), &NetworkPathWatch::changed, pathFollow.get(), &NetworkPathFollow::pathChanged);
    }
    void changeLink(const Step& step, Truth& truth) {
        if (!acts) return;
        if (auto* s = std::get_if<LinkSet>(&step)) {
            int answer = 0;
            net.run([&] { answer = acts->setUp("vr0", s->up); });
            RC_ASSERT(answer == 0);
            truth.linkUp = s->up;
            // Taking a link down makes the kernel drop the routes that go out of it, and bringing
            // it up again does not restore them. After routed, down, up, the truth is linkUp =
            // true and routed = false until another LinkRouted step.
            if (!s->up) truth.routed = false;
        } else if (auto* s = std::get_if<LinkRouted>(&step)) {
            // A route goes only out of a link that is up.
            if (s->routed == truth.routed || (s->routed && !truth.linkUp)) return;
            int answer = 0;
            net.run([&] { answer = acts->defaultRoute("vr0", s->routed); });
            RC_ASSERT(answer == 0);
            truth.routed = s->routed;
        }
    }

    // Collects what the Updates screen would show, through the same updateSections call with an
    // empty search text. The count comes from the waiting list and the names from the sections, so
    // a package that is counted but not listed, or the reverse, makes the comparison fail.
    UpdatesShown updatesShown() const {
        UpdatesShown shown;
        const auto& reading = model.apps().updatesWaiting().reading();
        const WaitingUpdates& waiting = reading.value();
        shown.collecting = reading.isCollecting();
        shown.outdated = waiting.outdated;
        shown.counted = waiting.all.size();
        for (const UpdateSection& section : updateSections(model.apps().updates(), model.apps().installed(), "", waiting))
            for (const UpdateEntry& entry : section.entries) {
                // The section with the id "current" holds what is up to date; an entry of any
                // other section counts as a waiting update.
                if (section.id == "current") shown.upToDate.insert(entry.name);
                else shown.listed.insert(entry.name);
            }
        return shown;
    }
    UpdatesShown expectedUpdates(const Truth& truth) const {
        UpdatesShown shown;
        // A package and its app are one item, named by the app; an app whose
        // package waits is not up to date.
        for (int index : truth.newer)
            shown.listed.insert(index == 0 ? kAppName : fixture.packages[static_cast<std::size_t>(index)]);
        shown.upToDate = {"Atlas"};
        if (!truth.newer.contains(0)) shown.upToDate.insert(kAppName);
        // Keeps the part after the last colon: "a:b" gives "b". Without a colon rfind returns
        // npos, and npos + 1 wraps to 0, so the whole id is kept.
        for (const auto& id : truth.flatpak.listed()) shown.listed.insert(id.substr(id.rfind(':') + 1));
        // With newer = {0, 2} and one flatpak update the count is 3. Listed are the app's name,
        // the name of package 2 and the flatpak's name, and only "Atlas" remains up to date.
        // collecting and outdated keep their defaults, so they must match as well.
        shown.counted = truth.newer.size() + truth.flatpak.listed().size();
        return shown;
    }

    // Waits for the screens to show what the truth says, then says what each
    // shows against what it should ("" when all agree).
    std::string settleAndCompare(const Truth& truth, bool pressed, const std::optional<std::vector<std::string>>& ports) {
        // Each check adds its own text and none returns early, so one failure report names every
        // screen that disagrees. qWaitFor runs the event loop while it waits, which lets the
        // services' signals and answers arrive, and it returns as soon as the condition holds.
        std::string wrong;
        if (pressed) {
            // The ports were gathered at the press, so they are compared without waiting. An empty
            // set of listeners is expected as no list at all, the form pressPorts gives when the
            // tool did nothing.
            std::vector<std::string> expected;
            for (int port : truth.listening) expected.push_back(std::to_string(port));
            const std::optional<std::vector<std::string>> want =
                expected.empty() ? std::nullopt : std::optional(expected);
            if (ports != want) {
                auto text = [](const std::optional<std::vector<std::string>>& list) {
                    if (!list) return std::string("nothing is listening");
                    std::string all;
                    for (const auto& port : *list) all += port + " ";
                    return all;
                };
                wrong += "ports tool ends [" + text(ports) + "], listening [" + text(want) + "]; ";
            }
        }
        const auto modes = expectedModes(truth);
        if (!QTest::qWaitFor([&] { return model.power().energyModes() == modes; }, 5'000))
            wrong += "Battery Saver strip offers " + std::to_string(model.power().energyModes().size()) +
                     " modes, the daemon " + std::to_string(modes.size()) + "; ";
        const std::size_t changes = expectedVantryChanges(truth);
        if (!QTest::qWaitFor([&] { return vantryChanges() == changes; }, 3'000))
            wrong += "\"Changed by Vantry\" counts " + std::to_string(vantryChanges()) + ", the key says " +
                     std::to_string(changes) + "; ";
        if (!QTest::qWaitFor([&] { return model.quickTools().hiddenFilesShown() == truth.hiddenShown; }, 3'000))
            wrong += std::string("the hidden files switch is ") + (model.quickTools().hiddenFilesShown() ? "on" : "off") +
                     ", the key says " + (truth.hiddenShown ? "shown" : "not shown") + "; ";
        if (!QTest::qWaitFor(
                [&] {
                    // Login entries and units come from one startup list, so they are waited for
                    // together and only once no scan is running. They are compared with what the
                    // truth says is shown, which it keeps apart from the entries and links on
                    // disk.
                    return !model.apps().startupScanning() && loginListed() == truth.loginShown &&
                           unitsListedEnabled() == truth.unitsShownEnabled;
                },
                5'000)) {
            std::string listed;
            for (const auto& name : loginListed()) listed += "\"" + name + "\" ";
            wrong += "Opens at login lists [" + listed + "], " + std::to_string(truth.loginShown.size()) +
                     " entries should be listed; ";
            std::string enabled;
            for (const auto& name : unitsListedEnabled()) enabled += "\"" + name + "\" ";
            wrong += "units shown enabled [" + enabled + "], " + std::to_string(truth.unitsShownEnabled.size()) +
                     " should be; ";
        }
        wrong += later.settle(truth.laterApps);
        const std::string link = expectedLink(truth);
        // pathFollow is null where no namespace could be made, and then only the link's text is
        // compared. Otherwise a reading still under way is waited out too, so a text that agrees
        // just before it changes does not pass.
        if (!QTest::qWaitFor([&] { return model.vitals().now().netLink == link && !(pathFollow && pathFollow->reading()); },
                             3'000))
            wrong += "the link shows \"" + model.vitals().now().netLink + "\", the namespace's is \"" + link + "\"; ";
        const UpdatesShown want = expectedUpdates(truth);
        if (!QTest::qWaitFor([&] { return updatesShown() == want && !coordinator->updatesReading(); }, 10'000)) {
            const UpdatesShown shown = updatesShown();
            auto names = [](const auto& all) {
                std::string text;
                for (const auto& name : all) text += "\"" + name + "\" ";
                return text;
            };
            wrong += "Updates lists [" + names(shown.listed) + "] up to date [" + names(shown.upToDate) +
                     "] of a count of " + std::to_string(shown.counted) + (shown.outdated ? " (outdated)" : "") +
                     ", apt and flatpak offer [" + names(want.listed) + "] up to date [" + names(want.upToDate) + "]; ";
        }
        return wrong;
    }

    std::unique_ptr<QDBusConnection> connection;
    VantryModel model;
    AppServices services;

    test::FakeProc proc;
    test::FakeProc kernelProc;
    std::mutex tableMutex;
    // Starts as an empty table, not as no table: the service is told that nothing listens, which
    // is a different answer from a table that could not be read.
    std::optional<std::vector<TcpSocketEntry>> entries = std::vector<TcpSocketEntry>{};
    std::unique_ptr<NetworkService> network;
    std::unique_ptr<ListingNetwork> listing;

    std::unique_ptr<EnergyService> energy;
    std::unique_ptr<test::PowerProfilesStandIn> daemon;

    std::unique_ptr<SystemServices> system;
    std::unique_ptr<DesktopSystemView> ledgerView;
    std::unique_ptr<QuickToolsService> quickTools;

    test::FlatpakStandIn flatpak;  // before the system root, which sets its own system installation
    test::TempFolder aptRoot;
    test::FixtureAptState fixture;
    std::string newerList;
    std::unique_ptr<test::ScopedSystemRoot> systemRoot;
    test::TempFolder appsTemp;
    // Built from appsTemp, so it must stay declared after it; members are initialised in the order
    // of their declaration and destroyed in reverse.
    test::AppsServiceHarness harness{appsTemp};
    std::shared_ptr<test::HoldingRunner> apt = std::make_shared<test::HoldingRunner>(systemCommandRunner(), "apt");
    std::unique_ptr<MonitoringCoordinator> coordinator;

    test::InstalledSinceLaunch later;

    test::PrivateNetworkThread net;
    test::TempFolder pathRoot;
    std::unique_ptr<test::RouteActs> acts;
    std::unique_ptr<NetworkPathFollow> pathFollow;
    std::unique_ptr<NetworkPathWatch> pathWatch;
};

// Decision 46 over generated sequences of changes made after launch: after
// each step, every screen's reading shows what the sources hold, as the
// steps made them. Cases follow one another on the same running services,
// as one session of the app would: the truth carries over.
TEST_F(ReadingsFollow, EveryScreenFollowsWhatItReadsAfterEachChange) {
    if (IsSkipped() || HasFatalFailure()) return;
    Truth truth;
    auto run = test::runProperty(
        "every reading follows its source",
        [&] {
            // The upper bound of inRange is excluded, so a case has one to five steps. The length
            // is drawn first and then that many steps.
            const auto sequence = *rc::gen::resize(100, rc::gen::container<std::vector<Step>>(
                                                            *rc::gen::inRange(1, 6), steps()));
            // The truth carries over between cases, so the steps alone would not explain a
            // failure. The message therefore opens with the state the case began from and adds
            // each step before it is carried out.
            std::string said = "from " + describe(truth) + ": ";
            for (const Step& step : sequence) {
                said += describe(step) + "; ";
                bool pressed = false;
                std::optional<std::vector<std::string>> ports;
                if (auto* s = std::get_if<ListenerOpened>(&step)) {
                    // The insert tells whether the port is new, and only then is the table
                    // changed. Opening an open port, or closing a closed one below, is a step that
                    // must leave the readings as they are.
                    if (truth.listening.insert(s->port).second) listen(s->port);
                } else if (auto* s = std::get_if<ListenerClosed>(&step)) {
                    if (truth.listening.erase(s->port)) stopListening(s->port);
                } else if (std::holds_alternative<PortsPressed>(step)) {
                    pressed = true;
                    ports = pressPorts();
                } else if (auto* s = std::get_if<DaemonStarted>(&step)) {
                    // The old daemon has to leave the bus before the new one is made. With the
                    // assignment alone the new one would be built while the old still held the
                    // name, and registered() below could fail.
                    daemon.reset();
                    QStringList offered{"power-saver", "balanced"};
                    if (s->withPerformance) offered << "performance";
                    daemon = std::make_unique<test::PowerProfilesStandIn>(bus->address(), offered, "balanced");
                    RC_ASSERT(daemon->registered());
                    truth.daemonWithPerformance = s->withPerformance;
                } else if (std::holds_alternative<DaemonStopped>(step)) {
                    daemon.reset();
                    truth.daemonWithPerformance.reset();
                } else if (std::holds_alternative<VantryTurnsAnimationsOff>(step)) {
                    // With animations already off there is nothing to apply, so the step is left
                    // out of both the desktop and the truth. Otherwise waitFor runs the event loop
                    // until the change is done, and the truth moves only after it was applied.
                    if (truth.animationsOn) {
                        const TweakOutcome outcome =
                            QCoro::waitFor(system->dialogs().set(DialogKey::windowAnimations(), V::boolean(false)));
                        RC_ASSERT(outcome == TweakOutcome::applied);
                        truth.animationsOn = false;
                        truth.vantryChanged = true;
                    }
                } else if (auto* s = std::get_if<DesktopSetsAnimations>(&step)) {
                    RC_ASSERT(desktopSets(s->on));
                    // vantryChanged is left alone: a change by the desktop does not undo the fact
                    // that Vantry once changed the key. expectedVantryChanges gets the whole truth
                    // and works out the count from it.
                    truth.animationsOn = s->on;
                } else if (auto* s = std::get_if<DesktopShowsHiddenFiles>(&step)) {
                    RC_ASSERT(chooserShowsHidden(s->on));
                    truth.hiddenShown = s->on;
                } else if (auto* s = std::get_if<ListsReplaced>(&step)) {
                    writeLists(s->newer);
                    truth.newer = s->newer;
                } else if (auto* s = std::get_if<LoginEntryWritten>(&step)) {
                    writeLoginEntry(s->entry);
                    truth.loginEntries.insert(loginEntryName(s->entry));
                    // Called after the set of entries has been updated, since it takes no argument
                    // and can only go by what the truth holds at that moment. The removal and the
                    // unit steps keep the same order.
                    truth.startupFoldersChanged();
                } else if (auto* s = std::get_if<LoginEntryRemoved>(&step)) {
                    std::filesystem::remove(loginEntryPath(s->entry));
                    truth.loginEntries.erase(loginEntryName(s->entry));
                    truth.startupFoldersChanged();
                } else if (auto* s = std::get_if<UnitEnabled>(&step)) {
                    if (truth.unitsEnabled.insert(s->unit).second) enableUnit(s->unit);
                    truth.startupFoldersChanged();
                } else if (auto* s = std::get_if<UnitDisabled>(&step)) {
                    if (truth.unitsEnabled.erase(s->unit)) disableUnit(s->unit);
                    truth.startupFoldersChanged();
                } else if (std::holds_alternative<OpensAtLoginOpened>(step)) {
                    harness.service().readStartupItems();
                    truth.startupListRead();
                } else if (auto* s = std::get_if<AppInstalled>(&step)) {
                    if (truth.laterApps.insert(laterAppName(s->by, s->app)).second) later.install(s->by, s->app);
                } else if (auto* s = std::get_if<AppRemoved>(&step)) {
                    if (truth.laterApps.erase(laterAppName(s->by, s->app))) later.remove(s->by, s->app);
                } else if (auto* s = std::get_if<FlatpakActed>(&step)) {
                    // The truth applies the act first and says whether it is possible in the
                    // present state. The flatpak side then performs it with the updated truth and
                    // must give the same answer, so the model and the fixture cannot drift apart
                    // unnoticed.
                    const bool taken = truth.flatpak.apply(s->act);
                    RC_ASSERT(flatpak.perform(s->act, truth.flatpak) == taken);
                    truth.flatpak.settled();
                } else if (std::holds_alternative<LinkSet>(step) || std::holds_alternative<LinkRouted>(step)) {
                    changeLink(step, truth);
                } else if (std::holds_alternative<LookAgain>(step)) {
                    // Every reading asked afresh with nothing changed answers as it did.
                    energy->refresh();
                    (void)coordinator->readUpdatesAgain();
                    harness.service().readStartupItems();
                    // Reading the list again is a step of its own in the truth, just as when the
                    // page is opened, so it is recorded here too even though no source has
                    // changed.
                    truth.startupListRead();
                    pressed = true;
                    ports = pressPorts();
                }
                // Compares after each step and not at the end of the sequence, so a failure points
                // to the last step named in the message, and a reading that is wrong for a while
                // cannot be hidden by a later change.
                const std::string wrong = settleAndCompare(truth, pressed, ports);
                if (!wrong.empty()) RC_FAIL(said + "\n  " + wrong);
            }
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace readingsFollowPropertyTest
}  // namespace vantry
