#pragma once

#include "checkup/Check.h"
#include "overview/BackupReading.h"
#include "checkup/CheckupProbes.h"
#include "checkup/SecurityChecks.h"

namespace vantry {

// The storage group: whether the startup drive reports itself failing, how
// much room is left, what the system frees on its own, the root volume's
// restore points, and whether anything is backed up.

// "Drive faults": whether the drive's own check says it is failing.
class DriveHealthCheck final : public Check {
public:
    DriveHealthCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, CheckReader<bool> failing)
        : Check(std::move(id), category, std::move(title), tier), failing_(std::move(failing)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> failing_;
};

class FreeSpaceCheck final : public Check {
public:
    FreeSpaceCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                   CheckReader<CheckupProbes::VolumeFigures> space)
        : Check(std::move(id), category, std::move(title), tier), space_(std::move(space)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<CheckupProbes::VolumeFigures> space_;
};

class PurgeableCheck final : public Check {
public:
    PurgeableCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                   CheckReader<CheckupProbes::VolumeFigures> space)
        : Check(std::move(id), category, std::move(title), tier), space_(std::move(space)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<CheckupProbes::VolumeFigures> space_;
};

class LocalSnapshotCheck final : public Check {
public:
    LocalSnapshotCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                       CheckReader<std::int64_t> count)
        : Check(std::move(id), category, std::move(title), tier), count_(std::move(count)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<std::int64_t> count_;
};

class TimeMachineCheck final : public Check {
public:
    TimeMachineCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                     CheckReader<bool> configured)
        : Check(std::move(id), category, std::move(title), tier), configured_(std::move(configured)) {}
    ProbeResult probe(const ProbeContext& context) const override;

    // The backup reading the Overview shows too: set up when a place to back
    // up to is, not set up when the backup tool has none; nothing to judge
    // (inapplicable) when this computer has no backup tool to ask.
    static std::expected<bool, ProbeError> judgedSetUp(const std::optional<BackupReading::Facts>& facts);

private:
    CheckReader<bool> configured_;
};

}  // namespace vantry
