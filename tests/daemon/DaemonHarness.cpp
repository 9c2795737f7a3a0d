#include "DaemonHarness.h"

#include "privileged/DaemonRequest.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vantry::test {

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath,
            const std::vector<std::string>& extraEnvironment = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    int error = ::posix_spawn(&pid, argv.front().c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(error));
    return pid;
}

std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace

pid_t spawnProcess(const std::vector<std::string>& argv, const std::string& logPath,
                   const std::vector<std::string>& extraEnvironment) {
    return spawn(argv, logPath, extraEnvironment);
}

void letOtherUsersReach(const std::string& path) {
    // Up to the outermost sandbox: a sandboxed test's lies inside its parent's.
    std::vector<std::filesystem::path> folders;
    std::size_t reach = 0;
    for (std::filesystem::path at(path); at.has_relative_path(); at = at.parent_path()) {
        folders.push_back(at);
        if (at.filename().string().starts_with("vantry-test-")) reach = folders.size();
    }
    for (std::size_t index = 0; index < reach; ++index) {
        struct stat info {};
        if (::stat(folders[index].c_str(), &info) == 0) {
            ::chmod(folders[index].c_str(), (info.st_mode & 07777) | S_IXGRP | S_IXOTH);
        }
    }
}

std::string ownExecutable() {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool runningAsRoot() { return ::geteuid() == 0; }

bool makeUnwritable(const std::string& path, bool undo) {
    if (!runningAsRoot()) return ::chmod(path.c_str(), undo ? 0644 : 0444) == 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = undo ? (flags & ~FS_IMMUTABLE_FL) : (flags | FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

std::string writeScript(TempFolder& folder, const std::string& relative, const std::string& body) {
    std::string path = folder.write(relative, body);
    ::chmod(path.c_str(), 0755);
    return path;
}

DaemonProcess::DaemonProcess(const TempFolder& folder, DaemonOptions options)
    : socket_(folder / "s"), root_(folder / "root"), logPath_(folder / "daemon.log") {
    std::filesystem::create_directories(root_);
    if (options.allowedClients.empty()) options.allowedClients.push_back(ownExecutable());
    std::vector<std::string> argv{VANTRY_DAEMON_EXECUTABLE, "--socket", socket_, "--system-root", root_,
                                  "--hwmon-root", options.hwmonRoot.value_or(folder / "no-hwmon"),
                                  "--fan-record", options.fanRecord.value_or(folder / "fan-record")};
    for (const auto& client : options.allowedClients) {
        argv.push_back("--allow-client");
        argv.push_back(client);
    }
    for (const char* tool : {"sh", "lsof", "nft", "smartctl", "btrfs", "lvs", "resolvectl", "nscd",
                             "update-desktop-database", "update-mime-database"}) {
        auto given = options.tools.find(tool);
        argv.push_back("--tool");
        argv.push_back(std::string(tool) + "=" +
                       (given != options.tools.end() ? given->second : folder / ("missing-" + std::string(tool))));
    }
    if (!options.polkit) argv.push_back("--without-polkit");
    // The test's own group stands for the administrators', so its requests
    // for every user's things are served as an administrator's would be.
    if (const group* own = ::getgrgid(::getegid())) {
        argv.push_back("--administrators");
        argv.push_back(own->gr_name);
    }
    argv.insert(argv.end(), options.extraArguments.begin(), options.extraArguments.end());
    pid_ = spawn(argv, logPath_);
}

DaemonProcess::~DaemonProcess() {
    if (reaped_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

std::string DaemonProcess::log() const { return readFile(logPath_); }

bool DaemonProcess::waitForLog(const std::string& text, std::chrono::milliseconds timeout) const {
    auto deadline = Clock::now() + timeout;
    while (log().find(text) == std::string::npos) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::optional<int> DaemonProcess::waitForExit(std::chrono::milliseconds timeout) {
    auto status = waitFor(pid_, timeout);
    if (status) reaped_ = true;
    return status;
}

void DaemonProcess::signal(int number) const { ::kill(pid_, number); }

std::string writeFanBoard(TempFolder& folder, int minimum, int maximum) {
    folder.write("hwmon/hwmon0/fan1_input", "900\n");
    folder.write("hwmon/hwmon0/fan1_min", std::to_string(minimum) + "\n");
    folder.write("hwmon/hwmon0/fan1_max", std::to_string(maximum) + "\n");
    folder.write("hwmon/hwmon0/pwm1_enable", "2\n");
    folder.write("hwmon/hwmon0/pwm1", "100\n");
    return folder / "hwmon";
}

int runDaemonToEnd(const std::vector<std::string>& arguments) {
    TempFolder folder;
    std::vector<std::string> argv{VANTRY_DAEMON_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_t pid = spawn(argv, folder / "log");
    return waitFor(pid, 10s).value_or(-1);
}

ProbeClient ProbeClient::adopt(int fd) { return ProbeClient(fd); }

std::optional<ProbeClient> ProbeClient::connect(const std::string& socketPath, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    auto deadline = Clock::now() + timeout;
    while (true) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return std::nullopt;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return ProbeClient(fd);
        int error = errno;
        ::close(fd);
        if ((error != ENOENT && error != ECONNREFUSED) || Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

ProbeClient::ProbeClient(ProbeClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), seq_(other.seq_), decoder_(std::move(other.decoder_)) {}

ProbeClient& ProbeClient::operator=(ProbeClient&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        seq_ = other.seq_;
        decoder_ = std::move(other.decoder_);
    }
    return *this;
}

ProbeClient::~ProbeClient() { close(); }

void ProbeClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ProbeClient::sendBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::optional<nlohmann::json> ProbeClient::readReply(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    char buffer[65536];
    while (true) {
        auto frame = decoder_.next();
        if (!frame) return std::nullopt;
        if (*frame) return nlohmann::json::parse(**frame);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        decoder_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

bool ProbeClient::closedWithoutReply(std::chrono::milliseconds timeout) {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char byte;
    ssize_t got = ::recv(fd_, &byte, 1, 0);
    // Closing with our request still unread resets the connection instead.
    bool closed = got == 0 || (got < 0 && errno == ECONNRESET);
    return closed && !decoder_.holdsPartialFrame();
}

std::optional<nlohmann::json> ProbeClient::call(DaemonOperation operation, const nlohmann::json& args,
                                                std::chrono::milliseconds timeout) {
    std::uint64_t seq = nextSeq();
    if (!sendBytes(encodeFrame(requestPayload(seq, operation, args)))) return std::nullopt;
    auto reply = readReply(timeout);
    if (!reply || !reply->contains("seq") || (*reply)["seq"] != seq) return std::nullopt;
    return reply;
}

int probeMain(const char* socketPath) {
    auto client = ProbeClient::connect(socketPath, 3s);
    if (!client) return 4;
    auto reply = client->call(DaemonOperation::ping, nlohmann::json::object(), 3s);
    if (reply && reply->value("text", "") == "16") return 0;
    return 3;
}

pid_t startProbe(const ProbeAsk& ask) {
    nlohmann::json requests = nlohmann::json::array();
    for (const auto& request : ask.requests) {
        requests.push_back({{"op", std::string(rawValue(request.operation))}, {"args", request.args}});
    }
    std::vector<std::string> environment{"VANTRY_PROBE_ASK=" + requests.dump(), "VANTRY_PROBE_SOCKET=" + ask.socketPath,
                                         "VANTRY_PROBE_OUT=" + ask.output,
                                         "VANTRY_PROBE_UID=" + std::to_string(ask.uid),
                                         "VANTRY_PROBE_GID=" + std::to_string(ask.gid),
                                         "VANTRY_PROBE_FD=" + std::to_string(ask.inheritedFd),
                                         std::string("VANTRY_PROBE_HOLD=") + (ask.hold ? "1" : "0")};
    return spawn({ask.executable}, ask.output + ".log", environment);
}

std::optional<int> waitForProbe(pid_t pid, std::chrono::milliseconds timeout) { return waitFor(pid, timeout); }

std::vector<nlohmann::json> probeReplies(const std::string& output) {
    std::vector<nlohmann::json> replies;
    std::istringstream lines(readFile(output));
    std::string line;
    while (std::getline(lines, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) replies.push_back(std::move(parsed));
    }
    return replies;
}

int askingProbeMain() {
    const auto number = [](const char* name) { return std::strtol(std::getenv(name), nullptr, 10); };
    const auto gid = static_cast<gid_t>(number("VANTRY_PROBE_GID"));
    const auto uid = static_cast<uid_t>(number("VANTRY_PROBE_UID"));
    if (uid != 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) {
            return 6;
        }
    }
    const std::string output = std::getenv("VANTRY_PROBE_OUT");
    int fd = static_cast<int>(number("VANTRY_PROBE_FD"));
    std::optional<ProbeClient> client;
    if (fd >= 0) {
        client = ProbeClient::adopt(fd);
    } else {
        client = ProbeClient::connect(std::getenv("VANTRY_PROBE_SOCKET"), 5s);
    }
    if (!client) {
        const int error = errno;
        std::fprintf(stderr, "cannot connect to %s as uid %u gid %u: %s\n", std::getenv("VANTRY_PROBE_SOCKET"),
                     ::geteuid(), ::getegid(), std::strerror(error));
        const std::filesystem::path socket(std::getenv("VANTRY_PROBE_SOCKET"));
        for (auto at = socket; at.has_relative_path(); at = at.parent_path()) {
            struct stat info {};
            const int seen = ::stat(at.c_str(), &info);
            std::fprintf(stderr, "  %s: %s mode %o owner %u\n", at.c_str(), seen == 0 ? "seen" : std::strerror(errno),
                         info.st_mode & 07777, info.st_uid);
        }
        return 4;
    }
    std::ofstream out(output, std::ios::trunc);
    if (std::string(std::getenv("VANTRY_PROBE_HOLD")) == "1") {
        out << client->descriptor() << std::endl;
        while (true) ::pause();
    }
    for (const auto& request : nlohmann::json::parse(std::getenv("VANTRY_PROBE_ASK"))) {
        auto operation = enumFromRaw<DaemonOperation>(request["op"].get<std::string>());
        if (!operation) return 5;
        auto reply = client->call(*operation, request["args"], 60s);
        out << (reply ? reply->dump() : std::string("null")) << std::endl;
    }
    return 0;
}

int runProbe(const std::string& executable, const std::string& socketPath) {
    TempFolder folder;
    pid_t pid = spawn({executable}, folder / "log", {"VANTRY_PROBE_SOCKET=" + socketPath});
    return waitFor(pid, 10s).value_or(-1);
}

}  // namespace vantry::test
