#include "network/services/NetworkService.h"

#include "helper/FakeHelperServer.h"
#include "helper/HelperTestSupport.h"
#include "helper/services/FanDaemon.h"
#include "network/views/NetworkProtectTable.h"

#include "processes/services/ProcessState.h"
#include "network/SocketListing.h"
#include "network/NetworkFixtures.h"
#include "network/services/NetworkTabState.h"
#include "support/FakeSocketKernel.h"
#include "support/RecordedToast.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

namespace vantry {
namespace networkServiceTest {
namespace {

using namespace std::chrono_literals;
using test::RecordedToast;

// The kernel's IPv4 TCP table of a fake /proc: "local remote state inode" per
// row, each socket made by this user.
void writeTcpTable(const std::string& procRoot, const std::vector<std::string>& rows) {
    std::filesystem::create_directories(procRoot + "/net");
    std::ofstream table(procRoot + "/net/tcp");
    table << "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    int line = 0;
    for (const std::string& row : rows) {
        std::istringstream fields(row);
        std::string local, remote, state, inode;
        fields >> local >> remote >> state >> inode;
        table << "   " << line++ << ": " << local << " " << remote << " " << state
              << " 00000000:00000000 00:00000000 00000000  " << ::getuid() << "        0 " << inode
              << " 1 0000000000000000\n";
    }
}

struct ServiceHarness {
    explicit ServiceHarness(std::string procRoot = "/proc", FanDaemon* helper = nullptr) {
        test::ensureApp();
        resolver = std::make_shared<ReverseDNS>(2, [this](const std::string& address) {
            ++lookups;
            const auto found = names.find(address);
            return found == names.end() ? std::string() : found->second;
        });
        history = std::make_shared<NetworkHistoryStore>(folder / "network-history.json");
        NetworkServiceParts parts;
        parts.network = &network;
        parts.process = &process;
        parts.fanDaemon = helper;
        // The traffic counts come from a kernel of the test's own over a fake /proc.
        auto owned = std::make_unique<test::FakeSocketKernel>();
        kernel = owned.get();
        NstatNetworkSource::Options options;
        options.uid = kUser;
        options.procRoot = kernelProc.root();
        options.countersProcRoot = kernelProc.root();
        options.machineAddresses = [] { return std::vector<MachineAddress>{}; };
        parts.scanner = std::make_shared<NetworkUsageScanner>(
            std::make_shared<NstatNetworkSource>(std::move(owned), std::move(options)));
        parts.history = history;
        parts.reverseDNS = resolver;
        parts.dashboardVisible = [this] { return visible; };
        parts.desktopSection = [this] { return section; };
        parts.features = [this] { return features; };
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.terminate = [this](const std::vector<ProcessToken>& tokens, bool force, double grace) {
            terminated.insert(terminated.end(), tokens.begin(), tokens.end());
            return terminate ? terminate(tokens, force, grace) : terminatePids(tokens, force, grace);
        };
        parts.now = [this] { return now; };
        parts.procRoot = std::move(procRoot);
        // No dump unless a test gives one: the TCP sockets come from the fake /proc's table.
        parts.tcpSockets = [this] { return dumped; };
        service = std::make_unique<NetworkService>(std::move(parts));
    }

    // The kernel holds these sockets now, one per process: (pid, received, sent).
    void counters(const std::vector<std::tuple<std::int32_t, std::uint64_t, std::uint64_t>>& held) {
        kernel->sockets.clear();
        for (const auto& [pid, rx, tx] : held) {
            const auto inode = static_cast<std::uint32_t>(100 + pid);
            if (!std::filesystem::exists(kernelProc.root() + "/" + std::to_string(pid)))
                kernelProc.process(pid, kUser, 500 + static_cast<std::uint64_t>(pid), {inode});
            kernel->sockets.push_back(test::diagSocket(inode, inode, kUser, rx, tx));
        }
    }

    bool refreshSockets(bool onInterval = false) {
        int before = published;
        if (onInterval) {
            service->refreshSocketsOnInterval();
        } else {
            service->refreshSockets();
        }
        return QTest::qWaitFor([&] { return published > before; }, 10'000);
    }
    bool refreshUsage() {
        int before = usages;
        service->refreshUsage();
        return QTest::qWaitFor([&] { return usages > before; }, 10'000);
    }
    bool closePort(NetworkSocket socket) {
        int before = closes;
        service->closePort(std::move(socket));
        return QTest::qWaitFor([&] { return closes > before; }, 10'000);
    }

    test::TempFolder folder;
    NetworkTabState network;
    ProcessState process;
    static constexpr std::uint32_t kUser = 1000;
    test::FakeProc kernelProc;
    test::FakeSocketKernel* kernel = nullptr;
    // What the socket dump answers; changed only between refreshes.
    std::optional<std::vector<TcpSocketEntry>> dumped;
    std::map<std::string, std::string> names;
    std::atomic<int> lookups{0};
    std::shared_ptr<ReverseDNS> resolver;
    std::shared_ptr<NetworkHistoryStore> history;
    bool visible = true;
    DesktopSection section = DesktopSection::network;
    std::set<FeatureFlag> features;
    std::vector<RecordedToast> toasts;
    std::vector<ProcessToken> terminated;
    std::function<TerminationResult(const std::vector<ProcessToken>&, bool, double)> terminate;
    Date now = Date{} + 24h * 9480 + 978'307'200s;
    std::unique_ptr<NetworkService> service;
    int published = 0;
    int usages = 0;
    int closes = 0;
};

// The signals are connected once the service exists.
struct Harness : ServiceHarness {
    explicit Harness(std::string procRoot = "/proc", FanDaemon* helper = nullptr)
        : ServiceHarness(std::move(procRoot), helper) {
        QObject::connect(service.get(), &NetworkService::socketsPublished, [this] { ++published; });
        QObject::connect(service.get(), &NetworkService::usagePublished, [this] { ++usages; });
        QObject::connect(service.get(), &NetworkService::portCloseFinished, [this] { ++closes; });
    }
};

TEST(NetworkServiceTest, PollsOnlyWhileTheMainWindowShowsTheNetwork) {
    Harness harness;
    struct Case {
        bool visible;
        DesktopSection section;
        bool pageSwitchedOn;
        bool polls;
    };
    for (const Case& c : {Case{true, DesktopSection::network, true, true}, Case{true, DesktopSection::network, false, true},
                          Case{true, DesktopSection::dashboard, false, true},
                          Case{true, DesktopSection::dashboard, true, false}, Case{true, DesktopSection::disk, false, false},
                          Case{false, DesktopSection::network, true, false}}) {
        harness.visible = c.visible;
        harness.section = c.section;
        harness.features = c.pageSwitchedOn ? std::set<FeatureFlag>{FeatureFlag::network} : std::set<FeatureFlag>{};
        EXPECT_EQ(harness.service->shouldPoll(), c.polls)
            << c.visible << " " << static_cast<int>(c.section) << " " << c.pageSwitchedOn;
        EXPECT_EQ(harness.service->shouldListSockets(), c.polls);
    }
    // The Tools page lists the development ports: the sockets are read at the
    // job's interval while it shows, the traffic is not.
    harness.features = {FeatureFlag::network};
    for (bool visible : {true, false}) {
        harness.visible = visible;
        harness.section = DesktopSection::toolbox;
        EXPECT_FALSE(harness.service->shouldPoll());
        EXPECT_EQ(harness.service->shouldListSockets(), visible);
    }
}

TEST(NetworkServiceTest, ASocketRefreshPublishesSocketsUnixSocketsAndTheNamesOfHostsInUse) {
    // The sockets come from the kernel's tables joined with the user's descriptors.
    test::FakeProc proc;
    proc.process(4242, ::getuid(), 100, {777});
    proc.process(812, ::getuid(), 110, {801});
    proc.process(900, ::getuid(), 120, {901, 902, 903});
    std::ofstream(proc.root() + "/4242/comm") << "x\n";
    writeTcpTable(proc.root(), {"00000000:1538 00000000:0000 0A 801", "0200000A:C350 046433C6:01BB 01 901",
                                "0200000A:C351 046433C6:03E1 01 902", "0200000A:C352 097100CB:01BB 01 903"});
    std::filesystem::create_directories(proc.root() + "/net");
    std::ofstream(proc.root() + "/net/unix")
        << "Num       RefCount Protocol Flags    Type St Inode Path\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 777 /run/a.sock\n";
    Harness harness(proc.root());
    harness.names = {{"198.51.100.4", "mx.example"}, {"203.0.113.9", "api.example"}};
    ASSERT_TRUE(harness.refreshSockets());
    EXPECT_EQ(harness.network.sockets().size(), 4u);
    ASSERT_EQ(harness.network.unixSockets().size(), 1u);
    EXPECT_EQ(harness.network.unixSockets()[0].path, "/run/a.sock");
    EXPECT_EQ(harness.network.dnsNames(),
              (std::map<std::string, std::string>{{"198.51.100.4", "mx.example"}, {"203.0.113.9", "api.example"}}));
    EXPECT_FALSE(harness.network.scanning());

    // The api host is no longer in use: its name goes, though the resolver keeps it.
    writeTcpTable(proc.root(), {"0200000A:C350 046433C6:01BB 01 901"});
    ASSERT_TRUE(harness.refreshSockets());
    EXPECT_EQ(harness.network.dnsNames(), (std::map<std::string, std::string>{{"198.51.100.4", "mx.example"}}));
    EXPECT_EQ(harness.lookups.load(), 2) << "each address looked up once";
}

// The helper refuses to read every user's connections (polkit's no, or its
// own rule): the list is this user's own, and the Connections section says
// so in the refusal's one sentence; once the helper answers, the words go.
TEST(NetworkServiceTest, AHelperThatRefusesTheListingIsSaidInTheRefusalsOwnWords) {
    test::FakeProc proc;
    proc.process(812, ::getuid(), 110, {801});
    writeTcpTable(proc.root(), {"00000000:1538 00000000:0000 0A 801"});
    const std::vector<std::pair<std::string, std::string>> kinds{
        {"notAuthorized", "Not authorised: the system's policy does not let Vantry's helper do that for you."},
        {"notPermitted", "Only an administrator may read other users' connections."},
    };
    for (const auto& [kind, sentence] : kinds) {
        SCOPED_TRACE(kind);
        test::TempFolder place;
        std::atomic<bool> refusing{true};
        test::FakeHelperServer helper(place, [&, kind = kind](const DaemonRequest&) {
            using Action = test::FakeHelperServer::Action;
            if (refusing) return Action{Action::reply, nlohmann::json{{"refusal", kind}}};
            return Action{Action::reply, nlohmann::json{{"text", ""}}};
        });
        FanDaemon daemon(test::endpointAt(helper.path()), std::make_shared<test::FakeRegistration>());
        daemon.promptSeconds = 0;
        Harness harness(proc.root(), &daemon);
        NetworkProtectTable table(harness.network, 92, 58, 70);
        EXPECT_EQ(table.refusalText(), QString());
        ASSERT_TRUE(harness.refreshSockets());
        EXPECT_EQ(harness.network.sockets().size(), 1u) << "the user's own listener, read without the helper";
        EXPECT_EQ(harness.network.listingRefusal(), sentence);
        EXPECT_EQ(table.refusalText().toStdString(), "Only your own connections are listed. " + sentence);
        refusing = false;
        ASSERT_TRUE(harness.refreshSockets());
        EXPECT_EQ(harness.network.listingRefusal(), "");
        EXPECT_EQ(table.refusalText(), QString());
    }
}

// A refusal only a person can change (polkit's no, a dismissed prompt, no
// agent to show one) is not asked again at the socket job's interval, so a
// prompt the person closed does not come back every few seconds; opening or
// rescanning the page asks again. The helper's own rule costs no prompt and
// is asked at every reading.
TEST(NetworkServiceTest, ARefusedPromptIsAskedAgainOnlyWhenAPersonAsks) {
    test::FakeProc proc;
    proc.process(812, ::getuid(), 110, {801});
    writeTcpTable(proc.root(), {"00000000:1538 00000000:0000 0A 801"});
    const std::vector<std::pair<std::string, bool>> kinds{
        {"dismissed", false}, {"notAuthorized", false}, {"noWayToAsk", false}, {"notPermitted", true}};
    for (const auto& [kind, askedOnInterval] : kinds) {
        SCOPED_TRACE(kind);
        test::TempFolder place;
        std::atomic<int> asked{0};
        test::FakeHelperServer helper(place, [&, kind = kind](const DaemonRequest&) {
            ++asked;
            return test::FakeHelperServer::Action{test::FakeHelperServer::Action::reply,
                                                  nlohmann::json{{"refusal", kind}}};
        });
        FanDaemon daemon(test::endpointAt(helper.path()), std::make_shared<test::FakeRegistration>());
        daemon.promptSeconds = 0;
        Harness harness(proc.root(), &daemon);
        ASSERT_TRUE(harness.refreshSockets());
        ASSERT_EQ(asked.load(), 1);
        const std::string sentence = harness.network.listingRefusal();
        EXPECT_FALSE(sentence.empty());
        ASSERT_TRUE(harness.refreshSockets(true));
        ASSERT_TRUE(harness.refreshSockets(true));
        EXPECT_EQ(asked.load(), askedOnInterval ? 3 : 1);
        EXPECT_EQ(harness.network.sockets().size(), 1u) << "the user's own listener, read at every interval";
        EXPECT_EQ(harness.network.listingRefusal(), sentence) << "the refusal stays said";
        ASSERT_TRUE(harness.refreshSockets());
        EXPECT_EQ(asked.load(), askedOnInterval ? 4 : 2) << "a person's rescan asks again";
    }
}

// The resolver answers the hosts in use at every refresh, most from its
// cache: the names are news only when one comes, moves or goes, so a quiet
// refresh makes the page derive nothing again.
TEST(NetworkServiceTest, ARefreshWithTheSameHostsAndNamesNotifiesNobody) {
    test::FakeProc proc;
    proc.process(900, ::getuid(), 120, {901, 902});
    writeTcpTable(proc.root(), {"0200000A:C350 046433C6:01BB 01 901", "0200000A:C351 097100CB:03E1 01 902"});
    Harness harness(proc.root());
    harness.names = {{"198.51.100.4", "mx.example"}, {"203.0.113.9", "api.example"}};
    int names = 0;
    int sockets = 0;
    QObject::connect(&harness.network, &NetworkTabState::dnsNamesChanged, [&] { ++names; });
    QObject::connect(&harness.network, &NetworkTabState::socketsChanged, [&] { ++sockets; });
    ASSERT_TRUE(harness.refreshSockets());
    EXPECT_EQ(names, 2) << "each name as it comes";

    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int names;
    };
    const Case cases[] = {
        {"the same hosts", {"0200000A:C350 046433C6:01BB 01 901", "0200000A:C351 097100CB:03E1 01 902"}, 0},
        {"the same again", {"0200000A:C350 046433C6:01BB 01 901", "0200000A:C351 097100CB:03E1 01 902"}, 0},
        {"one host gone", {"0200000A:C350 046433C6:01BB 01 901"}, 1},
        {"it is back", {"0200000A:C350 046433C6:01BB 01 901", "0200000A:C351 097100CB:03E1 01 902"}, 1},
    };
    for (const Case& c : cases) {
        writeTcpTable(proc.root(), c.rows);
        names = 0;
        ASSERT_TRUE(harness.refreshSockets()) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
    }
    EXPECT_EQ(sockets, 3) << "the first listing, the host gone, the host back";

    NetworkTabState state;
    int told = 0;
    QObject::connect(&state, &NetworkTabState::dnsNamesChanged, [&] { ++told; });
    for (const auto& [host, name, tells] : std::vector<std::tuple<std::string, std::string, int>>{
             {"192.0.2.1", "a.example", 1}, {"192.0.2.1", "a.example", 0}, {"192.0.2.1", "b.example", 1},
             {"192.0.2.2", "", 1}, {"192.0.2.2", "", 0}}) {
        told = 0;
        state.setDnsName(host, name);
        EXPECT_EQ(told, tells) << host << " " << name;
    }
}

// Idle connections dump the same at every refresh: the page keeps the list
// it shows and its names, and a connection that closes still goes.
TEST(NetworkServiceTest, ADumpThatReadsAsBeforeLeavesThePagesListAndNamesAsTheyWere) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(900, me, 120, {901, 902});
    Harness harness(proc.root());
    harness.names = {{"198.51.100.4", "mx.example"}, {"203.0.113.9", "api.example"}};
    const TcpSocketEntry mail{false, false, "10.0.0.2", 50000, "198.51.100.4", 443, 901, me};
    const TcpSocketEntry api{false, false, "10.0.0.2", 50001, "203.0.113.9", 993, 902, me};
    int sockets = 0;
    QObject::connect(&harness.network, &NetworkTabState::socketsChanged, [&] { ++sockets; });
    const auto shownIds = [&] {
        std::vector<std::string> ids;
        for (const NetworkSocket& socket : harness.network.sockets()) ids.push_back(socket.id);
        return ids;
    };

    harness.dumped = std::vector{mail, api};
    ASSERT_TRUE(harness.refreshSockets());
    const auto both = shownIds();
    ASSERT_EQ(both.size(), 2u);
    const std::map<std::string, std::string> named{{"198.51.100.4", "mx.example"}, {"203.0.113.9", "api.example"}};
    EXPECT_EQ(harness.network.dnsNames(), named);
    for (int refresh = 0; refresh < 3; ++refresh) {
        ASSERT_TRUE(harness.refreshSockets());
        EXPECT_EQ(shownIds(), both) << refresh;
        EXPECT_EQ(harness.network.dnsNames(), named) << refresh;
    }
    EXPECT_EQ(sockets, 1) << "nothing changed: told once";

    harness.dumped = std::vector{mail};
    ASSERT_TRUE(harness.refreshSockets());
    ASSERT_EQ(shownIds().size(), 1u);
    EXPECT_EQ(harness.network.sockets().front().remoteHost(), "198.51.100.4");
    ASSERT_TRUE(harness.refreshSockets());
    EXPECT_EQ(shownIds().size(), 1u);
    EXPECT_EQ(sockets, 2);
}

TEST(NetworkServiceTest, ARefreshWhileOneOfItsKindRunsDoesNothing) {
    Harness harness;
    harness.network.setScanning(true);
    harness.service->refreshSockets();
    harness.network.setUsageScanning(true);
    harness.service->refreshUsage();
    QTest::qWait(50);
    EXPECT_EQ(harness.published, 0);
    EXPECT_EQ(harness.usages, 0);
    EXPECT_EQ(harness.kernel->calls.dumps, 0) << "no traffic read";
    harness.network.setScanning(false);
    harness.service->refreshSockets();
    harness.service->refreshSockets();  // the first still runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.published == 1; }, 10'000));
    QTest::qWait(50);
    EXPECT_EQ(harness.published, 1) << "one listing";
}

TEST(NetworkServiceTest, AUsageRefreshPublishesRecordsAndKeepsARateSeriesPerApp) {
    Harness harness;
    TrackedProcess a;
    a.pid = 10;
    a.executablePath = "/usr/bin/a";
    TrackedProcess b;
    b.pid = 20;
    b.executablePath = "/usr/bin/b";
    harness.process.setSnapshot(ProcessSnapshot(harness.now, {a, b}));
    // The first reading is the baseline alone: no rate yet, the page collecting.
    harness.counters({{10, 1000, 0}, {20, 500, 0}});
    harness.service->refreshUsage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.network.usageScanning(); }, 10'000));
    EXPECT_EQ(harness.usages, 0);
    EXPECT_TRUE(harness.network.usage().empty());
    EXPECT_TRUE(harness.network.traffic().isCollecting());

    harness.now += 2s;
    harness.counters({{10, 3000, 1000}, {20, 500, 0}});
    ASSERT_TRUE(harness.refreshUsage());
    ASSERT_EQ(harness.network.usage().size(), 2u);
    EXPECT_TRUE(harness.network.traffic().state().isRead());
    EXPECT_EQ(harness.network.usageHistory().at("/usr/bin/a"), std::vector<double>{1500});
    EXPECT_EQ(harness.network.usageHistory().at("/usr/bin/b"), std::vector<double>{0});
    EXPECT_FALSE(harness.network.usageScanning());

    harness.now += 2s;
    harness.kernelProc.end(20);  // b ended with its socket
    harness.counters({{10, 5000, 1000}});
    ASSERT_TRUE(harness.refreshUsage());
    ASSERT_EQ(harness.network.usage().size(), 1u);
    EXPECT_EQ(harness.network.usage()[0].downBps, 1000);
    EXPECT_EQ(harness.network.usageHistory(),
              (std::map<std::string, std::vector<double>>{{"/usr/bin/a", {1500, 1000}}}))
        << "b left the list and lost its series";
    const auto today = harness.history->appDays().at("9480");
    EXPECT_EQ(today.at("/usr/bin/a").down, 4000) << "recorded over the 2 s since each previous usage sample";
}

TEST(NetworkServiceTest, UsageSeriesKeepTheNewestSixtyValues) {
    NetworkTabState state;
    AppBandwidth app;
    app.id = "a";
    for (int i = 0; i < 70; ++i) {
        app.downBps = i;
        state.pushUsageHistory({app}, NetworkService::kUsageHistoryKeep);
    }
    const auto& series = state.usageHistory().at("a");
    ASSERT_EQ(series.size(), 60u);
    EXPECT_EQ(series.front(), 10);
    EXPECT_EQ(series.back(), 69);
}

TEST(NetworkServiceTest, EqualWritesNotifyNobody) {
    NetworkTabState state;
    int usage = 0;
    int scans = 0;
    QObject::connect(&state, &NetworkTabState::usageChanged, [&] { ++usage; });
    QObject::connect(&state, &NetworkTabState::scanChanged, [&] { ++scans; });
    AppBandwidth app;
    app.id = "a";
    app.downBps = 5;
    state.setUsage({app});
    state.setUsage({app});
    EXPECT_EQ(usage, 1);
    app.downBps = 6;
    state.setUsage({app});
    EXPECT_EQ(usage, 2);
    state.setScanning(false);
    EXPECT_EQ(scans, 0);
}

TEST(NetworkServiceTest, AClosedPortEndsExactlyTheListedProcess) {
    Harness harness;
    test::SleepingChild child;
    NetworkSocket socket;
    socket.pid = child.pid();
    socket.startTime = child.token().startTime;
    socket.port = 3000;
    socket.processName = "sleep";
    ASSERT_TRUE(harness.closePort(socket));
    EXPECT_TRUE(child.waitUntilEnded());
    EXPECT_EQ(harness.toasts.back(), (RecordedToast{"Closed port 3000 · sleep", ToastStyle::success, "bolt.slash"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.published == 1; }, 10'000)) << "the list is read again";

    // The pid now names another process: it is left alone.
    test::SleepingChild other;
    socket.pid = other.pid();
    socket.startTime = other.token().startTime + 1;
    ASSERT_TRUE(harness.closePort(socket));
    EXPECT_FALSE(other.ended());
}

TEST(NetworkServiceTest, RefusedOrFailedClosesSayTheProcessStillRuns) {
    Harness harness;
    const std::string refused = "Couldn't close port 3000 — x is still running";
    struct Case {
        const char* what;
        std::int32_t pid;
        std::uint64_t startTime;
    };
    for (const Case& c : {Case{"no pid", 0, 5}, Case{"pid 1", 1, 5}, Case{"a negative pid", -1, 5},
                          Case{"this app", static_cast<std::int32_t>(::getpid()), 5},
                          Case{"no start time", 4242, 0}}) {
        NetworkSocket socket;
        socket.pid = c.pid;
        socket.startTime = c.startTime;
        socket.port = 3000;
        socket.processName = "x";
        ASSERT_TRUE(harness.closePort(socket)) << c.what;
        EXPECT_EQ(harness.toasts.back(), (RecordedToast{refused, ToastStyle::error, "exclamationmark.triangle"})) << c.what;
    }
    EXPECT_TRUE(harness.terminated.empty()) << "nothing was signalled";

    harness.terminate = [](const std::vector<ProcessToken>& tokens, bool, double) {
        return TerminationResult{{}, {tokens.front().pid}};
    };
    NetworkSocket held;
    held.pid = 4242;
    held.startTime = 77;
    held.port = 3000;
    held.processName = "x";
    ASSERT_TRUE(harness.closePort(held));
    EXPECT_EQ(harness.terminated, (std::vector<ProcessToken>{{4242, 77}}));
    EXPECT_EQ(harness.toasts.back().text, refused);
}

}  // namespace
}  // namespace networkServiceTest
}  // namespace vantry
