/*
 * Scripts a fake command runner with the answers a shell lookup and a version command would give,
 * then checks the runtime list AppsScanner::detectRuntimes builds from them. A lookup yields a
 * path, the program at that path is run for its version, and the path or its link destination
 * decides the source and the managing tool. Temporary folders supply real symlinks where a link
 * has to be followed. The last three tests call the path, version and link helpers directly,
 * without a runner.
 */
#include "apps/RuntimeInventory.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace runtimeInventoryTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

// Five runtimes are scripted, each reaching its version or source by a different route, and the
// exact number of commands run is checked at the end.
TEST(RuntimeInventoryTest, FoundRuntimesWithVersionPathAndSource) {
    TempFolder temp;
    // node: a Homebrew link whose relative destination leads into the Cellar.
    temp.write("opt/homebrew/Cellar/node/21.1.0/bin/node", "#!");
    // The link's own path says only opt/homebrew/bin; the returned string is that path, used below
    // both as the lookup answer and as the program to run.
    const std::string node = temp.symlink("opt/homebrew/bin/node", "../Cellar/node/21.1.0/bin/node");
    FakeCommandRunner runner;
    test::answerLocate(runner, "node", node);
    runner.answer(node, {"--version"}, test::output("v21.1.0\n"));
    // Lookups go by command name while results carry a runtime id: python3 comes back as "python"
    // and rustc as "rust".
    test::answerLocate(runner, "python3", temp / "home/u/.pyenv/shims/python3");
    runner.answer(temp / "home/u/.pyenv/shims/python3", {"--version"}, test::output("Python 3.12.1\n"));
    // java prints its version on the error stream only.
    test::answerLocate(runner, "java", "/usr/bin/vantry-test-java");
    runner.answer("/usr/bin/vantry-test-java", {"-version"},
                  ShellResult{"", "openjdk version \"17.0.9\" 2023-10-17\nmore", 0});
    // A rustc under .cargo/bin is credited to rustup, although the path never mentions it.
    test::answerLocate(runner, "rustc", temp / "home/u/.cargo/bin/rustc");
    runner.answer(temp / "home/u/.cargo/bin/rustc", {"--version"}, test::output("rustc 1.74.0 (79e9716c9 2023-11-13)\n"));
    // Covers two fallbacks at once: output with no number in it, and a folder that matches no
    // known source.
    test::answerLocate(runner, "zig", "/srv/tools/zig");
    runner.answer("/srv/tools/zig", {"version"}, test::output("dev build\n"));

    // Results come back as java, node, python, rust, zig, not in the order the answers were
    // scripted.
    auto runtimes = AppsScanner::detectRuntimes(runner);
    ASSERT_EQ(runtimes.size(), 5u);
    EXPECT_EQ(runtimes[0].id, "java");
    EXPECT_EQ(runtimes[0].version, "17.0.9");
    EXPECT_EQ(runtimes[0].source, "system");

    EXPECT_EQ(runtimes[1].id, "node");
    EXPECT_EQ(runtimes[1].name, "Node");
    EXPECT_EQ(runtimes[1].symbol, "hexagon");
    EXPECT_EQ(runtimes[1].version, "21.1.0");
    EXPECT_EQ(runtimes[1].path, node);  // the link, not its destination
    EXPECT_EQ(runtimes[1].source, "Homebrew");
    EXPECT_EQ(runtimes[1].managerToolId, std::nullopt);

    EXPECT_EQ(runtimes[2].id, "python");
    EXPECT_EQ(runtimes[2].name, "Python");
    EXPECT_EQ(runtimes[2].version, "3.12.1");
    EXPECT_EQ(runtimes[2].source, "pyenv");
    EXPECT_EQ(runtimes[2].managerToolId, "pyenv");

    EXPECT_EQ(runtimes[3].id, "rust");
    EXPECT_EQ(runtimes[3].source, "rustup");
    EXPECT_EQ(runtimes[3].managerToolId, "rustup");

    EXPECT_EQ(runtimes[4].id, "zig");
    // "dev build" holds no version, so a dash stands in and the runtime stays in the list.
    EXPECT_EQ(runtimes[4].version, "—");
    EXPECT_EQ(runtimes[4].source, "PATH");

    // Absent runtimes cost one lookup each and nothing more.
    std::size_t lookups = 0;
    // Lookups are told apart from version runs by their executable: a lookup goes through /bin/sh,
    // a version run starts the found program itself.
    for (const auto& call : runner.calls()) lookups += call.executable == "/bin/sh" ? 1 : 0;
    EXPECT_EQ(lookups, 12u);
    // Twelve lookups plus one version run for each of the five found runtimes makes 17 calls; a
    // second run of any program would break the sum.
    EXPECT_EQ(runner.calls().size(), 12u + 5u);
}

// perl's version comes after a blank first line; what perl 5.36 prints, with
// the version its own $^V gives.
TEST(RuntimeInventoryTest, AVersionAfterABlankFirstLineIsRead) {
    FakeCommandRunner runner;
    test::answerLocate(runner, "perl", "/srv/tools/perl");
    runner.answer("/srv/tools/perl", {"--version"},
                  test::output("\nThis is perl 5, version 36, subversion 0 (v5.36.0) built for "
                               "x86_64-linux-gnu-thread-multi\n(with 60 registered patches, see perl -V for more "
                               "detail)\n\nCopyright 1987-2022, Larry Wall\n"));
    const auto runtimes = AppsScanner::detectRuntimes(runner);
    ASSERT_EQ(runtimes.size(), 1u);
    // The bare 5, 36 and 0 earlier in the sentence have no dot and are passed over; the first
    // dotted number is the one in "(v5.36.0)".
    EXPECT_EQ(runtimes[0].version, "5.36.0");
}

// A program the shell finds in a system folder is read through the system
// root (its link leads the source), and is shown and run by the path the
// shell gave; one in the home is read where it is.
TEST(RuntimeInventoryTest, ASystemFoldersProgramIsReadThroughTheSystemRoot) {
    TempFolder root;
    TempFolder home;
    // Declared after both folders, so the root and HOME overrides end before the folders they
    // point to are destroyed.
    test::ScopedSystemRoot scoped(root.path());
    test::ScopedEnv homeVariable("HOME", home.path());
    root.write("opt/homebrew/Cellar/zig/0.11.0/bin/zig", "#!");
    // The destination is written as an absolute system path, while the file it names exists only
    // below the temporary root.
    root.symlink("usr/bin/zig", "/opt/homebrew/Cellar/zig/0.11.0/bin/zig");
    root.write("usr/bin/python3.11", "#!");
    // This link stays inside usr/bin, so following it still gives "system".
    root.symlink("usr/bin/python3", "python3.11");
    home.write(".pyenv/versions/3.12.1/bin/ruby", "#!");
    // The link sits in .rbenv but leads into .pyenv, so the expected source shows whether the link
    // was followed or only its own path was read.
    const std::string ruby = home.symlink(".rbenv/shims/ruby", home / ".pyenv/versions/3.12.1/bin/ruby");
    FakeCommandRunner runner;
    test::answerLocate(runner, "zig", "/usr/bin/zig");
    runner.answer("/usr/bin/zig", {"version"}, test::output("0.11.0\n"));
    test::answerLocate(runner, "python3", "/usr/bin/python3");
    runner.answer("/usr/bin/python3", {"--version"}, test::output("Python 3.11.2\n"));
    // No version output is scripted for ruby, yet it is still expected among the three results.
    test::answerLocate(runner, "ruby", ruby);

    auto runtimes = AppsScanner::detectRuntimes(runner);
    ASSERT_EQ(runtimes.size(), 3u);
    EXPECT_EQ(runtimes[0].id, "python");
    EXPECT_EQ(runtimes[0].path, "/usr/bin/python3");
    EXPECT_EQ(runtimes[0].version, "3.11.2");
    EXPECT_EQ(runtimes[0].source, "system");
    EXPECT_EQ(runtimes[1].id, "ruby");
    EXPECT_EQ(runtimes[1].source, "pyenv");  // its link, followed in the home
    EXPECT_EQ(runtimes[2].id, "zig");
    EXPECT_EQ(runtimes[2].path, "/usr/bin/zig");
    EXPECT_EQ(runtimes[2].version, "0.11.0");
    EXPECT_EQ(runtimes[2].source, "Homebrew");  // the root's link, which this machine does not have
}

// The lookup answer holds a space and a semicolon, which a shell would split into two commands. It
// must come through whole as one executable name.
TEST(RuntimeInventoryTest, AFoundPathIsRunAsAProgramNeverReadByAShell) {
    FakeCommandRunner runner;
    test::answerLocate(runner, "perl", "/tmp/x; touch pwned");
    auto runtimes = AppsScanner::detectRuntimes(runner);
    ASSERT_EQ(runtimes.size(), 1u);
    EXPECT_EQ(runtimes[0].path, "/tmp/x; touch pwned");
    int runs = 0;
    for (const auto& call : runner.calls()) {
        // Checked on every call, lookups included, so the path cannot slip into a shell's argument
        // list either.
        for (const auto& argument : call.arguments) EXPECT_EQ(argument.find("touch"), std::string::npos);
        if (call.executable != "/tmp/x; touch pwned") continue;
        ++runs;
        EXPECT_EQ(call.arguments, (std::vector<std::string>{"--version"}));
    }
    // Exactly one run, which also proves the loop did not skip every call and pass without
    // checking the arguments.
    EXPECT_EQ(runs, 1);
}

// A known source does not always bring a manager: asdf and Homebrew are named as sources with no
// manager id. /usr/local/bin counts as Homebrew while /usr/bin is system, and a folder matching
// nothing falls back to "PATH".
TEST(RuntimeInventoryTest, SourcesByLocation) {
    struct Case {
        const char* path;
        const char* source;
        std::optional<std::string> manager;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/Users/u/.nvm/versions/node/v20/bin/node", "nvm", "nvm"},
             {"/home/u/.rbenv/versions/3.2/bin/ruby", "rbenv", "rbenv"},
             {"/home/u/.rustup/toolchains/x/bin/rustc", "rustup", "rustup"},
             {"/home/u/.asdf/shims/elixir", "asdf", std::nullopt},
             {"/opt/homebrew/bin/go", "Homebrew", std::nullopt},
             {"/home/linuxbrew/.linuxbrew/Cellar/php/8/bin/php", "Homebrew", std::nullopt},
             {"/usr/local/bin/deno", "Homebrew", std::nullopt},
             {"/usr/bin/perl", "system", std::nullopt},
             {"/System/Library/x", "system", std::nullopt},
             {"/Library/Frameworks/x", "system", std::nullopt},
             {"/snap/bin/go", "PATH", std::nullopt},
         }) {
        auto [source, manager] = AppsScanner::runtimeSource(c.path);
        EXPECT_EQ(source, c.source) << c.path;
        EXPECT_EQ(manager, c.manager) << c.path;
    }
}

TEST(RuntimeInventoryTest, VersionNumbers) {
    struct Case {
        const char* output;
        const char* version;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"v18.2.0", "18.2.0"},
             {"go version go1.21.3 linux/amd64", "1.21.3"},
             {"zig 0.11", "0.11"},
             {"1.2.3.4", "1.2.3"},
             {"bun", "—"},
             {"", "—"},
             {"This is perl 5, version 36, subversion 0 (v5.36.0)", "5.36.0"},
         }) {
        EXPECT_EQ(AppsScanner::versionNumber(c.output), c.version) << c.output;
    }
}

TEST(RuntimeInventoryTest, OneLevelOfLink) {
    TempFolder temp;
    temp.write("real/tool", "#!");
    const std::string relative = temp.symlink("bin/tool", "../real/tool");
    const std::string absolute = temp.symlink("bin/abs", temp / "bin/tool");
    // A relative destination is joined to the link's own folder and the ".." is left in place, so
    // the comparison is with the unnormalized string.
    EXPECT_EQ(AppsScanner::resolveOneLink(relative), temp / "bin/../real/tool");
    EXPECT_EQ(AppsScanner::resolveOneLink(absolute), temp / "bin/tool");  // one level only
    // A path that is not a link comes back unchanged.
    EXPECT_EQ(AppsScanner::resolveOneLink(temp / "real/tool"), temp / "real/tool");
}

}  // namespace
}  // namespace runtimeInventoryTest
}  // namespace vantry
