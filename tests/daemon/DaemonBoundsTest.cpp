// What the helper holds for its callers is bounded, measured from outside
// (the kernel's figures for its process): memory for half-sent frames,
// threads and time for idle connections, connections per user, the log for
// a refused batch; and what it did is written down with who asked.
#include "DaemonHarness.h"

#include "privileged/DaemonRequest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

namespace vantry::test {
namespace daemonBoundsTest {
namespace {

using nlohmann::json;

// A figure of /proc/<pid>/status ("VmRSS" in kB, "Threads").
long statusFigure(pid_t pid, const std::string& name) {
    std::istringstream lines(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with(name + ":")) return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return -1;
}

std::size_t linesContaining(const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}

std::string header(std::uint32_t size) {
    return {static_cast<char>(size >> 24), static_cast<char>((size >> 16) & 0xFF),
            static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
}

TEST(DaemonBoundsTest, HalfSentLargestFramesKeepTheHelperSmallAndAreGivenBack) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto first = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(first && first->call(DaemonOperation::ping));
    const long before = statusFigure(daemon.pid(), "VmRSS");
    ASSERT_GT(before, 0);

    const std::string half(kMaxRequestFrameBytes / 2, 'a');
    std::vector<ProbeClient> senders;
    for (int index = 0; index < 16; ++index) {
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->sendBytes(header(static_cast<std::uint32_t>(kMaxRequestFrameBytes)) + half));
        senders.push_back(std::move(*client));
    }
    // Everything sent has been read once the helper's memory stops growing.
    long held = statusFigure(daemon.pid(), "VmRSS");
    for (int settle = 0; settle < 20; ++settle) {
        std::this_thread::sleep_for(100ms);
        const long now = statusFigure(daemon.pid(), "VmRSS");
        if (now == held) break;
        held = now;
    }
    EXPECT_LT(held, 64 * 1024) << "kB resident with 16 half-sent frames of " << kMaxRequestFrameBytes << " bytes";
    EXPECT_GT(held - before, 16 * static_cast<long>(half.size()) / 1024 / 2) << "the frames were not held at all";

    senders.clear();
    long after = 0;
    for (int tries = 0; tries < 50; ++tries) {
        std::this_thread::sleep_for(100ms);
        after = statusFigure(daemon.pid(), "VmRSS");
        if (after < before + 8 * 1024) break;
    }
    EXPECT_LT(after, before + 8 * 1024) << "kB resident after the senders left (" << before << " before)";
    EXPECT_TRUE(first->call(DaemonOperation::ping));
}

TEST(DaemonBoundsTest, IdleConnectionsMakeNoThreadsAndAreClosedAfterTheTimeout) {
    TempFolder folder;
    DaemonProcess daemon(folder, {.extraArguments = {"--idle-timeout", "1"}});
    std::vector<ProbeClient> idle;
    for (int index = 0; index < 300; ++index) {
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        idle.push_back(std::move(*client));
    }
    std::this_thread::sleep_for(300ms);
    const long threads = statusFigure(daemon.pid(), "Threads");
    EXPECT_GT(threads, 0);
    EXPECT_LT(threads, 16) << "threads for 300 idle connections";
    // Past the caps at once, the rest after the idle timeout.
    std::size_t closed = 0;
    for (auto& client : idle) closed += client.closedWithoutReply(3s) ? 1 : 0;
    EXPECT_EQ(closed, idle.size());
    EXPECT_TRUE(daemon.waitForLog("too many connections of this user"));
    EXPECT_TRUE(daemon.waitForLog(": idle"));
    // A fresh caller is served as ever.
    auto fresh = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->call(DaemonOperation::ping));
}

TEST(DaemonBoundsTest, WithNoConnectionLeftTheHelperExitsForItsSocketToStartItAgain) {
    TempFolder folder;
    DaemonProcess daemon(folder, {.extraArguments = {"--exit-when-idle", "0.5"}});
    {
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        EXPECT_TRUE(client->call(DaemonOperation::ping));
        // Open, it keeps the helper.
        EXPECT_FALSE(daemon.waitForExit(1500ms));
    }
    EXPECT_EQ(daemon.waitForExit(5s), 0);
    EXPECT_TRUE(daemon.log().find("exiting; the socket starts the helper again") != std::string::npos);
}

TEST(DaemonBoundsTest, ARefusedBatchOfTwentyThousandPathsWritesOneLine) {
    TempFolder folder;
    DaemonProcess daemon(folder);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    json paths = json::array();
    for (int index = 0; index < 20'000; ++index) paths.push_back("/etc/refused-" + std::to_string(index));
    auto reply = client->call(DaemonOperation::removeSystemCachePaths, {{"paths", paths}}, 60s);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["data"].size(), 20'000u);
    EXPECT_TRUE(daemon.waitForLog("20000 of 20000 paths: outside the allowed places 20000"));
    EXPECT_EQ(linesContaining(daemon.log(), "refused-"), 0u);
    EXPECT_EQ(linesContaining(daemon.log(), "refused verb=removeSystemCachePathsWithPaths:reply:"), 1u);
}

// Each act's line carries who asked (uid, pid), the verb and the system path
// it acted on; no line speaks of another system's machinery.
TEST(DaemonBoundsTest, EveryActIsWrittenDownWithWhoAskedAndWhere) {
    TempFolder folder;
    DaemonProcess daemon(folder, {.hwmonRoot = writeFanBoard(folder, 400, 3000)});
    folder.write("root/Library/Caches/org.example/blob", "x");
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->call(DaemonOperation::removeSystemCachePaths, {{"paths", {"/Library/Caches/org.example"}}}));
    ASSERT_TRUE(client->call(DaemonOperation::setFan, {{"index", 0}, {"manual", true}, {"targetRPM", 2000}}));
    const std::string who = " uid=" + std::to_string(::geteuid()) + " pid=" + std::to_string(::getpid()) + " path=";
    EXPECT_TRUE(daemon.waitForLog("act verb=removeSystemCachePathsWithPaths:reply:" + who +
                                  "/Library/Caches/org.example removed (deleted)"));
    EXPECT_TRUE(daemon.waitForLog("act verb=setFanWithIndex:manual:targetRPM:reply:" + who + folder.path() +
                                  "/hwmon/hwmon0/fan1 forced towards 2000 rpm"));
    client->close();
    EXPECT_TRUE(daemon.waitForLog("handed 1 fans back"));
    const std::string log = daemon.log();
    EXPECT_EQ(log.find("XPC"), std::string::npos);
    EXPECT_EQ(log.find("TCC"), std::string::npos);
}

}  // namespace
}  // namespace daemonBoundsTest
}  // namespace vantry::test
