#include "app/views/VantryApp.h"

#include "app/AppURL.h"
#include "app/DefaultsCommand.h"
#include "app/PollingJobTable.h"
#include "app/services/LaunchPhases.h"
#include "app/services/LocalizationManager.h"
#include "app/services/PackageReactionsSettle.h"
#include "app/services/QuitRequests.h"
#include "app/services/SingleInstance.h"
#include "app/services/SleepNotifications.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/VantryAppDelegate.h"
#include "apps/services/AppsService.h"
#include "app/services/VantryModel.h"
#include "app/views/AppWindows.h"
#include "app/views/LaterStandardIcons.h"
#include "app/services/AnnouncingServices.h"
#include "app/views/LiveProbe.h"
#include "ui/views/LivePlant.h"
#include "ui/Palette.h"
#include "base/services/BackgroundLane.h"
#include "base/SentenceLanguage.h"
#include "base/services/LaneDrain.h"
#include "apps/views/AppIconArtwork.h"
#include "model/AppBundlePaths.h"
#include "model/AppDefaults.h"
#include "processes/services/ProcessState.h"
#include "platform/Log.h"
#include "platform/LaunchPages.h"
#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessMemory.h"
#include "platform/Subprocess.h"
#include "processes/views/PausedOverlayController.h"
#include "running/RunningApp.h"
#include "running/services/RunningAppsReading.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/services/SessionLockNotifications.h"
#include "ui/views/AboutView.h"
#include "notch/views/NotchPanelWindow.h"
#include "app/views/OnboardingPageView.h"
#include "ui/views/KitEnvironment.h"
#include "app/views/MainWindow.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/WindowPlacement.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

namespace vantry {

namespace {


// How long the quit waits for work off the main thread.
constexpr int kQuitDrainMilliseconds = 3000;

// The name and bundle (or desktop entry) of the app a pid of the latest scan runs as.
std::optional<PausedOverlayController::AppFacts> pausedAppFacts(const VantryModel& model, std::int32_t pid) {
    const auto& snapshot = model.process().snapshot();
    const TrackedProcess* process = snapshot ? snapshot->process(pid) : nullptr;
    if (!process) return std::nullopt;
    if (auto bundle = firstAppBundle(process->executablePath)) return PausedOverlayController::AppFacts{runningAppName(*bundle), *bundle};
    if (auto app = sharedDesktopAppLookup()(*process)) return PausedOverlayController::AppFacts{app->name, app->bundlePath};
    return PausedOverlayController::AppFacts{process->displayName(), {}};
}

}  // namespace

std::chrono::seconds VantryApp::launchSettledDelay() {
    double latest = 0;
    for (const auto& job : kPollingJobTable) {
        if (job.firesAtLaunch) latest = std::max(latest, job.launchDelay);
    }
    return std::chrono::seconds(static_cast<long>(std::ceil(latest))) + kLaunchReadingAllowance;
}

std::optional<pid_t> VantryApp::relaunchedAfter(const std::vector<std::string>& arguments) {
    for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] != "--after-pid") continue;
        const std::string& text = arguments[index + 1];
        if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return std::nullopt;
        return static_cast<pid_t>(std::stol(text));
    }
    return std::nullopt;
}

bool VantryApp::presentsDashboardAtLaunch() { return !AppDefaults::boolValue("vantry.menuBarOnly", false); }

int VantryApp::run(int argc, char** argv) {
    // The defaults command line starts no window and needs no display.
    if (std::vector<std::string> given(argv + std::min(argc, 1), argv + argc); DefaultsCommand::isRequested(given)) {
        return DefaultsCommand::run(given, std::cout, std::cerr);
    }
    keepHeapSmall();
    LaunchPhases::shared().mark("started");
    // A geometry handed in (X11's -geometry) is the first window's wish,
    // placed inside the screen by the rule every window follows, not by Qt.
    MainWindow::setGeometryHandedIn(MainWindow::takeGeometryArgument(argc, argv));
    // Under the live check, one that marks each press for its probe.
    const auto application = LiveProbe::application(argc, argv);
    LaunchPhases::shared().mark("application made");
    LaunchPhases::shared().printAtFirstFrame();
    // Connecting to the session bus waits for the bus's answers: begun on a
    // lane thread while the main one makes the delegate, the appearance
    // reading below finds the connection made (and waits only for what is left).
    static_cast<void>(QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                        [] { static_cast<void>(QDBusConnection::sessionBus()); }));
    // Before any widget, so every one is made in it.
    QApplication::setStyle(new LaterStandardIcons);
    // The live check's plant of the cards' old dark values: a near-white
    // paper under the dark ink.
    if (LivePlant::planted("old-card-paper")) {
        plantDarkValue("widget-paper", Rgba::hex(0xE2E6EB));
        plantDarkValue("widget-ink", Rgba::hex(0x0E1115));
    }
    // The font list is read once a process and takes milliseconds: read off
    // the main thread while the launch makes its services, the window's
    // first text finds it ready.
    static_cast<void>(QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(), [] {
        QFontDatabase::families();
        QFontMetricsF(QGuiApplication::font()).height();
    }));
    QApplication::setApplicationName(QStringLiteral("Vantry"));
    QApplication::setOrganizationDomain(QStringLiteral("dunmarrow.com"));
    // Counts spelled in a sentence take the sentence's language, the
    // translation shown, whatever language the process's locale names.
    setSentenceLanguage(LocalizationManager::launchLanguage().value_or(kSourceLanguage));
    // Ties the windows to the installed desktop entry (its icon and name in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.dunmarrow.vantry"));
    // Drawn off the main thread while the launch runs: the sides the window
    // system takes for the window's icon (the four Qt gives an SVG when an
    // icon names none) and the welcome page's mark.
    QApplication::setWindowIcon(AboutView::preparedAppIcon({16, 32, 64, 128, OnboardingPageView::kMessageMarkSide}));
    // The app lives on in the menu bar when its windows close.
    QApplication::setQuitOnLastWindowClosed(false);
    // No window, sheet, menu or panel opens past the screen's edge.
    WindowPlacement::keepEveryWindowInside();
    // Every window follows the keyboard as a Linux desktop's do: the focus
    // ringed once a key is used, menus opened by a key taken by the focus.
    KeyboardFocus::follow();
    Log::setStoreFile(applicationSupportFolder() + "/vantry.log");
    Log launch("launch");
    launch.notice("Vantry is starting.");
    // Only the live check sets the variable: a read-only map of the screen.
    const auto liveProbe = LiveProbe::fromEnvironment();

    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) arguments.push_back(argument.toStdString());
    // Started by a relaunch: the copy being replaced is still quitting, and
    // would otherwise take this one for a second launch.
    if (auto replaced = relaunchedAfter(arguments)) {
        if (!waitForProcessExit(*replaced, std::chrono::seconds(10))) {
            launch.notice("The copy of Vantry being replaced has not quit after 10 s; starting anyway.");
        }
    }

    // The launch writes its defaults in memory and the files once, after the
    // first frame: each write waits for the disk twice, and a first launch
    // makes several.
    auto launchWrites = std::make_shared<std::pair<PreferenceDomain::Batch, PreferenceDomain::Batch>>(
        AppDefaults::store(), *PreferenceDomain::standard());
    LaunchPhases::shared().afterFirstFrame([writes = std::move(launchWrites)]() mutable { writes.reset(); });

    QuitRequests quitRequests;
    SingleInstance instance;
    AppWindows windows;
    VantryAppDelegateParts parts;
    parts.application = &windows;
    parts.animatedMotion = KitEnvironment::animatedMotion();
    parts.anotherCopyRuns = [&instance, &arguments] {
        return instance.claim(AppURL::handOffAddress(arguments)) != SingleInstance::Claim::primary;
    };
    parts.statusItem = [&windows](VantryAppDelegate& owner) { return windows.makeStatusItem(owner); };
    parts.notchWindow = [] { return std::make_shared<NotchPanelWindow>(); };
    // The overlay names the app in front from the latest scan; it reads the
    // model through the delegate, which it outlives.
    VantryAppDelegate* owner = nullptr;
    PausedOverlayController pausedOverlay(PausedOverlayController::desktopSources(
        [&owner](std::int32_t pid) { return owner ? pausedAppFacts(owner->model(), pid) : std::nullopt; }));
    parts.pausedOverlay = &pausedOverlay;
    parts.ledgerArtwork = std::make_shared<AppIconArtwork>();
    VantryAppDelegate delegate(std::move(parts));
    LaunchPhases::shared().mark("delegate made");
    owner = &delegate;
    windows.attach(delegate);
    if (liveProbe) {
        liveProbe->setPages(LiveProbe::pagesOf(delegate.model()));
        liveProbe->watchStates(delegate.model());
        liveProbe->watchStatesToo([&delegate] {
            const AppServices* built = delegate.builtServices();
            return built ? announcingServices(*built) : std::vector<QObject*>{};
        });
    }
    QObject::connect(&quitRequests, &QuitRequests::requested, &delegate, [&delegate] { delegate.requestQuit(); });
    QObject::connect(&instance, &SingleInstance::routeReceived, &delegate,
                     [&delegate](AppRoute route) { delegate.handleRoute(route); });

    // Before any window shows: every top-level, the first included, shows in
    // its environment's palette. Its reading asks the bus, connected by now.
    KitEnvironment::shared();
    LaunchPhases::shared().mark("appearance asked");

    std::unique_ptr<SleepNotifications> sleep;
    std::unique_ptr<SessionLockNotifications> sessionLock;
    // Launch has finished by the first resume a user can press.
    pausedOverlay.onResume = [&delegate](std::int32_t pid) { delegate.resumePausedApp(pid); };
    delegate.willFinishLaunching();
    QTimer::singleShot(0, &delegate, [&delegate, &windows, &arguments, &sleep, &sessionLock] {
        delegate.didFinishLaunching();
        if (!delegate.didStartUp()) return;
        sleep = std::make_unique<SleepNotifications>();
        QObject::connect(sleep.get(), &SleepNotifications::willSleep, &delegate, &VantryAppDelegate::systemWillSleep);
        QObject::connect(sleep.get(), &SleepNotifications::didWake, &delegate, &VantryAppDelegate::systemDidWake);
        // Holds end when the session locks (sleep reaches them through the delegate).
        sessionLock = std::make_unique<SessionLockNotifications>(HoldInterruptions::shared());
        windows.presentAtLaunch(!presentsDashboardAtLaunch());
        LaunchPhases::shared().mark("window presented");
        for (const auto& argument : arguments) {
            if (AppURL::routeFor(argument)) delegate.handleURL(argument);
        }
    });
    // Pages only the launch ran or read go back once it has settled, and
    // again once no window shows (closed to the tray, or the main window
    // minimised): what the app uses from then on faults back in from the
    // page cache.
    // What the last give-back left of the file pages: a round of package
    // changes that faulted in less on top gives nothing back.
    auto leftByGiveBack = std::make_shared<std::optional<std::size_t>>();
    auto lastGiveBack = std::make_shared<std::chrono::steady_clock::time_point>();
    auto giveBackPages = [&launch, leftByGiveBack, lastGiveBack](std::string_view moment) {
        const auto started = std::chrono::steady_clock::now();
        returnFreedMemory();
        auto released = releaseLaunchPages();
        const auto left = residentSize();
        *leftByGiveBack = left ? std::optional(left->files) : std::nullopt;
        *lastGiveBack = std::chrono::steady_clock::now();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        launch.info("{}: gave back {} kB of mapped pages from {} mappings in {} ms.", moment,
                    released.residentBytes / 1024, released.mappings, took.count());
    };
    // What launch and each round of work freed goes back to the system, not
    // kept by the allocator while the app rests; what the rest's readings
    // faulted in goes back too once the app has reached its ceiling.
    QTimer trim;
    trim.setInterval(kReturnFreedMemoryInterval);
    QObject::connect(&trim, &QTimer::timeout, [giveBackPages, leftByGiveBack, lastGiveBack] {
        returnFreedMemory();
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - *lastGiveBack);
        if (givesBackAtRest(residentSize(), *leftByGiveBack, since,
                            {kRestGiveBackGrowth, kRestGiveBackCeiling, kRestGiveBackSpacing}))
            giveBackPages("resting at the ceiling");
    });
    trim.start();
    // A package change faults in what its reactions run and read (the survey
    // of the installed apps, apt for the updates reading, which the launch
    // and the slow pass run too): it goes back once they have all settled,
    // when it is enough to be worth faulting in again at the next change.
    PackageReactionsSettle afterPackages(kPackageChangesSettleDelay);
    QObject::connect(&afterPackages, &PackageReactionsSettle::settled, [giveBackPages, leftByGiveBack, &launch] {
        const auto now = residentSize();
        if (givesBackAfterPackages(now, *leftByGiveBack, {kPackageGiveBackGrowth, kPackageGiveBackCeiling})) {
            giveBackPages("package changes settled");
            return;
        }
        const std::size_t left = leftByGiveBack->value_or(0);
        launch.debug("package changes settled: mapped pages grew {} kB since the last give-back, {} kB resident; kept.",
                     (now->files - std::min(now->files, left)) / 1024, now->total / 1024);
    });
    // A reading the launch began that is still running then ends into it.
    QTimer::singleShot(launchSettledDelay(), &delegate, [giveBackPages, &delegate, &afterPackages] {
        giveBackPages("launch settled");
        afterPackages.follow(delegate.apps());
        afterPackages.follow(delegate.monitoring());
    });
    QTimer afterClosing;
    afterClosing.setSingleShot(true);
    afterClosing.setInterval(kWindowsClosedSettleDelay);
    QObject::connect(&afterClosing, &QTimer::timeout, [giveBackPages] { giveBackPages("windows off screen"); });
    QObject::connect(&windows, &AppWindows::restingInStatusItem, &afterClosing, qOverload<>(&QTimer::start));
    // Minimised, the window draws nothing: what its pages' drawing faulted in goes back too.
    QObject::connect(&windows, &AppWindows::restingMinimized, &afterClosing, qOverload<>(&QTimer::start));
    int status = QApplication::exec();
    LaunchPhases::shared().runDeferredWork();
    // A thread waiting on a tool would outlast the drain below.
    endAllSubprocesses();
    // A survey or scan still running reads what goes with this frame.
    if (!drainBackgroundWork(kQuitDrainMilliseconds)) {
        // Tearing down what that work still reads would crash it: the quit's
        // own saving has run, so the process ends here.
        launch.notice("work off the main thread outlived the quit; Vantry quit with status {}.", status);
        std::fflush(nullptr);
        std::_Exit(status);
    }
    launch.notice("Vantry quit with status {}.", status);
    return status;
}

}  // namespace vantry
