#pragma once

#include "checkup/Check.h"
#include "checkup/CheckupProbes.h"
#include "checkup/LinuxCheckupReadings.h"
#include "checkup/SecurityChecks.h"

#include <functional>
#include <string>
#include <vector>

namespace vantry {

// The system health group: heat now and over the week, what starts without
// being opened and whether it still can, crashes in the last 30 days, wakes
// without the screen, and the time since the last restart.

class ThermalStateCheck final : public Check {
public:
    ThermalStateCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                      CheckReader<LinuxCheckupReadings::ThermalState> thermal)
        : Check(std::move(id), category, std::move(title), tier), thermal_(std::move(thermal)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<LinuxCheckupReadings::ThermalState> thermal_;
};

// "Heat this week": the ledger's thermal samples of the last seven days;
// not applicable while the computer has no thermal source to sample.
class ThrottleHistoryCheck final : public Check {
public:
    ThrottleHistoryCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                         std::function<bool()> thermalSourceExists)
        : Check(std::move(id), category, std::move(title), tier), sourceExists_(std::move(thermalSourceExists)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    std::function<bool()> sourceExists_;
};

class PersistenceInventoryCheck final : public Check {
public:
    PersistenceInventoryCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                              CheckReader<CheckupProbes::LaunchPlists> plists)
        : Check(std::move(id), category, std::move(title), tier), plists_(std::move(plists)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<CheckupProbes::LaunchPlists> plists_;
};

// "Services that fail to start": startup entries that start a program that
// is gone, and units the service manager reports failed.
class OrphanedLoginItemCheck final : public Check {
public:
    using Target = LinuxCheckupReadings::StartupTarget;
    OrphanedLoginItemCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                           CheckReader<CheckupProbes::LaunchPlists> plists, std::function<Target(const std::string&)> target,
                           CheckReader<std::vector<std::string>> failedUnits)
        : Check(std::move(id), category, std::move(title), tier),
          plists_(std::move(plists)),
          target_(std::move(target)),
          failedUnits_(std::move(failedUnits)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<CheckupProbes::LaunchPlists> plists_;
    std::function<Target(const std::string&)> target_;
    CheckReader<std::vector<std::string>> failedUnits_;
};

// "Crashes": the kernel's crash records of the last 30 days.
class PanicHistoryCheck final : public Check {
public:
    static constexpr double kWindowSeconds = 2'592'000;
    // The moments of the crash records from `since` on.
    using RecordsReader = std::function<std::expected<std::vector<Date>, ProbeError>(Date since)>;
    PanicHistoryCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, RecordsReader records)
        : Check(std::move(id), category, std::move(title), tier), records_(std::move(records)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    RecordsReader records_;
};

class SelfWakeCheck final : public Check {
public:
    using WakesReader = std::function<std::expected<CheckupProbes::DarkWakes, ProbeError>(Date now, double window)>;
    SelfWakeCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, WakesReader wakes)
        : Check(std::move(id), category, std::move(title), tier), wakes_(std::move(wakes)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    WakesReader wakes_;
};

class UptimeCheck final : public Check {
public:
    UptimeCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, std::function<double()> uptime)
        : Check(std::move(id), category, std::move(title), tier), uptime_(std::move(uptime)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    std::function<double()> uptime_;
};

}  // namespace vantry
