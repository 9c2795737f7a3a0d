#pragma once

#include "ask/AskAvailability.h"
#include "ask/AskConversation.h"
#include "ask/AskReadings.h"
#include "ask/AskRetriever.h"
#include "ask/AskTurn.h"
#include "ask/services/AskEngineDriving.h"
#include "ask/services/AskServicing.h"
#include "platform/Log.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class AskState;

// What the assistant reaches outside itself. An empty hook does nothing
// (no readings, no navigation, no first name, nothing opened).
struct AskServiceParts {
    AskState* state = nullptr;
    // The feature states as they are now, for the readings.
    std::function<AskReadingInputs()> readingInputs;
    std::function<DesktopSection()> currentSection;
    std::function<void(DesktopSection)> navigate;
    std::function<std::optional<std::string>()> firstName;
    // Opens the desktop's settings at a pane; false when it cannot here.
    std::function<bool(SettingsPane pane)> openPane;
    // The system model's availability.
    std::function<AskAvailability()> availability = systemAskAvailability;
    // Makes an engine over the retriever; empty where the system has no model.
    std::function<std::shared_ptr<AskEngineDriving>(AskRetriever&)> makeEngine;
    SentenceEmbeddingLookup embedding = systemSentenceEmbedding;
    std::function<Date()> now = [] { return std::chrono::system_clock::now(); };
};

// The spine of the assistant: takes a question into the thread, has the
// model sort it and runs the flow of its kind, checks what the model wrote
// against what was measured (one corrective retry, then a plain fallback
// with a few readings), finishes the turn, and asks for one next step after
// a measured answer. While the model is not ready every question is
// answered at once with what stands in the way. Questions are never logged.
// Main thread only; each question runs in its own task holding the service
// weakly, and finishes only its own turn.
class AskService : public QObject, public AskServicing {
    Q_OBJECT
public:
    explicit AskService(AskServiceParts parts, QObject* parent = nullptr);

    void ask(const std::string& question) override;
    void newChat() override;
    void requestFocus() override;
    void refreshAvailability() override;
    void refreshSuggestions() override;
    AskEngineDriving* makeEngine() override;
    void perform(const AskAction& action) override;

    // The answer given at once while the model is not ready.
    AskAnswer unavailableAnswer() const;
    // Up to three readings, attention first: what a declined answer shows.
    std::vector<AskReading> fallbackEvidence() const;

    const AskConversation& conversation() const { return conversation_; }
    AskRetriever& retriever() { return retriever_; }

    // The corrective hints and the fallback sentences.
    static constexpr const char* kNumbersHint =
        "Your summary used a number that is in none of the readings. Write it again, copying numbers only from the "
        "readings, or leaving them out.";
    static constexpr const char* kCitationHint =
        "You cited no identifier. Copy the id attribute of each reading you used into readingIDs.";
    static constexpr const char* kNothingSpeaks =
        "Vantry only answers from what it measures, and it found nothing that speaks to that. Here is what it can "
        "show you.";
    static constexpr const char* kGuessedNumber =
        "Vantry couldn't answer that without guessing at a number, so it stopped. Here is what it measured instead.";
    static constexpr const char* kNotYours =
        "Vantry only answers from what it measures on this computer. Here is what it can show you.";
    static constexpr const char* kDeclined =
        "That answer didn't come out. Asking a different way usually works \u2014 here is what Vantry can show you "
        "meanwhile.";

private:
    using Engine = std::shared_ptr<AskEngineDriving>;

    static QCoro::Task<> answer(QPointer<AskService> self, std::string turnID, std::string question);
    static QCoro::Task<AskEngineResult<AskAnswer>> measuredAnswer(QPointer<AskService> self, Engine engine,
                                                                  std::string question);
    static QCoro::Task<AskEngineResult<AskAnswer>> chatAnswer(QPointer<AskService> self, Engine engine,
                                                              std::string question);
    static QCoro::Task<AskEngineResult<AskAnswer>> capabilityAnswer(QPointer<AskService> self, Engine engine,
                                                                    std::string question);
    static QCoro::Task<AskEngineResult<std::string>> outOfScopeReply(QPointer<AskService> self, Engine engine,
                                                                     std::string question);
    static QCoro::Task<> proposeAction(QPointer<AskService> self, AskAnswer answer, std::string turnID, Engine engine);
    static QCoro::Task<> fillSuggestions(QPointer<AskService> self, Engine engine);

    Engine engine();
    void finishTurn(const std::string& turnID, AskTurnState state);
    void finishWithFailure(const std::string& turnID, const AskEngineError& error, AskEngineDriving& engine);
    void remember(const std::string& question, const AskAnswer& answer, AskReplyKind kind);
    void attachAction(const AskAction& action, const std::string& turnID);
    AskAnswer fallbackAnswer(std::string summary) const;
    AskReadingInputs inputs() const;
    Date now() const { return parts_.now ? parts_.now() : std::chrono::system_clock::now(); }

    AskServiceParts parts_;
    AskRetriever retriever_;
    Engine engine_;
    AskConversation conversation_;
    Log log_{"com.dunmarrow.vantry", "ask"};
};

}  // namespace vantry
