#pragma once

#include <optional>
#include <string>

namespace vantry {

// Every text the model is handed as session instructions or as part of a
// prompt. These speak to the model, not to the owner, and are sent as
// written; the domain phrases and deed labels inside them are the app's own.
namespace AskInstructions {

// The prompt phrase of every domain in case order, as a spoken list.
std::string phraseList();
std::string sorting();
std::string phrasing();
// The chat session's persona, naming the app and, when known, the owner.
std::string persona(const std::string& appName, const std::optional<std::string>& firstName);
std::string outOfScope();
std::string capability();
std::string suggestion();
std::string action();
// One "id | label" line per catalogue deed, then "none | nowhere".
std::string routes();
// The hint, two line breaks, then the text; the text alone without a hint
// (an empty hint still adds the line breaks).
std::string hinted(const std::optional<std::string>& hint, const std::string& text);
// The prompt of the next-step choice: the routes, two line breaks, the summary.
std::string actionPrompt(const std::string& summary);

}  // namespace AskInstructions

}  // namespace vantry
