#pragma once

#include "feedback/FeedbackFact.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The condensed crash report a message may carry: seven short fields with no
// file path, user name or message text in them. Every field and frame line
// holds no line break, no leading white space and at most 200 UTF-8 bytes;
// at most 40 frames; the transcript stays within 4,096 bytes or has no frames.
struct FeedbackCrashReport {
    std::string process;
    std::string occurred;  // "YYYY-MM-DD HH:MM", may be empty
    std::string version;   // "1.2 (45)", may be empty
    std::string osVersion;
    std::string exception;  // never empty in a record made here
    std::string termination;
    std::vector<std::string> frames;  // top of stack first

    static constexpr std::size_t kFieldBytes = 200;
    static constexpr std::size_t kMaxFrames = 40;
    static constexpr std::size_t kTranscriptBytes = 4096;

    // "Crash", "What stopped" (always), "Reason", "Ended by".
    std::vector<FeedbackFact> facts() const;
    // "<label>: <value>" per fact, then an empty line and the frames.
    std::vector<std::string> transcriptLines() const;
    std::size_t transcriptByteCount() const;

    nlohmann::json toJson() const;
    // All seven keys with the right types, else none.
    static std::optional<FeedbackCrashReport> fromJson(const nlohmann::json& object);

    // A report file of the platform's crash-report JSON (a one-line header and
    // a body, or one object), condensed; none when it is not JSON, not this
    // app's own or names no exception type. `written` stands in for a
    // missing or odd timestamp.
    static std::optional<FeedbackCrashReport> condenseReport(std::string_view text,
                                                             std::chrono::system_clock::time_point written);

    // The field rules applied: line breaks to spaces, trimmed, cut to 200
    // bytes at a character boundary; then frames dropped from the end while
    // the transcript is too long.
    void clean();

    friend bool operator==(const FeedbackCrashReport&, const FeedbackCrashReport&) = default;
};

// A text with line breaks made spaces, trimmed, and cut to `limit` bytes
// without splitting a character.
std::string cleanedCrashField(std::string_view text, std::size_t limit = FeedbackCrashReport::kFieldBytes);

// "YYYY-MM-DD HH:MM" of a moment in the local time zone.
std::string localMinuteText(std::chrono::system_clock::time_point moment);

}  // namespace vantry
