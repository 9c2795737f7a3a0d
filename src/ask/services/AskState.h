#pragma once

#include "ask/AskAvailability.h"
#include "ask/AskDomain.h"
#include "ask/AskTurn.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The assistant's state: the Ask field's text, the thread, the model's last
// known availability, the domains being read, the suggested questions and
// the focus counter. Nothing here is saved. Main thread only; a write
// notifies only on a change, except that every change of the turns does.
class AskState : public QObject {
    Q_OBJECT
public:
    explicit AskState(QObject* parent = nullptr);

    const std::string& composer() const { return composer_; }
    void setComposer(std::string composer);

    const std::vector<AskTurn>& turns() const { return turns_; }
    void setTurns(std::vector<AskTurn> turns);
    void appendTurn(AskTurn turn);
    // Replaces the state of the first turn with that id; false when there is none.
    bool replaceTurnState(const std::string& id, AskTurnState state);
    const AskTurn* turn(const std::string& id) const;

    AskAvailability availability() const { return availability_; }
    void setAvailability(AskAvailability availability);

    const std::vector<AskDomain>& reading() const { return reading_; }
    void setReading(std::vector<AskDomain> reading);

    const std::vector<AskSuggestion>& suggestions() const { return suggestions_; }
    void setSuggestions(std::vector<AskSuggestion> suggestions);

    int focusRequest() const { return focusRequest_; }
    void setFocusRequest(int focusRequest);

    // "Reading <retrieval phrases>…" while domains are read; none otherwise.
    std::optional<std::string> readingLine() const;

signals:
    void composerChanged();
    void turnsChanged();
    void availabilityChanged();
    void readingChanged();
    void suggestionsChanged();
    void focusRequestChanged();

private:
    std::string composer_;
    std::vector<AskTurn> turns_;
    AskAvailability availability_ = AskAvailability::unsupportedSystem;
    std::vector<AskDomain> reading_;
    std::vector<AskSuggestion> suggestions_;
    int focusRequest_ = 0;
};

}  // namespace vantry
