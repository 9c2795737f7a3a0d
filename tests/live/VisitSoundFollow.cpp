// A sound server of the session's own (LiveSoundServer) that programs of the
// app's user play and record through after launch: the Running page names
// the app playing within its process reading's 10 s (a margin: 25 s) and
// stops naming it once the player ends while the app still runs; a recorder
// on the microphone is announced at the monitors' 5 s reading (15 s), and
// again after it stopped and started, so its end was seen too; the Tools'
// microphone switch follows the source's volume set to 0 and back by
// pactl; and the server stopped and started after launch is followed by
// the switch and by the playing app without a restart. A program holding
// /dev/video0 (on a /dev of its own) is announced as the camera, the same way.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSoundServer.h"
#include "live/LiveVisits.h"
#include "live/ScreenMap.h"
#include "live/UserApps.h"
#include "support/StandInNotificationServer.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApp = "Lark";
constexpr int kPlayingWait = 25000;
// The monitors read the microphone and the camera every 5 s.
constexpr int kAlertWait = 15000;
constexpr int kSwitchWait = 10000;
// The sound watch tries a gone server again after waits doubling from 1 s.
constexpr int kServerWait = 40000;

fs::path larkProgram(const fs::path& home) { return home / "opt/lark/lark"; }

// Lark is a copy of pacat named by a desktop entry of its own: a program of
// the user's that plays (pacat's playback) or records (-r) as it is asked.
void prepare(LiveFixture& fixture) {
    fixture.preferences["vantry.privacyAlerts"] = true;
    fixture.changes.push_back(
        [](const fs::path& home) { userApps::install(home, "/usr/bin/pacat", larkProgram(home), kApp, "%f"); });
}

void fail(LiveRun& run, const std::string& detail) { run.need(false, "sound-follow: " + detail); }

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string when = took ? " after " + std::to_string(*took) + " ms" : std::string(" never");
    run.ring().add(what + when);
    std::printf("live: sound-follow: %s%s\n", what.c_str(), when.c_str());
}

// Waits until `seen` holds; the milliseconds it took, or nothing.
std::optional<int> waitFor(LiveRun& run, int milliseconds, const std::function<bool()>& seen) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(milliseconds)) {
        if (seen()) return static_cast<int>(clock.elapsed());
        run.settle(500);
    }
    return std::nullopt;
}

// What Lark's tile on the Running page says, its name and every text drawn
// inside it; nothing while no tile of it shows.
std::optional<QString> tileTexts(LiveRun& run) {
    const auto map = run.screen();
    if (!map) return std::nullopt;
    const QString name = QString::fromLatin1(kApp);
    for (const MappedWidget& tile : map->widgets) {
        if (tile.className != QStringLiteral("vantry::AppTileCard")) continue;
        if (tile.accessible != name && !tile.accessible.startsWith(name + QStringLiteral(","))) continue;
        QString texts = tile.accessible;
        for (const MappedWidget& inner : map->widgets)
            if (&inner != &tile && tile.full.contains(inner.full))
                for (const QString& text : {inner.text, inner.accessible, inner.value})
                    if (!text.isEmpty()) texts += QStringLiteral(" | ") + text;
        return texts;
    }
    return std::nullopt;
}

std::string tileSays(LiveRun& run) {
    const auto texts = tileTexts(run);
    return texts ? "\"" + texts->toStdString() + "\"" : std::string("no tile of Lark");
}

bool playing(LiveRun& run) {
    const auto texts = tileTexts(run);
    return texts && texts->contains(QStringLiteral("Playing"));
}

// The Tools' microphone switch as a screen reader hears it: "off" or
// "unavailable" where it stands among the others ("Mute the microphone,
// off"), "on" once it is listed as switched on with its "Turn off"; empty
// when neither shows.
QString microphoneSwitch(LiveRun& run) {
    const auto map = run.screen();
    if (!map) return {};
    const QString title = QStringLiteral("Mute the microphone");
    for (const MappedWidget& widget : map->widgets) {
        if (widget.accessible == QStringLiteral("Turn off ") + title) return QStringLiteral("on");
        if (widget.accessible.startsWith(title + QStringLiteral(", "))) return widget.accessible.mid(title.size() + 2);
    }
    return {};
}

// Every control that names the microphone, for a failure to show.
std::string microphoneControls(LiveRun& run) {
    std::string all;
    if (const auto map = run.screen())
        for (const MappedWidget& widget : map->widgets)
            if (widget.accessible.contains(QStringLiteral("microphone")))
                all += (all.empty() ? "" : ", ") + widget.className.toStdString() + " \"" +
                       widget.accessible.toStdString() + "\"";
    return all.empty() ? "no control names the microphone" : all;
}

std::optional<int> switchReads(LiveRun& run, const QString& wanted, int milliseconds) {
    return waitFor(run, milliseconds, [&] { return microphoneSwitch(run) == wanted; });
}

// A program of the user's, ended (as a person closes it) when it goes.
struct Client {
    std::unique_ptr<QProcess> process;
    Client() = default;
    explicit Client(std::unique_ptr<QProcess> started) : process(std::move(started)) {}
    Client(Client&&) = default;
    Client& operator=(Client&& other) {
        end();
        process = std::move(other.process);
        return *this;
    }
    void end() {
        if (!process) return;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
        process.reset();
    }
    ~Client() { end(); }
};

Client startLark(LiveRun& run, const QStringList& arguments, const std::string& doing) {
    run.ring().add("start Lark as the app's user to " + doing);
    Client client(run.soundServer()->startClient(larkProgram(run.session().home()), arguments));
    if (!client.process->waitForStarted(5000)) fail(run, "Lark did not start to " + doing);
    return client;
}

Client player(LiveRun& run) { return startLark(run, {"--playback", "/dev/zero"}, "play"); }
Client recorder(LiveRun& run) {
    return startLark(run, {"--record", QString::fromLatin1("--device=") + LiveSoundServer::kSource, "/dev/null"},
                     "record");
}

// How many notices titled `title` the desktop has been handed so far.
int notices(const test::StandInNotificationServer& desktop, const QString& title) {
    int count = 0;
    for (const auto& notice : desktop.notified) count += notice.title == title;
    return count;
}

// A device's use announced once `begin` starts it, and again once `end`
// stopped it and `begin` started it anew: so its end was seen too.
void announcedTwice(LiveRun& run, const std::string& scheme, const test::StandInNotificationServer& desktop,
                    const QString& title, const std::string& what, const std::function<void()>& begin,
                    const std::function<void()>& end) {
    const int before = notices(desktop, title);
    begin();
    const auto told = waitFor(run, kAlertWait, [&] { return notices(desktop, title) > before; });
    note(run, scheme + ": " + what + " is announced", told);
    if (!told) return fail(run, what + " began and no \"" + title.toStdString() + "\" came in 15 s");
    end();
    // Two monitor readings with the device unused, then used again.
    run.settle(12000);
    begin();
    const auto again = waitFor(run, kAlertWait, [&] { return notices(desktop, title) > before + 1; });
    note(run, scheme + ": " + what + " begun again after it ended is announced again", again);
    if (!again) fail(run, what + " ended and began again, and was not announced again: its end was not seen");
}

// A program of the user's holding a camera open: /dev/video0 on a /dev of
// its own (a tmpfs in a mount namespace of the holder's alone, the
// machine's /dev untouched), as its descriptor's link in /proc names it.
struct CameraHolder {
    pid_t pid = 0;
    void end() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
    ~CameraHolder() { end(); }
};

pid_t holdCamera(const LiveUser& user) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    // Only the kernel is called here: the check's other threads may hold any lock.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("camera", "/dev", "tmpfs", MS_NOSUID, "mode=0755") != 0)
        ::_exit(2);
    const int camera = ::open("/dev/video0", O_RDWR | O_CREAT, 0666);
    if (camera < 0) ::_exit(3);
    if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
        ::_exit(126);
    // As a program the user started: its /proc entry is the user's to read.
    ::prctl(PR_SET_DUMPABLE, 1);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) ::pause();
}

void cameraAnnounced(LiveRun& run, const std::string& scheme, const test::StandInNotificationServer& desktop) {
    CameraHolder holder;
    const LiveUser user = run.session().user();
    announcedTwice(
        run, scheme, desktop, QStringLiteral("Camera turned on"), "a program holding the camera",
        [&] {
            run.ring().add("a program of the user's opens /dev/video0");
            holder.pid = holdCamera(user);
            run.settle(300);
            int status = 0;
            if (holder.pid <= 0 || ::waitpid(holder.pid, &status, WNOHANG) == holder.pid) {
                holder.pid = 0;
                fail(run, "the camera's holder did not start (exit " + std::to_string(WEXITSTATUS(status)) + ")");
            }
        },
        [&] { holder.end(); });
}

void playingFollows(LiveRun& run, const std::string& scheme, Client& rec) {
    if (!run.openPage(QStringLiteral("Running now"))) return;
    // Lark runs, recording only: shown, not playing.
    const auto shown = waitFor(run, kPlayingWait, [&] { return tileTexts(run).has_value(); });
    note(run, scheme + ": Lark's tile shows while it records", shown);
    if (!shown) return fail(run, "Lark runs and the Running page shows no tile of it in 25 s");
    if (playing(run)) fail(run, "Lark records only, yet its tile says " + tileSays(run));
    Client play = player(run);
    const auto plays = waitFor(run, kPlayingWait, [&] { return playing(run); });
    note(run, scheme + ": Lark's tile says Playing", plays);
    run.shoot(scheme + "/sound-follow/playing.png");
    if (!plays) return fail(run, "Lark plays and its tile still says " + tileSays(run) + " 25 s later");
    play.end();
    const auto stopped = waitFor(run, kPlayingWait, [&] { return tileTexts(run) && !playing(run); });
    note(run, scheme + ": Lark's tile stops saying Playing while it still runs", stopped);
    run.settle(1200);  // the tile's change of size played out
    run.shoot(scheme + "/sound-follow/stopped.png");
    if (!stopped) fail(run, "Lark's player ended and its tile says " + tileSays(run) + " 25 s later");
    rec.end();
}

void volumeFollows(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Tools"))) return;
    const QString off = QStringLiteral("off");
    const QString on = QStringLiteral("on");
    const auto ready = switchReads(run, off, kSwitchWait);
    if (!ready)
        return fail(run, "the Tools' microphone switch reads \"" + microphoneSwitch(run).toStdString() +
                             "\" with the session's sound server up");
    std::string problem;
    LiveSoundServer& server = *run.soundServer();
    if (!server.pactl({"set-source-volume", LiveSoundServer::kSource, "0%"}, problem)) return fail(run, problem);
    const auto muted = switchReads(run, on, kSwitchWait);
    note(run, scheme + ": the microphone switch is on once the source's volume is 0", muted);
    run.shoot(scheme + "/sound-follow/muted.png");
    if (!muted)
        fail(run, "pactl set the microphone's volume to 0 and the switch reads \"" +
                      microphoneSwitch(run).toStdString() + "\" 10 s later (" + microphoneControls(run) + ")");
    if (!server.pactl({"set-source-volume", LiveSoundServer::kSource, "60%"}, problem)) return fail(run, problem);
    const auto back = switchReads(run, off, kSwitchWait);
    note(run, scheme + ": the microphone switch is off once the source's volume is 60%", back);
    if (!back)
        return fail(run, "the microphone's volume back at 60% and the switch reads \"" +
                             microphoneSwitch(run).toStdString() + "\" 10 s later");
    // The switch is the input volume's: the source's mute flag alone is not read.
    if (!server.pactl({"set-source-mute", LiveSoundServer::kSource, "1"}, problem)) return fail(run, problem);
    run.settle(3000);
    std::printf("live: sound-follow: %s: with the source's mute flag set the switch reads \"%s\"\n", scheme.c_str(),
                microphoneSwitch(run).toStdString().c_str());
    if (!server.pactl({"set-source-mute", LiveSoundServer::kSource, "0"}, problem)) fail(run, problem);
}

// The server goes and comes back while the app runs.
void serverGoesAndComes(LiveRun& run, const std::string& scheme) {
    LiveSoundServer& server = *run.soundServer();
    if (!run.openPage(QStringLiteral("Tools"))) return;
    server.stop();
    run.ring().add("the session's sound server stopped");
    const auto gone = switchReads(run, QStringLiteral("unavailable"), kSwitchWait);
    note(run, scheme + ": the microphone switch is unavailable once the server is gone", gone);
    run.shoot(scheme + "/sound-follow/server-gone.png");
    if (!gone)
        fail(run, "the sound server stopped and the switch reads \"" + microphoneSwitch(run).toStdString() + "\" (" +
                      microphoneControls(run) + ")");
    run.settle(3000);
    std::string problem;
    if (!server.start(problem)) return fail(run, "the sound server did not start again: " + problem);
    run.ring().add("the session's sound server started again");
    const auto back = switchReads(run, QStringLiteral("off"), kServerWait);
    note(run, scheme + ": the microphone switch is back once the server is", back);
    if (!back)
        fail(run, "the sound server came back and the switch reads \"" + microphoneSwitch(run).toStdString() +
                      "\" 40 s later");
    if (!run.openPage(QStringLiteral("Running now"))) return;
    Client play = player(run);
    const auto plays = waitFor(run, kPlayingWait, [&] { return playing(run); });
    note(run, scheme + ": Lark's tile says Playing through the server started again", plays);
    run.shoot(scheme + "/sound-follow/playing-again.png");
    if (!plays) fail(run, "Lark plays through the server started again and its tile says " + tileSays(run));
}

void steps(LiveRun& run, const std::string& scheme) {
    if (!run.need(run.soundServer() != nullptr, "the session's sound server")) return;
    std::string problem;
    if (!run.soundServer()->running() && !run.soundServer()->start(problem)) return fail(run, problem);
    // The desktop's notification server, which the alerts are handed to.
    test::StandInNotificationServer desktop(run.session().busAddress());
    Client rec;
    announcedTwice(
        run, scheme, desktop, QStringLiteral("Microphone turned on"), "Lark recording from the microphone",
        [&] { rec = recorder(run); }, [&] { rec.end(); });
    cameraAnnounced(run, scheme, desktop);
    playingFollows(run, scheme, rec);
    volumeFollows(run, scheme);
    serverGoesAndComes(run, scheme);
}

const LiveVisitRegistration registration([] {
    LiveVisit visit{"sound-follow", prepare, steps, true};
    visit.soundServer = true;
    return visit;
}());

}  // namespace
}  // namespace vantry::live
