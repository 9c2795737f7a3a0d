#include "DaemonHarness.h"

#include "privileged/DaemonRequest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace vantry::test {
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
    EXPECT_TRUE(daemon.waitForLog("accepted XPC connection from pid " + std::to_string(::getpid()) + " uid " +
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
    EXPECT_EQ(daemon.log().find("accepted XPC connection"), std::string::npos);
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

TEST(DaemonCallerTest, MalformedInputClosesTheConnectionWithoutAReply) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    const std::string ping = encodeFrame(requestPayload(1, DaemonOperation::ping, json::object()));
    const std::string malformed[] = {
        std::string("\0\0\0\0", 4),
        std::string("\x7f\xff\xff\xff", 4),
        encodeFrame("not json"),
        encodeFrame("[]"),
        encodeFrame(R"({"seq":1,"op":"rm -rf /","args":{}})"),
        encodeFrame(R"({"seq":1,"op":"removeTrashItemsWithPaths:reply:","args":{"paths":[1]}})"),
        encodeFrame(R"({"seq":1,"op":"pingWithReply:"})"),
        encodeFrame("{\"seq\":1,\"op\":\"pingWithReply:\",\"args\":{\"x\":\"\xc3\x28\"}}"),
    };
    for (const auto& bytes : malformed) {
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->sendBytes(bytes));
        EXPECT_TRUE(client->closedWithoutReply()) << testing::PrintToString(bytes);
    }
    // A good request before a bad one is answered; nothing after it is.
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->sendBytes(ping + encodeFrame("{") +
                                  encodeFrame(requestPayload(2, DaemonOperation::ping, json::object()))));
    auto first = client->readReply();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["seq"], 1);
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

TEST(DaemonCallerTest, BadArgumentsStopTheDaemonFromStarting) {
    EXPECT_EQ(runDaemonToEnd({"--socket"}), 2);
    EXPECT_EQ(runDaemonToEnd({"--tool", "sh=relative"}), 2);
    EXPECT_EQ(runDaemonToEnd({"--bogus", "x"}), 2);
    // Without a socket of its own and without systemd's, there is nothing to serve.
    TempFolder folder;
    EXPECT_EQ(runDaemonToEnd({"--hwmon-root", folder / "none"}), 1);
}

}  // namespace
}  // namespace vantry::test
