#pragma once

#include "base/Dates.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One turn of a coding-agent conversation.
struct TranscriptTurn {
    enum class Role { user, assistant, tool, system };
    std::int64_t id = 0;  // position among the turns kept from one log
    Role role = Role::user;
    std::string text;     // trimmed, never empty
    friend bool operator==(const TranscriptTurn&, const TranscriptTurn&) = default;
};

// One conversation log.
struct TranscriptSession {
    std::string id;  // the full path
    std::string path;
    std::string project;
    Date modified{};  // distant past when unreadable
    std::int64_t sizeBytes = 0;
    std::string title;  // first line of the first prompt, or "(no prompt)" / "(unreadable)"
    friend bool operator==(const TranscriptSession&, const TranscriptSession&) = default;
};

// Reads the coding agent's logs (~/.claude/projects/<project>/<log>.jsonl)
// for browsing and export. Reads only; never fails: what cannot be read is
// left out or gets a placeholder.
namespace TranscriptReader {

inline constexpr std::size_t kTitleWindowBytes = 65'536;
inline constexpr std::size_t kTitleCharacters = 90;
inline constexpr std::size_t kTurnLimit = 4'000;

std::string_view roleName(TranscriptTurn::Role role);

// Every log of every project folder below the roots (codingAgentProjectRoots), newest first.
std::vector<TranscriptSession> listSessions(const std::vector<std::string>& projectRoots);
// Appends the log's turns until `turns` holds `limit`.
void readTurns(const std::string& path, std::vector<TranscriptTurn>& turns, std::size_t limit);
// The text of a message's "content" (nullptr when it has none).
std::string messageText(const nlohmann::json* content);
std::string projectName(std::string_view folderName);
std::string title(const std::string& path);
std::string markdown(const TranscriptSession& session);

}  // namespace TranscriptReader

}  // namespace vantry
