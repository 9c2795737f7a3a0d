#pragma once

#include "model/DesktopSection.h"

#include <cstddef>
#include <optional>

namespace vantry {

// What a sidebar row shows beside its title: work in progress (a ring when
// the fraction is known and strictly between 0 and 1, else a spinner),
// things waiting for the user (a count), or nothing.
struct SidebarBadge {
    enum class Kind { none, progress, count };

    Kind kind = Kind::none;
    std::optional<double> fraction;  // progress only
    std::size_t count = 0;           // count only

    static SidebarBadge none() { return {}; }
    // A fraction outside (0, 1) is dropped: the spinner shows instead.
    static SidebarBadge progress(std::optional<double> fraction = std::nullopt);
    static SidebarBadge counted(std::size_t count) { return {Kind::count, std::nullopt, count}; }

    // The list-row badge number: the count, else 0 (no badge).
    std::size_t rowBadgeNumber() const { return kind == Kind::count ? count : 0; }

    friend bool operator==(const SidebarBadge&, const SidebarBadge&) = default;
};

// The states the badges read, gathered at one moment.
struct SidebarBadgeInputs {
    bool diskScanning = false;

    // A check of the apps runs; the one reading of the updates waiting has
    // not answered yet (its count would be half of it); its count.
    bool updatesChecking = false;
    bool updatesCollecting = true;
    std::size_t updateCount = 0;

    bool leftoverScanning = false;
    bool leftoverScanned = false;
    // The attributed leftovers of the last survey; none before one exists.
    std::optional<std::size_t> attributedLeftovers;

    // The clean service's scan; none without the service.
    struct CleanReading {
        bool isScanning = false;
        struct Progress {
            int completedTargets = 0;
            int totalTargets = 0;
        };
        std::optional<Progress> progress;
        // Findings of the last scan; none before a scan has finished.
        std::optional<std::size_t> findings;
    };
    std::optional<CleanReading> clean;

    // The quick tools switched on now.
    std::size_t activeQuickTools = 0;
};

SidebarBadge sidebarBadge(DesktopSection section, const SidebarBadgeInputs& inputs);

}  // namespace vantry
