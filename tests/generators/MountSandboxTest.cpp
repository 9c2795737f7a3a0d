#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantry {
namespace mountSandboxTest {
namespace {

constexpr long kTmpfsMagic = 0x01021994;

bool onTmpfs(const std::string& path) {
    struct statfs facts {};
    return ::statfs(path.c_str(), &facts) == 0 && facts.f_type == kTmpfsMagic;
}

TEST(MountSandboxTest, AMountTheBodyMakesNeverReachesTheTest) {
    test::TempFolder folder;
    const std::string target = folder.mkdir("over");
    ASSERT_FALSE(onTmpfs(target));
    auto outcome = test::runWithPrivateMounts([&]() -> std::string {
        if (!test::mountTmpfs(target)) return "cannot mount a tmpfs in the sandbox";
        if (!onTmpfs(target)) return "the mount is not there inside";
        std::ofstream(target + "/inside") << "x";
        return {};
    });
    if (outcome.skipped) GTEST_SKIP() << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_FALSE(onTmpfs(target));
    EXPECT_FALSE(std::filesystem::exists(target + "/inside"));
}

// The body's process is the program run afresh, a child of the test's, with
// a HOME and folders of its own that go with it.
TEST(MountSandboxTest, TheBodyRunsInAFreshRunWhoseFoldersGoWithIt) {
    test::TempFolder folder;
    const std::string here = std::to_string(::getpid());
    auto outcome = test::runWithPrivateMounts([&]() -> std::string {
        return "pid " + std::to_string(::getpid()) + " parent " + std::to_string(::getppid()) + " home " +
               std::getenv("HOME") + " folder " + folder.path() + " end";
    });
    ASSERT_FALSE(outcome.skipped) << outcome.message;
    const std::string& said = outcome.message;
    EXPECT_EQ(said.find("pid " + here + " "), std::string::npos) << said;
    EXPECT_NE(said.find(" parent " + here + " "), std::string::npos) << said;
    EXPECT_EQ(said.find(std::string(" home ") + std::getenv("HOME") + " "), std::string::npos) << said;
    EXPECT_EQ(said.find(" folder " + folder.path() + " "), std::string::npos) << said;
    const auto home = said.substr(said.find(" home ") + 6, said.find(" folder ") - said.find(" home ") - 6);
    const auto theirs = said.substr(said.find(" folder ") + 8, said.find(" end") - said.find(" folder ") - 8);
    EXPECT_FALSE(std::filesystem::exists(home)) << home;
    EXPECT_FALSE(std::filesystem::exists(theirs)) << theirs;
}

// A fresh run answers for one call: the calls before it come out as they did
// here, so that it takes the same way to it.
TEST(MountSandboxTest, TheCallsBeforeTheAnsweredOneComeOutAsTheyDidHere) {
    auto first = test::runWithPrivateMounts([] { return std::string("first said this"); });
    ASSERT_FALSE(first.skipped) << first.message;
    EXPECT_EQ(first.message, "first said this");
    auto second = test::runWithPrivateMounts([] {
        throw test::SandboxSkip{"second skipped"};
        return std::string();
    });
    EXPECT_TRUE(second.skipped);
    EXPECT_EQ(second.message, "second skipped");
    auto third = (first.message == "first said this" && second.skipped)
                     ? test::runWithPrivateMounts([] { return std::string(); })
                     : test::runWithPrivateMounts([] { return std::string("the fresh run took another way"); });
    EXPECT_FALSE(third.skipped);
    EXPECT_EQ(third.message, "");
}

TEST(MountSandboxTest, WhatGoesWrongInTheBodyIsAnswered) {
    auto checked = test::runWithPrivateMounts([] {
        ADD_FAILURE() << "a check inside the body";
        return std::string();
    });
    EXPECT_FALSE(checked.skipped);
    EXPECT_NE(checked.message.find("a check inside the body"), std::string::npos) << checked.message;

    auto threw = test::runWithPrivateMounts([]() -> std::string { throw std::runtime_error("out of the body"); });
    EXPECT_EQ(threw.message, "threw: out of the body");

    auto ended = test::runWithPrivateMounts([]() -> std::string { ::_exit(3); });
    EXPECT_FALSE(ended.skipped);
    EXPECT_NE(ended.message.find("without an answer (exit status 3)"), std::string::npos) << ended.message;
}

}  // namespace
}  // namespace mountSandboxTest
}  // namespace vantry
