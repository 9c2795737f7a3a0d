#include "network/SocketListing.h"

#include "network/NetworkFixtures.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantry {
namespace {

std::string recorded(const std::string& name) {
    std::ifstream file(std::string(VANTRY_TEST_DATA_DIR) + "/network/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string lines(std::initializer_list<const char*> all) {
    std::string text;
    for (const char* line : all) text += std::string(line) + "\n";
    return text;
}

std::vector<std::string> idsOf(const std::vector<NetworkSocket>& sockets) {
    std::vector<std::string> ids;
    for (const auto& socket : sockets) ids.push_back(socket.id);
    return ids;
}

TEST(SocketListingTest, ReadsLinuxLsofOutputWithAndWithoutDescriptorLines) {
    test::FakeProc proc;
    proc.process(24379, 1000, 5555);
    const auto listening = parseLsofFields(recorded("lsof-listen.txt"), NetworkState::listening, nullptr, proc.root());
    EXPECT_EQ(idsOf(listening), (std::vector<std::string>{"22178:127.0.0.1:18765:listening", "24379:*:18766:listening",
                                                           "24379:*:18767:listening"}));
    EXPECT_EQ(listening[1].processName, "python3");
    EXPECT_EQ(listening[1].startTime, 5555u) << "read as the listing is made";
    EXPECT_EQ(listening[0].startTime, 0u) << "a process already gone";
    EXPECT_EQ(listening[2].port, 18767);

    const auto established =
        parseLsofFields(recorded("lsof-established-no-descriptors.txt"), NetworkState::listening, nullptr, proc.root());
    ASSERT_EQ(established.size(), 4u) << "each name line is a socket of its own";
    EXPECT_EQ(established[2].address, "[::1]:42676->[::1]:18766");
    EXPECT_EQ(established[2].port, 42676);
    EXPECT_EQ(established[2].remote, "[::1]:18766");
    EXPECT_EQ(established[2].remoteHost(), "::1");
    EXPECT_EQ(established[2].state, NetworkState::established) << "its own TST line wins over the default";
}

TEST(SocketListingTest, FieldsAndStatesAsTheRecordsSayThem) {
    // Two listeners of one process, the second without a TST line.
    const auto two = parseLsofFields(lines({"p812", "cpostgres", "f7", "n*:5432", "TST=LISTEN", "TQR=0", "TQS=0", "f8",
                                            "n[::1]:5432", "TQR=0"}),
                                     NetworkState::established, nullptr);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].id, "812:*:5432:listening");
    EXPECT_EQ(two[1].id, "812:[::1]:5432:established") << "no TST line: the command's state";
    EXPECT_FALSE(two[0].remote);

    const auto odd = parseLsofFields(lines({"pabc", "cx", "f1", "n*:3000", "p+42", "cy", "f2", "n*:*", "f3",
                                            "n[2001:db8::2]:52344->203.0.113.7:443", "TST=ESTABLISHED", "Tbad", "zzz"}),
                                     NetworkState::listening, nullptr);
    ASSERT_EQ(odd.size(), 2u) << "*:* has no port";
    EXPECT_EQ(odd[0].pid, 0) << "a pid that is no number";
    EXPECT_EQ(odd[1].pid, 42);
    EXPECT_EQ(odd[1].port, 52344);
    EXPECT_EQ(odd[1].remote, "203.0.113.7:443");
    EXPECT_EQ(odd[1].remoteHost(), "203.0.113.7");
    EXPECT_TRUE(parseLsofFields("", NetworkState::listening, nullptr).empty());
}

TEST(SocketListingTest, PortsHostsAndDeveloperPorts) {
    for (auto [address, port] : std::vector<std::pair<std::string, std::optional<int>>>{
             {"*:8080", 8080}, {"[fe80::1%en0]:443", 443}, {"127.0.0.1:*", std::nullopt}, {"nocolon", std::nullopt},
             {"host:", std::nullopt}}) {
        EXPECT_EQ(portOf(address), port) << address;
    }
    auto remote = [](std::optional<std::string> text) {
        NetworkSocket socket;
        socket.remote = std::move(text);
        return socket.remoteHost();
    };
    EXPECT_EQ(remote("[2001:db8::1]:443"), "2001:db8::1");
    EXPECT_EQ(remote("198.51.100.4:80"), "198.51.100.4");
    EXPECT_EQ(remote("plainhost"), "plainhost");
    EXPECT_EQ(remote(""), std::nullopt);
    EXPECT_EQ(remote(std::nullopt), std::nullopt);

    auto listener = [](int port, std::optional<SpawnerKind> kind, NetworkState state = NetworkState::listening) {
        NetworkSocket socket;
        socket.port = port;
        socket.spawnerKind = kind;
        socket.state = state;
        return socket.isDevPort();
    };
    EXPECT_TRUE(listener(3000, SpawnerKind::shell));
    EXPECT_TRUE(listener(3000, std::nullopt));
    EXPECT_FALSE(listener(5432, SpawnerKind::editor)) << "a service's port";
    EXPECT_FALSE(listener(8080, SpawnerKind::container));
    EXPECT_FALSE(listener(8080, SpawnerKind::daemon));
    EXPECT_FALSE(listener(3000, SpawnerKind::shell, NetworkState::established));
    EXPECT_EQ(NetworkSocket::servicePorts().size(), 16u);
}

TEST(SocketListingTest, ProcessesAreNamedFromTheSnapshotElseByLsof) {
    TrackedProcess known;
    known.pid = 812;
    known.comm = "postgres";
    known.executablePath = "/usr/lib/postgresql/15/bin/postgres";
    known.project = "shop";
    known.spawner.kind = SpawnerKind::shell;
    const ProcessSnapshot snapshot(Date{}, {known});
    EXPECT_EQ(describeProcess(812, "postmaste", &snapshot),
              (DescribedProcess{"postgres", std::string("shop"), SpawnerKind::shell}));
    EXPECT_EQ(describeProcess(900, "nginx", &snapshot), (DescribedProcess{"nginx", std::nullopt, std::nullopt}));
    EXPECT_EQ(describeProcess(812, "postmaste", nullptr).name, "postmaste");
}

TEST(SocketListingTest, TheHelperListingIsUsedOnlyWhenItHasTwoSections) {
    test::FakeCommandRunner commands;
    commands.answer(lsofProgram(), {"-nP", "-iTCP", "-sTCP:LISTEN", "-F", "pcfnT"},
                    ShellResult{lines({"p1", "cl", "f1", "n*:22"}), "", 0});
    commands.answer(lsofProgram(), {"-nP", "-iTCP", "-sTCP:ESTABLISHED", "-F", "pcfnT"},
                    ShellResult{lines({"p2", "ce", "f1", "n1.2.3.4:5->6.7.8.9:443"}), "", 0});
    const std::string separator(helperSectionSeparator());

    EXPECT_EQ(idsOf(listSockets(commands, nullptr, lines({"p9", "f1", "n*:80"}) + separator.substr(1) +
                                                       lines({"p9", "f2", "n1.1.1.1:80->2.2.2.2:9"}))),
              (std::vector<std::string>{"9:*:80:listening", "9:1.1.1.1:80->2.2.2.2:9:established"}));
    EXPECT_TRUE(commands.calls().empty());
    EXPECT_TRUE(listSockets(commands, nullptr, separator).empty()) << "two empty sections";
    EXPECT_TRUE(commands.calls().empty());

    const auto fallback = listSockets(commands, nullptr, "a" + separator + "b" + separator + "c");
    EXPECT_EQ(idsOf(fallback), (std::vector<std::string>{"1:*:22:listening", "2:1.2.3.4:5->6.7.8.9:443:established"}));
    EXPECT_EQ(commands.calls().size(), 2u);
    EXPECT_EQ(commands.calls()[0].timeoutSeconds, 10.0);
    EXPECT_EQ(idsOf(listSockets(commands, nullptr)), idsOf(fallback)) << "no helper listing";
}

}  // namespace
}  // namespace vantry
