/*
 * Runs a private PulseAudio daemon for one live session, with a null sink and a null source as its
 * default devices, and starts the clients that talk to it. start() writes the daemon's
 * configuration, launches it as the session's user and polls with pactl() until it answers.
 * startClient() and pactl() build on the same environment, so both reach the daemon through the
 * session's socket. Both need start() to have succeeded first, and the session must outlive this
 * object, since even stopping asks it for time limits.
 */
#include "live/LiveSoundServer.h"

#include "live/LiveSession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <fstream>
#include <optional>

namespace vantry::live {

namespace fs = std::filesystem;

// The folder sits beside the runtime folder: for a session root R, R/run gives R/sound. Nothing is
// written there until start().
LiveSoundServer::LiveSoundServer(const LiveSession& session)
    : session_(session), folder_(session.runtimeFolder().parent_path() / "sound") {}

LiveSoundServer::~LiveSoundServer() { stop(); }

// Built from an empty environment, so no sound or bus setting of the caller's own reaches a
// client.
QProcessEnvironment LiveSoundServer::clientEnvironment() const {
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(session_.home().string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(session_.runtimeFolder().string()));
    environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + session_.soundSocket().string()));
    environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString(session_.soundClientConfig().string()));
    return environment;
}

// True at once when already running; on false, `problem` holds the reason.
bool LiveSoundServer::start(std::string& problem) {
    if (running()) return true;
    if (!fs::exists("/usr/bin/pulseaudio") || !fs::exists("/usr/bin/pactl")) {
        problem = "no pulseaudio or pactl (scripts/bootstrap installs pulseaudio and pulseaudio-utils)";
        return false;
    }
    std::error_code error;
    fs::create_directories(folder_ / "state", error);
    // The server's own configuration and script: nothing of /etc/pulse.
    std::ofstream(folder_ / "daemon.conf") << "daemonize = no\n";
    // The socket module gets no path here, so PULSE_RUNTIME_PATH below decides where it listens.
    // Anonymous access spares clients a shared cookie.
    std::ofstream(folder_ / "session.pa") << "load-module module-native-protocol-unix auth-anonymous=1\n"
                                          << "load-module module-null-sink sink_name=" << kSink << "\n"
                                          << "load-module module-null-source source_name=" << kSource << "\n"
                                          << "set-default-sink " << kSink << "\n"
                                          << "set-default-source " << kSource << "\n";
    // Must follow the writes above: the check may be root, and the daemon needs its state folder
    // as the app's user.
    session_.giveToUser(folder_);
    const fs::path runtime = session_.runtimeFolder();
    QProcessEnvironment environment;
    environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("HOME", QString::fromStdString(folder_.string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    // The folder run/pulse, in which the daemon opens `native`: the very path clients get as
    // PULSE_SERVER.
    environment.insert("PULSE_RUNTIME_PATH", QString::fromStdString(session_.soundSocket().parent_path().string()));
    environment.insert("PULSE_STATE_PATH", QString::fromStdString((folder_ / "state").string()));
    environment.insert("PULSE_CONFIG", QString::fromStdString((folder_ / "daemon.conf").string()));
    environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString(session_.soundClientConfig().string()));
    // No bus of the session's to announce itself on, and none autolaunched.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString("unix:path=" + (runtime / "no-sound-bus").string()));
    server_.setProcessEnvironment(environment);
    server_.setWorkingDirectory(QString::fromStdString(folder_.string()));
    session_.runAsUser(server_);
    server_.setStandardOutputFile(QString::fromStdString((folder_ / "server.log").string()), QIODevice::Append);
    server_.setStandardErrorFile(QString::fromStdString((folder_ / "server.log").string()), QIODevice::Append);
    // Staying in the foreground keeps the daemon as server_'s own child, so stop() signals the
    // right process. It neither leaves when idle nor obeys a client's request to exit.
    server_.start("/usr/bin/pulseaudio",
                  {"-n", "-F", QString::fromStdString((folder_ / "session.pa").string()), "--daemonize=no",
                   "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no", "--system=no", "--realtime=no",
                   "--high-priority=no", "--log-target=stderr"});
    if (!server_.waitForStarted(5000)) {
        problem = "pulseaudio did not start";
        return false;
    }
    // A started process may not have its socket yet, so pactl has to get an answer. At slowness 2
    // the limit is 30 seconds; a daemon that ends early cuts the wait short.
    QDeadlineTimer deadline(session_.scaled(15000));
    std::string asked;
    while (!deadline.hasExpired() && running()) {
        if (pactl({"info"}, asked)) return true;
        QThread::msleep(100);
    }
    std::ifstream log(folder_ / "server.log");
    std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    problem = "the session's sound server never answered pactl (" + asked + "); it said: " + said;
    stop();
    return false;
}

// Does nothing when already stopped, so the destructor may follow an explicit call.
void LiveSoundServer::stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(session_.scaled(5000))) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

// Returns without waiting for the client to start. The caller owns it, and destroying the QProcess
// kills a client still running.
std::unique_ptr<QProcess> LiveSoundServer::startClient(const fs::path& program, const QStringList& arguments) const {
    auto client = std::make_unique<QProcess>();
    client->setProcessEnvironment(clientEnvironment());
    session_.runAsUser(*client);
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QString::fromStdString((folder_ / "clients.log").string()), QIODevice::Append);
    client->start(QString::fromStdString(program.string()), arguments);
    return client;
}

// Gives pactl's standard output, or nullopt with the reason in `problem`. Empty output still
// counts as success, so test the optional, not the text.
std::optional<std::string> LiveSoundServer::pactl(const QStringList& arguments, std::string& problem) const {
    QProcess tool;
    tool.setProcessEnvironment(clientEnvironment());
    session_.runAsUser(tool);
    tool.start("/usr/bin/pactl", arguments);
    if (!tool.waitForFinished(session_.scaled(5000))) {
        tool.kill();
        tool.waitForFinished(2000);
        problem = "pactl " + arguments.join(' ').toStdString() + " did not end";
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, so a crash is checked first.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        problem = "pactl " + arguments.join(' ').toStdString() + ": " + tool.readAllStandardError().trimmed().toStdString();
        return std::nullopt;
    }
    return tool.readAllStandardOutput().toStdString();
}

}  // namespace vantry::live
