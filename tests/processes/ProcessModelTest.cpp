#include "model/AppBundlePaths.h"
#include "processes/ProcessSnapshot.h"
#include "processes/Spawner.h"
#include "processes/TrackedProcess.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vantry {
namespace processModelTest {
namespace {

TrackedProcess processNamed(std::int32_t pid, std::string comm, std::string path) {
    TrackedProcess process;
    process.pid = pid;
    process.comm = std::move(comm);
    process.executablePath = std::move(path);
    return process;
}

TEST(ProcessModelTest, DisplayNameIsTheExecutablesLastComponentElseComm) {
    EXPECT_EQ(processNamed(10, "node", "/usr/local/bin/deno").displayName(), "deno");
    EXPECT_EQ(processNamed(10, "kworker/0:1", "").displayName(), "kworker/0:1");
    EXPECT_EQ(processNamed(10, "odd", "/opt/tools/").displayName(), "odd");
}

TEST(ProcessModelTest, PauseNoteOnlyForBundledExecutables) {
    EXPECT_EQ(processNamed(1, "Foo", "/Applications/Foo.app/Contents/MacOS/Foo").pauseNote(),
              "Its window freezes until you resume it.");
    EXPECT_TRUE(processNamed(1, "Tool", "/x/Tool.app.bundle/Contents/MacOS/Tool").pauseNote().has_value());
    EXPECT_FALSE(processNamed(1, "sleep", "/usr/bin/sleep").pauseNote().has_value());
}

TEST(ProcessModelTest, OwningBundle) {
    const std::string nested = "/Applications/Outer.app/Contents/Frameworks/Inner.app/Contents/MacOS/Inner";
    struct Case {
        std::string path;
        std::set<std::string> known;
        std::optional<std::string> expected;
    };
    std::vector<Case> cases = {
        {nested, {}, "/Applications/Outer.app"},
        {nested, {"/Applications/Outer.app/Contents/Frameworks/Inner.app"},
         "/Applications/Outer.app/Contents/Frameworks/Inner.app"},
        {nested, {"/Applications/Outer.app"}, "/Applications/Outer.app"},
        {"/Volumes/Disk/Tool.app.bundle/Contents/MacOS/tool", {}, std::nullopt},
        {"/Volumes/Disk/Tool.app.bundle/Contents/MacOS/tool", {"/Users/x/Tool.app", "/Applications/Tool.app"},
         "/Applications/Tool.app"},
        {"/Applications/Foo.app", {}, std::nullopt},  // the last piece never counts
        {"/usr/bin/sleep", {"/Applications/Foo.app"}, std::nullopt},
        {"/tmp/x/Foo.app/Contents/MacOS/Foo", {"/Applications/Bar.app"}, "/tmp/x/Foo.app"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(owningAppBundlePath(c.path, c.known), c.expected) << c.path;
    }
    EXPECT_EQ(appBundlePrefixes(nested),
              (std::vector<std::string>{"/Applications/Outer.app", "/Applications/Outer.app/Contents/Frameworks/Inner.app"}));
}

TEST(ProcessModelTest, SystemOrBundledPaths) {
    struct Case {
        const char* path;
        bool expected;
    };
    for (auto c : std::vector<Case>{{"", true},
                                    {"/usr/libexec/thermald", true},
                                    {"/opt/x/Helper.xpc/Contents/MacOS/Helper", true},
                                    {"/home/me/Foo.appex/bin", true},
                                    {"/System/Library/x", true},
                                    {"/usr/local/bin/node", false},
                                    {"/usr/bin/node", false},
                                    {"/system/library/x", false}}) {
        EXPECT_EQ(isSystemOrBundledPath(c.path), c.expected) << c.path;
    }
}

TEST(ProcessModelTest, SpawnerJsonWritesRoleOnlyWhenPresentAndRejectsUnknownText) {
    Spawner plain{SpawnerKind::editor, "Zed", std::nullopt};
    nlohmann::json json = plain;
    EXPECT_EQ(json.dump(), R"({"kind":"editor","name":"Zed"})");
    EXPECT_EQ(json.get<Spawner>(), plain);

    Spawner agent{SpawnerKind::agent, "Ollama", AgentRole::modelRuntime};
    nlohmann::json agentJson = agent;
    EXPECT_EQ(agentJson["role"], "modelRuntime");
    EXPECT_EQ(agentJson.get<Spawner>(), agent);

    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"kind":"wizard","name":"x"})").get<Spawner>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"kind":"user"})").get<Spawner>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"kind":"agent","name":"x","role":"pilot"})").get<Spawner>());
}

TEST(ProcessModelTest, SnapshotIndexesTheLaterRecordOfADuplicatePid) {
    ProcessSnapshot empty(Date{}, {});
    EXPECT_EQ(empty.indexedCount(), 0u);
    EXPECT_FALSE(empty.signersResolved);

    auto first = processNamed(7, "a", "/bin/a");
    first.spawnerChain = {3};
    auto second = processNamed(7, "b", "/bin/b");
    second.spawnerChain = {4, 5};
    ProcessSnapshot snapshot(Date{}, {first, processNamed(8, "c", ""), second});
    EXPECT_EQ(snapshot.processes().size(), 3u);
    EXPECT_EQ(snapshot.indexedCount(), 2u);
    ASSERT_NE(snapshot.process(7), nullptr);
    EXPECT_EQ(snapshot.process(7)->comm, "b");
    EXPECT_EQ(*snapshot.spawnerChain(7), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(snapshot.process(9), nullptr);
}

// A signer found last round is carried only to the very process it was found
// for, running the same program; anything else waits for the signer pass.
TEST(ProcessModelTest, KnownSignersGoOnlyToTheSameProcessRunningTheSameProgram) {
    const SignerIdentity ada{"Ada Tools", "ADA1", std::nullopt, SignerIdentity::Trust::developerID};
    const SignerIdentity own{"Own", "OWN1", std::nullopt, SignerIdentity::Trust::developerID};
    auto before = processNamed(7, "tool", "/opt/tool");
    before.startTime = 500;
    before.signer = ada;
    auto unsignedBefore = processNamed(8, "plain", "/opt/plain");
    unsignedBefore.startTime = 600;
    const ProcessSnapshot previous(Date{}, {before, unsignedBefore});

    struct Case {
        const char* name;
        std::int32_t pid;
        std::uint64_t startTime;
        const char* path;
        std::optional<SignerIdentity> ownSigner;
        std::optional<SignerIdentity> expected;
    };
    const std::vector<Case> cases{
        {"same process, same program", 7, 500, "/opt/tool", std::nullopt, ada},
        {"a new process at the same pid", 7, 501, "/opt/tool", std::nullopt, std::nullopt},
        {"the same process after an exec", 7, 500, "/opt/other", std::nullopt, std::nullopt},
        {"a signer of its own already", 7, 500, "/opt/tool", own, own},
        {"none found last round", 8, 600, "/opt/plain", std::nullopt, std::nullopt},
        {"not seen last round", 9, 700, "/opt/tool", std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        auto scanned = processNamed(each.pid, "x", each.path);
        scanned.startTime = each.startTime;
        scanned.signer = each.ownSigner;
        const auto carried = withKnownSigners(ProcessSnapshot(Date{}, {scanned}), &previous);
        ASSERT_NE(carried.process(each.pid), nullptr) << each.name;
        EXPECT_EQ(carried.process(each.pid)->signer, each.expected) << each.name;
        EXPECT_EQ(carried.processes().front().signer, each.expected) << each.name;
    }
    // The first round has nothing to carry.
    auto first = processNamed(7, "tool", "/opt/tool");
    first.startTime = 500;
    EXPECT_FALSE(withKnownSigners(ProcessSnapshot(Date{}, {first}), nullptr).process(7)->signer.has_value());
}

TEST(ProcessModelTest, EqualRecordsHashEqual) {
    auto a = processNamed(5, "x", "/bin/x");
    a.agent.reasons = {"matches x"};
    auto b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TrackedProcess>()(a), std::hash<TrackedProcess>()(b));
    b.startTime = 99;
    EXPECT_NE(a, b);
    std::unordered_set<TrackedProcess> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_FALSE(AgentEvidence::none().isAgent);
    EXPECT_TRUE(AgentEvidence::none().reasons.empty());
}

}  // namespace
}  // namespace processModelTest
}  // namespace vantry
