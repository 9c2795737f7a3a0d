#pragma once

#include "ask/AskConversation.h"

#include <string>
#include <vector>

namespace vantry {

// One entry of a session's history as the model framework takes it. Every
// entry (and its text segment) carries a fresh identifier; prompts carry no
// generation options and no response format, instructions no tools.
struct AskTranscriptEntry {
    enum class Kind { instructions, prompt, response };
    Kind kind = Kind::prompt;
    std::string id;
    std::string segmentID;
    std::string text;
    friend bool operator==(const AskTranscriptEntry&, const AskTranscriptEntry&) = default;
};

// The histories of the sorting and chat sessions, and the condensing of a
// chat history that no longer fits.
struct AskTranscript {
    std::vector<AskTranscriptEntry> entries;

    static AskTranscriptEntry entry(AskTranscriptEntry::Kind kind, std::string text);

    // The instructions, then per exchange its question and the kind it was
    // sorted into.
    static AskTranscript sorting(const std::string& instructions, const std::vector<AskExchange>& exchanges);
    // The instructions, then per conversational exchange its question and
    // the first sentence of its reply; exchanges of other kinds stay out.
    static AskTranscript chat(const std::string& persona, const std::vector<AskExchange>& exchanges);

    // A new history for a chat session that ran out of room: fresh
    // instructions, then the later part of the old one's entries, starting at
    // a prompt. Keeps ⌊(n − 1) / 2⌋ entries of n when n − 1 > 3, else 2.
    static AskTranscript condensed(const AskTranscript& old, const std::string& persona);

    friend bool operator==(const AskTranscript&, const AskTranscript&) = default;
};

}  // namespace vantry
