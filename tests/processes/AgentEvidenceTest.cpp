/*
 * Checks how a process's spawner, signer, path, arguments and key names become evidence that it is
 * an agent, and that key values do not leak on the way. A table feeds hand-built processes to the
 * classifier and compares the whole result, reasons in order included. A second test pins the text
 * markers and name lists used for matching. The last one starts a real child with keys in its
 * environment, reads it through the system process table and hands the names found to the same
 * classifier.
 */
#include "processes/AgentEvidence.h"
#include "processes/AgentClassifier.h"

#include "ChildProcess.h"
#include "platform/Log.h"
#include "processes/TrackedProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace vantry {
namespace agentEvidenceTest {
namespace {

using R = AgentRole;
using K = SpawnerKind;

// Gives the publisher a team and developerID trust, the form in which the rows expect a vendor to
// count. The last table row has neither and expects no evidence.
SignerIdentity signedBy(const char* publisher) {
    return SignerIdentity{publisher, "TEAM", std::nullopt, SignerIdentity::Trust::developerID};
}

// The defaults describe a process that yields no evidence, as the row holding only a name shows. A
// row therefore sets just the fields under test, and whatever evidence appears comes from them.
struct Row {
    const char* what;
    Spawner spawner{K::user, "zsh", std::nullopt};
    std::optional<SignerIdentity> signer{};
    const char* path = "/usr/local/bin/tool";
    const char* args = "tool --serve";
    std::vector<std::string> keys{};
    AgentEvidence expected{};
};

TEST(AgentEvidenceTest, ClassifiesEachProcessWithItsReasons) {
    const Spawner claude{K::agent, "Claude Code", std::nullopt};
    const Spawner browser{K::agent, "Playwright", R::headlessBrowser};
    // Order matters in the expected reasons: signer before spawner, spawner before MCP, install
    // place before keys. The last expected field is false where an agent is the spawner and true
    // in the other rows with evidence. The spawner also decides the role: Ollama's signature alone
    // gives modelRuntime, but under Claude Code the result is cli. A key in a plain interpreter
    // proves nothing by itself, yet is added as a reason once an install place has matched.
    const Row rows[] = {
        {.what = "a tool, whatever else it shows", .spawner = {K::tool, "Vantry", std::nullopt},
         .signer = signedBy("OpenAI, L.L.C."), .path = "/home/a/.claude/x", .args = "x --mcp",
         .keys = {"OPENAI_API_KEY"}},
        {.what = "nothing at all"},
        {.what = "child of an agent", .spawner = claude, .expected = {true, R::cli, {"matches Claude Code"}, false}},
        {.what = "child of an agent with a role", .spawner = browser,
         .expected = {true, R::headlessBrowser, {"matches Playwright"}, false}},
        {.what = "installed under an agent's folder", .path = "/home/a/.claude/local/node_modules/.bin/claude",
         .expected = {true, R::cli, {"installed under /.claude/"}, true}},
        {.what = "the first install place of the list wins", .path = "/home/a/.cursor/ext/.claude/bin/x",
         .expected = {true, R::cli, {"installed under /.claude/"}, true}},
        {.what = "install place in the arguments, any case", .args = "run /HOME/A/.Codex/BIN/codex",
         .expected = {true, R::cli, {"installed under /.codex/"}, true}},
        {.what = "MCP in capitals", .args = "npx @ModelContextProtocol/server-fs",
         .expected = {true, R::mcpServer, {"MCP protocol"}, true}},
        {.what = "MCP keeps a role other than cli", .spawner = browser, .args = "chrome --mcp",
         .expected = {true, R::headlessBrowser, {"matches Playwright", "MCP protocol"}, false}},
        {.what = "a key in a plain interpreter", .path = "/usr/bin/node", .keys = {"OPENAI_API_KEY"}},
        {.what = "a key in a runtime named in capitals", .path = "/usr/bin/Python3", .keys = {"HF_TOKEN"}},
        {.what = "a key elsewhere", .keys = {"OPENAI_API_KEY"},
         .expected = {true, R::cli, {"has OPENAI_API_KEY"}, true}},
        {.what = "keys sorted", .keys = {"OPENAI_API_KEY", "ANTHROPIC_API_KEY"},
         .expected = {true, R::cli, {"has ANTHROPIC_API_KEY, OPENAI_API_KEY"}, true}},
        {.what = "a key in an interpreter already known", .path = "/usr/bin/node",
         .args = "node /home/a/.gemini/cli.js", .keys = {"GEMINI_API_KEY"},
         .expected = {true, R::cli, {"installed under /.gemini/", "has GEMINI_API_KEY"}, true}},
        {.what = "signed by a vendor", .signer = signedBy("Ollama Inc."),
         .expected = {true, R::modelRuntime, {"signed: Ollama"}, true}},
        {.what = "signed and spawned by an agent", .spawner = claude, .signer = signedBy("Ollama Inc."),
         .expected = {true, R::cli, {"signed: Ollama", "matches Claude Code"}, false}},
        {.what = "an unsigned signer names no vendor",
         .signer = SignerIdentity{"OpenAI", std::nullopt, std::nullopt, SignerIdentity::Trust::adhoc}},
    };
    for (const Row& row : rows) {
        TrackedProcess process;
        // The same neutral name for every row, so that it cannot explain a difference between two
        // results.
        process.comm = "tool";
        process.spawner = row.spawner;
        process.signer = row.signer;
        process.executablePath = row.path;
        process.args = row.args;
        process.apiKeyEnv = row.keys;
        EXPECT_EQ(AgentClassifier::classify(process), row.expected) << row.what;
    }
}

TEST(AgentEvidenceTest, MarkersAreFoundAsPlainSubstringsOfTheLoweredText) {
    EXPECT_TRUE(AgentClassifier::mentionsMCP("python -m MCP.Server.stdio"));
    EXPECT_TRUE(AgentClassifier::mentionsMCP("uvx fastmcp run"));
    // The bare word is not enough, although "--mcp" and "fastmcp" do match elsewhere in these
    // tests.
    EXPECT_FALSE(AgentClassifier::mentionsMCP("mcp server"));
    EXPECT_FALSE(AgentClassifier::mentionsMCP(""));
    TrackedProcess process;
    process.executablePath = "/opt/x/.config/opencode/bin/opencode";
    EXPECT_EQ(AgentClassifier::installMarker(process), "/.config/opencode/");
    process.executablePath = "/home/a/.claudette/bin";
    // The marker ends with a slash, so "/.claude/" does not match a folder whose name merely
    // begins the same way.
    EXPECT_EQ(AgentClassifier::installMarker(process), std::nullopt);
    EXPECT_TRUE(AgentEvidence::providerKeyNames().contains("AWS_BEARER_TOKEN_BEDROCK"));
    // Pins the size of the list: adding or removing a provider key means changing this number too.
    EXPECT_EQ(AgentEvidence::providerKeyNames().size(), 20u);
    // The lookup is case-sensitive, so a file name must be lowered first; the Python3 row above
    // depends on that.
    EXPECT_FALSE(AgentEvidence::runtimeNames().contains("Node"));
}

// Another process's key values are read by the scanner's reader only to
// find the names: the names come back, no value does, the reader's buffer
// holds no value afterwards and nothing is logged.
TEST(AgentEvidenceTest, TheScannerKeepsKeyNamesNeverTheirValues) {
    // The other two values only append a suffix to this one, so a single search for it finds any
    // of the three.
    const std::string secret = "sk-test-9f8e7d6c5b4a39281706";
    Log::clearRecent();
    // Declared outside the block so that the child outlives the variables. It takes its copy of
    // the environment when it starts, inside the block.
    std::optional<test::ChildProcess> child;
    {
        test::ScopedEnv key("OPENAI_API_KEY", secret);
        test::ScopedEnv lower("anthropic_api_key", secret + "-lower");
        test::ScopedEnv other("UNRELATED_TOKEN", secret + "-other");
        child.emplace(std::vector<std::string>{"/bin/sleep", "30"});
    }
    // Searches by length rather than as a C string, because process data can hold zero bytes that
    // would end the search early.
    const auto contains = [&](std::string_view bytes) {
        return std::search(bytes.begin(), bytes.end(), secret.begin(), secret.end()) != bytes.end();
    };
    std::vector<char> buffer;
    ProcessArguments read;
    // Right after the start the pid may not show the new program's arguments yet, so the read is
    // repeated, up to 500 times with 10 ms between, about five seconds.
    for (int attempt = 0; attempt < 500 && read.text != "/bin/sleep 30"; ++attempt) {
        read = ProcessTable::system().readProcessArguments(child->pid(), buffer);
        if (read.text != "/bin/sleep 30") std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(read.text, "/bin/sleep 30");
    std::vector<std::string> names = read.apiKeyNames;
    std::sort(names.begin(), names.end());
    // Names keep the case they were set in, and UNRELATED_TOKEN is dropped. Capitals sort before
    // small letters, hence this order.
    EXPECT_EQ(names, (std::vector<std::string>{"OPENAI_API_KEY", "anthropic_api_key"}));
    EXPECT_FALSE(contains(std::string_view(buffer.data(), buffer.size())));

    TrackedProcess process;
    // Neither an interpreter nor an install place, so the key names are the only evidence and
    // exactly one reason is expected.
    process.executablePath = "/usr/bin/sleep";
    process.args = read.text;
    process.apiKeyEnv = read.apiKeyNames;
    const AgentEvidence evidence = AgentClassifier::classify(process);
    ASSERT_EQ(evidence.reasons.size(), 1u);
    EXPECT_EQ(evidence.reasons[0], "has OPENAI_API_KEY, anthropic_api_key");
    for (const auto& record : Log::recent()) EXPECT_FALSE(contains(record.message)) << record.message;
}

}  // namespace
}  // namespace agentEvidenceTest
}  // namespace vantry
