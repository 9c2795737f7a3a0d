#include "platform/DetachedLaunch.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace detachedLaunchTest {
namespace {

pid_t parentOf(pid_t pid) {
    const auto stat = test::procStat(pid);
    return stat ? stat->parent : -1;
}

TEST(DetachedLaunchTest, TheProgramLivesOnByItselfNotAsOurChild) {
    test::TempFolder folder;
    // A descriptor of ours without close-on-exec must not reach the program.
    const std::string marker = folder / "ours";
    int ours = ::open(marker.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(ours, 0);
    auto launched = launchDetached("/bin/sleep", {"sleep", "30"}, folder.path());
    ::close(ours);
    ASSERT_TRUE(launched) << launched.error().message();
    EXPECT_TRUE(launched->identified());
    EXPECT_TRUE(isProcessAlive(*launched));

    EXPECT_NE(parentOf(launched->pid), ::getpid());
    const std::string proc = "/proc/" + std::to_string(launched->pid);
    EXPECT_EQ(std::filesystem::read_symlink(proc + "/cwd"), folder.path());
    // The loader may hold a library open for a moment while the program starts,
    // so only the standard three and our own descriptor are judged.
    for (int fd : {0, 1, 2}) {
        EXPECT_EQ(std::filesystem::read_symlink(proc + "/fd/" + std::to_string(fd)), "/dev/null") << fd;
    }
    std::error_code gone;
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd", gone)) {
        EXPECT_NE(std::filesystem::read_symlink(entry.path(), gone), marker) << entry.path();
    }
    // A session of its own (the middle process leads it): our group's
    // signals and a terminal's hang-up do not reach it.
    EXPECT_NE(::getsid(launched->pid), ::getsid(0));
    EXPECT_NE(::getpgid(launched->pid), ::getpgrp());

    ASSERT_TRUE(sendSignal(*launched, ProcessSignal::kill));
}

TEST(DetachedLaunchTest, WhatCannotStartSaysWhy) {
    test::TempFolder folder;
    auto missing = launchDetached(folder / "no-such-program", {}, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);

    auto nowhere = launchDetached("/bin/sleep", {"sleep", "30"}, folder / "no-such-folder");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace detachedLaunchTest
}  // namespace vantry
