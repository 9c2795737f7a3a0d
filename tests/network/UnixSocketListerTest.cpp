#include "network/UnixSocketLister.h"

#include "network/NetworkFixtures.h"
#include "network/SocketListing.h"
#include "platform/SocketOwners.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <sstream>
#include <tuple>

namespace vantry {
namespace unixSocketListerTest {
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

// The kernel's table as the socket listing and the session's bus check read
// it: the column line and lines that do not read are left out, the path is
// the rest of the line, blanks inside it kept.
TEST(UnixSocketTable, ReadsEachRowOfTheKernelsTable) {
    test::TempFolder proc;
    proc.write("net/unix",
               "Num       RefCount Protocol Flags    Type St Inode Path\n"
               "0000000000000000: 00000002 00000000 00010000 0001 01 4242 /run/user/1000/bus\n"
               "0000000000000000: 00000003 00000000 00000000 0002 01 17 @/tmp/.X11-unix/X0\n"
               "0000000000000000: 00000003 00000000 00000000 0001 03 18\n"
               "0000000000000000: 00000002 00000000 00010000 0005 01 8589934592 /a/with  spaces.sock \r\n"
               "0000000000000000: 00000002 00000000 0001000G 0001 01 19 /bad/flags\n"
               "0000000000000000: 00000002 00000000 00010000 0001 01 -5 /bad/inode\n"
               "garbage line\n"
               "\n");
    const auto rows = readUnixSocketTable(proc.path());
    std::vector<std::tuple<unsigned long, unsigned, std::uint64_t, std::string>> found;
    for (const auto& row : rows) found.emplace_back(row.flags, row.type, row.inode, row.path);
    EXPECT_EQ(found, (std::vector<std::tuple<unsigned long, unsigned, std::uint64_t, std::string>>{
                         {0x10000, 1, 4242, "/run/user/1000/bus"},
                         {0, 2, 17, "@/tmp/.X11-unix/X0"},
                         {0, 1, 18, ""},
                         {0x10000, 5, 8589934592ULL, "/a/with  spaces.sock"}}));
    EXPECT_TRUE(readUnixSocketTable(proc.path() + "/missing").empty());
}

// This machine's own table names a socket this test listens on, by its inode.
TEST(UnixSocketTable, FindsASocketListeningHere) {
    test::TempFolder folder;
    const std::string path = folder / "listening here.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    const auto rows = readUnixSocketTable();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const UnixSocketRow& r) { return r.path == path; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->inode, info.st_ino);
    EXPECT_EQ(row->type, static_cast<unsigned>(SOCK_STREAM));
    EXPECT_TRUE(row->flags & 0x10000);
    ::close(fd);
}

}  // namespace
}  // namespace unixSocketListerTest
}  // namespace vantry
