#include "ai/TranscriptReader.h"
#include "ai/LogLines.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace vantry {
namespace transcriptReaderTest {
namespace {

using test::TempFolder;
using Role = TranscriptTurn::Role;

std::string said(const std::string& role, const nlohmann::json& content) {
    return nlohmann::json{{"type", role}, {"message", {{"role", role}, {"content", content}}}}.dump() + "\n";
}

TEST(TranscriptReaderText, TitlesComeFromTheFirstUserPrompt) {
    TempFolder folder;
    const nlohmann::json toolResult = nlohmann::json::array({{{"type", "tool_result"}, {"content", "ok"}}});
    struct Case {
        std::string log;
        std::string title;
    };
    const Case cases[] = {
        {"{\"type\":\"summary\",\"summary\":\"x\"}\n" + said("user", "  Fix the build\nthen run the tests"), "Fix the build"},
        {said("assistant", "Hello") + said("user", "\n\n\t second line first \n"), "second line first"},
        {said("user", std::string(200, 'a')), std::string(90, 'a')},
        {said("user", std::string(95, 'x').replace(0, 2, "é")), "é" + std::string(89, 'x')},
        {said("user", toolResult), "↳ tool result"},
        {said("assistant", "only me") + "garbage\n", "(no prompt)"},
        {"", "(no prompt)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = folder.write("log" + std::to_string(n++) + ".jsonl", c.log);
        EXPECT_EQ(TranscriptReader::title(path), c.title) << c.log;
    }
    EXPECT_EQ(TranscriptReader::title(folder / "missing.jsonl"), "(unreadable)");
    // A prompt beyond the first 64 KiB is not looked for.
    const std::string late = folder.write("late.jsonl", said("assistant", std::string(70'000, 'z')) + said("user", "late"));
    EXPECT_EQ(TranscriptReader::title(late), "(no prompt)");
}

TEST(TranscriptReaderText, ProjectNamesAreTheLastHyphenPiece) {
    const std::pair<const char*, const char*> cases[] = {
        {"-Users-owner-code-lens", "lens"}, {"-Users-owner-my-app", "app"}, {"-", "-"},
        {"---", "---"},                     {"", ""},                       {"plain", "plain"},
        {"-home-u-lens-", "lens"},
    };
    for (const auto& [folder, name] : cases) EXPECT_EQ(TranscriptReader::projectName(folder), name) << folder;
}

TEST(TranscriptReaderTurns, KeepsOnlyTheFourRolesWithText) {
    TempFolder folder;
    std::string log;
    log += said("user", "Fix it");
    log += "{not json\n";
    log += said("developer", "ignored");
    log += said("assistant", nlohmann::json::array({{{"type", "thinking"}, {"thinking", "hmm"}}}));
    log += said("assistant", nlohmann::json::array({{{"type", "text"}, {"text", "Done."}}, {{"type", "tool_use"}, {"name", "Bash"}, {"input", {{"cmd", "ls"}}}}}));
    log += said("user", nlohmann::json::array({{{"type", "tool_result"}, {"content", "secret output"}}}));
    log += said("assistant", nlohmann::json::array({"loose text"}));
    log += said("system", nlohmann::json(42));
    log += "{\"type\":\"x\",\"message\":{\"role\":\"tool\",\"content\":\"  ran \\r\\n\"}}\r\n";
    const std::string path = folder.write("s.jsonl", log);

    std::vector<TranscriptTurn> turns;
    TranscriptReader::readTurns(path, turns, TranscriptReader::kTurnLimit);
    const std::vector<TranscriptTurn> expected{
        {0, Role::user, "Fix it"},
        {1, Role::assistant, "Done.\n🔧 Bash"},
        {2, Role::user, "↳ tool result"},
        {3, Role::tool, "ran"},
    };
    EXPECT_EQ(turns, expected);

    std::vector<TranscriptTurn> none;
    TranscriptReader::readTurns(folder / "missing.jsonl", none, 10);
    EXPECT_TRUE(none.empty());
}

TEST(TranscriptReaderTurns, StopsAtTheLimitInReadingAndExport) {
    TempFolder folder;
    std::string log;
    for (int i = 0; i < 5000; ++i) log += said(i % 2 ? "assistant" : "user", "turn " + std::to_string(i));
    const std::string path = folder.write("-p/big.jsonl", log);
    std::vector<TranscriptTurn> turns;
    TranscriptReader::readTurns(path, turns, TranscriptReader::kTurnLimit);
    ASSERT_EQ(turns.size(), 4000u);
    EXPECT_EQ(turns.back(), (TranscriptTurn{3999, Role::assistant, "turn 3999"}));
    const std::string document = TranscriptReader::markdown({path, path, "p", {}, 0, "turn 0"});
    EXPECT_NE(document.find("turn 3999\n"), std::string::npos);
    EXPECT_EQ(document.find("turn 4000"), std::string::npos);
}

TEST(TranscriptReaderExport, WritesHeadingsPerTurn) {
    TempFolder folder;
    const std::string path = folder.write("s.jsonl", said("user", "Fix *the* build") + said("assistant", "Done.") +
                                                         said("tool", "ok") + said("system", "note"));
    const TranscriptSession session{path, path, "lens", {}, 10, "Fix *the* build"};
    EXPECT_EQ(TranscriptReader::markdown(session),
              "# Fix *the* build\n\n_lens · " + path + "_\n\n"
              "## 🧑 User\n\nFix *the* build\n\n"
              "## 🤖 Assistant\n\nDone.\n\n"
              "## 🤖 Tool\n\nok\n\n"
              "## 🤖 System\n\nnote\n\n");
}

TEST(TranscriptReaderListing, ListsLogsOfProjectFoldersNewestFirst) {
    TempFolder home;
    const std::string older = home.write(".claude/projects/-Users-o-code-lens/a.jsonl", said("user", "first"));
    const std::string newer = home.write(".claude/projects/-Users-o-code-lens/b.jsonl", said("user", "second"));
    const std::string other = home.write(".config/claude/projects/-home-u-kiln/c.jsonl", said("user", "third"));
    home.write(".claude/projects/-Users-o-code-lens/c.JSONL", said("user", "no"));
    home.write(".claude/projects/-Users-o-code-lens/d.jsonl.gz", "gz");
    home.write(".claude/projects/-Users-o-code-lens/sub/e.jsonl", said("user", "no"));
    home.write(".claude/projects/loose.jsonl", said("user", "no"));
    const auto base = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(older, base - std::chrono::hours(3));
    std::filesystem::last_write_time(newer, base - std::chrono::hours(1));
    std::filesystem::last_write_time(other, base - std::chrono::hours(2));

    const auto sessions = TranscriptReader::listSessions(codingAgentProjectRoots(home.path(), home / ".config"));
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].path, newer);
    EXPECT_EQ(sessions[0].id, newer);
    EXPECT_EQ(sessions[0].project, "lens");
    EXPECT_EQ(sessions[0].title, "second");
    EXPECT_EQ(sessions[0].sizeBytes, static_cast<std::int64_t>(std::filesystem::file_size(newer)));
    EXPECT_EQ(sessions[1].project, "kiln");
    EXPECT_EQ(sessions[2].path, older);

    TempFolder empty;
    EXPECT_TRUE(TranscriptReader::listSessions(codingAgentProjectRoots(empty.path(), "")).empty());
}

}  // namespace
}  // namespace transcriptReaderTest
}  // namespace vantry
