#pragma once

#ifndef Q_MOC_RUN
#include "model/EnergyMode.h"
#endif

namespace vantry {

// What views ask of the energy service: the modes and setting one.
class EnergyServicing {
public:
    virtual ~EnergyServicing() = default;
    virtual void refresh() = 0;
    virtual void setMode(EnergyMode mode) = 0;
};

}  // namespace vantry
