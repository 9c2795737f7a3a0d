// The Running page and Free Up Memory with real processes of the app's user:
// the session's forked bus, named by a desktop entry, is never offered to
// pause or quit; a program of the user's own started from its entry is; and
// Free Up Memory (Ctrl+Shift+F, no tray) names in the main window the idle
// development server it ended, which the process table no longer holds.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <QProcess>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBusName = "Session dbus-daemon";
constexpr const char* kUserAppName = "Pebble";
constexpr std::uint32_t kLetterF = 0x66;

fs::path pebbleProgram(const fs::path& home) { return home / "opt/pebble/pebble"; }
fs::path serverFolder(const fs::path& home) { return home / "projects/tidepool"; }

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Entries naming the forked bus and a program of the user's own (a copy of
// sleep), and a development server's project.
void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        const fs::path entries = home / ".local/share/applications";
        write(entries / "org.example.SessionBus.desktop",
              std::string("[Desktop Entry]\nType=Application\nName=") + kBusName + "\nExec=dbus-daemon --session\n");
        fs::create_directories(pebbleProgram(home).parent_path());
        std::error_code error;
        fs::copy_file("/bin/sleep", pebbleProgram(home), fs::copy_options::overwrite_existing, error);
        ::chmod(pebbleProgram(home).c_str(), 0755);
        write(entries / "org.example.Pebble.desktop", std::string("[Desktop Entry]\nType=Application\nName=") +
                                                          kUserAppName + "\nExec=" + pebbleProgram(home).string() +
                                                          " infinity\n");
        write(serverFolder(home) / "package.json", "{\"name\": \"tidepool\", \"private\": true}\n");
        // Holds memory and waits, as a development server left behind does.
        write(serverFolder(home) / "devserver.js",
              "const held = Buffer.alloc(192 * 1024 * 1024, 1);\n"
              "setInterval(() => { held[0] ^= 1; }, 60000);\n");
    });
}

void fail(LiveRun& run, const std::string& kind, const std::string& detail) {
    run.report().fail({run.run(), kind, detail, 1, run.ring().last(), {}});
}

bool alive(pid_t pid) { return pid > 1 && ::kill(pid, 0) == 0; }

uid_t ownerOf(pid_t pid) {
    struct stat status {};
    if (::stat(("/proc/" + std::to_string(pid)).c_str(), &status) != 0) return static_cast<uid_t>(-1);
    return status.st_uid;
}

// `setsid nohup node devserver.js &` as the app's user: the server's parent
// leaves at once, so init adopts it. Its pid, or 0.
pid_t startOrphanServer(const LiveSession& session) {
    const LiveUser user = session.user();
    const std::string folder = serverFolder(session.home()).string();
    std::string home = "HOME=" + session.home().string();
    char node[] = "/usr/bin/node";
    char script[] = "devserver.js";
    char* argv[] = {node, script, nullptr};
    std::string path = "PATH=/usr/local/bin:/usr/bin:/bin";
    char* envp[] = {home.data(), path.data(), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return 0;
    const pid_t first = ::fork();
    if (first == 0) {
        if (::setsid() < 0) ::_exit(2);
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        const pid_t server = ::fork();
        if (server == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            // What the check holds open is not the server's to write.
            ::close_range(3, ~0U, 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(2);
            ::execve(node, argv, envp);
            ::_exit(127);
        }
        (void)::write(report[1], &server, sizeof server);
        ::_exit(0);
    }
    ::close(report[1]);
    pid_t server = 0;
    if (first > 0) {
        if (::read(report[0], &server, sizeof server) != sizeof server) server = 0;
        ::waitpid(first, nullptr, 0);
    }
    ::close(report[0]);
    return server > 1 ? server : 0;
}

// The program /proc names for a pid, or empty.
std::string executableOf(pid_t pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
}

// Every text on screen that offers to pause or quit `name`.
QStringList offersFor(const ScreenMap& map, const QString& name) {
    QStringList offers;
    for (const MappedWidget& widget : map.widgets) {
        for (const QString& text : {widget.text, widget.accessible}) {
            for (const QString& verb : {QStringLiteral("Pause "), QStringLiteral("Quit "), QStringLiteral("Hold to Quit ")})
                if (text.startsWith(verb + name) && !offers.contains(text)) offers << text;
        }
    }
    return offers;
}

// The tile turned, then the app's sheet opened from its back: what the
// sheet offers, or nothing when the tile or the sheet never showed.
// `looks` half-second looks are given to the tile to show.
std::optional<ScreenMap> openSheet(LiveRun& run, const QString& name, const std::string& folder, bool& tileShown,
                                   int looks) {
    tileShown = false;
    std::optional<ScreenMap> map;
    for (int look = 0; look < looks; ++look) {
        if (look > 0) run.settle(500);
        map = run.screen();
        if (!map) return std::nullopt;
        if (visitReading::appTile(*map, name)) break;
    }
    const MappedWidget* tile = map ? visitReading::appTile(*map, name) : nullptr;
    if (!tile) return std::nullopt;
    tileShown = true;
    run.click(*tile);
    run.settle(700);
    auto back = run.screen();
    if (!back) return std::nullopt;
    run.shoot(folder + slug(name) + "-back.png");
    if (name == kBusName) {
        // The back's own Quit names no app: any inside the turned tile counts.
        const QRect area = tile->rect;
        if (visitReading::find(*back, [&](const MappedWidget& widget) {
                return widget.enabled && widget.label() == QStringLiteral("Quit") && area.contains(widget.centre());
            })) {
            fail(run, "whose process", "the back of the session bus's tile offers Quit");
        }
    }
    const QString more = QStringLiteral("More about %1").arg(name);
    const MappedWidget* details =
        visitReading::find(*back, [&](const MappedWidget& widget) { return widget.enabled && widget.label() == more; });
    if (!details) {
        fail(run, "step", "the turned tile of " + name.toStdString() + " has no \"" + more.toStdString() + "\"");
        return std::nullopt;
    }
    run.click(*details);
    run.settle(900);
    auto sheet = run.screen();
    if (sheet) run.shoot(folder + slug(name) + "-sheet.png");
    run.key(keysym::escape, "Escape");
    run.settle(500);
    return sheet;
}

void runningPage(LiveRun& run, const std::string& folder) {
    LiveSession& session = run.session();
    const pid_t bus = session.forkedBusPid();
    if (!alive(bus) || ownerOf(bus) != session.user().uid) {
        fail(run, "setup", "the forked session bus of the app's user is not running (dbus-daemon --fork)");
        return;
    }
    QProcess pebble;
    const LiveUser user = session.user();
    pebble.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    run.ring().add("start Pebble from its entry as the app's user");
    pebble.start(QString::fromStdString(pebbleProgram(session.home()).string()), {QStringLiteral("infinity")});
    if (!pebble.waitForStarted(5000)) {
        fail(run, "setup", "the fixture program Pebble did not start");
        return;
    }
    if (!run.openPage(QStringLiteral("Running now"))) return;
    // Refresh, as a person would who just started something.
    run.key(0x72, "Ctrl+R", {keysym::control});
    run.settle(1500);
    run.shoot(folder + "running.png");

    bool shown = false;
    if (auto sheet = openSheet(run, kUserAppName, folder, shown, 8)) {
        const QStringList offers = offersFor(*sheet, kUserAppName);
        for (const char* verb : {"Pause ", "Quit "})
            if (!offers.contains(QString::fromUtf8(verb) + kUserAppName))
                fail(run, "whose process", std::string("the sheet of Pebble, the user's own program, does not offer \"") +
                                               verb + kUserAppName + "\"");
    } else if (!shown) {
        fail(run, "step", "the Running page shows no tile for Pebble, a program of the app's user started from its entry");
    }
    // The bus ran before Pebble started: the scan that shows Pebble has seen it.
    if (auto sheet = openSheet(run, kBusName, folder, shown, 1)) {
        if (const QStringList offers = offersFor(*sheet, kBusName); !offers.isEmpty())
            fail(run, "whose process", "the sheet of the session's forked bus (pid " + std::to_string(bus) + ") offers " +
                                           offers.join(", ").toStdString());
    }
    if (!shown) std::printf("live: running: the session's forked bus (pid %d) is no app to offer\n", bus);
    if (!alive(bus)) fail(run, "whose process", "the session's forked bus ended during the visit");
    pebble.kill();
    pebble.waitForFinished(3000);
}

// The "Ended …" line of a freed view in the main window, or empty.
QString endedLine(const ScreenMap& map) {
    const MappedWindow* window = map.mainWindow();
    const MappedWidget* line = visitReading::find(map, [&](const MappedWidget& widget) {
        return (!window || widget.window == window->index) &&
               (widget.text.startsWith(QStringLiteral("Ended ")) || widget.accessible.startsWith(QStringLiteral("Ended ")));
    });
    if (!line) return {};
    return line->text.isEmpty() ? line->accessible : line->text;
}

// The server left running before the Running page's visit, so the page's
// Refresh has seen it by the time Free Up Memory is pressed.
void freeUpMemory(LiveRun& run, const std::string& folder, pid_t server) {
    if (!alive(server) || executableOf(server).find("node") == std::string::npos) {
        fail(run, "setup", "the orphaned development server (pid " + std::to_string(server) + ") is not running node");
        return;
    }
    // Free Up Memory acts on the last look at the leftovers; when that look
    // predates the server it toasts that nothing is safe and looks again (no
    // freeing view follows), so a person presses once more.
    QString ended;
    for (int press = 0; press < 3 && ended.isEmpty(); ++press) {
        run.key(kLetterF, "Ctrl+Shift+F", {keysym::control, keysym::shift});
        bool freeing = false;
        for (int look = 0; look < 10 && ended.isEmpty(); ++look) {
            run.settle(look == 0 ? 1200 : 400);
            auto map = run.screen();
            if (!map) return;
            ended = endedLine(*map);
            freeing = freeing || !map->of(QStringLiteral("vantry::FreeingView")).empty() ||
                      !map->of(QStringLiteral("vantry::FreedView")).empty();
            if (!freeing) break;
        }
    }
    run.shoot(folder + "freed.png");
    const bool gone = !alive(server) || executableOf(server).find("node") == std::string::npos;
    if (ended.isEmpty()) {
        fail(run, "free-up", gone ? "Free Up Memory ended the idle development server (pid " + std::to_string(server) +
                                        ") and the main window does not say so"
                                  : "Free Up Memory did not end the idle development server (pid " +
                                        std::to_string(server) + "), an orphan of the app's user");
    } else if (!ended.contains(QStringLiteral("tidepool")) && !ended.contains(QStringLiteral("node"), Qt::CaseInsensitive)) {
        fail(run, "free-up", "the freed view says \"" + ended.toStdString() + "\", which does not name the development server it ended");
    } else if (!gone) {
        fail(run, "free-up", "the freed view says \"" + ended.toStdString() + "\" while the server (pid " +
                                 std::to_string(server) + ") still runs");
    } else {
        std::printf("live: running: the freed view says \"%s\"\n", ended.toStdString().c_str());
    }
    if (!gone) ::kill(server, SIGKILL);
    // Done, as a person would, back to the page.
    if (!ended.isEmpty() && run.press(QStringLiteral("Done"))) run.settle(600);
}

void steps(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/running/";
    pid_t server = 0;
    if (!fs::exists("/usr/bin/node")) {
        fail(run, "setup", "no node for the development server Free Up Memory ends (scripts/bootstrap installs nodejs)");
    } else {
        run.ring().add("setsid nohup node devserver.js & as the app's user");
        server = startOrphanServer(run.session());
        if (!server) fail(run, "setup", "the orphaned development server did not start");
    }
    runningPage(run, folder);
    if (!run.alive() && !run.revive()) return;
    if (server) freeUpMemory(run, folder, server);
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{"running", &prepare, &steps, true}};

}  // namespace
}  // namespace vantry::live
