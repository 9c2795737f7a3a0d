// The command runner finds a program given by name on the children's search
// path itself, passing over what cannot run, and takes an administrator
// program from the system folders only.
#include "platform/CommandRunner.h"
#include "platform/StartedPrograms.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace vantry {
namespace commandResolutionTest {
namespace {

struct CommandResolutionTest : ::testing::Test {
    test::TempFolder folder;
    std::unique_ptr<test::ScopedEnv> path;

    // A script that says its name and leaves a mark beside it.
    std::string tool(const std::string& relative, bool executable = true) {
        const std::string made = folder.write(relative, "#!/bin/sh\ntouch \"$0.ran\"\necho " + relative + "\n");
        ::chmod(made.c_str(), executable ? 0755 : 0644);
        return made;
    }
    void searchPath(const std::vector<std::string>& folders) {
        std::string joined;
        for (const auto& entry : folders) joined += (joined.empty() ? "" : ":") + entry;
        const char* before = std::getenv("PATH");
        path = std::make_unique<test::ScopedEnv>("PATH", joined + ":" + (before ? before : "/usr/bin:/bin"));
    }
};

TEST_F(CommandResolutionTest, ABareNameRunsTheFirstProgramThatCanRun) {
    folder.mkdir("a/vantry-probe-tool");            // a folder of that name
    tool("b/vantry-probe-tool", false);             // a file without the execute bit
    tool("c/vantry-probe-tool");
    tool("d/vantry-probe-tool");
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::optional<std::string> resolved;
    };
    const std::vector<Case> cases{
        {"a folder and a plain file are passed over", {folder / "a", folder / "b", folder / "c", folder / "d"},
         folder / "c/vantry-probe-tool"},
        {"a relative entry is never looked in", {"relative", folder / "d"}, folder / "d/vantry-probe-tool"},
        {"nothing runnable", {folder / "a", folder / "b"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        searchPath(c.folders);
        EXPECT_EQ(resolveProgram("vantry-probe-tool"), c.resolved);
        const ShellResult result = runCommand("vantry-probe-tool", {}, 10.0);
        if (c.resolved) {
            EXPECT_EQ(result.exit, 0);
            EXPECT_EQ(result.out, c.resolved->substr(folder.path().size() + 1) + "\n");
        } else {
            // Absent: answered as absent, and nothing was started.
            EXPECT_EQ(result.exit, -1);
            EXPECT_TRUE(toolIsAbsent("vantry-probe-tool", result));
            EXPECT_FALSE(std::filesystem::exists(folder / "b/vantry-probe-tool.ran"));
        }
        path.reset();
    }
}

TEST_F(CommandResolutionTest, AdministratorProgramsComeFromTheSystemFoldersOnly) {
    for (const char* name : {"pkexec", "apt-get", "sudo"}) {
        SCOPED_TRACE(name);
        tool(std::string("mine/") + name);
        searchPath({folder / "mine"});
        const auto resolved = resolveProgram(name);
        // Wherever the system keeps it, never the user's folder in front.
        if (resolved) {
            EXPECT_TRUE(resolved->starts_with("/usr/sbin/") || resolved->starts_with("/usr/bin/") ||
                        resolved->starts_with("/sbin/") || resolved->starts_with("/bin/"))
                << *resolved;
        }
        (void)runCommand(name, {"--version"}, 10.0);
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string("mine/") + name + ".ran")));
        path.reset();
    }
    // A program by path is used as given.
    EXPECT_EQ(resolveProgram(folder / "mine/pkexec"), folder / "mine/pkexec");
}

// A program named by a path where nothing can run is absent: nothing is
// started, the runner's record never holds it, and the run says so.
TEST_F(CommandResolutionTest, AProgramByPathThatIsNotThereIsAbsentAndNeverStarted) {
    tool("plain/tool", false);
    folder.mkdir("folder/tool");
    const std::string present = tool("here/tool");
    struct Case {
        const char* what;
        std::string path;
        bool runs;
    };
    const std::vector<Case> cases{
        {"a tool this system lacks", "/usr/sbin/pkgutil", false},
        {"a missing file", folder / "gone/tool", false},
        {"a file without the execute bit", folder / "plain/tool", false},
        {"a folder", folder / "folder/tool", false},
        {"an executable file", present, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == "/usr/sbin/pkgutil" && std::filesystem::exists(c.path)) continue;
        EXPECT_EQ(resolveProgram(c.path).has_value(), c.runs);
        const ShellResult result = runCommand(c.path, {}, 10.0);
        EXPECT_EQ(result.exit == 0, c.runs);
        EXPECT_EQ(toolIsAbsent(c.path, result), !c.runs);
        EXPECT_EQ(startedPrograms().contains(c.path), c.runs);
        EXPECT_EQ(std::filesystem::exists(c.path + ".ran"), c.runs);
    }
}

}  // namespace
}  // namespace commandResolutionTest
}  // namespace vantry
