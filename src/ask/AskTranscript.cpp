/*
 * Builds the entry lists that give a model session its history. sorting and chat differ only in
 * which exchanges they pass to fromExchanges and how each response is worded. condensed instead
 * works on an existing transcript, keeping its latest entries under new instructions.
 */
#include "ask/AskTranscript.h"

#include "ask/AskText.h"
#include "model/UUID.h"

#include <functional>

namespace vantry {

namespace {

using Kind = AskTranscriptEntry::Kind;

AskTranscript fromExchanges(const std::string& instructions, const std::vector<AskExchange>& exchanges,
                            const std::function<std::string(const AskExchange&)>& response) {
    AskTranscript transcript;
    transcript.entries.push_back(AskTranscript::entry(Kind::instructions, instructions));
    for (const AskExchange& exchange : exchanges) {
        std::string text = askTrimmed(response(exchange));
        // Skipping before the prompt is added keeps prompts and responses in pairs; otherwise a
        // question with no reply would stand alone in the history.
        if (text.empty()) continue;
        transcript.entries.push_back(AskTranscript::entry(Kind::prompt, exchange.asked));
        transcript.entries.push_back(AskTranscript::entry(Kind::response, std::move(text)));
    }
    return transcript;
}

}  // namespace

AskTranscriptEntry AskTranscript::entry(Kind kind, std::string text) {
    return {kind, UUID::random().text(), UUID::random().text(), std::move(text)};
}

AskTranscript AskTranscript::sorting(const std::string& instructions, const std::vector<AskExchange>& exchanges) {
    return fromExchanges(instructions, exchanges,
                         [](const AskExchange& exchange) { return std::string(rawValue(exchange.kind)); });
}

AskTranscript AskTranscript::chat(const std::string& persona, const std::vector<AskExchange>& exchanges) {
    std::vector<AskExchange> kept;
    for (const AskExchange& exchange : exchanges) {
        if (exchange.kind == AskReplyKind::conversation) kept.push_back(exchange);
    }
    return fromExchanges(persona, kept,
                         [](const AskExchange& exchange) { return AskConversation::firstSentence(exchange.replied); });
}

AskTranscript AskTranscript::condensed(const AskTranscript& old, const std::string& persona) {
    const std::size_t n = old.entries.size();
    // n counts the instructions entry. The n > 0 test stops the unsigned n - 1 from wrapping to a
    // huge value. Ten entries keep 9 / 2 = 4, and four entries keep 2.
    const std::size_t keep = n > 0 && n - 1 > 3 ? (n - 1) / 2 : 2;
    std::vector<AskTranscriptEntry> history;
    for (const AskTranscriptEntry& entry : old.entries) {
        if (entry.kind != Kind::instructions) history.push_back(entry);
    }
    // The size test keeps end() - keep from pointing before begin(). An odd count can cut a pair:
    // of seven entries the last 3 are response, prompt, response, and the loop below then drops
    // the leading response, leaving 2.
    if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
    while (!history.empty() && history.front().kind != Kind::prompt) history.erase(history.begin());
    AskTranscript fresh;
    fresh.entries.push_back(entry(Kind::instructions, persona));
    fresh.entries.insert(fresh.entries.end(), history.begin(), history.end());
    return fresh;
}

}  // namespace vantry
