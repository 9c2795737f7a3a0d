#include "platform/qt/NetworkPathWatch.h"

#include "support/PrivateNetwork.h"
#include "support/RouteActs.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTest>

#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace networkPathWatchTest {
namespace {

using namespace std::chrono_literals;

// A watch opened in a private namespace, read on this thread's event loop,
// with every change it tells kept.
struct WatchedNamespace {
    test::PrivateNetworkThread net;
    test::RouteActs* acts = nullptr;
    std::unique_ptr<test::RouteActs> heldActs;
    std::unique_ptr<NetworkPathWatch> watch;
    std::vector<NetworkPathChange> told;
    int descriptor = -1;

    explicit WatchedNamespace(int receiveBuffer = 0) {
        test::ensureApp();
        std::unique_ptr<RouteEventWatch> opened;
        net.run([&] {
            heldActs = std::make_unique<test::RouteActs>();
            opened = RouteEventWatch::open();
            if (opened && receiveBuffer > 0)
                ::setsockopt(opened->descriptor(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        });
        descriptor = opened ? opened->descriptor() : -1;
        acts = heldActs.get();
        if (!opened) return;
        watch = std::make_unique<NetworkPathWatch>(
            [&opened](int*) { return std::move(opened); }, NetworkPathWatch::kSettle);
        QObject::connect(watch.get(), &NetworkPathWatch::changed,
                         [this](const NetworkPathChange& change) { told.push_back(change); });
    }
    ~WatchedNamespace() {
        watch.reset();
        net.run([&] { heldActs.reset(); });
    }
    bool ready() const { return net.made() && watch && acts && acts->opened(); }
    // Waits until `count` changes were told, then `after` for any more.
    void settle(std::size_t count, std::chrono::milliseconds after = NetworkPathWatch::kSettle * 2) {
        // What was told is the caller's to check; this only waits for it.
        static_cast<void>(QTest::qWaitFor([&] { return told.size() >= count; }, 3000));
        QTest::qWait(static_cast<int>(after.count()));
    }
};

// A burst of acts is told as one change naming what it touched: the links
// by name, that addresses came and went, that a default route did.
TEST(NetworkPathWatchTest, ABurstOfActsIsOneChangeNamingWhatItTouched) {
    WatchedNamespace space;
    if (!space.net.made()) GTEST_SKIP() << "making a network namespace takes privilege";
    ASSERT_TRUE(space.ready());
    space.net.run([&] {
        space.acts->addVethPair("vb0", "vb0p");
        space.acts->setUp("vb0", true);
        space.acts->address("vb0", "10.80.0.1", 24, true);
    });
    // The kernel may tell a link's operating state up to a second later.
    space.settle(1, 1500ms);
    ASSERT_GE(space.told.size(), 1u);
    EXPECT_TRUE(space.told[0].links.contains("vb0"));
    EXPECT_TRUE(space.told[0].links.contains("vb0p"));
    EXPECT_TRUE(space.told[0].addresses);
    EXPECT_FALSE(space.told[0].everything);

    // Twenty addresses in a row: still one change, and no link named.
    space.told.clear();
    space.net.run([&] {
        for (int n = 1; n <= 20; ++n) space.acts->address("vb0", "fd80:" + std::to_string(n) + "::1", 64, true);
    });
    space.settle(1);
    ASSERT_EQ(space.told.size(), 1u);
    EXPECT_TRUE(space.told[0].addresses);
    EXPECT_EQ(space.told[0].links, std::set<std::string>{});

    space.told.clear();
    space.net.run([&] { space.acts->defaultRoute("vb0", true); });
    space.settle(1);
    ASSERT_EQ(space.told.size(), 1u);
    EXPECT_TRUE(space.told[0].routes);
    EXPECT_FALSE(space.told[0].addresses);

    // Removed: the link is named again.
    space.told.clear();
    space.net.run([&] { space.acts->removeLink("vb0"); });
    space.settle(1);
    ASSERT_GE(space.told.size(), 1u);
    EXPECT_TRUE(space.told[0].links.contains("vb0"));
}

// Notices lost to an overrun queue are told as a change of everything, once,
// and the watch goes on telling the acts after it.
TEST(NetworkPathWatchTest, LostNoticesAreToldAsEverythingChanged) {
    WatchedNamespace space(1);
    if (!space.net.made()) GTEST_SKIP() << "making a network namespace takes privilege";
    ASSERT_TRUE(space.ready());
    space.net.run([&] {
        space.acts->addVethPair("vn0", "vn0p");
        // Made while this thread's loop does not read: the queue overruns.
        for (int n = 1; n <= 200; ++n) space.acts->address("vn0", "10.81." + std::to_string(n) + ".1", 24, true);
    });
    space.settle(1);
    ASSERT_EQ(space.told.size(), 1u);
    EXPECT_TRUE(space.told[0].everything);

    space.told.clear();
    // Room again for a link's few notices.
    const int usual = 1 << 18;
    ::setsockopt(space.descriptor, SOL_SOCKET, SO_RCVBUF, &usual, sizeof usual);
    space.net.run([&] { space.acts->setUp("vn0", true); });
    space.settle(1);
    ASSERT_GE(space.told.size(), 1u);
    EXPECT_FALSE(space.told[0].everything);
    EXPECT_TRUE(space.told[0].links.contains("vn0"));
}

// Without the socket the watch is absent, says so once in the log, and
// tells nothing.
TEST(NetworkPathWatchTest, AWatchThatCannotOpenIsAbsentAndSaysSoOnce) {
    test::ensureApp();
    std::vector<std::string> said;
    const int token = Log::subscribe([&](const LogRecord& record) {
        if (record.category == "network" && record.message.find("rtnetlink") != std::string::npos)
            said.push_back(record.message);
    });
    int opens = 0;
    NetworkPathWatch watch([&](int* error) -> std::unique_ptr<RouteEventWatch> {
        ++opens;
        *error = EACCES;
        return nullptr;
    });
    QTest::qWait(50);
    Log::unsubscribe(token);
    EXPECT_FALSE(watch.present());
    EXPECT_EQ(opens, 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Permission denied"), std::string::npos);
}

}  // namespace
}  // namespace networkPathWatchTest
}  // namespace vantry
