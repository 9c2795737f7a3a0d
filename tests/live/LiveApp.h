#pragma once

#include "live/LiveReport.h"
#include "live/ScreenMap.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <deque>
#include <fstream>
#include <optional>
#include <string>

namespace vantry::live {

class LiveSession;

// One start of the app under the session: its output read line by line for
// sanitizer reports and named Qt warnings, its end judged, its screen map
// asked for through the probe.
class LiveApp : public QObject {
    Q_OBJECT
public:
    // The Qt warnings that fail the check wherever they appear.
    static const std::vector<std::string>& namedWarnings();
    // The platform's own warnings that fail nothing, each with its reason.
    struct PlatformWarning {
        const char* words;
        const char* reason;
        // When set, the message must end so too.
        const char* ending = "";
    };
    static const std::vector<PlatformWarning>& platformWarnings();

    LiveApp(LiveSession& session, ActionRing& ring, LiveReport& report, std::string run, const std::string& logFile);
    ~LiveApp() override;

    // The app started through `launcher` when one is given: its program and
    // first arguments, then "--uid U --gid G --" and the app's own path. The
    // launcher runs as the check's user and becomes the app's user itself.
    bool start(const QProcessEnvironment& extra = {}, const QStringList& launcher = {});
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    // Ended on its own with status 0 (a quit the driver did not ask for).
    bool quitByItself() const { return quitByItself_; }

    // The screen as the app sees it; nothing when it does not answer in time.
    std::optional<ScreenMap> map(int timeoutMilliseconds = 5000);
    // Asks the probe to show a page of the main window by its title: whether
    // there is one; nothing when the probe does not answer in time.
    std::optional<bool> openPage(const QString& title, int timeoutMilliseconds = 5000);
    // Asks the probe to ask for the main window what its frame's title bar
    // or border would ("maximise", "restore", "resize <w> <h>"): whether it
    // was asked; nothing when the probe does not answer in time.
    std::optional<bool> askWindow(const QByteArray& request, int timeoutMilliseconds = 5000);
    // Waits for the first visible main window; false on a crash or time-out.
    std::optional<ScreenMap> waitForWindow(int timeoutMilliseconds);
    // Asks it to quit (SIGTERM, as a logout would) and judges how it ended.
    void quit();

    const std::string& run() const { return run_; }
    std::vector<std::string> lastOutput() const { return {tail_.begin(), tail_.end()}; }
    // Every thread's stack of the running app, from gdb (empty when gdb or
    // the permission to attach is missing): what a hang was doing.
    std::vector<std::string> stacks() const;

private:
    // One line to the probe and its one line of answer.
    std::optional<QByteArray> ask(const QByteArray& line, int timeoutMilliseconds);
    void readOutput(QProcess::ProcessChannel channel);
    void judgeLine(const std::string& line);
    void judgeEnd(int code, QProcess::ExitStatus status);
    void fail(const std::string& kind, const std::string& detail);

    LiveSession& session_;
    ActionRing& ring_;
    LiveReport& report_;
    std::string run_;
    QProcess process_;
    std::ofstream log_;
    std::deque<std::string> tail_;
    QByteArray pending_[2];
    bool quitting_ = false;
    bool quitByItself_ = false;
    bool sanitizerSeen_ = false;
};

}  // namespace vantry::live
