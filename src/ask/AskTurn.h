#pragma once

#include "ask/AskAnswer.h"

#include <string>
#include <variant>

namespace vantry {

// A suggested question shown as a chip; id "suggestion.<position>".
struct AskSuggestion {
    std::string id;
    std::string question;
    friend bool operator==(const AskSuggestion&, const AskSuggestion&) = default;
};

// Where a question stands: still worked on, answered, or ended with a
// one-sentence message.
struct AskTurnState {
    struct Thinking {
        friend bool operator==(const Thinking&, const Thinking&) = default;
    };
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Thinking, AskAnswer, Failed> value;

    static AskTurnState thinking() { return {Thinking{}}; }
    static AskTurnState answered(AskAnswer answer) { return {std::move(answer)}; }
    static AskTurnState failed(std::string message) { return {Failed{std::move(message)}}; }

    bool isThinking() const { return std::holds_alternative<Thinking>(value); }
    const AskAnswer* answer() const { return std::get_if<AskAnswer>(&value); }
    const std::string* failure() const {
        const auto* failed = std::get_if<Failed>(&value);
        return failed ? &failed->message : nullptr;
    }

    friend bool operator==(const AskTurnState&, const AskTurnState&) = default;
};

// One question and what became of it; only `state` changes after it is made.
struct AskTurn {
    std::string id;        // a UUID made when the question is asked
    std::string question;  // trimmed
    AskTurnState state = AskTurnState::thinking();
    friend bool operator==(const AskTurn&, const AskTurn&) = default;
};

}  // namespace vantry
