#pragma once

#include "checkup/Check.h"
#include "checkup/CheckupProbes.h"
#include "checkup/SecurityChecks.h"
#include "processes/ProcessRanking.h"
#include "system/WiFi.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

// The activity group (is the system busy behind the user's back) and the
// network group (the Wi-Fi signal where the computer stands).

using SamplesReader = CheckReader<std::vector<CheckupProbes::ProcessSample>>;
using SampleTest = std::function<bool(const CheckupProbes::ProcessSample&)>;

// "Running now": a backup in progress, or a busy system process; with the
// system's services quiet, a program that keeps a core busy (keepsACoreBusy)
// is named all the same, as not the system's, so a busy computer is never
// "Nothing". `mayName` tells which other programs count (not this app, not
// the display server drawing the screen).
class BackgroundWorkCheck final : public Check {
public:
    static constexpr double kBusyPercent = 8.0;
    // `backup` may be empty where the computer has no backup reading.
    BackgroundWorkCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                        CheckReader<CheckupProbes::BackupActivity> backup, SamplesReader samples, SampleTest isSystemWork,
                        SampleTest mayName)
        : Check(std::move(id), category, std::move(title), tier),
          backup_(std::move(backup)),
          samples_(std::move(samples)),
          isSystemWork_(std::move(isSystemWork)),
          mayName_(std::move(mayName)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<CheckupProbes::BackupActivity> backup_;
    SamplesReader samples_;
    SampleTest isSystemWork_;
    SampleTest mayName_;
};

// "Search": the desktop's file indexer off, idle or catching up.
class SpotlightIndexCheck final : public Check {
public:
    static constexpr double kBusyPercent = 20.0;
    SpotlightIndexCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier,
                        CheckReader<bool> indexingIsEnabled, SamplesReader samples, SampleTest isIndexer)
        : Check(std::move(id), category, std::move(title), tier),
          indexingIsEnabled_(std::move(indexingIsEnabled)),
          samples_(std::move(samples)),
          isIndexer_(std::move(isIndexer)) {}
    ProbeResult probe(const ProbeContext& context) const override;

private:
    CheckReader<bool> indexingIsEnabled_;
    SamplesReader samples_;
    SampleTest isIndexer_;
};

// "Wi-Fi signal": applies while there is a link to measure.
class WiFiSignalCheck final : public Check {
public:
    using LinkReader = std::function<std::optional<WiFiLink>()>;
    WiFiSignalCheck(CheckID id, CheckCategory category, std::string title, AccessTier tier, LinkReader link)
        : Check(std::move(id), category, std::move(title), tier), link_(std::move(link)) {}
    bool appliesTo(const MachineProfile& machine) const override;
    ProbeResult probe(const ProbeContext& context) const override;

    // "the Wi-Fi radio stopped reporting between the applicability test and the measurement"
    static const char* radioStoppedReporting();

private:
    LinkReader link_;
};

}  // namespace vantry
