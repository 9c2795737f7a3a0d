// The container inventory over recorded tool answers.
#include "DeveloperFixtures.h"

#include "developer/ContainerInventory.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

namespace vantry {
namespace containerInventoryTest {
namespace {

using test::FakeCommandRunner;

using test::present;
using test::printed;

const std::vector<std::string> kImages{"images", "--format", "{{.ID}}|{{.Repository}}:{{.Tag}}|{{.Size}}|{{.CreatedSince}}"};
const std::vector<std::string> kContainers{"ps", "-a", "--format", "{{.ID}}|{{.Names}}|{{.Image}}|{{.Status}}|{{.State}}"};

TEST(ContainerInventoryTest, DockerLinesNeedTheirColumnsAndKeepThemAsPrinted) {
    const auto images = ContainerInventory::parseImageLines(
        "abc|<none>:<none>|1.2GB|2 weeks ago\nshort|x:y|1MB\n|x:1|2MB|now\nsix|a:b|3MB|today|extra|more\n", "docker");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].repoTag, "<none>:<none>");
    EXPECT_EQ(images[0].size, "1.2GB");
    EXPECT_EQ(images[0].created, "2 weeks ago");
    EXPECT_EQ(images[1].id, "six");
    const auto containers = ContainerInventory::parseContainerLines(
        "f00|api|nginx|Up 2 hours|running\nb4r|db|pg|Exited (0)|Running\nx|y|z|w\n", "podman");
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_TRUE(containers[0].running);
    EXPECT_FALSE(containers[1].running);  // the state is compared exactly
    EXPECT_EQ(containers[0].runtime, "podman");
}

TEST(ContainerInventoryTest, TheScanTriesDockerThenPodmanAndListsWhatAnswers) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> tools;
        bool dockerAnswers;
        bool podmanAnswers;
        bool installed;
        bool running;
        std::string cli;
        std::size_t images;
    };
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, "", 0},
        {"docker", {{"docker", "/d"}}, true, false, true, true, "docker", 1},
        {"docker stopped", {{"docker", "/d"}}, false, false, true, false, "docker", 0},
        {"docker stopped, podman", {{"docker", "/d"}, {"podman", "/p"}}, false, true, true, true, "podman", 1},
        {"podman alone", {{"podman", "/p"}}, false, true, true, true, "podman", 1},
    };
    for (const auto& c : cases) {
        FakeCommandRunner runner;
        runner.answer("/d", {"version", "--format", "{{.Server.Version}}"},
                      c.dockerAnswers ? printed("27.1\n") : ShellResult{"", "Cannot connect to the Docker daemon\nmore", 1});
        runner.answer("/p", {"info", "--format", "{{.Version.Version}}"}, c.podmanAnswers ? printed("4.3.1\n") : printed("", 125));
        for (const char* program : {"/d", "/p"}) {
            runner.answer(program, kImages, printed("abc|x:1|1MB|now\n"));
            runner.answer(program, kContainers, printed("f00|api|x:1|Up|running\n"));
        }
        const auto result = ContainerInventory::scan(runner, present(c.tools));
        EXPECT_EQ(result.dockerInstalled, c.installed) << c.what;
        EXPECT_EQ(result.dockerRunning, c.running) << c.what;
        EXPECT_EQ(result.cli, c.cli) << c.what;
        EXPECT_EQ(result.images.size(), c.images) << c.what;
        if (c.images) {
            EXPECT_EQ(result.images[0].runtime, c.cli);
        }
    }

    // The other system's own container tool is never asked, even when a
    // program of that name is on the search path.
    FakeCommandRunner runner;
    const auto result = ContainerInventory::scan(runner, present({{"container", "/c"}}));
    EXPECT_FALSE(result.dockerInstalled);
    EXPECT_TRUE(result.images.empty() && result.containers.empty());
    for (const auto& call : runner.calls()) EXPECT_NE(call.executable, "/c");
}

}  // namespace
}  // namespace containerInventoryTest
}  // namespace vantry
