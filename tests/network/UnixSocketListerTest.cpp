#include "network/UnixSocketLister.h"

#include "network/SocketListing.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <fstream>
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

}  // namespace
}  // namespace vantry
