#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "processes/ProcessScanner.h"

#include "support/LoopbackPair.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry {
namespace networkUsageLoopbackTest {
namespace {

using namespace std::chrono_literals;

// A download over loopback by a real curl that starts after the last process
// scan: its bytes are curl's from the first tick that sees them, the day's
// history adds up to what the row says, and none of it is network traffic.
TEST(NetworkUsageLoopbackTest, ADownloadStartedSinceTheScanIsCurlsAndItsHistoryAddsUp) {
    if (!std::filesystem::exists("/usr/bin/curl")) GTEST_SKIP() << "curl comes with curl (scripts/bootstrap)";
    std::shared_ptr<NstatNetworkSource> source = NstatNetworkSource::open();
    ASSERT_NE(source, nullptr);
    NetworkUsageScanner scanner(source);
    test::TempFolder folder;
    NetworkHistoryStore history(folder / "network-history.json");
    const ProcessSnapshot scanned(Date{}, {});  // taken before curl was born
    auto readMissing = [](std::int32_t pid) { return readLoneProcess(ProcessTable::system(), pid); };

    // A server that sends its body and then holds the connection, so curl
    // stays alive (and its counters with it) after the transfer.
    sockaddr_in address{};
    const int listener = test::listenOnLoopback(address);
    ASSERT_GE(listener, 0);
    constexpr std::size_t kBody = 200 * 1000 * 1000;  // 200 MB at 20 MB/s: about ten seconds
    std::atomic<bool> sent{false};
    std::atomic<bool> release{false};
    std::thread server([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        std::vector<char> request(4096);
        (void)::read(connection, request.data(), request.size());
        const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
        (void)::write(connection, head.data(), head.size());
        const std::vector<char> block(65536, 'v');
        for (std::size_t done = 0; done < kBody;) {
            const ssize_t n = ::write(connection, block.data(), std::min(block.size(), kBody - done));
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        sent = true;
        while (!release) std::this_thread::sleep_for(20ms);
        ::close(connection);
    });

    Date at = std::chrono::system_clock::now();
    history.recordApps(scanner.fold(scanner.currentCounters(), &scanned, at, {}, readMissing), at);

    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    // A copy of curl under a name of this run's own: another curl of this
    // user (a neighbouring program's test) folds into an app of another name.
    const std::string ownName = "curl-" + std::to_string(::getpid());
    const std::string ownCurl = folder / ownName;
    std::filesystem::copy_file("/usr/bin/curl", ownCurl);
    ::chmod(ownCurl.c_str(), 0755);
    std::vector<std::string> words{ownCurl, "-s", "-o", "/dev/null", "--limit-rate", "20M", url};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t curl = -1;
    ASSERT_EQ(::posix_spawn(&curl, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    // Ticks while it runs: once curl has moved a byte, its row names it.
    std::optional<AppBandwidth> row;
    bool unnamedBytes = false;
    for (int tick = 0; tick < 200; ++tick) {
        std::this_thread::sleep_for(150ms);
        at += 1s;
        const auto apps = scanner.fold(scanner.currentCounters(), &scanned, at, {}, readMissing);
        history.recordApps(apps, at);
        row.reset();
        for (const auto& app : apps) {
            if (app.name == ownName) row = app;
            // Other processes of this user may end mid-tick; curl never does here.
            if (app.id == kUnidentifiedAppKey && std::find(app.pids.begin(), app.pids.end(), curl) != app.pids.end())
                unnamedBytes = true;
        }
        if (sent && row && row->totalDownBytes >= kBody) break;
    }
    release = true;
    server.join();
    ::close(listener);
    ::kill(curl, SIGTERM);
    ::waitpid(curl, nullptr, 0);

    ASSERT_TRUE(row) << "curl's traffic was never named";
    EXPECT_FALSE(unnamedBytes) << "no byte of the download went to Everything else";
    EXPECT_GE(row->totalDownBytes, kBody);
    EXPECT_EQ(row->localDownBytes, row->totalDownBytes) << "loopback traffic never crossed the network";
    const auto days = history.appDays();
    ASSERT_FALSE(days.empty());
    const auto& today = days.rbegin()->second;
    ASSERT_TRUE(today.contains(row->id));
    const AppDayEntry& recorded = today.at(row->id);
    EXPECT_DOUBLE_EQ(recorded.down, static_cast<double>(row->totalDownBytes))
        << "the history holds every byte the row counted, the first interval included";
    EXPECT_DOUBLE_EQ(recorded.localDown, recorded.down);
}

}  // namespace
}  // namespace networkUsageLoopbackTest
}  // namespace vantry
