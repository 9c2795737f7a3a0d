#pragma once

#include "ask/AskReading.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The documents the model is asked to generate (never free text), with the
// schema that goes into the prompt, and the reading tool it may call.
struct AskDocumentProperty {
    enum class Type { text, textList };
    std::string name;
    Type type = Type::text;
    std::string description;
    std::vector<std::string> anyOf;         // allowed values of a text; empty: any
    std::optional<std::size_t> minCount;    // bounds of a list
    std::optional<std::size_t> maxCount;
    friend bool operator==(const AskDocumentProperty&, const AskDocumentProperty&) = default;
};

struct AskDocumentSchema {
    std::string name;
    std::optional<std::string> description;
    std::vector<AskDocumentProperty> properties;  // all required, in order

    // Whether generated content holds every property with its type and guides.
    bool admits(const nlohmann::json& content) const;

    static const AskDocumentSchema& sorting();
    static const AskDocumentSchema& phrasing();
    static const AskDocumentSchema& chat();
    static const AskDocumentSchema& suggestion();
    static const AskDocumentSchema& action();
    // The reading tool's argument document.
    static const AskDocumentSchema& readingArguments();
};

// The tool the answering session carries: it hands the model the readings
// that fit a question, at most 6, as tagged lines.
struct AskReadingTool {
    static constexpr const char* kName = "readMac";
    static constexpr const char* kDescription = "Measure this computer. Call once before answering anything about it.";
    static constexpr std::size_t kLimit = 6;

    // `<reading id="ID">Title is Value[ Unit] · Detail</reading>` per reading,
    // joined by line breaks; a sentence of its own when there are none.
    static std::string output(const std::vector<AskReading>& readings);
};

}  // namespace vantry
