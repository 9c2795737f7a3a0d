#include "platform/DetachedLaunch.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace {

pid_t parentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    return static_cast<pid_t>(std::strtol(text.c_str() + close + 4, nullptr, 10));  // ") S ppid"
}

TEST(DetachedLaunchTest, TheProgramLivesOnByItselfNotAsOurChild) {
    test::TempFolder folder;
    // A descriptor of ours without close-on-exec must not reach the program.
    int ours = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 0);
    auto launched = launchDetached("/bin/sleep", {"sleep", "30"}, folder.path());
    ::close(ours);
    ASSERT_TRUE(launched) << launched.error().message();
    EXPECT_TRUE(launched->identified());
    EXPECT_TRUE(isProcessAlive(*launched));

    EXPECT_NE(parentOf(launched->pid), ::getpid());
    const std::string proc = "/proc/" + std::to_string(launched->pid);
    EXPECT_EQ(std::filesystem::read_symlink(proc + "/cwd"), folder.path());
    std::vector<int> open;
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd")) {
        open.push_back(std::stoi(entry.path().filename().string()));
        EXPECT_EQ(std::filesystem::read_symlink(entry.path()), "/dev/null") << entry.path();
    }
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<int>{0, 1, 2}));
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
}  // namespace vantry
