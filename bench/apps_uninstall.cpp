// Uninstalling: 50 generated app bundles with 20 leftover files each moved to
// the Trash by the batch's worker, beside `gio trash` of the same paths; and
// the apps service's refresh until it publishes this machine's list. Prints
// the wall times and the load average; the Trash items it made go at the end.
#include "BenchWidgetApp.h"
#include "apps/AppRemoval.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "model/services/PowerState.h"
#include "platform/Places.h"
#include "processes/CommandPresence.h"
#include "removal/DisposalFunnel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace vantry;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kApps = 50;
// With 50 bundles this gives 1,000 leftover files, so one fixture holds 1,050 paths.
constexpr int kLeftovers = 20;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process ID sets this run's names apart from those of another bench running at the same time.
// The cleanup finds its items by this text, so the names of bundles and cache folders must start
// with it.
std::string tag() {
    static const std::string made = "vantry-bench-uninstall-" + std::to_string(::getpid());
    return made;
}

// The two lists run in parallel: leftovers[i] belongs to apps[i]. The flat list holds the same
// paths, each bundle followed by its own files.
struct Fixture {
    std::vector<InstalledApp> apps;
    std::vector<std::vector<std::string>> leftovers;
    std::vector<std::string> all;  // bundles and leftovers, for gio
};

// The bundles in ~/Applications/<tag>-<round>-<n>.app, each with 20 files in
// ~/.cache/<tag>-<round>-<n>/ (inside what removals may reach).
Fixture makeFixture(int round) {
    Fixture fixture;
    const std::string home = Places::current().home();
    for (int index = 0; index < kApps; ++index) {
        // The round is part of the name, so a later fixture never reuses a path that an earlier
        // one has already sent to the Trash. Round 2, index 7 ends in "-2-7".
        const std::string name = tag() + "-" + std::to_string(round) + "-" + std::to_string(index);
        const std::string bundle = home + "/Applications/" + name + ".app";
        fs::create_directories(bundle + "/Contents/MacOS");
        // The temporary stream closes at the end of the statement, so the 16 KB are written out
        // before anything moves the bundle. The size given to the app record below is the same
        // number.
        std::ofstream(bundle + "/Contents/MacOS/tool") << std::string(16 * 1024, 'x');
        fixture.apps.emplace_back(bundle, name, bundle, "org.bench." + std::to_string(index), "1", 16 * 1024, 0,
                                  std::vector<std::string>{}, std::nullopt, std::nullopt, false, false, "", false,
                                  std::nullopt);
        fixture.all.push_back(bundle);
        std::vector<std::string> files;
        const std::string folder = home + "/.cache/" + name;
        fs::create_directories(folder);
        for (int file = 0; file < kLeftovers; ++file) {
            const std::string path = folder + "/leftover-" + std::to_string(file);
            std::ofstream(path) << std::string(4096, 'y');
            files.push_back(path);
            // Leftovers are listed file by file and their folder is not listed, so an emptied
            // cache folder stays behind until the cleanup removes it.
            fixture.all.push_back(path);
        }
        fixture.leftovers.push_back(std::move(files));
    }
    return fixture;
}

// The Trash items whose record names a fixture path, and what is left of the fixtures.
void removeTrashedFixtures() {
    const std::string home = Places::current().home();
    const std::string trash = home + "/.local/share/Trash";
    // With an error code, a folder that does not exist gives an empty listing instead of an
    // exception, for instance when nothing has been put in the Trash yet.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(trash + "/info", ignored)) {
        std::ifstream in(entry.path());
        const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A Trash record holds the item's original path in percent-encoded form. The tag is made
        // of letters, digits and hyphens, which encoding leaves alone, so a plain text search
        // finds it.
        if (record.find(tag()) == std::string::npos) continue;
        // The record is named after the item with .trashinfo added, so its stem is the item's name
        // under files: "x.app.trashinfo" gives "x.app". The content goes before the record, as the
        // record is what ties it to this bench.
        fs::remove_all(trash + "/files/" + entry.path().stem().string(), ignored);
        fs::remove(entry.path(), ignored);
    }
    for (const char* part : {"/.cache", "/Applications"}) {
        for (const auto& entry : fs::directory_iterator(home + part, ignored)) {
            // Catches the emptied cache folders and whatever a removal did not move.
            if (entry.path().filename().string().starts_with(tag())) fs::remove_all(entry.path(), ignored);
        }
    }
}

void BM_UninstallToTheTrash(benchmark::State& state) {
    // An empty result means gio was not found. The comparison is then left out, and its time stays
    // 0.
    const std::string gio = findCommand("gio");
    // Root's own home is protected from removals: run with HOME set to an ordinary home.
    if (auto held = DisposalFunnel::alwaysProtected(Places::current().home() + "/Applications/x",
                                                    DisposalFunnel::processContext())) {
        const std::string why = "the home lies in a protected place (" + held->name +
                                "); run with HOME set to an ordinary user's home";
        // Returns before any fixture is made, so a skipped run leaves no files in the home.
        state.SkipWithError(why.c_str());
        return;
    }
    auto tools = AppRemovalTools::standard(systemCommandRunner(), [](const std::string&, double) { return true; });
    double ours = 0;
    double theirs = 0;
    int removed = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating the files is slow and not what is measured, so it happens while the clock is
        // paused.
        Fixture fixture = makeFixture(round++);
        state.ResumeTiming();
        auto start = Clock::now();
        // Starts over in each iteration, so the count printed at the end is that of the last run
        // and not a sum over three.
        removed = 0;
        for (std::size_t index = 0; index < fixture.apps.size(); ++index) {
            // The apps are disposed of one after another on this thread, each with its own
            // leftovers.
            removed += AppRemoval::disposeAppFiles(fixture.apps[index], fixture.leftovers[index], false, tools).removedFiles;
        }
        // A separate clock is kept because the comparison below needs this run's own seconds,
        // taken before any pause or cleanup.
        ours = secondsSince(start);
        benchmark::DoNotOptimize(removed);
        state.PauseTiming();
        if (!gio.empty()) {
            // The first fixture has been moved away by now, so gio gets a new one of the same
            // shape under the next round number. With gio present, three iterations use rounds 0
            // to 5.
            Fixture again = makeFixture(round++);
            std::vector<std::string> arguments{"trash"};
            // One gio process receives the whole list, so its start-up cost is paid once and not
            // per path.
            arguments.insert(arguments.end(), again.all.begin(), again.all.end());
            start = Clock::now();
            (void)runCommand(gio, arguments, 300.0);
            theirs = secondsSince(start);
        }
        // Runs after both measurements, still paused, so that the Trash does not grow from one
        // iteration to the next.
        removeTrashedFixtures();
        state.ResumeTiming();
    }
    // Starts at zero, so a failed reading prints as 0.00 and not as leftover memory.
    double load[3] = {};
    ::getloadavg(load, 3);
    state.counters["ours_s"] = ours;
    state.counters["gio_trash_s"] = theirs;
    // The ratio is the worker's time over gio's: 0.5 s against 2.0 s prints 0.25. Without a gio
    // time it prints 0.00, which avoids the division by zero.
    std::fprintf(stderr,
                 "\nuninstall to the Trash: %d apps with %d leftover files each (%d leftovers went)\n"
                 "  batch worker (last run) %8.3f s\n"
                 "  gio trash, same paths   %8.3f s%s\n"
                 "  ratio                   %8.2f\n"
                 "  load average            %.2f %.2f %.2f\n",
                 kApps, kLeftovers, removed, ours, theirs, gio.empty() ? "   (gio not installed)" : "",
                 theirs > 0 ? ours / theirs : 0.0, load[0], load[1], load[2]);
}

BENCHMARK(BM_UninstallToTheTrash)->Unit(benchmark::kMillisecond)->Iterations(3);

// From `refresh` until the first publication of the installed list.
void BM_RefreshPublishesTheList(benchmark::State& state) {
    bench::widgetApp();
    // The service is given pointers to these two objects, so they are declared before it and
    // outlive it.
    AppsState apps;
    PowerState power;
    AppsServiceParts parts;
    parts.apps = &apps;
    parts.power = &power;
    parts.commands = systemCommandRunner();
    // The service gets a preference domain named for the bench, apart from the one of the app
    // itself.
    parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.bench");
    parts.places = AppPlaceRoots::current();
    parts.desktopFolders = DesktopApplications::Folders::current();
    // Toasts are dropped and links are refused, so a refresh cannot bring up anything on the
    // desktop during the run.
    parts.showToast = [](const std::string&, ToastStyle, std::optional<std::string>) {};
    parts.openURL = [](const QUrl&) { return false; };
    AppsService service(parts);
    double seconds = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        // Emptied before the signal is connected. The other way round, a change signal from this
        // reset would count as the publication and end the wait at once.
        apps.setInstalled({});
        bool published = false;
        // The lambda refers to a local of this iteration, so the connection must be cut before the
        // iteration ends. The wait below runs the event loop until the flag is set.
        auto connection = QObject::connect(&apps, &AppsState::installedChanged, [&] { published = true; });
        QElapsedTimer timer;
        timer.start();
        service.refresh();
        while (!published) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seconds = timer.nsecsElapsed() / 1e9;
        QObject::disconnect(connection);
        listed = apps.installed().size();
        // Scanning can go on after the first publication. It is waited out off the clock, so the
        // next refresh does not start while the last one is still working.
        state.PauseTiming();
        while (apps.scanning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    state.counters["apps"] = static_cast<double>(listed);
    std::fprintf(stderr, "\nrefresh: %zu apps published in %.3f s (last run)\n", listed, seconds);
}

BENCHMARK(BM_RefreshPublishesTheList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
