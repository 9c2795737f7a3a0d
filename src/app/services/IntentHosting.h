#pragma once

#include "model/VantryWindow.h"

class QObject;

namespace vantry {

class ServiceCalls;
class VantryModel;

// The running app as the intents act on it: its model, its service calls
// and its windows. The delegate is the one host. Main thread only.
class IntentHosting {
public:
    virtual ~IntentHosting() = default;

    // What all of it goes with: an intent waiting on the event loop finds
    // the app gone once this object is destroyed.
    virtual QObject& hostObject() = 0;
    virtual VantryModel& model() const = 0;
    virtual ServiceCalls& calls() const = 0;
    virtual void openWindow(VantryWindow window) = 0;
};

}  // namespace vantry
