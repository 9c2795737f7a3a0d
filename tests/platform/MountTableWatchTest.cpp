#include "platform/MountTableWatch.h"
#include "support/MountSandbox.h"

#include <poll.h>
#include <sys/mount.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vantry {
namespace mountTableWatchTest {
namespace {

bool wakes(const MountTableWatch& watch, int timeoutMs) {
    pollfd watched{watch.descriptor(), POLLPRI, 0};
    return ::poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLPRI);
}

TEST(MountTableWatch, WakesAtAMountAndAgainOnlyAfterTheNextChange) {
    VANTRY_IN_PRIVATE_MOUNTS([]() -> std::string {
        test::SandboxChecks check;
        char folder[] = "/tmp/vantry-mount-watch-XXXXXX";
        if (!::mkdtemp(folder)) return "no folder to mount on";
        MountTableWatch watch;
        check(watch.descriptor() >= 0, "the mount table opens");
        check(!wakes(watch, 0), "quiet before a change");
        check(test::mountTmpfs(folder), "a tmpfs mounts");
        check(wakes(watch, 5000), "a mount wakes it");
        watch.consume();
        check(!wakes(watch, 0), "quiet once read again");
        ::umount2(folder, MNT_DETACH);
        ::rmdir(folder);
        return check.failures();
    });
}

TEST(MountTableWatch, WithoutATableItNeverWakes) {
    MountTableWatch watch("/nonexistent-root-for-vantry");
    EXPECT_EQ(watch.descriptor(), -1);
    watch.consume();
    EXPECT_EQ(watch.descriptor(), -1);
}

}  // namespace
}  // namespace mountTableWatchTest
}  // namespace vantry
