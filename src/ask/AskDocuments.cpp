#include "ask/AskDocuments.h"

#include "ask/AskDeed.h"
#include "ask/AskReadings.h"
#include "ask/AskReplyKind.h"

#include <algorithm>

namespace vantry {

namespace {

using Type = AskDocumentProperty::Type;

AskDocumentProperty text(std::string name, std::string description, std::vector<std::string> anyOf = {}) {
    return {std::move(name), Type::text, std::move(description), std::move(anyOf), std::nullopt, std::nullopt};
}

AskDocumentProperty list(std::string name, std::string description, std::size_t minCount, std::size_t maxCount) {
    return {std::move(name), Type::textList, std::move(description), {}, minCount, maxCount};
}

std::vector<std::string> replyKinds() {
    std::vector<std::string> kinds;
    for (const char* name : RawNames<AskReplyKind>::names) kinds.emplace_back(name);
    return kinds;
}

bool admitsProperty(const AskDocumentProperty& property, const nlohmann::json& value) {
    if (property.type == Type::text) {
        if (!value.is_string()) return false;
        return property.anyOf.empty() ||
               std::find(property.anyOf.begin(), property.anyOf.end(), value.get<std::string>()) != property.anyOf.end();
    }
    if (!value.is_array()) return false;
    if (!std::all_of(value.begin(), value.end(), [](const nlohmann::json& item) { return item.is_string(); })) return false;
    if (property.minCount && value.size() < *property.minCount) return false;
    return !property.maxCount || value.size() <= *property.maxCount;
}

}  // namespace

bool AskDocumentSchema::admits(const nlohmann::json& content) const {
    if (!content.is_object()) return false;
    return std::all_of(properties.begin(), properties.end(), [&](const AskDocumentProperty& property) {
        const auto found = content.find(property.name);
        return found != content.end() && admitsProperty(property, *found);
    });
}

const AskDocumentSchema& AskDocumentSchema::sorting() {
    static const AskDocumentSchema schema{
        "AskSortingDocument",
        std::nullopt,
        {text("thinking", "In under ten words, what they want to know about their computer \u2014 or nothing, if they asked nothing"),
         // The description names three kinds; the guide allows all four.
         text("kind", "measured, conversation, or outOfScope", replyKinds())}};
    return schema;
}

const AskDocumentSchema& AskDocumentSchema::phrasing() {
    static const AskDocumentSchema schema{
        "AskPhrasingDocument",
        std::nullopt,
        {text("thinking", "In under ten words, which reading explains this"),
         text("summary", "The answer to their question, in one or two sentences"),
         list("readingIDs", "Identifiers copied from the readings you used, most important first", 1, 3)}};
    return schema;
}

const AskDocumentSchema& AskDocumentSchema::chat() {
    static const AskDocumentSchema schema{
        "AskChatDocument",
        "What Vantry says back",
        {text("reply", "Your reply: one or two calm sentences, each ending in a full stop")}};
    return schema;
}

const AskDocumentSchema& AskDocumentSchema::suggestion() {
    static const AskDocumentSchema schema{"AskSuggestionDocument",
                                          "Questions worth asking about this computer",
                                          {list("questions", "Four questions, each under eight words", 4, 4)}};
    return schema;
}

const AskDocumentSchema& AskDocumentSchema::action() {
    static const AskDocumentSchema schema{
        "AskActionDocument",
        "Where to send the owner next",
        {text("thinking", "In under ten words, what would help them most"),
         text("action", "One identifier from the list", AskDeed::choiceIDs())}};
    return schema;
}

const AskDocumentSchema& AskDocumentSchema::readingArguments() {
    static const AskDocumentSchema schema{
        "MacReadingTool.Arguments", std::nullopt, {text("about", "The question they asked, in their own words")}};
    return schema;
}

std::string AskReadingTool::output(const std::vector<AskReading>& readings) {
    if (readings.empty()) return "No measurement is available for that yet.";
    std::string text;
    for (const AskReading& reading : readings) {
        if (!text.empty()) text += '\n';
        text += "<reading id=\"" + reading.id + "\">" + AskReadings::line(reading) + "</reading>";
    }
    return text;
}

}  // namespace vantry
