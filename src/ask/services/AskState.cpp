/*
 * Holds the assistant's thread and surrounding state, and tells views about writes through
 * signals. Most setters go through assignIfChanged and stay silent when the value is the same,
 * while the turn methods emit without comparing.
 */
#include "ask/services/AskState.h"

#include "ask/AskText.h"
#include "base/services/StateFields.h"

#include <algorithm>

namespace vantry {

AskState::AskState(QObject* parent) : QObject(parent) {}

void AskState::setComposer(std::string composer) {
    if (assignIfChanged(composer_, std::move(composer))) emit composerChanged();
}

void AskState::setTurns(std::vector<AskTurn> turns) {
    turns_ = std::move(turns);
    emit turnsChanged();
}

void AskState::appendTurn(AskTurn turn) {
    turns_.push_back(std::move(turn));
    emit turnsChanged();
}

// An id no longer in the thread, for instance after setTurns replaced it, changes nothing and
// emits nothing, so the caller learns of the miss only from the result.
bool AskState::replaceTurnState(const std::string& id, AskTurnState state) {
    const auto found = std::find_if(turns_.begin(), turns_.end(), [&](const AskTurn& turn) { return turn.id == id; });
    if (found == turns_.end()) return false;
    found->state = std::move(state);
    emit turnsChanged();
    return true;
}

// The pointer reaches into turns_, so a later appendTurn or setTurns can leave it dangling; use it
// at once and don't keep it.
const AskTurn* AskState::turn(const std::string& id) const {
    const auto found = std::find_if(turns_.begin(), turns_.end(), [&](const AskTurn& turn) { return turn.id == id; });
    return found == turns_.end() ? nullptr : &*found;
}

void AskState::setAvailability(AskAvailability availability) {
    if (assignIfChanged(availability_, availability)) emit availabilityChanged();
}

void AskState::setReading(std::vector<AskDomain> reading) {
    if (assignIfChanged(reading_, std::move(reading))) emit readingChanged();
}

void AskState::setSuggestions(std::vector<AskSuggestion> suggestions) {
    if (assignIfChanged(suggestions_, std::move(suggestions))) emit suggestionsChanged();
}

void AskState::setFocusRequest(int focusRequest) {
    if (assignIfChanged(focusRequest_, focusRequest)) emit focusRequestChanged();
}

// Phrases follow the order of reading_. The early return keeps an empty list from producing a bare
// "Reading …".
std::optional<std::string> AskState::readingLine() const {
    if (reading_.empty()) return std::nullopt;
    std::vector<std::string> phrases;
    for (AskDomain domain : reading_) phrases.push_back(retrievalPhrase(domain));
    return "Reading " + spokenList(phrases) + "\u2026";
}

}  // namespace vantry
