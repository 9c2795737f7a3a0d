#include "DaemonHarness.h"

#include "privileged/DaemonRequest.h"

#include <gtest/gtest.h>

#include <linux/sched.h>
#include <sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantry::test {
namespace daemonCallerTest {
namespace {

using nlohmann::json;

TEST(DaemonCallerTest, TheAllowedExecutableIsAdmittedAndBoundToItsUid) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::ping);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["text"], "16");
    EXPECT_TRUE(daemon.waitForLog("accepted connection from pid " + std::to_string(::getpid()) + " uid " +
                                  std::to_string(::geteuid())));
}

TEST(DaemonCallerTest, AnyOtherExecutableIsDroppedWithoutAReplyAndLogged) {
    TempFolder folder;
    DaemonProcess daemon(folder, {.allowedClients = {"/bin/true"}});
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    client->sendBytes(encodeFrame(requestPayload(1, DaemonOperation::ping, json::object())));
    EXPECT_TRUE(client->closedWithoutReply());
    EXPECT_TRUE(daemon.waitForLog("refused connection from pid " + std::to_string(::getpid())));
    EXPECT_TRUE(daemon.waitForLog("not an allowed executable"));
    EXPECT_EQ(daemon.log().find("accepted connection"), std::string::npos);
}

TEST(DaemonCallerTest, TheExecutableMustBeWritableByItsOwnerOnly) {
    TempFolder folder;
    std::string copy = folder / "Vantry";
    std::filesystem::copy_file(ownExecutable(), copy);
    ::chmod(copy.c_str(), 0755);
    DaemonProcess daemon(folder, {.allowedClients = {copy}});
    EXPECT_EQ(runProbe(copy, daemon.socketPath()), 0);

    ::chmod(copy.c_str(), 0775);
    EXPECT_EQ(runProbe(copy, daemon.socketPath()), 3);
    EXPECT_TRUE(daemon.waitForLog("executable writable by others"));
    ::chmod(copy.c_str(), 0757);
    EXPECT_EQ(runProbe(copy, daemon.socketPath()), 3);

    if (runningAsRoot()) {
        ::chmod(copy.c_str(), 0755);
        ASSERT_EQ(::chown(copy.c_str(), 4242, 4242), 0);
        EXPECT_EQ(runProbe(copy, daemon.socketPath()), 3);
        EXPECT_TRUE(daemon.waitForLog("executable not owned by root"));
    }
    // A copy somewhere else is another executable.
    std::string other = folder / "Other";
    std::filesystem::copy_file(ownExecutable(), other);
    ::chmod(other.c_str(), 0755);
    EXPECT_EQ(runProbe(other, daemon.socketPath()), 3);
}

TEST(DaemonCallerTest, ATracedCallerIsRefused) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    std::string socket = daemon.socketPath();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(5);
        ::_exit(probeMain(socket.c_str()));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 5) GTEST_SKIP() << "ptrace is not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(daemon.waitForLog("process is traced"));
}

TEST(DaemonCallerTest, ACallerInAUserNamespaceOfItsOwnIsRefused) {
    // There a process may name any executable as its own (PR_SET_MM_MAP) or
    // mount its own libraries under the real one.
    TempFolder folder;
    DaemonProcess daemon(folder);
    std::string socket = daemon.socketPath();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER) != 0) ::_exit(5);
        ::_exit(probeMain(socket.c_str()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 5) GTEST_SKIP() << "user namespaces are not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(daemon.waitForLog("another user namespace"));
}

TEST(DaemonCallerTest, ACallerWithATracedThreadIsRefused) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    std::string socket = daemon.socketPath();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only a second thread is traced; the main thread asks the daemon.
        std::atomic<int> traced = -1;
        std::thread([&traced] {
            traced = ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 1 : 0;
            while (true) ::pause();
        }).detach();
        while (traced < 0) std::this_thread::sleep_for(1ms);
        if (traced == 0) ::_exit(5);
        ::_exit(probeMain(socket.c_str()));
    }
    int status = 0;
    while (true) {
        pid_t done = ::waitpid(-1, &status, __WALL);
        ASSERT_GT(done, 0);
        if (WIFSTOPPED(status)) {
            ::ptrace(PTRACE_CONT, done, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
            continue;
        }
        if (done == child) break;
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 5) GTEST_SKIP() << "ptrace is not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(daemon.waitForLog("process is traced"));
}

TEST(DaemonCallerTest, APidTheCallerLeftBehindAdmitsNobody) {
    // Choosing the pid of a new process needs root.
    if (!runningAsRoot()) GTEST_SKIP() << "needs root";
    {
        // Before Linux 6.5 nothing names the process that connected.
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        int pidfd = -1;
        socklen_t size = sizeof pidfd;
        bool named = ::getsockopt(pair[0], SOL_SOCKET, 77 /* SO_PEERPIDFD */, &pidfd, &size) == 0;
        if (named) ::close(pidfd);
        ::close(pair[0]);
        ::close(pair[1]);
        if (!named) GTEST_SKIP() << "this kernel cannot name the connecting process";
    }
    TempFolder folder;
    std::string allowed = folder / "Vantry";
    std::filesystem::copy_file("/bin/sleep", allowed);
    ::chmod(allowed.c_str(), 0755);
    DaemonProcess daemon(folder, {.allowedClients = {allowed}});
    ASSERT_TRUE(ProbeClient::connect(daemon.socketPath()));  // listening

    // A child connects on a socket this process keeps, then exits; while the
    // daemon has not looked yet, the allowed program takes over its pid.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, daemon.socketPath().c_str(), sizeof address.sun_path - 1);
    daemon.signal(SIGSTOP);
    pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        ::_exit(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(caller, &status, 0), caller);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    pid_t wanted = caller;
    clone_args args{};
    args.exit_signal = SIGCHLD;
    args.set_tid = reinterpret_cast<std::uint64_t>(&wanted);
    args.set_tid_size = 1;
    long impostor = ::syscall(SYS_clone3, &args, sizeof args);
    if (impostor == 0) {
        char* argv[] = {const_cast<char*>("Vantry"), const_cast<char*>("30"), nullptr};
        ::execv(allowed.c_str(), argv);
        ::_exit(127);
    }
    if (impostor < 0) {
        daemon.signal(SIGCONT);
        ::close(fd);
        GTEST_SKIP() << "cannot choose a pid here: " << std::strerror(errno);
    }
    ASSERT_EQ(impostor, caller);
    // Let the allowed program be running before the daemon screens.
    std::string exe;
    for (int tries = 0; tries < 400; ++tries) {
        std::error_code error;
        exe = std::filesystem::read_symlink("/proc/" + std::to_string(impostor) + "/exe", error).string();
        if (exe == allowed) break;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(exe, allowed);
    std::string ping = encodeFrame(requestPayload(1, DaemonOperation::ping, json::object()));
    EXPECT_EQ(::send(fd, ping.data(), ping.size(), MSG_NOSIGNAL), static_cast<ssize_t>(ping.size()));
    daemon.signal(SIGCONT);

    pollfd wait{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 5000), 1);
    char byte = 0;
    // Closed (or reset, the request unread): no reply either way.
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0) << "the daemon answered a caller that was gone";
    ::close(fd);
    ::kill(static_cast<pid_t>(impostor), SIGKILL);
    ::waitpid(static_cast<pid_t>(impostor), &status, 0);
    EXPECT_TRUE(daemon.waitForLog("refused connection from pid " + std::to_string(caller)));
}

TEST(DaemonCallerTest, MalformedInputGetsARefusalAndThenTheConnectionCloses) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    const std::string ping = encodeFrame(requestPayload(1, DaemonOperation::ping, json::object()));
    // (bytes, the seq the refusal carries)
    const std::pair<std::string, int> malformed[] = {
        {std::string("\0\0\0\0", 4), 0},
        {std::string("\x7f\xff\xff\xff", 4), 0},
        {encodeFrame("not json"), 0},
        {encodeFrame("[]"), 0},
        {encodeFrame(R"({"seq":7,"op":"rm -rf /","args":{}})"), 7},
        {encodeFrame(R"({"seq":8,"op":"removeTrashItemsWithPaths:reply:","args":{"paths":[1]}})"), 8},
        {encodeFrame(R"({"seq":9,"op":"pingWithReply:"})"), 9},
        {encodeFrame("{\"seq\":1,\"op\":\"pingWithReply:\",\"args\":{\"x\":\"\xc3\x28\"}}"), 0},
        {encodeFrame(std::string(10'000, '[') + std::string(10'000, ']')), 0},
    };
    for (const auto& [bytes, seq] : malformed) {
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->sendBytes(bytes));
        auto reply = client->readReply();
        ASSERT_TRUE(reply) << testing::PrintToString(bytes);
        EXPECT_EQ((*reply)["refusal"], "malformed") << reply->dump();
        EXPECT_EQ((*reply)["seq"], seq);
        EXPECT_TRUE(client->closedWithoutReply()) << testing::PrintToString(bytes);
    }
    // A good request before a bad one is answered; the bad one is refused;
    // nothing after it is read.
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->sendBytes(ping + encodeFrame("{") +
                                  encodeFrame(requestPayload(2, DaemonOperation::ping, json::object()))));
    auto first = client->readReply();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["seq"], 1);
    auto refused = client->readReply();
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["refusal"], "malformed");
    EXPECT_TRUE(client->closedWithoutReply());
    EXPECT_TRUE(daemon.waitForLog("closed connection from pid"));

    // The daemon itself carries on.
    auto after = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->call(DaemonOperation::ping));
}

TEST(DaemonCallerTest, RequestsAreAnsweredOnceEachAndInOrder) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    std::string burst;
    burst += encodeFrame(requestPayload(10, DaemonOperation::ping, json::object()));
    burst += encodeFrame(requestPayload(11, DaemonOperation::deleteLocalSnapshots, {{"days", 3}, {"volume", "/"}}));
    burst += encodeFrame(requestPayload(12, DaemonOperation::capabilities, json::object()));
    // Split mid-frame to show frames need not arrive whole.
    ASSERT_TRUE(client->sendBytes(burst.substr(0, 7)));
    ASSERT_TRUE(client->sendBytes(burst.substr(7)));
    for (int seq : {10, 11, 12}) {
        auto reply = client->readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["seq"], seq);
    }
}

TEST(DaemonCallerTest, SnapshotDeletionIsAlwaysRefused) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    for (const json& args : {json{{"days", 0}, {"volume", ""}}, json{{"days", 30}, {"volume", "/"}},
                             json{{"days", -5}, {"volume", "/Volumes/Disk"}}}) {
        auto reply = client->call(DaemonOperation::deleteLocalSnapshots, args);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["count"], 0);
        EXPECT_EQ((*reply)["message"], "Vantry doesn't remove local snapshots.");
    }
    EXPECT_TRUE(daemon.waitForLog("snapshot deletion requested — refused; not implemented"));
}

TEST(DaemonCallerTest, TerminateForUpdateAnswersThenExitsCleanly) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::terminateForUpdate);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["ok"], true);
    // Requests within the grace period are still served.
    auto ping = client->call(DaemonOperation::ping);
    ASSERT_TRUE(ping);
    EXPECT_EQ((*ping)["text"], "16");
    EXPECT_EQ(daemon.waitForExit(3s), 0);
}

// Every user's connections, with their programs, are for an administrator
// (uid 0 or a member of the administrators' group, as the connection's
// credentials say), whatever polkit would answer.
TEST(DaemonCallerTest, OtherUsersConnectionsAreReadForAnAdministratorOnly) {
    if (!runningAsRoot()) GTEST_SKIP() << "callers of other uids need root";
    TempFolder folder;
    // Another uid reaches the helper's socket and the app in here.
    letOtherUsersReach(folder.path());
    ::chmod(folder.path().c_str(), 0755);
    const std::string app = folder.mkdir("app") + "/Vantry";
    std::filesystem::copy_file(ownExecutable(), app);
    ::chmod(app.c_str(), 0755);
    ::chmod((folder / "app").c_str(), 0755);
    const std::string lsof = writeScript(folder, "lsof", "#!/bin/sh\necho p1\n");
    DaemonProcess daemon(folder, {.allowedClients = {app}, .tools = {{"lsof", lsof}},
                                  .extraArguments = {"--administrators", "root"}});
    ASSERT_TRUE(ProbeClient::connect(daemon.socketPath()));
    ::chmod(daemon.socketPath().c_str(), 0666);
    // (gid of the caller, the refusal it gets: "" when served)
    for (const auto& [gid, refusal] : std::vector<std::pair<gid_t, std::string>>{{4245, "notPermitted"}, {0, ""}}) {
        const std::string output = folder / ("out-" + std::to_string(gid));
        std::ofstream(output).flush();
        ::chown(output.c_str(), 4245, gid);
        pid_t probe = startProbe({.executable = app, .socketPath = daemon.socketPath(), .output = output,
                                  .requests = {{DaemonOperation::systemNetworkConnections}}, .uid = 4245, .gid = gid});
        std::string modes;
        for (std::filesystem::path at(daemon.socketPath()); at.has_relative_path(); at = at.parent_path()) {
            struct stat info {};
            ::stat(at.c_str(), &info);
            modes += at.string() + " " + std::to_string(info.st_mode & 07777) + "\n";
        }
        EXPECT_EQ(waitForProbe(probe), 0) << readFile(output + ".log") << modes;
        auto replies = probeReplies(output);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].value("refusal", ""), refusal) << replies[0].dump();
        if (refusal.empty()) {
            EXPECT_NE(replies[0].value("text", "").find("p1"), std::string::npos);
        }
    }
}

TEST(DaemonCallerTest, BadArgumentsStopTheDaemonFromStarting) {
    EXPECT_EQ(runDaemonToEnd({"--socket"}), 2);
    EXPECT_EQ(runDaemonToEnd({"--tool", "sh=relative"}), 2);
    EXPECT_EQ(runDaemonToEnd({"--bogus", "x"}), 2);
    // Doing without polkit is for a socket of a test's own, never systemd's.
    EXPECT_EQ(runDaemonToEnd({"--without-polkit"}), 2);
    EXPECT_EQ(runDaemonToEnd({"--idle-timeout", "0"}), 2);
    // Without a socket of its own and without systemd's, there is nothing to serve.
    TempFolder folder;
    EXPECT_EQ(runDaemonToEnd({"--hwmon-root", folder / "none"}), 1);
}

}  // namespace
}  // namespace daemonCallerTest
}  // namespace vantry::test
