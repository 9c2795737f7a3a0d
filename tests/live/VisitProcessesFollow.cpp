// Processes a person starts after launch, as the app's user, and what the
// app says of them as they change outside it:
// - Kestrel, a program of the user's own named by a desktop entry, is paused
//   from its sheet on the Running page, then killed from a terminal: its
//   tile, the page's paused line and the registry of what the app stopped
//   (suspended-processes.json, what a restart would continue) let it go
//   within the process scan's 10 s (a margin: 20 s).
// - Started again, paused, and continued from a terminal (kill -CONT): the
//   app keeps it as one it paused, in its registry and on its tile, since
//   only its own resume or the process's end forgets it; "Resume it" then
//   does, and the program runs on.
// - A coding agent (a program named claude) starts a server and quits: the
//   AI page lists the server as an orphan within a scan of the agent's end,
//   and lets it go within a scan of the server's.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;
using visitReading::appTile;
using visitReading::signalAsTheHomesOwner;
using visitReading::startAsTheHomesOwner;

// The process scan runs every 10 s, 2 s either way: a change is seen by the
// second scan after it at the latest.
constexpr int kScanWait = 20000;
const QString kApp = QStringLiteral("Kestrel");
const QString kServer = QStringLiteral("tidepool-server");

fs::path kestrelProgram(const fs::path& home) { return home / "opt/kestrel/kestrel"; }
fs::path agentProgram(const fs::path& home) { return home / ".local/bin/claude"; }
fs::path serverProgram(const fs::path& home) { return home / "projects/tidepool/bin" / kServer.toStdString(); }
fs::path registryFile(const fs::path& home) { return home / ".local/share/Vantry/suspended-processes.json"; }

void copyProgram(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    ::chmod(to.c_str(), 0755);
}

// Kestrel (a copy of sleep) and its entry; the agent (a copy of the shell)
// and the server it starts (a copy of sleep).
void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        copyProgram("/bin/sleep", kestrelProgram(home));
        fs::create_directories(home / ".local/share/applications");
        std::ofstream(home / ".local/share/applications/org.example.Kestrel.desktop")
            << "[Desktop Entry]\nType=Application\nName=" << kApp.toStdString()
            << "\nExec=" << kestrelProgram(home).string() << " infinity\n";
        copyProgram("/bin/dash", agentProgram(home));
        copyProgram("/bin/sleep", serverProgram(home));
    });
}

void fail(LiveRun& run, const std::string& detail) { run.need(false, "processes-follow: " + detail); }

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string said = what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never"));
    run.ring().add(said);
    std::printf("live: processes-follow: %s\n", said.c_str());
}

// The kernel's state letter of the process (T: stopped), or 0 when gone.
char kernelState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(") ");
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// The pids the app's registry file holds as stopped by it; none while the
// file is absent.
std::set<pid_t> registryPids(const fs::path& home) {
    QFile file(QString::fromStdString(registryFile(home).string()));
    std::set<pid_t> pids;
    if (!file.open(QIODevice::ReadOnly)) return pids;
    const QJsonObject registry = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString& key : registry.keys()) pids.insert(key.toInt());
    return pids;
}

std::string listed(const std::set<pid_t>& pids) {
    std::string text;
    for (pid_t pid : pids) text += (text.empty() ? "" : ", ") + std::to_string(pid);
    return "{" + text + "}";
}

// Polls the screen until `holds`; the ms it took, or nothing.
std::optional<int> waitUntil(LiveRun& run, int milliseconds, const std::function<bool(const ScreenMap&)>& holds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(milliseconds)) {
        if (auto map = run.screen(); map && holds(*map)) return static_cast<int>(clock.elapsed());
        if (!run.alive()) return std::nullopt;
        run.settle(500);
    }
    return std::nullopt;
}

bool saysPaused(const ScreenMap& map) {
    static const QRegularExpression line(QStringLiteral("^\\d+ apps? (is|are) paused\\.$"));
    for (const MappedWidget& widget : map.widgets)
        if (line.match(widget.text).hasMatch() || line.match(widget.accessible).hasMatch()) return true;
    return false;
}

bool tilePaused(const ScreenMap& map) {
    const MappedWidget* tile = appTile(map, kApp);
    return tile && tile->accessible.startsWith(kApp + QStringLiteral(", paused"));
}

std::string tileSays(LiveRun& run) {
    const auto map = run.screen();
    const MappedWidget* tile = map ? appTile(*map, kApp) : nullptr;
    return tile ? "\"" + tile->accessible.toStdString() + "\"" : std::string("no tile");
}

// Kestrel started by its user; its tile on the Running page, refreshed as a
// person would who just started something.
pid_t startKestrel(LiveRun& run) {
    const pid_t kestrel = startAsTheHomesOwner(run.session().home(), kestrelProgram(run.session().home()).string(),
                                               {"infinity"});
    run.ring().add("Kestrel started by its user, pid " + std::to_string(kestrel));
    run.key(0x72, "Ctrl+R", {keysym::control});
    const auto shown = waitUntil(run, kScanWait, [](const ScreenMap& map) { return appTile(map, kApp) != nullptr; });
    note(run, "the Running page shows the Kestrel just started", shown);
    if (!shown) fail(run, "the Running page shows no tile for Kestrel, started by its user after launch");
    return shown ? kestrel : -kestrel;
}

void end(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The tile turned, its sheet opened from the back and "Pause Kestrel"
// pressed; whether the app then says it paused it and the kernel has it
// stopped.
bool pauseFromTheSheet(LiveRun& run, pid_t kestrel, const std::string& folder) {
    auto map = run.screen();
    const MappedWidget* tile = map ? appTile(*map, kApp) : nullptr;
    if (!tile) return false;
    run.click(*tile);
    run.settle(700);
    if (!run.press(QStringLiteral("More about %1").arg(kApp))) return false;
    run.settle(900);
    run.shoot(folder + "sheet.png");
    // The sheet's own button (the turned tile's icon pauses only when held).
    const QString pause = QStringLiteral("Pause %1").arg(kApp);
    map = run.screen();
    const MappedWidget* button = map ? visitReading::find(*map, [&](const MappedWidget& widget) {
        return widget.pressable && widget.enabled && widget.text == pause;
    }) : nullptr;
    if (!button) {
        fail(run, "Kestrel's sheet offers no \"Pause Kestrel\": " + run.pressableNow());
        return false;
    }
    run.click(*button);
    // The sheet stays open beside the page, as a person leaves it.
    run.settle(600);
    const fs::path home = run.session().home();
    const auto paused = waitUntil(run, 5000, [&](const ScreenMap& shown) {
        return tilePaused(shown) && registryPids(home).contains(kestrel) && kernelState(kestrel) == 'T';
    });
    note(run, "Kestrel paused from its sheet: its tile, the registry and the kernel say so", paused);
    if (!paused)
        fail(run, "after \"Pause Kestrel\" the tile says " + tileSays(run) + ", the registry holds " +
                      listed(registryPids(home)) + " and the kernel's state of pid " + std::to_string(kestrel) +
                      " is '" + std::string(1, kernelState(kestrel)) + "'");
    return paused.has_value();
}

void pausedThenKilled(LiveRun& run, const std::string& folder) {
    const fs::path home = run.session().home();
    const pid_t kestrel = startKestrel(run);
    if (kestrel <= 0) return end(-kestrel);
    if (!pauseFromTheSheet(run, kestrel, folder)) return end(kestrel);
    run.shoot(folder + "paused.png");

    run.ring().add("kill -s KILL " + std::to_string(kestrel) + " by its user");
    const bool killed = signalAsTheHomesOwner(home, kestrel, "KILL");
    ::waitpid(kestrel, nullptr, 0);
    if (!run.need(killed, "processes-follow: kill -s KILL of the paused Kestrel by its user")) return;
    const auto gone = waitUntil(run, kScanWait, [&](const ScreenMap& map) {
        return !appTile(map, kApp) && !saysPaused(map) && !registryPids(home).contains(kestrel);
    });
    note(run, "the paused Kestrel killed outside the app: tile, paused line and registry let it go", gone);
    run.shoot(folder + "killed.png");
    if (!gone) {
        const auto map = run.screen();
        fail(run, "20 s after the paused Kestrel (pid " + std::to_string(kestrel) + ") was killed the tile says " +
                      tileSays(run) + ", the page " + (map && saysPaused(*map) ? "still says" : "no longer says") +
                      " an app is paused and the registry holds " + listed(registryPids(home)));
    }
}

void pausedThenContinued(LiveRun& run, const std::string& folder) {
    const fs::path home = run.session().home();
    const pid_t kestrel = startKestrel(run);
    if (kestrel <= 0) return end(-kestrel);
    if (!pauseFromTheSheet(run, kestrel, folder + "again-")) return end(kestrel);

    run.ring().add("kill -s CONT " + std::to_string(kestrel) + " by its user");
    if (!run.need(signalAsTheHomesOwner(home, kestrel, "CONT") && kernelState(kestrel) != 'T',
                  "processes-follow: kill -s CONT of the paused Kestrel by its user"))
        return end(kestrel);
    // Two scans pass: the app forgets a process it stopped only when the
    // process ends or it resumes it itself.
    run.settle(run.session().scaled(kScanWait));
    const auto map = run.screen();
    const bool kept = map && tilePaused(*map) && saysPaused(*map) && registryPids(home).contains(kestrel);
    note(run, "Kestrel continued outside the app: still the app's paused one two scans later",
         kept ? std::optional<int>(run.session().scaled(kScanWait)) : std::nullopt);
    run.shoot(folder + "continued.png");
    if (!kept)
        fail(run, "Kestrel, continued outside the app, left what the app paused: its tile says " + tileSays(run) +
                      " and the registry holds " + listed(registryPids(home)));

    if (run.press(QStringLiteral("Resume it"))) {
        const auto resumed = waitUntil(run, 5000, [&](const ScreenMap& shown) {
            return appTile(shown, kApp) && !tilePaused(shown) && !saysPaused(shown) &&
                   !registryPids(home).contains(kestrel);
        });
        note(run, "\"Resume it\" lets the continued Kestrel go from the paused ones", resumed);
        run.shoot(folder + "resumed.png");
        if (!resumed)
            fail(run, "\"Resume it\" pressed: the tile says " + tileSays(run) + " and the registry holds " +
                          listed(registryPids(home)));
        if (kernelState(kestrel) == 'T' || kernelState(kestrel) == 0)
            fail(run, "Kestrel is no longer running after \"Resume it\"");
    }
    end(kestrel);
}

// The agent's tree: a holder of the user's that adopts what the agent
// leaves (as the user's service manager would), the agent and its server.
struct AgentTree {
    pid_t holder = 0;
    pid_t agent = 0;
    pid_t server = 0;
};

pid_t childNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto open = text.find('('), close = text.rfind(") ");
        if (open == std::string::npos || close == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        std::sscanf(text.c_str() + close + 2, "%c %d", &state, &ppid);
        if (ppid == parent && text.substr(open + 1, close - open - 1) == name) return std::stoi(pid);
    }
    return 0;
}

// `claude -c '<server> 600 & wait'`, as an agent runs a command.
AgentTree startAgent(const fs::path& home) {
    AgentTree tree;
    std::string program = agentProgram(home).string();
    std::string script = "'" + serverProgram(home).string() + "' 600 & wait";
    const std::string folder = serverProgram(home).parent_path().parent_path().string();
    char name[] = "claude";
    char dashC[] = "-c";
    char* argv[] = {name, dashC, script.data(), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return tree;
    tree.holder = visitReading::forkAsTheHomesOwner(home);
    if (tree.holder == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t agent = ::fork();
        if (agent == 0) {
            ::close_range(3, ~0U, 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(2);
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        (void)::write(report[1], &agent, sizeof agent);
        ::close_range(3, ~0U, 0);
        // Reaps the agent and, once adopted, what it left, then ends.
        while (::wait(nullptr) > 0 || errno == EINTR) {}
        ::_exit(0);
    }
    ::close(report[1]);
    if (tree.holder > 0 && ::read(report[0], &tree.agent, sizeof tree.agent) != sizeof tree.agent) tree.agent = 0;
    ::close(report[0]);
    for (int look = 0; look < 30 && tree.agent > 0 && !tree.server; ++look) {
        tree.server = childNamed(tree.agent, kServer.toStdString());
        if (!tree.server) ::usleep(100'000);
    }
    return tree;
}

void endTree(const AgentTree& tree) {
    for (pid_t pid : {tree.server, tree.agent})
        if (pid > 0) ::kill(pid, SIGKILL);
    end(tree.holder);
}

bool listsOrphan(const ScreenMap& map) {
    return visitReading::find(map, [](const MappedWidget& widget) {
               return widget.accessible == QStringLiteral("Reap %1").arg(kServer);
           }) != nullptr;
}

// The agent ran through the Running page's steps, so scans have seen it
// with its server.
void agentLeaves(LiveRun& run, const AgentTree& tree, const std::string& folder) {
    const fs::path home = run.session().home();
    if (!run.openPage(QStringLiteral("AI"))) return;
    const auto agentShown = visitReading::waitForText(run, QRegularExpression(QStringLiteral("^Claude Code")), 5000);
    run.shoot(folder + "agent.png");
    if (!agentShown) return fail(run, "the AI page does not show the running agent (claude, pid " +
                                          std::to_string(tree.agent) + ") as Claude Code");

    run.ring().add("kill -s TERM " + std::to_string(tree.agent) + ": the agent quits");
    if (!run.need(signalAsTheHomesOwner(home, tree.agent, "TERM"), "processes-follow: the agent quitting")) return;
    const auto orphaned = waitUntil(run, kScanWait, listsOrphan);
    note(run, "the AI page lists the server the agent left as an orphan", orphaned);
    run.shoot(folder + "orphan.png");
    if (!orphaned)
        return fail(run, "20 s after the agent quit, its server " + kServer.toStdString() + " (pid " +
                             std::to_string(tree.server) + ", " + (kernelState(tree.server) ? "running" : "gone") +
                             ") is not listed as an orphan on the AI page");

    run.ring().add("kill -s TERM " + std::to_string(tree.server) + " by its user");
    if (!run.need(signalAsTheHomesOwner(home, tree.server, "TERM"), "processes-follow: ending the orphaned server"))
        return;
    const auto gone = waitUntil(run, kScanWait, [](const ScreenMap& map) { return !listsOrphan(map); });
    note(run, "the AI page lets the ended orphan go", gone);
    run.shoot(folder + "orphan-ended.png");
    if (!gone) fail(run, "20 s after the orphaned server ended, the AI page still offers \"Reap " + kServer.toStdString() + "\"");
}

void steps(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/processes-follow/";
    const AgentTree tree = startAgent(run.session().home());
    if (!run.need(tree.agent > 0 && tree.server > 0, "processes-follow: the agent started with its server")) {
        endTree(tree);
        return;
    }
    if (run.openPage(QStringLiteral("Running now"))) {
        pausedThenKilled(run, folder);
        pausedThenContinued(run, folder);
    }
    agentLeaves(run, tree, folder);
    endTree(tree);
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{"processes-follow", &prepare, &steps, true}};

}  // namespace
}  // namespace vantry::live
