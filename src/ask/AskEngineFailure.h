#pragma once

#include <optional>
#include <string>

namespace vantry {

// How a model call failed: the engine's own cases, or (no `failure`) an
// error of the platform passed on unchanged with its description.
enum class AskEngineFailure { other, declined, contextFull, unavailable };

struct AskEngineError {
    std::optional<AskEngineFailure> failure;
    std::string message;  // the description of `other` and of a passed-on error

    static AskEngineError of(AskEngineFailure failure, std::string message = {}) { return {failure, std::move(message)}; }
    static AskEngineError passedOn(std::string message) { return {std::nullopt, std::move(message)}; }

    // The one sentence the owner is shown when the turn fails.
    std::string userMessage() const;

    friend bool operator==(const AskEngineError&, const AskEngineError&) = default;
};

}  // namespace vantry
