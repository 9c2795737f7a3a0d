#include "monitoring/services/NetworkPathFollow.h"

#include "platform/NetworkInterfaces.h"
#include "system/SystemVitals.h"
#include "system/services/VitalsState.h"

#include "support/PrivateNetwork.h"
#include "support/RouteActs.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTest>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace networkPathFollowTest {
namespace {

// One step of the table: acts on the namespace, then the link the vitals
// show and whether Wi-Fi was read again, as the acts make them.
struct Step {
    std::string what;
    std::function<void(test::RouteActs&)> act;
    std::string link;
    bool wifiAgain = false;
};

// The vitals' link follows links coming, going, up and down and default
// routes through them, each change read without a sample, in a private
// namespace whose route table the sampler reads (its /sys is a fixture: vf0
// an Ethernet link, vw1 a Wi-Fi one); Wi-Fi is read again only when a
// wireless link was touched, removed included.
TEST(NetworkPathFollowTest, TheLinkAndWiFiFollowTheNamespacesActs) {
    test::ensureApp();
    test::PrivateNetworkThread net;
    if (!net.made()) GTEST_SKIP() << "making a network namespace takes privilege";
    test::TempFolder root;
    root.mkdir("proc");
    root.symlink("proc/net", "/proc/" + std::to_string(::getpid()) + "/task/" + std::to_string(net.tid()) + "/net");
    root.write("sys/class/net/vf0/type", "1\n");
    root.write("sys/class/net/vw1/type", "1\n");
    root.mkdir("sys/class/net/vw1/wireless");

    std::unique_ptr<test::RouteActs> acts;
    std::unique_ptr<RouteEventWatch> opened;
    net.run([&] {
        acts = std::make_unique<test::RouteActs>();
        opened = RouteEventWatch::open();
    });
    ASSERT_TRUE(opened && acts->opened());

    SystemVitals::Sources sources;
    sources.root = root.path();
    sources.readBattery = [] { return std::optional<BatteryInfo>(); };
    auto sampler = std::make_shared<SystemVitals>(sources);
    VitalsState vitals;
    int wifiReads = 0;
    int linkReads = 0;
    {
        NetworkPathFollow follow({sampler, &vitals,
                                  [&root](const std::string& name) { return isWirelessInterface(root.path(), name); },
                                  [&] { ++wifiReads; }});
        NetworkPathWatch watch([&opened](int*) { return std::move(opened); });
        QObject::connect(&watch, &NetworkPathWatch::changed, &follow, &NetworkPathFollow::pathChanged);
        QObject::connect(&follow, &NetworkPathFollow::linkRead, [&] { ++linkReads; });

        const std::vector<Step> steps = {
            {"vf0 added, up, routed",
             [](test::RouteActs& a) {
                 a.addVethPair("vf0", "vf0p");
                 a.setUp("vf0", true);
                 a.defaultRoute("vf0", true);
             },
             "Ethernet", false},
            // Down takes its routes with it, without a notice of their own.
            {"vf0 down", [](test::RouteActs& a) { a.setUp("vf0", false); }, "", false},
            {"vw1 added, up, routed",
             [](test::RouteActs& a) {
                 a.addVethPair("vw1", "vw1p");
                 a.setUp("vw1", true);
                 a.defaultRoute("vw1", true);
             },
             "Wi-Fi", true},
            {"vw1's route gone", [](test::RouteActs& a) { a.defaultRoute("vw1", false); }, "", false},
            {"vw1 routed again", [](test::RouteActs& a) { a.defaultRoute("vw1", true); }, "Wi-Fi", false},
            {"vw1 removed", [](test::RouteActs& a) { a.removeLink("vw1"); }, "", true},
            {"vf0 up and routed again",
             [](test::RouteActs& a) {
                 a.setUp("vf0", true);
                 a.defaultRoute("vf0", true);
             },
             "Ethernet", false},
            {"vf0 removed", [](test::RouteActs& a) { a.removeLink("vf0"); }, "", false},
        };
        for (const auto& step : steps) {
            const int readsBefore = linkReads;
            const int wifiBefore = wifiReads;
            net.run([&] { step.act(*acts); });
            EXPECT_TRUE(QTest::qWaitFor([&] { return linkReads > readsBefore && !follow.reading(); }, 3000))
                << step.what << ": no reading followed";
            EXPECT_EQ(vitals.now().netLink, step.link) << step.what;
            EXPECT_EQ(wifiReads > wifiBefore, step.wifiAgain) << step.what;
            // A link set up may be told again up to a second later (its
            // operating state): that belongs to this step, not the next.
            if (step.link != "") QTest::qWait(1200);
        }
    }
    net.run([&] { acts.reset(); });
}

}  // namespace
}  // namespace networkPathFollowTest
}  // namespace vantry
