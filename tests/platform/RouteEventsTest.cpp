#include "platform/RouteEvents.h"

#include "support/GenProperty.h"
#include "support/PrivateNetwork.h"
#include "support/RouteActs.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantry {
namespace routeEventsTest {
namespace {

using Kind = RouteEvent::Kind;

// What the links of a namespace are: each link's up flag and addresses.
struct Links {
    std::map<std::string, bool> up;
    std::set<std::pair<std::string, std::string>> addresses;  // (link, "address/prefix")
    friend bool operator==(const Links&, const Links&) = default;
};

std::ostream& operator<<(std::ostream& out, const Links& links) {
    for (const auto& [name, up] : links.up) out << name << (up ? " up" : " down") << "; ";
    for (const auto& [name, address] : links.addresses) out << name << " " << address << "; ";
    return out;
}

// The links as the watch's deliveries tell them, folded one event at a time.
struct Folded {
    Links links;
    std::map<int, std::string> names;  // index -> name, from the link events

    void fold(const std::vector<RouteEvent>& events) {
        for (const auto& event : events) {
            std::string name = event.interface.empty() ? names[event.index] : event.interface;
            switch (event.kind) {
                case Kind::linkChanged:
                    names[event.index] = name;
                    links.up[name] = event.up;
                    break;
                case Kind::linkRemoved:
                    links.up.erase(name);
                    std::erase_if(links.addresses, [&](const auto& entry) { return entry.first == name; });
                    break;
                case Kind::addressAdded:
                    links.addresses.insert({name, event.address + "/" + std::to_string(event.prefixLength)});
                    break;
                case Kind::addressRemoved:
                    links.addresses.erase({name, event.address + "/" + std::to_string(event.prefixLength)});
                    break;
                default: break;
            }
        }
    }
};

// Links made after this have no IPv6 address of their own making and take
// the ones given without duplicate detection: the namespace then holds only
// what a test did. The kernel's own rules stay: an IPv6 address lives only
// while its link is up and has a carrier (a veth's peer up), so one given
// to a link that is not is never told, and setting a link down removes its
// IPv6 addresses.
bool quietIPv6() {
    return test::setIPv6Setting("default", "addr_gen_mode", "1") && test::setIPv6Setting("default", "accept_dad", "0");
}

bool isIPv6(const std::string& address) { return address.find(':') != std::string::npos; }

// Folds what the watch tells until it tells the model, for up to two
// seconds: the kernel tells some changes a moment after the act is answered
// (an IPv6 address once its link's carrier is seen).
std::string checkFold(Folded& folded, RouteEventWatch& watch, const Links& model, const std::string& act) {
    for (int wait = 0; wait < 40; ++wait) {
        auto batch = watch.consume();
        folded.fold(batch.events);
        if (batch.overflowed) return act + ": the queue overran";
        if (folded.links == model) break;
        pollfd waiting{watch.descriptor(), POLLIN, 0};
        ::poll(&waiting, 1, 50);
    }
    if (!(folded.links == model)) {
        std::ostringstream out;
        out << act << ": the watch told " << folded.links << " where the acts made " << model;
        return out.str();
    }
    return {};
}

// Links added and removed, set up and down, given addresses of both families
// and a default route: each act's notices are waiting once the act is
// answered, and what they tell, folded, is what the act made.
TEST(RouteEventsKernelTest, EveryActOnLinksAndAddressesIsToldAsMade) {
    std::vector<std::string> failures;
    std::vector<RouteEvent> routes;
    const bool ran = test::inPrivateNetwork([&] {
        if (!quietIPv6()) return failures.push_back("the namespace's IPv6 settings cannot be written");
        test::RouteActs acts;
        auto watch = RouteEventWatch::open();
        if (!watch || !acts.opened()) return failures.push_back("no rtnetlink socket in the namespace");
        Folded folded;
        folded.fold(watch->consume().events);
        Links model;
        auto step = [&](int answer, const std::string& act) {
            if (answer != 0) failures.push_back(act + ": " + std::strerror(answer));
            else if (auto failed = checkFold(folded, *watch, model, act); !failed.empty()) failures.push_back(failed);
        };
        model.up = {{"vw0", false}, {"vw0p", false}};
        step(acts.addVethPair("vw0", "vw0p"), "add vw0");
        model.up["vw0p"] = true;
        step(acts.setUp("vw0p", true), "set vw0p up");
        model.up["vw0"] = true;
        step(acts.setUp("vw0", true), "set vw0 up");
        model.addresses.insert({"vw0", "10.44.0.1/24"});
        step(acts.address("vw0", "10.44.0.1", 24, true), "add 10.44.0.1");
        model.addresses.insert({"vw0", "fd44::1/64"});
        step(acts.address("vw0", "fd44::1", 64, true), "add fd44::1");
        const int routed = acts.defaultRoute("vw0", true);
        if (routed != 0) failures.push_back(std::string("default route: ") + std::strerror(routed));
        const int unrouted = acts.defaultRoute("vw0", false);
        if (unrouted != 0) failures.push_back(std::string("no default route: ") + std::strerror(unrouted));
        for (const auto& event : watch->consume().events) {
            if (event.kind == Kind::defaultRouteAdded || event.kind == Kind::defaultRouteRemoved) routes.push_back(event);
        }
        model.addresses.erase({"vw0", "10.44.0.1/24"});
        step(acts.address("vw0", "10.44.0.1", 24, false), "remove 10.44.0.1");
        model.up["vw0"] = false;
        model.addresses.erase({"vw0", "fd44::1/64"});
        step(acts.setUp("vw0", false), "set vw0 down");
        model = {};
        step(acts.removeLink("vw0"), "remove vw0");
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
    EXPECT_EQ(failures, std::vector<std::string>{});
    // One default route came and went, out of vw0; the kernel's own local
    // and prefix routes made by the addresses are not told.
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].kind, Kind::defaultRouteAdded);
    EXPECT_EQ(routes[1].kind, Kind::defaultRouteRemoved);
    EXPECT_NE(routes[0].index, 0);
    EXPECT_EQ(routes[0].index, routes[1].index);
}

// One act on the namespace's two links, the answer the model expects of the
// kernel, and the model after it.
struct Act {
    enum class What { up, down, add, remove } what = What::up;
    int link = 0;
    int address = 0;
};

const std::vector<std::pair<std::string, int>> kAddresses = {
    {"10.61.0.1", 24}, {"10.62.0.1", 24}, {"10.63.5.9", 16}, {"fd61::1", 64}, {"fd62::7", 64}, {"fd63::2", 48}};
const std::vector<std::string> kLinkNames = {"va0", "va1"};

// Over generated sequences of links set up and down and addresses added and
// removed (an address given twice, or removed when absent, included): the
// kernel answers each act as a model of the two links expects, and the
// watch's deliveries after each act, folded, are the model.
TEST(RouteEventsKernelTest, DeliveriesFollowGeneratedActs) {
    test::PropertyRun run;
    std::string setup;
    const bool ran = test::inPrivateNetwork([&] {
        test::RouteActs acts;
        auto watch = RouteEventWatch::open();
        if (!quietIPv6() || !watch || !acts.opened()) return void(setup = "the namespace cannot be set up");
        Folded folded;
        Links clean;
        for (const auto& name : kLinkNames) {
            // The peer up: the link has a carrier whenever it is up itself.
            if (acts.addVethPair(name, name + "p") != 0 || acts.setUp(name + "p", true) != 0)
                return void(setup = "no veth pair " + name);
            clean.up[name] = false;
            clean.up[name + "p"] = true;
        }
        folded.fold(watch->consume().events);
        if (!(folded.links == clean)) return void(setup = "the new links were not told");
        run = test::runProperty("the watch tells every act on links and addresses", [&] {
            const auto sequence = *rc::gen::container<std::vector<Act>>(
                rc::gen::build<Act>(rc::gen::set(&Act::what, rc::gen::element(Act::What::up, Act::What::down,
                                                                             Act::What::add, Act::What::remove)),
                                    rc::gen::set(&Act::link, rc::gen::inRange(0, 2)),
                                    rc::gen::set(&Act::address, rc::gen::inRange(0, static_cast<int>(kAddresses.size())))));
            // Two bare links to start from, whatever a case before left.
            for (const auto& name : kLinkNames) {
                for (const auto& [address, prefix] : kAddresses) acts.address(name, address, prefix, false);
                acts.setUp(name, false);
            }
            const auto unclean = checkFold(folded, *watch, clean, "the clean start");
            RC_ASSERT(unclean == "");
            Links model = clean;
            for (const Act& act : sequence) {
                const std::string& name = kLinkNames[static_cast<std::size_t>(act.link)];
                const auto& [address, prefix] = kAddresses[static_cast<std::size_t>(act.address)];
                const std::pair<std::string, std::string> entry{name, address + "/" + std::to_string(prefix)};
                int expected = 0;
                int answer = 0;
                switch (act.what) {
                    case Act::What::up:
                    case Act::What::down:
                        model.up[name] = act.what == Act::What::up;
                        if (act.what == Act::What::down)
                            std::erase_if(model.addresses, [&](const auto& held) {
                                return held.first == name && isIPv6(held.second);
                            });
                        answer = acts.setUp(name, act.what == Act::What::up);
                        break;
                    case Act::What::add:
                        // An IPv6 address is given only to a link that is up.
                        if (isIPv6(address) && !model.up[name]) continue;
                        expected = model.addresses.insert(entry).second ? 0 : EEXIST;
                        answer = acts.address(name, address, prefix, true);
                        break;
                    case Act::What::remove:
                        expected = model.addresses.erase(entry) ? 0 : EADDRNOTAVAIL;
                        answer = acts.address(name, address, prefix, false);
                        break;
                }
                RC_ASSERT(answer == expected);
                const auto failed = checkFold(folded, *watch, model, name + " " + entry.second);
                RC_ASSERT(failed == "");
            }
        });
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
    ASSERT_EQ(setup, "");
    EXPECT_TRUE(run.passed) << run.report;
}

// A queue that overran while nobody read is told, once, and the watch goes
// on: the next act's notice still arrives.
TEST(RouteEventsKernelTest, AnOverrunQueueIsToldAndTheWatchGoesOn) {
    RouteEventBatch overrun, after;
    std::string setup;
    const bool ran = test::inPrivateNetwork([&] {
        test::RouteActs acts;
        auto watch = RouteEventWatch::open();
        if (!watch || !acts.opened() || acts.addVethPair("vo0", "vo0p") != 0) return void(setup = "no link");
        watch->consume();
        const int small = 1;  // the kernel raises it to its least
        ::setsockopt(watch->descriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        for (int n = 1; n <= 200; ++n) acts.address("vo0", "10.70." + std::to_string(n) + ".1", 24, true);
        overrun = watch->consume();
        // Room again for a link's few notices.
        const int usual = 1 << 18;
        ::setsockopt(watch->descriptor(), SOL_SOCKET, SO_RCVBUF, &usual, sizeof usual);
        acts.setUp("vo0", true);
        after = watch->consume();
    });
    if (!ran) GTEST_SKIP() << "making a network namespace takes privilege";
    ASSERT_EQ(setup, "");
    EXPECT_TRUE(overrun.overflowed);
    EXPECT_LT(overrun.events.size(), 200u);
    EXPECT_FALSE(after.overflowed);
    const bool toldUp = std::any_of(after.events.begin(), after.events.end(), [](const RouteEvent& event) {
        return event.kind == Kind::linkChanged && event.interface == "vo0" && event.up;
    });
    EXPECT_TRUE(toldUp);
}

// A link notice framed as the kernel frames it; `wireless`, one that carries
// a wireless-extensions event.
std::vector<std::uint8_t> linkNotice(int index, bool up, const std::string& name, bool removed, bool wireless) {
    std::vector<std::uint8_t> bytes(NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(ifinfomsg)));
    auto attribute = [&](std::uint16_t type, const void* value, std::size_t length) {
        const std::size_t at = bytes.size();
        bytes.resize(at + RTA_SPACE(length));
        rtattr header{static_cast<unsigned short>(RTA_LENGTH(length)), type};
        std::memcpy(bytes.data() + at, &header, sizeof header);
        std::memcpy(bytes.data() + at + RTA_LENGTH(0), value, length);
    };
    attribute(IFLA_IFNAME, name.c_str(), name.size() + 1);
    const std::uint8_t event[8] = {8, 0, 0x19, 0x8b, 0, 0, 0, 0};  // an event record: length, then SIOCGIWSCAN
    if (wireless) attribute(IFLA_WIRELESS, event, sizeof event);
    nlmsghdr header{static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint16_t>(removed ? RTM_DELLINK : RTM_NEWLINK),
                    0, 0, 0};
    ifinfomsg link{};
    link.ifi_index = index;
    link.ifi_flags = up ? IFF_UP : 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + NLMSG_HDRLEN, &link, sizeof link);
    return bytes;
}

// A datagram of generated link notices cut anywhere: the notices wholly
// inside it are read, in order and as sent, but for those that carry a
// wireless-extensions event, and nothing past the cut is.
TEST(RouteEventsTest, ACutDatagramGivesTheNoticesWhollyInsideIt) {
    const auto run = test::runProperty("a cut datagram gives its whole notices", [] {
        const auto count = *rc::gen::inRange(0, 6);
        std::vector<std::uint8_t> datagram;
        std::vector<std::size_t> ends;
        std::vector<std::optional<RouteEvent>> sent;
        for (int n = 0; n < count; ++n) {
            RouteEvent event;
            event.index = *rc::gen::inRange(1, 5000);
            event.up = *rc::gen::arbitrary<bool>();
            event.interface = *rc::gen::container<std::string>(*rc::gen::inRange(1, IFNAMSIZ),
                                                                rc::gen::inRange<char>('a', 'z' + 1));
            event.kind = *rc::gen::arbitrary<bool>() ? Kind::linkRemoved : Kind::linkChanged;
            const bool wireless = *rc::gen::weightedElement<bool>({{3, false}, {1, true}});
            const auto bytes =
                linkNotice(event.index, event.up, event.interface, event.kind == Kind::linkRemoved, wireless);
            datagram.insert(datagram.end(), bytes.begin(), bytes.end());
            ends.push_back(datagram.size());
            sent.push_back(wireless ? std::optional<RouteEvent>() : std::optional(event));
        }
        const auto cut = *rc::gen::inRange<std::size_t>(0, datagram.size() + 1);
        // Copied to a buffer of exactly the cut's size, so a read past it is the sanitizer's to see.
        std::vector<std::uint8_t> received(datagram.begin(), datagram.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<RouteEvent> read;
        readRouteEvents(received.data(), received.size(), read);
        std::size_t whole = 0;
        while (whole < ends.size() && ends[whole] <= cut) ++whole;
        std::vector<RouteEvent> expected;
        for (std::size_t n = 0; n < whole; ++n)
            if (sent[n]) expected.push_back(*sent[n]);
        RC_ASSERT(read == expected);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace routeEventsTest
}  // namespace vantry
