/*
 * Checks how FlowNode turns an app, its sockets and a DNS map into a tree of an app with host
 * children, how that tree is searched, and how an app gets its label. The helpers build inputs
 * with fixed values, so each expected name, order and count follows from the literals in the test.
 * The tests share no state and can run in any order.
 */
#include "network/FlowNode.h"

#include <gtest/gtest.h>

namespace vantry {
namespace flowNodeTest {
namespace {

// The traffic figures are the same for every app, so a test can tell the app's own numbers (1500,
// 9000) from a host's zero. Leaving out the bundle makes a plain process.
AppBandwidth appWithPids(std::string id, std::string name, std::vector<std::int32_t> pids,
                 std::optional<std::string> bundle = std::nullopt) {
    AppBandwidth a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.pids = std::move(pids);
    a.bundlePath = std::move(bundle);
    a.downBps = 1500;
    a.upBps = 20;
    a.totalDownBytes = 9000;
    a.totalUpBytes = 100;
    return a;
}

NetworkSocket connection(std::int32_t pid, std::string remote, NetworkState state = NetworkState::established) {
    NetworkSocket socket;
    socket.pid = pid;
    socket.state = state;
    socket.remote = std::move(remote);
    return socket;
}

// A node without children gives an empty list; otherwise the order is the node's own, so comparing
// the result also checks sorting.
std::vector<std::string> namesOf(const FlowNode& node) {
    std::vector<std::string> names;
    if (node.children)
        for (const auto& child : *node.children) names.push_back(child.name);
    return names;
}

TEST(FlowNodeTest, HostsAreTheAppsEstablishedRemotesOnePerShownName) {
    const AppBandwidth mail = appWithPids("/Applications/Mail.app", "Mail", {10, 11}, "/Applications/Mail.app");
    const std::vector<NetworkSocket> sockets{
        connection(10, "198.51.100.4:443"),     connection(11, "198.51.100.9:443"),
        connection(10, "[2001:db8::1]:443"),    connection(10, "[2001:db8::1]:8443"),
        connection(10, "alpha:1"),              connection(10, "Zeta:1"),
        connection(10, "9.9.9.9:1"),            connection(10, "10.0.0.2:1"),
        connection(10, "203.0.113.1:1", NetworkState::listening),
        connection(99, "203.0.113.2:1"),        connection(10, ""),
    };
    // Two addresses with one name must merge into one host, although their sockets belong to
    // different pids of the app.
    const std::map<std::string, std::string> dns{{"198.51.100.4", "mx.example"}, {"198.51.100.9", "mx.example"}};
    const auto node = FlowNode::appNode(mail, sockets, dns, nullptr, "");
    ASSERT_TRUE(node);
    EXPECT_EQ(namesOf(*node), (std::vector<std::string>{"10.0.0.2", "2001:db8::1", "9.9.9.9", "Zeta", "alpha",
                                                        "mx.example"}));
    // Relies on the order checked above, where mx.example is last.
    const FlowNode& mx = node->children->back();
    EXPECT_EQ(mx.id, "/Applications/Mail.app|mx.example");
    EXPECT_EQ(mx.kind, FlowNode::Kind::host);
    EXPECT_EQ(mx.remote, "198.51.100.4:443") << "the first socket's remote and pid stay";
    EXPECT_EQ(mx.pids, (std::vector<std::int32_t>{10}));
    // Rates stay with the app node; a host carries none.
    EXPECT_EQ(mx.downBps, 0);
    EXPECT_EQ(node->children->at(1).remote, "[2001:db8::1]:443");
    EXPECT_EQ(node->subtitle, "6 hosts");
    EXPECT_EQ(node->name, "Mail");
    EXPECT_EQ(node->downBps, 1500);
    EXPECT_EQ(node->totalDown, 9000u);
}

TEST(FlowNodeTest, SearchKeepsTheAppsHostsOrOnlyTheMatchingOnesOrDropsTheApp) {
    const AppBandwidth mail = appWithPids("m", "Mail", {10}, "/Applications/Mail.app");
    const std::vector<NetworkSocket> sockets{connection(10, "198.51.100.4:443"), connection(10, "203.0.113.9:443")};
    // The query matches the app's name with case ignored and no remote, so both hosts stay.
    EXPECT_EQ(namesOf(*FlowNode::appNode(mail, sockets, {}, nullptr, "mail")).size(), 2u);
    const auto matched = FlowNode::appNode(mail, sockets, {}, nullptr, "51.100");
    ASSERT_TRUE(matched);
    EXPECT_EQ(namesOf(*matched), (std::vector<std::string>{"198.51.100.4"}));
    EXPECT_EQ(matched->subtitle, "1 host");
    EXPECT_FALSE(FlowNode::appNode(mail, sockets, {}, nullptr, "nothing"));
    EXPECT_FALSE(FlowNode::appNode(appWithPids("q", "Quiet", {}), sockets, {}, nullptr, "x")) << "no hosts, no name match";
}

TEST(FlowNodeTest, AppsAreNamedByTheirProcessWhenTheirOwnNameTellsNothing) {
    TrackedProcess node;
    node.pid = 30;
    node.comm = "node";
    node.executablePath = "/usr/bin/node";
    node.project = "shop";
    TrackedProcess helper;
    // A one-letter command and an executable whose last path part is a dotted number: neither can
    // serve as a name, which forces the "Process 31" fallback.
    helper.pid = 31;
    helper.comm = "h";
    helper.executablePath = "/opt/x/3.2";
    const ProcessSnapshot snapshot(Date{}, {helper, node});
    struct Case {
        const char* what;
        AppBandwidth app;
        const ProcessSnapshot* snapshot;
        std::string name;
        // Empty when a bundled app keeps its own name; the other cases expect the pid, with the
        // project after it if the process has one.
        std::optional<std::string> subtitle;
    };
    const std::vector<Case> cases{
        {"bundle and a real name", appWithPids("a", "Editor", {30}, "/A/Editor.app"), &snapshot, "Editor", std::nullopt},
        {"a plain process", appWithPids("/usr/bin/node", "node", {30}), &snapshot, "node", "pid 30 · shop"},
        {"a dotted name from its executable", appWithPids("b", "3.2", {30}, "/B/3.2.app"), &snapshot, "node", "pid 30 · shop"},
        {"executable and comm tell nothing", appWithPids("c", "3.2", {31}, "/C/3.2.app"), &snapshot, "Process 31", "pid 31"},
        {"no process found", appWithPids("d", "3.2", {77}, "/D/3.2.app"), &snapshot, "Process 77", "pid 77"},
        {"no pids and no snapshot", appWithPids("e", "fetch", {}), nullptr, "fetch", "pid 0"},
        {"one letter", appWithPids("f", "x", {}), nullptr, "Process 0", "pid 0"},
    };
    for (const Case& c : cases) {
        const auto label = FlowNode::appLabel(c.app, c.snapshot);
        EXPECT_EQ(label.name, c.name) << c.what;
        EXPECT_EQ(label.subtitle, c.subtitle) << c.what;
    }
    EXPECT_TRUE(FlowNode::isDottedNumber("2.1.0"));
    EXPECT_TRUE(FlowNode::isDottedNumber("10.4"));
    // A number needs at least one dot to count as dotted.
    EXPECT_FALSE(FlowNode::isDottedNumber("10"));
    EXPECT_FALSE(FlowNode::isDottedNumber("v1.2"));
}

TEST(FlowNodeTest, FindNodeWalksDepthFirstInPreOrder) {
    FlowNode host;
    host.id = "a|h";
    host.kind = FlowNode::Kind::host;
    FlowNode first;
    first.id = "a";
    first.children = std::vector<FlowNode>{host};
    // Copies the id as well, so the tree holds "a|h" twice, under different parents.
    FlowNode twin = host;
    twin.name = "second";
    FlowNode second;
    second.id = "b";
    second.children = std::vector<FlowNode>{twin};
    const std::vector<FlowNode> tree{first, second};
    // Compares addresses, not contents: the result must point into the tree itself, and at the
    // copy under the first parent.
    EXPECT_EQ(findNode(tree, std::string("a|h")), &tree[0].children->at(0)) << "the first of two equal ids";
    EXPECT_EQ(findNode(tree, std::string("b")), &tree[1]);
    EXPECT_EQ(findNode(tree, std::string("zz")), nullptr);
    EXPECT_EQ(findNode(tree, std::nullopt), nullptr);
}

}  // namespace
}  // namespace flowNodeTest
}  // namespace vantry
