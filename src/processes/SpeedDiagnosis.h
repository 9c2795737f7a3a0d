#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "model/HealthTerm.h"
#include "model/Snapshot.h"
#include "platform/MemoryCondition.h"
#include "processes/ProcessSnapshot.h"
#include "processes/WorkingState.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// One app weighed by the diagnosis.
struct SpeedActor {
    std::string bundlePath;
    std::string name;
    double residentGB = 0;
    double cpuPct = 0;
    WorkingState state;
    bool translated = false;
    friend bool operator==(const SpeedActor&, const SpeedActor&) = default;
};

// A macOS job that can make the machine slow by itself.
enum class SystemJobKind { photos, spotlight, backup };

template <>
struct RawNames<SystemJobKind> {
    static constexpr std::array names{"photos", "spotlight", "backup"};
};

// "Photos", "Desktop search", "Time Machine" (localisation keys).
std::string systemJobTitle(SystemJobKind kind);
// "sorting your library", "searching your files", "backing up this computer".
std::string systemJobActivity(SystemJobKind kind);

struct SystemJobRun {
    SystemJobKind kind = SystemJobKind::photos;
    std::optional<Date> startedAt;
    friend bool operator==(const SystemJobRun&, const SystemJobRun&) = default;
};

// What the diagnosis looks at.
struct SpeedEvidence {
    std::optional<SpeedActor> front;
    std::vector<SpeedActor> others;  // in ranking order, never the front app
    MemoryPressureLevel pressure = MemoryPressureLevel::unknown;
    double swapGB = 0;
    double installedGB = 0;  // 0 or less: unknown
    std::optional<SystemJobRun> systemJob;
    // The program that keeps a processor core busy the most, app or not
    // (keepsACoreBusy on a measured reading).
    std::optional<SpeedActor> busy;
};

// The one cause named for slowness.
struct SpeedSubject {
    struct Contention {
        SpeedActor holding;
        SpeedActor protecting;
        friend bool operator==(const Contention&, const Contention&) = default;
    };
    struct Pressure {
        std::optional<SpeedActor> holding;
        MemoryPressureLevel level = MemoryPressureLevel::unknown;
        friend bool operator==(const Pressure&, const Pressure&) = default;
    };
    struct SystemJob {
        SystemJobRun run;
        friend bool operator==(const SystemJob&, const SystemJob&) = default;
    };
    struct Translated {
        SpeedActor actor;
        friend bool operator==(const Translated&, const Translated&) = default;
    };
    struct Busy {
        SpeedActor actor;
        friend bool operator==(const Busy&, const Busy&) = default;
    };

    std::variant<Contention, Pressure, SystemJob, Translated, Busy> value;
    friend bool operator==(const SpeedSubject&, const SpeedSubject&) = default;

    // Contention, then a system job, then a program keeping a core busy,
    // then pressure, then a translated app.
    static std::optional<SpeedSubject> diagnose(const SpeedEvidence& evidence);
};

// Free memory, pressure and an app's page-ins, before and after an action.
struct SpeedReading {
    std::optional<double> freeGB;
    MemoryPressureLevel pressure = MemoryPressureLevel::unknown;
    std::optional<double> pageinsPerSecond;
    friend bool operator==(const SpeedReading&, const SpeedReading&) = default;
};

// Pages read in per second by the processes of the app at `bundlePath`
// (executables under it, by plain prefix) in the latest scan.
std::optional<double> pageinsPerSecond(const ProcessSnapshot* latest, const std::optional<std::string>& bundlePath,
                                       std::size_t pageSize);

// The reading from the memory state's snapshot and kernel pressure (the
// snapshot's own level when the kernel's is unknown) and a page-in rate.
SpeedReading makeSpeedReading(const Snapshot& memory, MemoryPressureLevel kernelPressure,
                              std::optional<double> pageinsPerSecond);

// True for a directory, its own final link not followed.
bool isRealDirectory(const std::string& path);

}  // namespace vantry
