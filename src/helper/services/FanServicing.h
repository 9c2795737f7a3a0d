#pragma once

#ifndef Q_MOC_RUN
#include "model/FanMode.h"
#endif

#include <QCoro/QCoroTask>

namespace vantry {

// What views ask of the fan service: the fans' mode and the helper daemon's
// registration.
class FanServicing {
public:
    virtual ~FanServicing() = default;
    virtual void refresh() = 0;
    virtual void setMode(FanMode mode) = 0;
    virtual void enableHelper(bool userInitiated) = 0;
    // Turns on a helper that is installed but off (through the administrator
    // prompt), then reads its standing again; true when it is on afterwards.
    virtual QCoro::Task<bool> turnOnHelper() = 0;
    virtual void removeHelper() = 0;
    virtual void verifyHelperVersion() = 0;
};

}  // namespace vantry
