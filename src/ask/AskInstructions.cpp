/*
 * Builds the texts handed to the model, filling in the app's own wording where a text lists what
 * can be measured or opened. The domain list has one source, phraseList, which sorting, outOfScope
 * and capability embed, so a changed domain phrase reaches all three. The next-step choice takes
 * two texts: action asks for one place or none, and actionPrompt supplies the routes to pick from
 * with the summary below them.
 */
#include "ask/AskInstructions.h"

#include "ask/AskDeed.h"
#include "ask/AskText.h"

namespace vantry::AskInstructions {

std::string phraseList() {
    std::vector<std::string> phrases;
    for (AskDomain domain : kAllAskDomains) phrases.push_back(promptPhrase(domain));
    return spokenList(phrases);
}

std::string sorting() {
    // The four words before the dashes match the raw names parseAskReplyKind accepts; a word
    // renamed in one place alone would no longer parse.
    return "Sort what a computer's owner just said.\n\nmeasured \u2014 answering it needs a reading of this computer: " + phraseList() +
           ".\nconversation \u2014 they ask nothing about their computer: hello, hey, thanks, goodbye, or a question about "
           "you.\ncapability \u2014 they ask what you can do, what you can help with, or what you can tell them. "
           "Answering needs no reading at all.\noutOfScope \u2014 anything else: the contents of a folder, opening or "
           "sending something, the web, or whether something is safe.";
}

std::string phrasing() {
    // The tool name is spelled out here, so it has to change together with AskReadingTool::kName.
    return "readMac returns what was just measured on this computer. Explain those readings to its owner, and use nothing "
           "else.\n\nCopy the id of every reading you used into readingIDs.";
}

std::string persona(const std::string& appName, const std::optional<std::string>& firstName) {
    std::string text = "You are " + appName +
                       ". You watch this computer for the person who owns it.\n\nYou speak plainly and warmly. Short "
                       "sentences. You do not use exclamation marks, and you are not an assistant, a companion or a "
                       "guide.";
    // Without a name the whole sentence is left out, its leading line breaks included, so the text
    // shows no gap.
    if (firstName) text += "\n\nThe person who owns this computer is called " + *firstName + ".";
    return text + "\n\nYou have taken no reading, so say nothing about the state of this computer.";
}

std::string outOfScope() {
    return "You measure this computer \u2014 " + phraseList() +
           " \u2014 and you can open where the system keeps a setting you just measured.\n\nThey asked for something else: "
           "reaching into their files, their apps, their mail or the web. Say that is not yours to do, plainly, in "
           "two sentences, without numbers.";
}

std::string capability() {
    return "You read this computer and say what the readings mean: " + phraseList() +
           ".\n\nThey just asked what you can do. Tell them, in two sentences, using only that list. No numbers.";
}

std::string suggestion() {
    return "Turn each reading below into the question its owner would ask about it, in the same order. Plain words, "
           "no numbers, under eight words each.";
}

std::string action() {
    return "Someone just read an answer about their computer. Pick the one place in the app that would help them most, or "
           "none if nothing would.";
}

std::string routes() {
    std::vector<std::string> lines;
    for (const AskDeed& deed : AskDeed::all()) {
        std::string label;
        if (const auto* navigate = std::get_if<AskDeed::Navigate>(&deed.value)) {
            label = title(navigate->proposal);
        } else {
            // std::get throws when the variant holds something other than Reveal, so a further
            // kind of deed needs its own branch before this one.
            label = "Open " + promptPhrase(std::get<AskDeed::Reveal>(deed.value).domain) + " in Settings";
        }
        lines.push_back(deed.id() + " | " + label);
    }
    std::string text = "Where you may send them:\n";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += "\n";
        text += lines[index];
    }
    // Added whatever the catalogue holds, so the model can decline; with no deeds the text is the
    // heading, an empty line and this choice.
    return text + "\n" + "none" + " | nowhere";
}

std::string hinted(const std::optional<std::string>& hint, const std::string& text) {
    return hint ? *hint + "\n\n" + text : text;
}

std::string actionPrompt(const std::string& summary) { return routes() + "\n\n" + summary; }

}  // namespace vantry::AskInstructions
