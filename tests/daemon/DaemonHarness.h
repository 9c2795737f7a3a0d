#pragma once

#include "privileged/DaemonOperation.h"
#include "privileged/FrameDecoder.h"
#include "support/TestEnvironment.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The daemon as a black box: started as a child on a socket in a temporary
// folder, spoken to with frames, its tools replaced by small scripts, its fans
// a fake hwmon tree and its "/" a temporary system root.
namespace vantry::test {

using namespace std::chrono_literals;

std::string ownExecutable();

// Where the daemon of a test lives: <folder>/s (socket), root/ (system
// root), hwmon/ (fans), fan-record, tools/, log (its standard error).
struct DaemonOptions {
    std::vector<std::string> allowedClients;      // default: this test binary
    std::optional<std::string> hwmonRoot;         // default: a folder that does not exist
    std::optional<std::string> fanRecord;         // default: <folder>/fan-record (never the real one)
    std::map<std::string, std::string> tools;     // name -> path; default: missing files
    std::vector<std::string> extraArguments;
    // Ask polkit (the private one of the test, DBUS_SYSTEM_BUS_ADDRESS) for
    // every request; otherwise the daemon lets every live caller through.
    bool polkit = false;
};

class DaemonProcess {
public:
    DaemonProcess(const TempFolder& folder, DaemonOptions options = {});
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    const std::string& socketPath() const { return socket_; }
    const std::string& systemRoot() const { return root_; }
    pid_t pid() const { return pid_; }

    std::string log() const;
    // Waits until the log holds the text.
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = 5s) const;
    // Waits for the process to end; its exit status, or nothing (signal or time-out).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = 5s);
    void signal(int number) const;

private:
    std::string socket_;
    std::string root_;
    std::string logPath_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Starts a program with this environment and the extra entries, its output
// and errors to the log; its pid.
pid_t spawnProcess(const std::vector<std::string>& argv, const std::string& logPath,
                   const std::vector<std::string>& extraEnvironment = {});

// Lets other users pass through the folders of this test program's own
// sandbox down to `path` (g+x and o+x, never a listing), so a caller of another uid
// reaches the daemon's socket and the app; nothing above the sandbox changes.
void letOtherUsersReach(const std::string& path);

// One fan on a duty-driven chip (hwmon/hwmon0: fan1 at 900 rpm, pwm1 at 100,
// automatic mode 2) with the board's minimum and maximum; the hwmon root.
std::string writeFanBoard(TempFolder& folder, int minimum, int maximum);

// Runs the daemon executable with arguments to its end; its exit status.
int runDaemonToEnd(const std::vector<std::string>& arguments);

// A client speaking frames.
class ProbeClient {
public:
    // Connects, retrying while the daemon is still starting.
    static std::optional<ProbeClient> connect(const std::string& socketPath, std::chrono::milliseconds timeout = 5s);
    // Takes a connected socket.
    static ProbeClient adopt(int fd);
    int descriptor() const { return fd_; }
    ProbeClient(ProbeClient&& other) noexcept;
    ProbeClient& operator=(ProbeClient&& other) noexcept;
    ~ProbeClient();

    // One request and its reply (checked to carry the request's seq);
    // nothing when the connection ended without one.
    std::optional<nlohmann::json> call(DaemonOperation operation, const nlohmann::json& args = nlohmann::json::object(),
                                       std::chrono::milliseconds timeout = 10s);
    bool sendBytes(std::string_view bytes);
    // The next reply, or nothing when the connection ends or the time passes.
    std::optional<nlohmann::json> readReply(std::chrono::milliseconds timeout = 10s);
    // True when the daemon closes the connection without sending another byte.
    bool closedWithoutReply(std::chrono::milliseconds timeout = 5s);
    void close();

    std::uint64_t nextSeq() { return ++seq_; }

private:
    explicit ProbeClient(int fd) : fd_(fd) {}
    int fd_ = -1;
    std::uint64_t seq_ = 0;
    FrameDecoder decoder_{kMaxReplyFrameBytes};
};

// A copy of this test binary run as a probe: it connects, pings and exits 0
// when it got "16", 3 when it was dropped without a reply, 4 when it could
// not connect.
int runProbe(const std::string& executable, const std::string& socketPath);
int probeMain(const char* socketPath);

// A probe that asks: started from `executable` as `uid`/`gid` (a uid of 0
// keeps this process's), it connects (or takes the connection it inherited
// as `inheritedFd`), sends each request and writes every reply, one JSON a
// line, to `output`; with `hold` it writes its descriptor's number first and
// waits to be killed instead. Its pid.
struct ProbeRequest {
    DaemonOperation operation;
    nlohmann::json args = nlohmann::json::object();
};
struct ProbeAsk {
    std::string executable;
    std::string socketPath;
    std::string output;
    std::vector<ProbeRequest> requests;
    uid_t uid = 0;
    gid_t gid = 0;
    int inheritedFd = -1;
    bool hold = false;
};
pid_t startProbe(const ProbeAsk& ask);
// Waits for a probe; its exit status.
std::optional<int> waitForProbe(pid_t pid, std::chrono::milliseconds timeout = 30s);
// The replies a probe wrote.
std::vector<nlohmann::json> probeReplies(const std::string& output);
int askingProbeMain();

// Writes an executable script (mode 0755).
std::string writeScript(TempFolder& folder, const std::string& relative, const std::string& body);

// Whether the test runs as root (some fixtures need root-owned files,
// other users' folders or mounts).
bool runningAsRoot();

// Makes a file refuse writes (immutable as root, read-only otherwise); false
// when that is not possible here. `undo` clears it.
bool makeUnwritable(const std::string& path, bool undo = false);

std::string readFile(const std::string& path);

}  // namespace vantry::test
