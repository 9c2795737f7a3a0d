#include "system/CaptureDevices.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace captureDevicesTest {
namespace {

TEST(CaptureDevicesTest, AMicrophoneIsInUseWhileACaptureStreamRuns) {
    struct Case {
        const char* stream;
        const char* status;
        bool inUse;
    };
    const std::vector<Case> cases{
        {"pcm0c", "state: RUNNING\nowner_pid   : 4242\n", true},
        {"pcm0c", "closed\n", false},
        {"pcm0c", "state: PREPARED\n", false},
        {"pcm0p", "state: RUNNING\n", false},  // playback, not capture
    };
    for (const auto& c : cases) {
        test::TempFolder root;
        root.write(std::string("proc/asound/card1/") + c.stream + "/sub0/status", c.status);
        root.write("proc/asound/card0/pcm0p/sub0/status", "closed\n");
        EXPECT_EQ(micInUse(root.path()), c.inUse) << c.stream << " " << c.status;
    }
    test::TempFolder empty;
    EXPECT_FALSE(micInUse(empty.path()));
}

TEST(CaptureDevicesTest, ACameraIsInUseWhileAProcessHoldsAVideoDevice) {
    test::TempFolder root;
    root.write("dev/video0");
    root.write("dev/null");
    root.symlink("proc/100/fd/0", root / "dev/null");
    root.mkdir("proc/self-not-a-pid/fd");
    EXPECT_FALSE(cameraInUse(root.path()));
    root.symlink("proc/200/fd/5", root / "dev/video0");
    EXPECT_TRUE(cameraInUse(root.path()));
}

}  // namespace
}  // namespace captureDevicesTest
}  // namespace vantry
