#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantry::live {

class LiveSession;

// A PulseAudio of the session's own, as a desktop session starts one for
// its user: run as the app's user with its socket where every start's
// PULSE_SERVER points (LiveSession::soundSocket), a null sink for speakers
// and a null source for a microphone, no default script, no configuration
// of this machine's read, never exiting while idle. Its clients (a player,
// a recorder, pactl) run as the app's user too, as the programs a person
// starts would.
class LiveSoundServer {
public:
    explicit LiveSoundServer(const LiveSession& session);
    ~LiveSoundServer();
    LiveSoundServer(const LiveSoundServer&) = delete;
    LiveSoundServer& operator=(const LiveSoundServer&) = delete;

    // Starts it and waits until pactl is answered; false with the reason.
    bool start(std::string& problem);
    // Ends it (SIGTERM, as a session's end does) and waits for it to go.
    void stop();
    bool running() const { return server_.state() == QProcess::Running; }

    // What a client of the session's own needs to reach it.
    QProcessEnvironment clientEnvironment() const;
    // A program started as the app's user that speaks to the server; the
    // caller ends it.
    std::unique_ptr<QProcess> startClient(const std::filesystem::path& program, const QStringList& arguments) const;
    // Runs pactl with `arguments` as the app's user: its standard output,
    // or nothing with the reason in `problem`.
    std::optional<std::string> pactl(const QStringList& arguments, std::string& problem) const;

    // The names the server knows its devices by.
    static constexpr const char* kSink = "speakers";
    static constexpr const char* kSource = "microphone";

private:
    const LiveSession& session_;
    std::filesystem::path folder_;
    QProcess server_;
};

}  // namespace vantry::live
