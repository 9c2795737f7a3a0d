// The tools service's container actions and its searches over a recorded
// runner.
#include "ToolsServiceHarness.h"

namespace vantry {
namespace toolsServiceContainersTest {
namespace {

using namespace toolsservicetest;

// Each row ties an action to one full command line and one toast. The id goes into the command and
// the readable name into the toast: sha256:abc is removed, and the toast speaks of nginx:latest.
TEST(ToolsServiceContainersTest, EachContainerActionRunsItsRuntimesCommandWithIdsAfterTheOptions) {
    struct Case {
        std::function<void(ToolsService&)> act;
        Args arguments;
        std::string key;
        std::string toast;
    };
    ContainerImage dockerImage{"sha256:abc", "nginx:latest", "1GB", "now", "docker"};
    // The running flag decides what toggling does, so the first container is stopped and the
    // second started. The last field picks the program, which sends the second one to podman.
    ContainerInstance running{"f00", "api", "x", "Up", true, "docker"};
    ContainerInstance stopped{"f00", "api", "x", "Exited", false, "podman"};
    ContainerInstance other{"c1", "web", "x", "", true, ""};
    const std::vector<Case> cases{
        {[&](ToolsService& s) { s.removeImage(dockerImage); }, {"/u/docker", "rmi", "-f", "--", "sha256:abc"},
         "sha256:abc", "Removing nginx:latest \u2014 done"},
        {[&](ToolsService& s) { s.toggleContainer(running); }, {"/u/docker", "stop", "--", "f00"}, "f00",
         "Stopping api \u2014 done"},
        {[&](ToolsService& s) { s.toggleContainer(stopped); }, {"/u/podman", "start", "--", "f00"}, "f00",
         "Starting api \u2014 done"},
        // A row of no known runtime goes to docker, never to a program it names.
        {[&](ToolsService& s) { s.removeContainer(other); }, {"/u/docker", "rm", "-f", "--", "c1"}, "c1",
         "Removing web \u2014 done"},
        {[&](ToolsService& s) { s.pruneDocker(); }, {"/u/docker", "system", "prune", "-af"}, "docker:prune",
         "Pruning Docker \u2014 done"},
    };
    for (const auto& c : cases) {
        Harness harness;
        // This replaces the default tools, which hold neither runtime, so that both names resolve
        // to the paths the rows expect.
        harness.tools = {{"docker", "/u/docker"}, {"podman", "/u/podman"}};
        harness.fake().answerAny(c.arguments.front(), ShellResult{"", "", 0});
        // The spy is created before the action, so an inventory read that ends during finish is
        // not missed.
        QSignalSpy reads(harness.service.get(), &ToolsService::readFinished);
        ASSERT_TRUE(harness.finish([&] { c.act(*harness.service); })) << c.toast;
        EXPECT_EQ(harness.runs().at(0), c.arguments) << c.toast;
        EXPECT_EQ(harness.toasts, (std::vector<RecordedToast>{{c.toast, ToastStyle::success, kDone}}));
        // The inventory is read again afterwards.
        EXPECT_TRUE(reads.count() > 0 || reads.wait(5000)) << c.toast;
    }
}

// Ids beginning with a dash are turned down even though the commands put "--" before the id. Each
// refusal gives a toast, runs nothing and leaves no mark.
TEST(ToolsServiceContainersTest, AnIdThatReadsAsAnOptionIsNeverPassed) {
    Harness harness;
    harness.tools = {{"docker", "/u/docker"}};
    harness.service->removeContainer(ContainerInstance{"-rf", "evil", "x", "", true, "docker"});
    harness.service->removeImage(ContainerImage{"--all", "x:1", "", "", "docker"});
    EXPECT_TRUE(harness.fake().calls().empty());
    EXPECT_EQ(harness.toasts.size(), 2u);
    EXPECT_TRUE(harness.state.busy().empty());
}

TEST(ToolsServiceContainersTest, RefreshesPublishTheScansAndRunOneAtATime) {
    Harness harness;
    harness.state.setDockerScanning(true);
    harness.service->refreshContainers();
    harness.state.setDockerScanning(false);

    ContainerScanResult found;
    found.images = {ContainerImage{"abc", "x:1", "1MB", "now", "podman"}};
    found.dockerInstalled = true;
    found.dockerRunning = true;
    found.cli = "podman";
    // The harness sets no scanContainers, so a second service is built by hand. It shares the
    // harness's state and runner, which is why the results are read from harness.state below.
    ToolsServiceParts parts;
    parts.tools = &harness.state;
    parts.commands = harness.commands;
    parts.findCommand = [](std::string_view) { return std::string(); };
    parts.showToast = [&](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
        harness.toasts.push_back({text, style, std::move(icon)});
    };
    int containerScans = 0;
    // The lambda refers to found and containerScans, both declared before the service, so they
    // outlive it.
    parts.scanContainers = [&] {
        ++containerScans;
        return found;
    };
    ToolsService service(std::move(parts));
    QSignalSpy reads(&service, &ToolsService::readFinished);
    service.refreshContainers();
    ASSERT_TRUE(reads.count() > 0 || reads.wait(5000));
    EXPECT_EQ(containerScans, 1);
    EXPECT_EQ(harness.state.containerImages().size(), 1u);
    EXPECT_TRUE(harness.state.dockerRunning());
    // The name comes from the scan's cli field and is published as it stands, here podman.
    EXPECT_EQ(harness.state.containerCli(), "podman");
    EXPECT_FALSE(harness.state.dockerScanning());
}

// Two searches are held at the gate together: unlike the uninstalls, a new search doesn't queue
// behind the running one. The overtaken search publishes nothing and emits no readFinished either.
TEST(ToolsServiceSearchTest, ASearchOvertakenByANewerOneShowsNothing) {
    auto gated = std::make_shared<GatedRunner>();
    Harness harness(gated);
    QSignalSpy reads(harness.service.get(), &ToolsService::readFinished);
    harness.service->searchBrew("wget");
    ASSERT_TRUE(gated->waitForCalls(1));
    harness.service->searchBrew("jq");
    ASSERT_TRUE(gated->waitForCalls(2));
    // This is planted after both searches have started, so only a published result can replace it.
    // An empty list at the end therefore proves that the later search did publish.
    harness.state.setBrewSearchResults({"untouched"});
    gated->open();
    QTRY_COMPARE_WITH_TIMEOUT(reads.count(), 1, 5000);
    // The wait leaves time for a second readFinished, which would mean that the overtaken search
    // had reported too.
    QTest::qWait(100);
    // Only the latest query publishes (the gated runner prints nothing, so its results are empty).
    EXPECT_EQ(reads.count(), 1);
    EXPECT_TRUE(harness.state.brewSearchResults().empty());
}

}  // namespace
}  // namespace toolsServiceContainersTest
}  // namespace vantry
