// The live check: the real app on a real X server, driven as a person would
// (see the README's "Live check").
#include "live/LiveAccessibility.h"
#include "live/LiveFixture.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSoundServer.h"
#include "live/LiveSteps.h"
#include "live/LiveVariants.h"
#include "live/LiveVisits.h"
#include "live/WaylandLane.h"
#include "live/XDriver.h"
#include "app/views/LiveProbe.h"
#include "support/PackageSystemTurn.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

namespace fs = std::filesystem;
using namespace vantry::live;

namespace {

struct Options {
    fs::path app;
    fs::path out = "live";
    double slowness = VANTRY_LIVE_SLOWNESS;
    std::uint32_t seed = 0;
    int randomSeconds = 60;
    int starts = 30;
    QString only;  // "base", "starts", a variant's name, or everything when empty
    // One of several checks run side by side: what of the starts, the visits
    // by name and the variants, in that order, has a place that is `lane`
    // modulo `lanes`; not the base run.
    int lane = 0;
    int lanes = 0;
    LiveDisplay display = LiveDisplay::x11;
    // Every start prints a named Qt warning ("yes"), or one Qt prints on a
    // layout set twice ("layout"): the check must fail on it.
    QString plantWarning;
    // Wayland: the app's window frame asked for, which loads a graphics
    // driver: the lane must fail on it.
    bool plantDriver = false;
    // A fault of the app's own planted in every start (ui/views/LivePlant.h
    // names them): the check must fail on it.
    QString plant;
    // The X screen, its Xft.dpi, and the main window's size in every start
    // (a lane over sizes); none keeps the size the app opens with.
    LiveScreen screen;
    QSize window;
    // "<kind>:<words>": the check passes only when it failed, each failure
    // of that kind and saying those words (a test of the check itself).
    QString expectFailure;
};

// What a planted warning says: named, so the check fails on it.
constexpr const char* kPlantedWarning = "QObject::connect: No such signal (planted by the live check)";
// A warning no list names, as Qt prints it where a page sets a layout twice.
constexpr const char* kPlantedLayoutWarning =
    "QLayout: Attempting to add QLayout \"\" to vantry::DevicesPage \"\", which already has a layout (planted by the live check)";

// "WxH" with both above zero.
bool parseSize(const QString& value, QSize& size) {
    const QStringList parts = value.split('x');
    bool wide = false;
    bool tall = false;
    if (parts.size() != 2) return false;
    size = QSize(parts[0].toInt(&wide), parts[1].toInt(&tall));
    return wide && tall && size.width() > 0 && size.height() > 0;
}

bool parseLane(const QString& value, Options& options) {
    const QStringList parts = value.split('/');
    bool laneRead = false;
    bool lanesRead = false;
    if (parts.size() != 2) return false;
    options.lane = parts[0].toInt(&laneRead);
    options.lanes = parts[1].toInt(&lanesRead);
    return laneRead && lanesRead && options.lanes > 0 && options.lane >= 0 && options.lane < options.lanes;
}

std::optional<Options> parse(const QStringList& arguments) {
    Options options;
    bool seeded = false;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == "--app") options.app = value.toStdString();
        else if (name == "--out") options.out = value.toStdString();
        else if (name == "--slowness") options.slowness = std::max(1.0, value.toDouble());
        else if (name == "--seed") options.seed = value.toUInt(&seeded);
        else if (name == "--random-seconds") options.randomSeconds = value.toInt();
        else if (name == "--starts") options.starts = value.toInt();
        else if (name == "--only") options.only = value;
        else if (name == "--display") {
            if (value != "x11" && value != "wayland") return std::nullopt;
            options.display = value == "wayland" ? LiveDisplay::wayland : LiveDisplay::x11;
        } else if (name == "--plant-warning") options.plantWarning = value;
        else if (name == "--plant-driver") options.plantDriver = value == "yes";
        else if (name == "--plant") options.plant = value;
        else if (name == "--expect-failure") options.expectFailure = value;
        else if (name == "--screen") {
            if (!parseSize(value, options.screen.size)) return std::nullopt;
        } else if (name == "--dpi") options.screen.dpi = value.toInt();
        else if (name == "--window") {
            if (!parseSize(value, options.window)) return std::nullopt;
        }
        else if (name == "--lane") {
            if (!parseLane(value, options)) return std::nullopt;
        } else return std::nullopt;
    }
    if (!seeded) {
        bool fromEnvironment = false;
        options.seed = qEnvironmentVariable("VANTRY_LIVE_SEED").toUInt(&fromEnvironment);
        if (!fromEnvironment) options.seed = std::random_device{}();
    }
    if (options.app.empty()) return std::nullopt;
    return options;
}

// The standard home with what every visit adds.
LiveFixture visitedFixture() {
    LiveFixture fixture = LiveFixture::standard();
    for (const LiveVisit& visit : liveVisits())
        if (visit.prepare) visit.prepare(fixture);
    return fixture;
}

// Runs one step, then says how long it took: where the check's time goes.
template <typename Step>
void timed(const std::string& what, Step&& step) {
    const auto started = std::chrono::steady_clock::now();
    step();
    std::printf("live: %s took %.1f s\n", what.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

void visit(LiveRun& run, const LiveVisit& visit, const std::string& scheme) {
    if (!run.alive() && !run.revive()) return;
    std::printf("live: visit %s (%s)\n", visit.name.c_str(), scheme.c_str());
    visit.steps(run, scheme);
}

void baseRun(LiveRun& run, const Options& options) {
    const LiveFixture fixture = visitedFixture();
    if (options.starts > 0) timed("the starts", [&] { steps::manyStarts(run, fixture, options.starts); });
    if (!run.begin("main", fixture)) return;
    timed("the light pass", [&] {
        // The pointer rests over the window while the first readings land.
        run.settle(2000);
        run.shoot("light/start.png");
        steps::restOverCards(run);
        steps::everyPage(run, "light", true);
    });
    timed("the checkup sheets", [&] { steps::checkupSheets(run); });
    timed("the transfer and the question", [&] {
        steps::networkDuringTransfer(run);
        steps::askQuestion(run, "Why is my disk almost full?");
    });
    timed("the dark pass", [&] {
        steps::flipScheme(run, true);
        steps::everyPage(run, "dark", false);
        steps::flipScheme(run, false);
        steps::iconifyAndShow(run);
    });
    timed("the random pass", [&] { steps::randomPass(run, options.seed, options.randomSeconds); });
    run.end();
}

// Each visit in a start of its own over a fresh home, so what one visit or
// the base run did never decides what another finds; light, then dark.
void visitsRun(LiveRun& run, const std::vector<const LiveVisit*>& visits) {
    for (const LiveVisit* each : visits) {
        std::optional<vantry::test::PackageSystemTurn> packages;
        if (each->readsInstalledApps) packages.emplace(vantry::test::PackageSystemTurn::Kind::watches);
        QTemporaryDir scratch;
        if (!each->packageArguments.isEmpty()) {
            if (::geteuid() != 0 || !scratch.isValid()) {
                std::printf("live: visit %s skipped: a package system of its own needs root\n", each->name.c_str());
                continue;
            }
            run.setLauncher(QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/vantry_live_packages"),
                                        QStringLiteral("--scratch"), scratch.path()} +
                            each->packageArguments);
        }
        timed("visit " + each->name, [&] {
            QProcessEnvironment extra;
            if (each->environment) each->environment(extra, run.session().home());
            std::optional<LiveAccessibility> accessibility;
            if (each->accessibility) {
                std::string problem;
                accessibility.emplace(run.session());
                if (!accessibility->start(problem)) {
                    run.report().fail({"visit " + each->name, "setup", problem, 1, run.ring().last(), {}});
                    return;
                }
                LiveAccessibility::enable(extra);
                run.setAccessibility(&*accessibility);
            }
            std::optional<LiveSoundServer> sound;
            if (each->soundServer) {
                std::string problem;
                sound.emplace(run.session());
                if (!sound->start(problem)) {
                    run.report().fail({"visit " + each->name, "setup", problem, 1, run.ring().last(), {}});
                    return;
                }
                run.setSoundServer(&*sound);
            }
            if (each->systemBus) {
                std::string problem;
                if (!run.session().startSystemBus(problem)) {
                    run.report().fail({"visit " + each->name, "setup", problem, 1, run.ring().last(), {}});
                    return;
                }
            }
            LiveFixture fixture = visitedFixture();
            if (each->system) fixture.systemChanges.push_back(each->system);
            if (run.begin("visit " + each->name, fixture, extra)) {
                run.settle(1500);
                visit(run, *each, "light");
                if (each->bothSchemes) {
                    steps::flipScheme(run, true);
                    visit(run, *each, "dark");
                    steps::flipScheme(run, false);
                }
            }
            run.end();
            run.session().stopSystemBus();
            run.setAccessibility(nullptr);
            run.setSoundServer(nullptr);
        });
        run.setLauncher({});
    }
}

// Each variant in a start of its own over the standard home with its change.
void variantsRun(LiveRun& run, const std::vector<const LiveVariant*>& variants) {
    for (const LiveVariant* each : variants) {
        const LiveVariant& variant = *each;
        LiveFixture fixture = LiveFixture::standard();
        if (variant.fixture) variant.fixture(fixture);
        QProcessEnvironment extra;
        if (variant.environment) variant.environment(extra);
        timed("variant " + variant.name, [&] {
            if (run.begin("variant " + variant.name, fixture, extra)) {
                run.settle(1000);
                run.shoot("variants/" + variant.name + ".png");
                if (variant.steps) {
                    variant.steps(run);
                } else {
                    steps::shortVisit(run);
                }
            }
            run.end();
        });
    }
}

// Every page in both schemes, in English and in German, at the size this
// check's window is given (a lane over sizes): each misfit fails, naming the
// page, the size and the text.
void sizesRun(LiveRun& run, const Options& options) {
    const LiveFixture fixture = visitedFixture();
    const QSize screen = options.screen.size;
    const std::string size = (options.window.isEmpty() ? std::string("the size it opens with")
                                                        : std::to_string(options.window.width()) + "x" +
                                                              std::to_string(options.window.height())) +
                             " on a " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
                             " screen" + (options.screen.dpi > 0 ? " at " + std::to_string(options.screen.dpi) + " dpi" : "");
    for (const char* language : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        QProcessEnvironment extra;
        extra.insert("LANG", language);
        extra.insert("LANGUAGE", QString::fromLatin1(language).section('.', 0, 0));
        const std::string in = std::string(language).substr(0, 5);
        timed("the pages at " + size + " in " + in, [&] {
            if (!run.begin("sizes " + in, fixture, extra)) return;
            run.settle(2000);
            for (const bool dark : {false, true}) {
                const std::string scheme = dark ? "dark" : "light";
                if (dark) steps::flipScheme(run, true);
                std::set<QString> known;
                for (const QString& page : run.pages()) {
                    if (!run.alive() && !run.revive()) break;
                    if (!run.openPage(page)) continue;
                    run.settle(800);
                    run.shoot("sizes/" + in + "/" + scheme + "/" + slug(page) + ".png");
                    steps::reportMisfits(run, page.toStdString() + " at " + size + ", " + scheme + ", " + in, known);
                }
            }
            // The next start opens light again.
            steps::flipScheme(run, false);
            run.end();
        });
    }
}

// Whether the check failed, and only as `expectation` ("<kind>:<words>") says.
bool expected(const LiveReport& report, const QString& expectation) {
    const std::string kind = expectation.section(':', 0, 0).toStdString();
    const std::string words = expectation.section(':', 1).toStdString();
    bool all = !report.failures().empty();
    for (const Failure& failure : report.failures())
        all = all && failure.kind == kind && failure.detail.find(words) != std::string::npos;
    std::printf("live: %s\n", all ? ("the check failed as expected: " + kind + " \"" + words + "\"").c_str()
                                   : ("the check was to fail with " + kind + " \"" + words + "\" alone, and did not").c_str());
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The check reads and writes its own figures (records, /proc, the tools'
    // output) the C way under any locale; the app it starts keeps the user's.
    std::setlocale(LC_NUMERIC, "C");
    const auto options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: vantry_live_check --app <vantry> [--out <folder>] [--slowness <factor>] [--seed <n>]\n"
                             "       [--random-seconds <n>] [--starts <n>] [--only base|starts|window-states|<variant>|visits|visit:<name>]\n"
                             "       [--lane <k>/<n>] [--display x11|wayland] [--plant-warning yes|layout] [--plant-driver yes]\n"
                             "       [--plant dead-rescan|cut-volume-name|x11-layout|unnamed-button|old-card-paper|etched-menu]\n"
                             "       [--expect-failure <kind>:<words>] [--screen <w>x<h>] [--dpi <n>] [--window <w>x<h>]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto began = std::chrono::steady_clock::now();
    std::error_code error;
    fs::create_directories(options->out, error);
    std::printf("live: screenshots and logs in %s\n", fs::absolute(options->out).string().c_str());

    ActionRing ring;
    ring.setEcho(qEnvironmentVariableIsSet("VANTRY_LIVE_VERBOSE"));
    LiveReport report;
    QProcessEnvironment planted;
    if (options->plantWarning == "yes") planted.insert(vantry::LiveProbe::kPlantedWarningVariable, kPlantedWarning);
    if (options->plantWarning == "layout") planted.insert(vantry::LiveProbe::kPlantedWarningVariable, kPlantedLayoutWarning);
    if (options->plantDriver) planted.insert(kWaylandFrameVariable, "0");
    if (!options->plant.isEmpty()) planted.insert(vantry::LivePlant::kVariable, options->plant);
    if (options->display == LiveDisplay::wayland) {
        LiveSession session(options->app, options->slowness, LiveDisplay::wayland);
        if (!session.problem().empty()) {
            std::printf("live: cannot set up: %s\n", session.problem().c_str());
            return 1;
        }
        std::printf("live: the app runs as %s on the Wayland socket %s\n", session.user().name.c_str(),
                    session.display().c_str());
        if (options->only == "window-states") waylandWindowStates(session, ring, report, options->out, planted);
        else waylandLane(session, ring, report, options->out, options->starts, options->only != "starts", planted);
    } else {
        LiveSession session(options->app, options->slowness, LiveDisplay::x11, options->screen);
        if (!session.problem().empty()) {
            std::printf("live: cannot set up: %s\n", session.problem().c_str());
            return 1;
        }
        std::printf("live: the app runs as %s on display %s, a %dx%d screen\n", session.user().name.c_str(),
                    session.display().c_str(), options->screen.size.width(), options->screen.size.height());
        XDriver x(session.display());
        if (!x.connected()) {
            std::printf("live: cannot set up: no XTest on display %s\n", session.display().c_str());
            return 1;
        }
        LiveRun run(session, x, ring, report, options->out);
        run.setExtraEnvironment(planted);
        run.setWindowSize(options->window);
        const bool laned = options->lanes > 0;
        const auto inLane = [&options, laned](std::size_t place) {
            return !laned || static_cast<int>(place % static_cast<std::size_t>(options->lanes)) == options->lane;
        };
        if (!laned && (options->only.isEmpty() || options->only == "base")) baseRun(run, *options);
        if (!laned && options->only == "sizes") sizesRun(run, *options);
        // The starts alone, for a long loop after a rare start crash.
        if (!laned && options->only == "starts") steps::manyStarts(run, visitedFixture(), options->starts);
        // The starts take long: in a lane, they are one place of their own.
        if (laned && inLane(0)) timed("the starts", [&] { steps::manyStarts(run, visitedFixture(), options->starts); });
        const std::size_t first = laned ? 1 : 0;
        const std::string visitsAsked = laned || options->only.isEmpty() ? "visits" : options->only.toStdString();
        std::vector<const LiveVisit*> visits;
        const auto named = visitsNamed(visitsAsked);
        for (std::size_t place = 0; place < named.size(); ++place)
            if (inLane(first + place)) visits.push_back(named[place]);
        if (!visits.empty()) visitsRun(run, visits);
        std::vector<const LiveVariant*> variants;
        for (std::size_t place = 0; place < liveVariants().size(); ++place) {
            const LiveVariant& variant = liveVariants()[place];
            if (laned ? inLane(first + named.size() + place)
                      : options->only.isEmpty() || options->only == QString::fromStdString(variant.name))
                variants.push_back(&variant);
        }
        variantsRun(run, variants);
    }
    report.print();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("live: %zu failure(s); took %.1f s; seed %u\n", report.failures().size(), took, options->seed);
    if (!options->expectFailure.isEmpty()) return expected(report, options->expectFailure) ? 0 : 1;
    return report.failures().empty() ? 0 : 1;
}
