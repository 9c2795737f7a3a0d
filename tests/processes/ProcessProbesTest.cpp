#include "processes/ProcessProbes.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <filesystem>
#include <cmath>

namespace vantry {
namespace processProbesTest {
namespace {

const std::string kTree = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic";

bool contains(const std::vector<std::int32_t>& pids, std::int32_t pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

TEST(ProcessProbesTest, ListsEveryPidButNeverZero) {
    auto pids = listAllPids();
    EXPECT_TRUE(contains(pids, ::getpid()));
    EXPECT_FALSE(contains(pids, 0));
    EXPECT_EQ(listAllPids(ProcessTable(kTree)), (std::vector<std::int32_t>{1, 2, 812, 1400, 1401, 1402}));
}

TEST(ProcessProbesTest, FindsTheProcessesOfAnExecutableExactly) {
    test::TempFolder folder;
    std::string executable = test::makeAppShapedSleep(folder, "Foo");
    test::ChildProcess child({executable, "30"});
    ASSERT_TRUE(test::eventually([&] { return ProcessTable::system().readExecutablePath(child.pid()) == executable; }));
    EXPECT_EQ(pidsAtExecutablePath(executable), std::vector<std::int32_t>{child.pid()});

    std::string otherCase = executable;
    otherCase.replace(otherCase.rfind("/Foo"), 4, "/foo");
    EXPECT_TRUE(pidsAtExecutablePath(otherCase).empty());
}

TEST(ProcessProbesTest, AgeCountsFromTheWholeStartSecond) {
    ProcessTable table(kTree);
    auto record = table.readProcess(1400);
    ASSERT_TRUE(record && record->startedAt);
    double startSecond = std::floor(std::chrono::duration<double>(record->startedAt->time_since_epoch()).count());
    auto at = [](double seconds) {
        return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
    };
    EXPECT_EQ(processAgeSeconds(1400, table, at(startSecond + 90.9)), 90);
    EXPECT_EQ(processAgeSeconds(1400, table, at(startSecond - 10)), 0) << "a clock set back gives 0";
    EXPECT_EQ(processAgeSeconds(4242, table), 0);

    test::ChildProcess child({"/bin/sleep", "30"});
    EXPECT_LT(processAgeSeconds(child.pid()), 5);
    EXPECT_GE(processAgeSeconds(1), processAgeSeconds(child.pid()));
}

TEST(ProcessProbesTest, OpenUserFileForWriting) {
    test::TempFolder folder;
    std::string document = folder.write("shop/notes.md", "draft");
    std::string dependency = folder.write("shop/node_modules/.cache/state.json", "{}");

    struct Case {
        std::string name;
        std::string script;
        std::string file;
        bool expected;
    };
    std::vector<Case> cases = {
        {"a document open for writing", "exec 3>>\"$0\"; exec /bin/sleep 30", document, true},
        {"read and write counts as writing", "exec 3<>\"$0\"; exec /bin/sleep 30", document, true},
        {"only under node_modules", "exec 3>>\"$0\"; exec /bin/sleep 30", dependency, false},
        {"open for reading only", "exec 3<\"$0\"; exec /bin/sleep 30", document, false},
        {"writes only to a pipe", "exec /bin/sleep 30", document, false},
    };
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    for (const auto& c : cases) {
        test::ChildProcess child({"/bin/sh", "-c", c.script, c.file}, std::nullopt, pipeFds[1]);
        ASSERT_TRUE(test::eventually(
            [&] { return ProcessTable::system().readExecutablePath(child.pid()) == "/usr/bin/sleep"; }))
            << c.name;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(holdsOpenUserFile(child.pid()), c.expected) << c.name;
    }
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(holdsOpenUserFile(4242, ProcessTable(kTree)));
}

TEST(ProcessProbesTest, SharedMemoryIsNotAUserFile) {
    // Electron and audio clients hold memfds read-write; the kernel links
    // them as "/memfd:<name> (deleted)" and reports a regular file.
    int memory = ::memfd_create("renderer-shared", 0);
    ASSERT_GE(memory, 0);
    test::ChildProcess child({"/bin/sleep", "30"}, std::nullopt, memory);
    ::close(memory);
    ASSERT_TRUE(test::eventually(
        [&] { return ProcessTable::system().readExecutablePath(child.pid()) == "/usr/bin/sleep"; }));
    EXPECT_FALSE(holdsOpenUserFile(child.pid()));
}

}  // namespace
}  // namespace processProbesTest
}  // namespace vantry

namespace vantry {
namespace processProbesTest {
namespace {

TEST(ProcessArgumentsTest, LargeArgumentsAndEnvironmentsAreReadWhole) {
    std::string big(100000, 'a');
    // The shell keeps its arguments and stays while sleep runs.
    test::ChildProcess child({"/usr/bin/env", "FILLER=" + std::string(120000, 'f'), "OPENAI_API_KEY=sk-live-value",
                              "/bin/sh", "-c", "/bin/sleep 30; :", "sh", big, big, big});
    ASSERT_TRUE(test::awaitExec(child.pid(), std::filesystem::canonical("/bin/sh").string()));
    std::vector<char> buffer;
    auto arguments = ProcessTable::system().readProcessArguments(child.pid(), buffer);
    EXPECT_EQ(arguments.text, "/bin/sh -c /bin/sleep 30; : sh " + big + " " + big + " " + big);
    EXPECT_NE(std::find(arguments.apiKeyNames.begin(), arguments.apiKeyNames.end(), "OPENAI_API_KEY"),
              arguments.apiKeyNames.end());
    EXPECT_EQ(std::string_view(buffer.data(), buffer.size()).find("sk-live-value"), std::string_view::npos);
}

}  // namespace
}  // namespace processProbesTest
}  // namespace vantry
