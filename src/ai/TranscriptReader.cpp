#include "ai/TranscriptReader.h"

#include "ai/LogLines.h"

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace vantry::TranscriptReader {
namespace {

namespace fs = std::filesystem;

constexpr std::array kRoles{"user", "assistant", "tool", "system"};

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

constexpr std::string_view kWhiteAndBreaks = " \t\n\r\v\f";

// The role and text of a log line that holds a message, or nothing.
struct Spoken {
    std::string role;
    std::string text;
};
std::optional<Spoken> spoken(std::string_view line) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto message = json.find("message");
    if (message == json.end() || !message->is_object()) return std::nullopt;
    const auto role = message->find("role");
    if (role == message->end() || !role->is_string()) return std::nullopt;
    const auto content = message->find("content");
    return Spoken{role->get<std::string>(), messageText(content == message->end() ? nullptr : &*content)};
}

// The first `count` user-perceived characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) return text.substr(0, count);
    breaks->setText(unicode);
    std::int32_t end = breaks->first();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t next = breaks->next();
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    std::string out;
    unicode.tempSubString(0, end).toUTF8String(out);
    return out;
}

}  // namespace

std::string_view roleName(TranscriptTurn::Role role) { return kRoles[static_cast<std::size_t>(role)]; }

std::string messageText(const nlohmann::json* content) {
    if (!content) return {};
    if (content->is_string()) return std::string(trimmed(content->get_ref<const std::string&>(), kWhiteAndBreaks));
    if (!content->is_array()) return {};
    if (!std::ranges::all_of(*content, [](const nlohmann::json& block) { return block.is_object(); })) return {};
    std::vector<std::string> parts;
    for (const nlohmann::json& block : *content) {
        const auto type = block.find("type");
        if (type == block.end() || !type->is_string()) continue;
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "text") {
            if (const auto text = block.find("text"); text != block.end() && text->is_string())
                parts.push_back(text->get<std::string>());
        } else if (kind == "tool_use") {
            if (const auto name = block.find("name"); name != block.end() && name->is_string())
                parts.push_back("🔧 " + name->get<std::string>());
        } else if (kind == "tool_result") {
            parts.push_back("↳ tool result");
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\n" : "") + parts[i];
    return std::string(trimmed(joined, kWhiteAndBreaks));
}

std::string projectName(std::string_view folderName) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= folderName.size()) {
        std::size_t end = folderName.find('-', start);
        if (end == std::string_view::npos) end = folderName.size();
        if (end > start) last = folderName.substr(start, end - start);
        start = end + 1;
    }
    return std::string(last.empty() ? folderName : last);
}

std::string title(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return "(unreadable)";
    std::string bytes(kTitleWindowBytes, '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const auto said = spoken(line);
        if (!said || said->role != "user" || said->text.empty()) continue;
        std::string_view text = said->text;
        std::string_view first;
        for (std::size_t at = 0; at <= text.size();) {
            std::size_t stop = text.find('\n', at);
            if (stop == std::string_view::npos) stop = text.size();
            if (stop > at) {
                first = text.substr(at, stop - at);
                break;
            }
            at = stop + 1;
        }
        const std::string_view cut = trimmed(first, " \t");
        if (!cut.empty()) return firstCharacters(std::string(cut), kTitleCharacters);
    }
    return "(no prompt)";
}

void readTurns(const std::string& path, std::vector<TranscriptTurn>& turns, std::size_t limit) {
    std::int64_t counter = 0;
    forEachLogLine(path, [&](std::string_view line) {
        if (turns.size() >= limit) return false;
        const auto said = spoken(line);
        if (!said || said->text.empty()) return true;
        const auto role = std::ranges::find(kRoles, said->role);
        if (role == kRoles.end()) return true;
        turns.push_back({counter++, static_cast<TranscriptTurn::Role>(role - kRoles.begin()), said->text});
        return true;
    });
}

std::vector<TranscriptSession> listSessions(const std::vector<std::string>& roots) {
    std::vector<TranscriptSession> sessions;
    for (const std::string& root : roots) {
        std::error_code error;
        fs::directory_iterator projects(root, error);
        if (error) continue;
        for (const fs::directory_iterator end; projects != end; projects.increment(error)) {
            if (error) break;
            std::error_code kindError;
            if (!projects->is_directory(kindError)) continue;
            const std::string project = projectName(projects->path().filename().string());
            std::error_code listError;
            fs::directory_iterator logs(projects->path(), listError);
            if (listError) continue;
            for (; logs != end; logs.increment(listError)) {
                if (listError) break;
                const std::string name = logs->path().filename().string();
                if (!name.ends_with(".jsonl")) continue;
                const std::string path = logs->path().string();
                TranscriptSession session{path, path, project, modificationDate(path).value_or(distantPast()), 0, {}};
                struct stat info{};
                if (::stat(path.c_str(), &info) == 0) session.sizeBytes = info.st_size;
                session.title = title(path);
                sessions.push_back(std::move(session));
            }
        }
    }
    std::ranges::stable_sort(sessions, std::greater<>{}, &TranscriptSession::modified);
    return sessions;
}

std::string markdown(const TranscriptSession& session) {
    std::string document = "# " + session.title + "\n\n_" + session.project + " · " + session.path + "_\n\n";
    std::vector<TranscriptTurn> turns;
    readTurns(session.path, turns, kTurnLimit);
    for (const TranscriptTurn& turn : turns) {
        if (turn.role == TranscriptTurn::Role::user) {
            document += "## 🧑 User";
        } else {
            std::string role(roleName(turn.role));
            role[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(role[0])));
            document += "## 🤖 " + role;
        }
        document += "\n\n" + turn.text + "\n\n";
    }
    return document;
}

}  // namespace vantry::TranscriptReader
