#include "live/LiveApp.h"

#include "live/LiveSession.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstring>

namespace vantry::live {

namespace {

constexpr std::size_t kTailLines = 40;

const std::vector<std::string>& sanitizerMarks() {
    static const std::vector<std::string> marks{"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                                "UndefinedBehaviorSanitizer", "WARNING: ThreadSanitizer"};
    return marks;
}

std::string signalName(int number) {
    const char* text = ::sigabbrev_np(number);
    return text ? std::string("SIG") + text : "signal " + std::to_string(number);
}

}  // namespace

const std::vector<std::string>& LiveApp::namedWarnings() {
    static const std::vector<std::string> warnings{"Painter not active", "Recursive repaint", "QObject::connect: No such",
                                                   "paint device can only be painted by one painter"};
    return warnings;
}

const std::vector<LiveApp::PlatformWarning>& LiveApp::platformWarnings() {
    static const std::vector<PlatformWarning> warnings{
        // A Wayland compositor lets no client raise its own window: the
        // app's activateWindow is a request the compositor may refuse.
        {"Wayland does not support QWindow::requestActivate()",
         "weston's headless compositor offers no activation; the window is shown all the same"},
        // Qt's own file dialog watches each folder it shows; one the user
        // may not read (the session's folder above the home, reached by
        // Backspace) it cannot watch, and it lists nothing there either.
        {"inotify_add_watch(",
         "a file dialog shown a folder the app's user may not read; the dialog says nothing and lists nothing",
         "failed: (Permission denied)"},
    };
    return warnings;
}

LiveApp::LiveApp(LiveSession& session, ActionRing& ring, LiveReport& report, std::string run, const std::string& logFile)
    : session_(session), ring_(ring), report_(report), run_(std::move(run)), log_(logFile, std::ios::app) {
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { readOutput(QProcess::StandardOutput); });
    connect(&process_, &QProcess::readyReadStandardError, this, [this] { readOutput(QProcess::StandardError); });
    connect(&process_, &QProcess::finished, this, &LiveApp::judgeEnd);
}

LiveApp::~LiveApp() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool LiveApp::start(const QProcessEnvironment& extra, const QStringList& launcher) {
    const LiveUser user = session_.user();
    if (launcher.isEmpty()) {
        process_.setProgram(session_.program());
        process_.setArguments(session_.appArguments());
    } else {
        // The launcher covers the machine with the app's system itself, after
        // it layered the package system (a layer hides a cover made before it).
        process_.setProgram(launcher.front());
        process_.setArguments(launcher.mid(1) +
                              QStringList{QStringLiteral("--system-root"),
                                          QString::fromStdString(session_.systemRoot().string()),
                                          QStringLiteral("--uid"), QString::number(user.uid), QStringLiteral("--gid"),
                                          QString::number(user.gid), QStringLiteral("--"), session_.program()} +
                              session_.appArguments());
    }
    QProcessEnvironment environment = session_.environment();
    // A start in a package system of its own reads that system's apt, not
    // the home's stand-in state.
    if (!launcher.isEmpty()) environment.remove(QStringLiteral("APT_CONFIG"));
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(QString::fromStdString(session_.home().string()));
    if (launcher.isEmpty()) {
        std::string problem;
        if (!session_.runAsApp(process_, problem)) {
            fail("setup", problem);
            return false;
        }
    } else {
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    log_ << "---- start (" << run_ << ")\n";
    ring_.add("start the app (" + run_ + ")");
    process_.start();
    if (!process_.waitForStarted(session_.scaled(10000))) {
        fail("setup", "the app did not start: " + process_.errorString().toStdString());
        return false;
    }
    return true;
}

void LiveApp::readOutput(QProcess::ProcessChannel channel) {
    process_.setReadChannel(channel);
    QByteArray& pending = pending_[channel == QProcess::StandardError ? 1 : 0];
    pending += process_.readAll();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        judgeLine(pending.left(end).toStdString());
        pending.remove(0, end + 1);
    }
}

void LiveApp::judgeLine(const std::string& line) {
    log_ << line << '\n';
    log_.flush();
    tail_.push_back(line);
    if (tail_.size() > kTailLines) tail_.pop_front();
    bool named = false;
    for (const auto& warning : namedWarnings()) {
        if (line.find(warning) == std::string::npos) continue;
        named = true;
        const std::string detail = "Qt warning \"" + warning + "\"";
        if (Failure* seen = report_.find(run_, detail)) {
            ++seen->count;
        } else {
            fail("warning", detail);
        }
    }
    // Any other warning of Qt's fails too, but for the platform's own.
    static const std::vector<std::string> marks{"Qt warning: ", "Qt critical: ", "Qt fatal: "};
    for (const std::string& mark : marks) {
        if (named || !line.starts_with(mark)) continue;
        const std::string message = line.substr(mark.size());
        const auto& platform = platformWarnings();
        if (std::any_of(platform.begin(), platform.end(),
                        [&](const PlatformWarning& own) {
                            return message.find(own.words) != std::string::npos && message.ends_with(own.ending);
                        }))
            continue;
        const std::string detail = mark + "\"" + message.substr(0, 200) + "\"";
        if (Failure* seen = report_.find(run_, detail)) ++seen->count;
        else fail("warning", detail);
    }
    if (!sanitizerSeen_) {
        for (const auto& mark : sanitizerMarks()) {
            if (line.find(mark) == std::string::npos) continue;
            sanitizerSeen_ = true;
            fail("sanitizer", line);
            break;
        }
    }
}

void LiveApp::judgeEnd(int code, QProcess::ExitStatus status) {
    for (int channel = 0; channel < 2; ++channel) {
        if (!pending_[channel].isEmpty()) judgeLine(pending_[channel].toStdString());
        pending_[channel].clear();
    }
    if (status == QProcess::CrashExit) {
        const bool abort = code == SIGABRT;
        fail(abort ? "abort" : "crash", std::string(quitting_ ? "while quitting: " : "") + signalName(code));
        return;
    }
    if (code != 0) {
        fail("exit", "ended with status " + std::to_string(code) + (quitting_ ? " when asked to quit" : ""));
        return;
    }
    if (!quitting_) {
        quitByItself_ = true;
        ring_.add("the app quit by itself");
    }
}

void LiveApp::fail(const std::string& kind, const std::string& detail) {
    report_.fail({run_, kind, detail, 1, ring_.last(), lastOutput()});
}

std::optional<QByteArray> LiveApp::ask(const QByteArray& line, int timeoutMilliseconds) {
    QCoreApplication::processEvents();
    if (!running()) return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(session_.probeSocket().string()));
    QDeadlineTimer deadline(session_.scaled(timeoutMilliseconds));
    while (socket.state() != QLocalSocket::ConnectedState && !deadline.hasExpired() && running()) {
        if (socket.state() == QLocalSocket::UnconnectedState) {
            // Not listening yet (a start), or the backlog is full: try again.
            QThread::msleep(50);
            socket.connectToServer(QString::fromStdString(session_.probeSocket().string()));
        }
        socket.waitForConnected(100);
        QCoreApplication::processEvents();
    }
    if (socket.state() != QLocalSocket::ConnectedState) return std::nullopt;
    socket.write(line + "\n");
    socket.flush();
    // Our own event loop may read the answer's last bytes into the socket's
    // buffer, where waitForReadyRead, which waits for new bytes only, never
    // sees it: what is buffered is taken on every turn.
    QByteArray answer;
    while (!deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState) {
        answer += socket.readAll();
        if (answer.endsWith('\n')) break;
        socket.waitForReadyRead(100);
        QCoreApplication::processEvents();
    }
    answer += socket.readAll();
    if (!answer.endsWith('\n')) return std::nullopt;
    return answer;
}

std::optional<ScreenMap> LiveApp::map(int timeoutMilliseconds) {
    const auto answer = ask("map", timeoutMilliseconds);
    if (!answer) return std::nullopt;
    return ScreenMap::fromJson(*answer);
}

std::optional<bool> LiveApp::openPage(const QString& title, int timeoutMilliseconds) {
    const auto answer = ask("page " + title.toUtf8(), timeoutMilliseconds);
    if (!answer) return std::nullopt;
    return QJsonDocument::fromJson(*answer).object()["opened"].toBool();
}

std::optional<bool> LiveApp::askWindow(const QByteArray& request, int timeoutMilliseconds) {
    const auto answer = ask("window " + request, timeoutMilliseconds);
    if (!answer) return std::nullopt;
    return QJsonDocument::fromJson(*answer).object()["asked"].toBool();
}

std::optional<ScreenMap> LiveApp::waitForWindow(int timeoutMilliseconds) {
    QDeadlineTimer deadline(session_.scaled(timeoutMilliseconds));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (!running()) return std::nullopt;
        if (auto screen = map(2000)) {
            if (const MappedWindow* window = screen->mainWindow(); window && !window->minimized) return screen;
        }
        QThread::msleep(50);
    }
    fail("hang", "no window within " + std::to_string(session_.scaled(timeoutMilliseconds) / 1000) + " s");
    return std::nullopt;
}

void LiveApp::quit() {
    if (!running()) return;
    quitting_ = true;
    ring_.add("ask the app to quit (SIGTERM)");
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    QDeadlineTimer deadline(session_.scaled(15000));
    while (running() && !deadline.hasExpired()) {
        process_.waitForFinished(50);
        QCoreApplication::processEvents();
    }
    if (running()) {
        fail("hang", "still running " + std::to_string(session_.scaled(15000) / 1000) + " s after SIGTERM");
        process_.kill();
        process_.waitForFinished(5000);
    }
}

std::vector<std::string> LiveApp::stacks() const {
    if (!running()) return {};
    QProcess gdb;
    gdb.start("gdb", {"-p", QString::number(process_.processId()), "-batch", "-nx", "-ex", "set pagination off",
                      "-ex", "thread apply all bt 30"});
    if (!gdb.waitForFinished(session_.scaled(30000))) {
        gdb.kill();
        gdb.waitForFinished(2000);
    }
    std::vector<std::string> lines;
    for (const QByteArray& line : gdb.readAllStandardOutput().split('\n'))
        if (line.startsWith("Thread ") || line.startsWith('#')) lines.push_back(line.toStdString());
    return lines;
}

}  // namespace vantry::live
