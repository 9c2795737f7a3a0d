#pragma once

#include "ask/AskDeed.h"

#include <string>

namespace vantry {

class AskEngineDriving;

// What the views ask of the assistant. Main thread only; nothing waits.
class AskServicing {
public:
    virtual ~AskServicing() = default;

    // Takes a question: trims it (blank does nothing), shows the Ask page,
    // adds a thinking turn and starts answering it.
    virtual void ask(const std::string& question) = 0;
    // Forgets the thread and the conversation, then asks for focus.
    virtual void newChat() = 0;
    // Brings the Ask field forward and focuses it, while the model is ready.
    virtual void requestFocus() = 0;
    virtual void refreshAvailability() = 0;
    // Fills the suggested questions once, while the model is ready.
    virtual void refreshSuggestions() = 0;
    // The engine, made on first need; none where the system has no model.
    virtual AskEngineDriving* makeEngine() = 0;
    // Carries out an answer's action.
    virtual void perform(const AskAction& action) = 0;
};

}  // namespace vantry
