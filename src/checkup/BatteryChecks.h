#pragma once

#include "checkup/Check.h"
#include "system/BatteryHealthMirror.h"
#include "system/SleepAssertions.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

// The battery group: the internal battery's health, condition and cycles,
// and a program that has kept the computer from sleeping for hours.

// The battery as the power-supply class describes it; nothing without one.
using BatteryReader = std::function<std::optional<SmartBatteryReading>()>;

class BatteryHealthCheck final : public Check {
public:
    BatteryHealthCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, BatteryReader battery)
        : Check(std::move(id), category, std::move(title), tier), battery_(std::move(battery)) {}
    bool appliesTo(const MachineProfile& machine) const override { return machine.hasInternalBattery; }
    ProbeResult probe(const ProbeContext& context) const override;

private:
    BatteryReader battery_;
};

class BatteryConditionCheck final : public Check {
public:
    BatteryConditionCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, BatteryReader battery)
        : Check(std::move(id), category, std::move(title), tier), battery_(std::move(battery)) {}
    bool appliesTo(const MachineProfile& machine) const override { return machine.hasInternalBattery; }
    ProbeResult probe(const ProbeContext& context) const override;

private:
    BatteryReader battery_;
};

class BatteryCycleCheck final : public Check {
public:
    BatteryCycleCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, BatteryReader battery)
        : Check(std::move(id), category, std::move(title), tier), battery_(std::move(battery)) {}
    bool appliesTo(const MachineProfile& machine) const override { return machine.hasInternalBattery; }
    ProbeResult probe(const ProbeContext& context) const override;

private:
    BatteryReader battery_;
};

// "Sleep": the first program holding the computer awake for two hours or
// more that is not the system's own.
class SleepAssertionCheck final : public Check {
public:
    static constexpr double kMinimumHold = 7'200;
    using HoldersReader = std::function<std::expected<std::vector<SleepAssertions::Holder>, ProbeError>()>;
    // Whether a holder is one of the system's own programs.
    using SystemHolder = std::function<bool(const SleepAssertions::Holder&)>;

    SleepAssertionCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, HoldersReader holders,
                        SystemHolder isSystem)
        : Check(std::move(id), category, std::move(title), tier),
          holders_(std::move(holders)),
          isSystem_(std::move(isSystem)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    HoldersReader holders_;
    SystemHolder isSystem_;
};

}  // namespace vantry
