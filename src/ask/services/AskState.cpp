#include "ask/services/AskState.h"

#include "base/services/StateFields.h"

namespace vantry {

AskState::AskState(QObject* parent) : QObject(parent) {}

void AskState::setAvailability(AskAvailability availability) {
    if (assignIfChanged(availability_, availability)) emit availabilityChanged();
}

}  // namespace vantry
