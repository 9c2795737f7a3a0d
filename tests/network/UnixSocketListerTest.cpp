#include "network/UnixSocketLister.h"

#include "network/NetworkFixtures.h"
#include "network/SocketListing.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

namespace vantry {
namespace {

TEST(UnixSocketListerTest, OnePathEachFromTheFirstProcessSortedByPath) {
    std::ifstream file(std::string(VANTRY_TEST_DATA_DIR) + "/network/lsof-unix.txt");
    std::stringstream text;
    text << file.rdbuf();
    test::FakeCommandRunner commands;
    commands.answer(lsofProgram(), {"-U", "-F", "pcn"}, ShellResult{text.str(), "", 1});
    const auto sockets = UnixSocketLister::list(commands);
    // Abstract names ("@…") and unnamed sockets are not paths; the type Linux
    // lsof appends is not part of the path; a pid that is no number is 0.
    const std::vector<UnixSocket> expected{{"/run/user/1000/bus", "/run/user/1000/bus", "dbus-daemon", 17001},
                                           {"/run/zeta.sock", "/run/zeta.sock", "stray", 0},
                                           {"/tmp/.X11-unix/X93", "/tmp/.X11-unix/X93", "Xvfb", 16820}};
    ASSERT_EQ(sockets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sockets[i].path, expected[i].path);
        EXPECT_EQ(sockets[i].id, expected[i].id);
        EXPECT_EQ(sockets[i].process, expected[i].process);
        EXPECT_EQ(sockets[i].pid, expected[i].pid);
    }
    EXPECT_EQ(commands.calls().at(0).timeoutSeconds, 10.0);
    test::FakeCommandRunner missing;
    EXPECT_TRUE(UnixSocketLister::list(missing).empty());
}

TEST(UnixSocketListerTest, TheKernelsTableJoinedWithTheUsersDescriptorsGivesOnePathEachFromTheLowestPid) {
    test::FakeProc proc;
    const std::uint32_t me = ::getuid();
    proc.process(900, me, 50, {11, 12});
    proc.process(400, me, 60, {13});   // holds the same path through another socket: the lower pid wins
    proc.process(300, me + 1, 70, {14});  // someone else's
    for (auto [pid, name] : {std::pair{900, "agent"}, {400, "daemon"}, {300, "other"}})
        std::ofstream(proc.root() + "/" + std::to_string(pid) + "/comm") << name << "\n";
    std::filesystem::create_directories(proc.root() + "/net");
    std::ofstream(proc.root() + "/net/unix")
        << "Num       RefCount Protocol Flags    Type St Inode Path\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 11 /run/user/1000/bus\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 18 @/tmp/abstract\n"
           "0000000000000000: 00000003 00000000 00000000 0001 03 13 /run/user/1000/bus\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 14 /run/other.sock\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 15 /run/nobody holds it\n"
           "0000000000000000: 00000003 00000000 00000000 0001 03 16\n"
           "garbage line\n"
           "0000000000000000: 00000002 00000000 00010000 0001 01 12 /a/with spaces.sock\n";
    proc.holds(900, 15, 9);  // not in the table's order: the join is by inode
    const auto sockets = UnixSocketLister::read(proc.root(), me);
    std::vector<std::tuple<std::string, std::string, std::int32_t>> found;
    for (const auto& socket : sockets) {
        EXPECT_EQ(socket.id, socket.path);
        found.emplace_back(socket.path, socket.process, socket.pid);
    }
    EXPECT_EQ(found, (std::vector<std::tuple<std::string, std::string, std::int32_t>>{
                         {"/a/with spaces.sock", "agent", 900},
                         {"/run/nobody holds it", "agent", 900},
                         {"/run/user/1000/bus", "daemon", 400}}));
    EXPECT_TRUE(UnixSocketLister::read(proc.root() + "/missing", me).empty());
}

}  // namespace
}  // namespace vantry
