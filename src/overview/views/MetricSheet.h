#pragma once

// moc cannot read the concepts this header uses; it needs none of them.
#ifndef Q_MOC_RUN
#include "model/EnergyMode.h"
#endif
#include "model/DesktopSection.h"
#include "overview/MetricSheetContent.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace vantry {

class DevicesState;
class DiskState;
class MemoryState;
class NetworkTabState;
class OverviewState;
class PowerState;
class ProcessState;
class SettingsState;
class VitalsState;

// The states the metric sheets read; a state that is absent reads as empty.
struct MetricSheetSources {
    const MemoryState* memory = nullptr;
    const VitalsState* vitals = nullptr;
    const ProcessState* process = nullptr;
    const NetworkTabState* network = nullptr;
    const DiskState* disk = nullptr;
    const PowerState* power = nullptr;
    const DevicesState* devices = nullptr;
    const OverviewState* overview = nullptr;
    const SettingsState* settings = nullptr;
};

// What a sheet's links and buttons reach beyond the services; an empty one
// does nothing (and a backup settings button that cannot open is not shown).
struct MetricSheetReach {
    std::function<void(DesktopSection)> navigate;
    std::function<bool()> canOpenBackupSettings;
    std::function<void()> openBackupSettings;
};

// The sheet that explains one overview metric: the domain's title, the
// verdict and what follows from it, the chart in the domain's colour, the
// breakdown, the energy modes (battery, with two or more modes), the
// subject with its button, what is watched, where the figures come from and
// the page that shows more (when the domain has one). Built from the
// domain's content, rebuilt once after any burst of changes to the states
// that content reads. Pause and Resume go to the process service, "Quit it"
// asks first and then quits the process by identity, the energy strip sets
// the mode through the energy service (all from the environment's services;
// without them the controls do nothing).
class MetricSheet : public QWidget {
    Q_OBJECT
public:
    MetricSheet(MetricTile tile, MetricSheetSources sources, MetricSheetReach reach, QWidget* parent = nullptr);

    const MetricTile& tile() const { return tile_; }
    const MetricSheetContent& content() const { return content_; }
    // The words the sheet is named by: the domain's title.
    QString eyebrow() const;
    // Reads the states now and rebuilds when anything shown differs.
    void rebuild();

    // How long a burst of changes is gathered before one rebuild.
    static constexpr int kCoalesceMs = 50;

private:
    MetricSheetContent build() const;
    void fill();
    void watch();
    void scheduleRebuild();
    void perform(const MetricSheetAction& action);
    std::vector<EnergyMode> energyModes() const;

    MetricTile tile_;
    MetricSheetSources sources_;
    MetricSheetReach reach_;
    MetricSheetContent content_;
    // What besides the content is drawn: the strip's modes, choice and busy
    // state, and whether the link shows.
    std::tuple<std::vector<EnergyMode>, EnergyMode, bool, bool, std::string> extras_;
    bool built_ = false;
    QVBoxLayout* column_;
    QTimer* coalesce_;
};

}  // namespace vantry
