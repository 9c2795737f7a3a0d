#pragma once

#include "ask/AskAvailability.h"

#include <QObject>

namespace vantry {

// The assistant's state. Main thread only; a write notifies only on a change.
class AskState : public QObject {
    Q_OBJECT
public:
    explicit AskState(QObject* parent = nullptr);

    AskAvailability availability() const { return availability_; }
    void setAvailability(AskAvailability availability);

signals:
    void availabilityChanged();

private:
    AskAvailability availability_ = AskAvailability::unsupportedSystem;
};

}  // namespace vantry
