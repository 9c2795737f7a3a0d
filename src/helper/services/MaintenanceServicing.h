#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What views ask of the maintenance service: the offered tasks and a run.
class MaintenanceServicing {
public:
    virtual ~MaintenanceServicing() = default;
    virtual void refresh() = 0;
    // Without ids: every enabled task; with ids: exactly those offered.
    virtual void run(std::optional<std::vector<std::string>> only = std::nullopt) = 0;
};

}  // namespace vantry
