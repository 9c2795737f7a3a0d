#include "apps/BuildActivity.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace buildActivityTest {
namespace {

using test::FakeCommandRunner;

TEST(BuildActivityTest, BuildCommands) {
    struct Case {
        const char* name;
        const char* line;
        bool build;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/usr/bin/make", "make -j8", true},
             {"node", "node /app/node_modules/webpack/bin/webpack.js --mode production", true},
             {"node", "node ./node_modules/.bin/tsc -p .", true},
             {"node", "node /x/node_modules/typescript/bin/tsc", true},
             {"", "cargo build --release", true},
             {"", "go build ./...", true},
             {"/usr/bin/docker", "docker build -t x .", true},
             {"node", "node /p/node_modules/vite/bin/vite.mjs build", true},
             {"node", "node /p/node_modules/next/dist/bin/next build", true},
             {"", "cargo test", false},
             {"", "go run .", false},
             {"node", "node /p/node_modules/vite/bin/vite.js", false},
             {"", "cargo --build", false},  // an option, never the keyword
             {"MAKE", "", true},
             {"", "NINJA -C out", true},
             {"", ".js", false},
             {"", "   ", false},
             {"vim", "vim build.gradle", false},
         }) {
        EXPECT_EQ(isBuildCommand(c.name, c.line), c.build) << c.name << " | " << c.line;
    }
}

TEST(BuildActivityTest, SnapshotOrProcessList) {
    TrackedProcess editor;
    editor.comm = "vim";
    editor.args = "vim main.c";
    TrackedProcess compiler;
    compiler.executablePath = "";
    compiler.comm = "clang";
    compiler.args = "";
    FakeCommandRunner runner;
    ProcessSnapshot quiet(Date{}, {editor});
    ProcessSnapshot busy(Date{}, {editor, compiler});
    EXPECT_FALSE(isBuildRunning(&quiet, runner));
    EXPECT_TRUE(isBuildRunning(&busy, runner));
    EXPECT_TRUE(runner.calls().empty());

    EXPECT_FALSE(isBuildRunning(nullptr, runner));  // ps failed
    runner.answer("/bin/ps", {"-axo", "command="}, test::output("/sbin/init\nbash\n/usr/bin/cargo build\n"));
    EXPECT_TRUE(isBuildRunning(nullptr, runner));
    EXPECT_EQ(runner.calls().back().timeoutSeconds, 10.0);
}

}  // namespace
}  // namespace buildActivityTest
}  // namespace vantry
