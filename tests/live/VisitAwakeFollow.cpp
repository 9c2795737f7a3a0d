// The awake readings follow the machine after launch, on a system bus of
// the session's own with logind's stand-in on it (support/StandInLogin.h)
// and a journal of the fixture's (support/JournalSleeps.h) that the real
// journalctl reads: logind comes up after launch; Wren, a program of the
// user's (systemd-inhibit under an app's name), takes a sleep inhibitor and
// the Overview names it; it lets go and the Overview follows; a sleep is
// written to the journal and logind says the machine woke, and the awake
// hours shown drop at once; the app quits and starts again while Wren holds
// and Wren's time held goes on from where it was; logind goes and comes back
// and is followed without a restart.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"
#include "live/UserApps.h"
#include "live/VisitReading.h"
#include "support/JournalSleeps.h"
#include "support/StandInLogin.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kApp = "Wren";
// Opening the Overview reads the holders and the journal again; a margin.
constexpr int kOpenedWait = 20000;

fs::path wrenProgram(const fs::path& home) { return home / "opt/wren/wren"; }

// The hours east of UTC the app's time zone is, so that the visit runs
// about noon of its day: the day has hours enough for a sleep to show.
int gEastHours = 0;

Date dayStart() {
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const auto local = now + gEastHours * 3600L;
    return Date(seconds(local - local % 86400 - gEastHours * 3600L));
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        userApps::install(home, "/usr/bin/systemd-inhibit", wrenProgram(home), kApp, "%f");
    });
}

void environment(QProcessEnvironment& extra, const fs::path&) {
    const auto hour = duration_cast<hours>(system_clock::now().time_since_epoch()).count() % 24;
    gEastHours = static_cast<int>(12 - hour);
    // Etc/GMT-N lies N hours east.
    extra.insert(QStringLiteral("TZ"), gEastHours == 0 ? QStringLiteral("Etc/GMT")
                                                       : QStringLiteral("Etc/GMT%1%2")
                                                             .arg(gEastHours > 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                                             .arg(std::abs(gEastHours)));
}

fs::path journalFolder(LiveRun& run) { return run.session().systemRoot() / "var/log/journal"; }

// A journal that began two days ago, as a machine's does.
void startJournal(const fs::path& system) {
    const fs::path folder = system / "var/log/journal";
    fs::create_directories(folder);
    const std::string problem =
        test::writeJournalFile(folder / "system.journal", {test::loginEntry(system_clock::now() - hours(48))});
    if (!problem.empty()) std::printf("live: awake-follow: %s\n", problem.c_str());
}

void fail(LiveRun& run, const std::string& detail) { run.need(false, "awake-follow: " + detail); }

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string when = took ? " after " + std::to_string(*took) + " ms" : std::string(" never");
    run.ring().add(what + when);
    std::printf("live: awake-follow: %s%s\n", what.c_str(), when.c_str());
}

// Every text of the main window, one line.
QString overviewSays(LiveRun& run) {
    QString all;
    if (const auto map = run.screen())
        for (const QString& text : reading::mainWindowTexts(*map)) all += (all.isEmpty() ? "" : " | ") + text;
    return all;
}

// The Overview opened again from another page, as a person comes back to it.
void reopenOverview(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Running now"))) return;
    run.settle(400);
    run.openPage(QStringLiteral("Overview"));
}

// Waits until `seen` holds of what the Overview says, opening it again each
// few seconds when `reopen`; the milliseconds it took, or nothing.
std::optional<int> waitFor(LiveRun& run, int milliseconds, bool reopen, const std::function<bool(const QString&)>& seen) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(milliseconds)) {
        if (seen(overviewSays(run))) return static_cast<int>(clock.elapsed());
        if (reopen) reopenOverview(run);
        run.settle(reopen ? 1500 : 1000);
    }
    return std::nullopt;
}

// How many sleep inhibitors of `who` in `mode` logind's stand-in lists.
int listed(test::StandInLogin& login, const char* who, const char* mode) {
    int count = 0;
    for (const test::LoginInhibitor& each : login.held())
        count += each.who == QLatin1String(who) && each.mode == QLatin1String(mode) &&
                 each.what.split(QLatin1Char(':')).contains(QStringLiteral("sleep"));
    return count;
}

// The app's own delay inhibitor, which lets it resume what it paused before
// the machine sleeps: taken within moments of logind's coming.
void appDelays(LiveRun& run, test::StandInLogin& login, const std::string& when) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < run.session().scaled(5000) && listed(login, "Vantry", "delay") != 1) run.settle(200);
    const int held = listed(login, "Vantry", "delay");
    note(run, when + ": the app holds its delay inhibitor", held == 1 ? std::optional<int>(clock.elapsed()) : std::nullopt);
    if (held != 1)
        fail(run, when + ": logind's stand-in lists " + std::to_string(held) + " delay inhibitors of the app's, not one");
}

// Wren holding a sleep inhibitor through logind, as the user's program:
// systemd-inhibit keeps it for as long as its command runs.
struct Holder {
    pid_t pid = 0;
    void end() {
        if (pid <= 0) return;
        ::kill(-pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
    ~Holder() { end(); }
};

pid_t startHolder(LiveRun& run) {
    const std::string program = wrenProgram(run.session().home()).string();
    const std::string bus = "DBUS_SYSTEM_BUS_ADDRESS=" + run.session().systemBusAddress().toStdString();
    const std::string home = "HOME=" + run.session().home().string();
    const char* arguments[] = {program.c_str(), "--what=sleep", "--who=Wren", "--why=Copying photos",
                               "--mode=block", "/bin/sleep", "100000", nullptr};
    const char* variables[] = {bus.c_str(), home.c_str(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8", nullptr};
    const pid_t child = visitReading::forkAsTheHomesOwner(run.session().home());
    if (child != 0) return child;
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execve(program.c_str(), const_cast<char* const*>(arguments), const_cast<char* const*>(variables));
    ::_exit(127);
}

// Wren's row on the Awake card: the minutes it says Wren kept the machine
// awake, or nothing while no row of Wren shows.
std::optional<int> wrenMinutes(const QString& says) {
    static const QRegularExpression row(QStringLiteral("(?:^| \\| )Wren (\\d+) min(?: \\||$)"));
    const auto match = row.match(says);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toInt();
}

// How long Wren has kept the machine awake today by the check's own clock:
// its holds that ended in this start of the app and the one under way.
struct HeldClock {
    qint64 ended = 0;
    QElapsedTimer current;
    double minutes() const { return (ended + (current.isValid() ? current.elapsed() : 0)) / 60000.0; }
    void letGo() {
        if (current.isValid()) ended += current.elapsed();
        current.invalidate();
    }
};
HeldClock gHeld;

// The card's minutes for Wren against the check's clock: the app counts
// from its first reading that found the inhibitor (seconds after it was
// taken, once per hold), so the card says the minutes of a little less
// than the check timed, rounded, and never more.
void heldAsTimed(LiveRun& run, const std::string& when) {
    const QString says = overviewSays(run);
    const auto shown = wrenMinutes(says);
    const double timed = gHeld.minutes();
    std::printf("live: awake-follow: %s: Wren held %.1f min by the check's clock; the card says %s\n", when.c_str(),
                timed, shown ? (std::to_string(*shown) + " min").c_str() : "no row of Wren");
    if (!shown) return fail(run, when + ": the Awake card shows no row of Wren; the Overview says " + says.toStdString());
    if (*shown < std::lround(timed - 0.4) || *shown > std::lround(timed + 0.05))
        fail(run, when + ": the Awake card says Wren kept the machine awake " + std::to_string(*shown) +
                      " min; it has held its inhibitor " + std::to_string(timed) + " min");
}

// The day strip's 24 cells as drawn, hour 0 first: the colour at each
// cell's middle.
std::vector<QRgb> stripCells(LiveRun& run) {
    const auto map = run.screen();
    if (!map) return {};
    const MappedWidget* strip = visitReading::find(
        *map, [](const MappedWidget& widget) { return widget.className == QStringLiteral("vantry::WidgetEdgeStrip"); });
    if (!strip || strip->full.width() < 48) return {};
    const QImage shot = run.x().screenshot();
    std::vector<QRgb> cells;
    for (int hour = 0; hour < 24; ++hour)
        cells.push_back(shot.pixel(strip->full.left() + (2 * hour + 1) * strip->full.width() / 48,
                                   strip->full.center().y()));
    return cells;
}

// The hours the journal's sleeps keep asleep (awake 5% of the hour or
// less), by their times alone.
std::vector<int> asleepHours(const std::vector<test::JournalSleep>& sleeps) {
    std::vector<int> asleep;
    const Date start = dayStart();
    for (int hour = 0; hour * 3600L < duration_cast<seconds>(system_clock::now() - start).count(); ++hour) {
        const Date from = start + hours(hour);
        if (test::awakeShare(sleeps, start, from, std::min(from + hours(1), Date(system_clock::now()))) <= 0.05)
            asleep.push_back(hour);
    }
    return asleep;
}

// The cells of the asleep hours share one colour and no other cell has it.
bool stripShows(const std::vector<QRgb>& cells, const std::vector<int>& asleep) {
    if (cells.size() != 24 || asleep.empty()) return false;
    const QRgb ground = cells[static_cast<std::size_t>(asleep.front())];
    for (int hour = 0; hour < 24; ++hour) {
        const bool slept = std::find(asleep.begin(), asleep.end(), hour) != asleep.end();
        if ((cells[static_cast<std::size_t>(hour)] == ground) != slept) return false;
    }
    return true;
}

std::vector<test::JournalSleep> gSleeps;

void sleepAndWake(LiveRun& run, const std::string& scheme, test::StandInLogin& login) {
    const test::JournalSleep sleep{hours(scheme == "light" ? 1 : 6), hours(scheme == "light" ? 5 : 9)};
    const std::string problem = test::writeJournalFile(journalFolder(run) / ("sleep-" + scheme + ".journal"),
                                                       test::sleepEntries(sleep, dayStart()));
    if (!problem.empty()) return fail(run, problem);
    gSleeps.push_back(sleep);
    const auto asleep = asleepHours(gSleeps);
    run.ring().add("a sleep written to the journal, and logind says the machine woke");
    login.prepareForSleep(true);
    login.prepareForSleep(false);
    const auto shown = waitFor(run, 8000, false, [&](const QString&) { return stripShows(stripCells(run), asleep); });
    note(run, scheme + ": the day strip shows the journal's asleep hours without the Overview opened again", shown);
    std::printf("live: awake-follow: %s: woke: %s\n", scheme.c_str(), overviewSays(run).toStdString().c_str());
    run.shoot(scheme + "/awake-follow/woke.png");
    if (!shown) {
        std::string cells;
        for (QRgb cell : stripCells(run)) cells += QColor(cell).name().toStdString() + " ";
        fail(run, "a sleep from " + std::to_string(duration_cast<hours>(sleep.from).count()) + ":00 to " +
                      std::to_string(duration_cast<hours>(sleep.to).count()) +
                      ":00 written and the wake signalled, the strip's cells read " + cells);
    }
}

void logindGoesAndComes(LiveRun& run, const std::string& scheme, test::StandInLogin& login) {
    login.stop();
    run.ring().add("logind's stand-in gave up its name");
    reopenOverview(run);
    run.settle(3000);
    std::printf("live: awake-follow: %s: logind gone: %s\n", scheme.c_str(), overviewSays(run).toStdString().c_str());
    run.shoot(scheme + "/awake-follow/logind-gone.png");
    run.settle(5000);
    login.start();
    if (!run.need(login.owned(), "awake-follow: logind's stand-in owns its name again")) return;
    run.ring().add("logind's stand-in is back");
    appDelays(run, login, scheme + ": logind back");
    run.settle(10000);
    reopenOverview(run);
    run.settle(3000);
    run.shoot(scheme + "/awake-follow/logind-back.png");
    heldAsTimed(run, scheme + ": logind back");
}

void relaunched(LiveRun& run, const std::string& scheme) {
    const auto before = wrenMinutes(overviewSays(run));
    if (!run.restart("Wren's time held survives it")) return fail(run, "the app did not start again");
    // Holds that ended before are the app's memory alone; Wren's own goes on.
    gHeld.ended = 0;
    if (!run.openPage(QStringLiteral("Overview"))) return;
    const auto named = waitFor(run, kOpenedWait, true, [](const QString& says) { return wrenMinutes(says).has_value(); });
    note(run, scheme + ": after the app started again the Awake card names Wren", named);
    run.shoot(scheme + "/awake-follow/relaunched.png");
    std::printf("live: awake-follow: %s: before the restart the card said %d min\n", scheme.c_str(), before.value_or(-1));
    heldAsTimed(run, scheme + ": started again");
}

void steps(LiveRun& run, const std::string& scheme) {
    const QString systemBus = run.session().systemBusAddress();
    if (!run.need(!systemBus.isEmpty(), "awake-follow: the session's system bus")) return;
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.settle(1500);
    std::printf("live: awake-follow: %s: no logind: %s\n", scheme.c_str(), overviewSays(run).toStdString().c_str());
    run.shoot(scheme + "/awake-follow/no-logind.png");

    test::StandInLogin login(systemBus);
    if (!run.need(login.owned(), "awake-follow: logind's stand-in owns its name")) return;
    run.ring().add("logind's stand-in is up");
    appDelays(run, login, scheme + ": logind up after launch");
    Holder wren;
    run.ring().add("Wren takes a sleep inhibitor");
    wren.pid = startHolder(run);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && login.held().isEmpty()) run.settle(100);
    if (login.held().isEmpty()) return fail(run, "Wren (systemd-inhibit) took no inhibitor from logind's stand-in");
    gHeld.current.start();
    const auto named = waitFor(run, kOpenedWait, true, [](const QString& says) { return wrenMinutes(says).has_value(); });
    note(run, scheme + ": the Awake card names Wren holding", named);
    run.shoot(scheme + "/awake-follow/holding.png");
    if (!named) return fail(run, "Wren holds a sleep inhibitor and the Overview does not name it: " +
                                     overviewSays(run).toStdString());
    run.settle(35000);
    reopenOverview(run);
    run.settle(2000);
    run.shoot(scheme + "/awake-follow/held.png");
    heldAsTimed(run, scheme + ": held");

    sleepAndWake(run, scheme, login);
    logindGoesAndComes(run, scheme, login);
    relaunched(run, scheme);

    wren.end();
    gHeld.letGo();
    run.ring().add("Wren let go and ended");
    const auto gone = waitFor(run, kOpenedWait, true, [](const QString& says) { return !wrenMinutes(says); });
    note(run, scheme + ": the Awake card stops naming Wren once it let go and ended", gone);
    std::printf("live: awake-follow: %s: let go: %s\n", scheme.c_str(), overviewSays(run).toStdString().c_str());
    run.shoot(scheme + "/awake-follow/let-go.png");
    if (!gone) fail(run, "Wren let go and ended, and the Awake card still names it");
    if (listed(login, "Wren", "block") > 0) fail(run, "Wren ended and logind's stand-in still lists its inhibitor");
}

const LiveVisitRegistration registration([] {
    LiveVisit visit{"awake-follow", prepare, steps, true};
    visit.systemBus = true;
    visit.environment = environment;
    visit.system = startJournal;
    return visit;
}());

}  // namespace
}  // namespace vantry::live
