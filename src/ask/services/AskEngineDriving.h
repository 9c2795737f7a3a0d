#pragma once

#include "ask/AskConversation.h"
#include "ask/AskDeed.h"
#include "ask/AskEngineFailure.h"
#include "ask/AskReplyKind.h"
#include "ask/AskResolution.h"

#include <QCoro/QCoroTask>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

template <class T>
using AskEngineResult = std::expected<T, AskEngineError>;

// The assistant's one contact with an on-device language model: sorting a
// message into a reply kind, phrasing an answer from the readings it fetches
// through the retriever, chatting, declining, saying what it can do,
// suggesting questions and choosing a next step. Main thread only. This
// platform has no such model, so the app makes no engine; tests drive the
// service through a scripted one.
class AskEngineDriving {
public:
    virtual ~AskEngineDriving() = default;

    virtual void prewarm() = 0;
    // Drops the kept answering and chat sessions.
    virtual void forgetSessions() = 0;

    virtual QCoro::Task<AskEngineResult<AskReplyKind>> sort(std::string text, std::vector<AskExchange> recent) = 0;
    virtual QCoro::Task<AskEngineResult<AskReply>> phrase(std::string question, std::optional<std::string> hint) = 0;
    virtual QCoro::Task<AskEngineResult<std::string>> chat(std::string text, std::optional<std::string> firstName,
                                                           std::optional<std::string> hint,
                                                           std::vector<AskExchange> recent) = 0;
    virtual QCoro::Task<AskEngineResult<std::string>> outOfScope(std::string text) = 0;
    virtual QCoro::Task<AskEngineResult<std::string>> capability(std::string text) = 0;
    virtual QCoro::Task<AskEngineResult<std::vector<std::string>>> suggest(std::string readings) = 0;
    virtual QCoro::Task<AskEngineResult<std::optional<AskDeed>>> proposeAction(std::string summary) = 0;
};

}  // namespace vantry
