#pragma once

#include "processes/TrackedProcess.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ConfirmationDialog.h"

#include <QPointer>

#include <array>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vantry {

class ClearScrollArea;
class KitText;
class ModeStrip;
class PowerState;
class ProcessState;
class VitalsState;

// The "Battery Saver" sheet: the battery's charge, time and draw, the Energy
// Mode picker and the user's processes that draw the most power (paused
// ones first), each with Pause or Resume and Quit (after a confirmation), and
// while anything is paused a footer counting the paused processes with
// "Resume all". It reads the latest process scan, the paused pids, the
// latest vitals sample and the power state, redraws when they change and
// starts no work of its own: every action goes to the process or energy
// service from the environment's `services` (nothing happens without them),
// and each process is named by the pid and start time of the scan shown.
class BatterySaverView : public CardSurface {
    Q_OBJECT
public:
    BatterySaverView(ProcessState& process, VitalsState& vitals, PowerState& power, std::function<void()> dismiss,
                     QWidget* parent = nullptr);

    // The process whose quit waits for confirmation.
    const std::optional<TrackedProcess>& pendingQuit() const { return pendingQuit_; }
    ConfirmationDialog* confirmation() const { return confirmation_; }

    // Asks to quit this process (the row's Quit button).
    void requestQuit(const TrackedProcess& process);

    // The processes listed now, in order.
    const std::vector<TrackedProcess>& rows() const { return rows_; }
    QWidget* rowsView() const { return rowsView_; }
    QWidget* footer() const { return footer_; }
    ModeStrip* energyStrip() const { return energyStrip_; }
    // Why no energy mode can be chosen; hidden while the modes are offered.
    KitText* energyNote() const { return energyNote_; }

    static constexpr int kWidth = 560;
    static constexpr int kMaxHeight = 660;

    QSize sizeHint() const override;

private:
    void rebuild();
    void rebuildBattery();
    void rebuildEnergy();
    void rebuildRows();
    QWidget* makeRow(const TrackedProcess& process, bool paused);

    ProcessState& process_;
    VitalsState& vitals_;
    PowerState& power_;
    std::function<void()> dismiss_;
    std::optional<TrackedProcess> pendingQuit_;
    std::vector<TrackedProcess> rows_;
    QPointer<ConfirmationDialog> confirmation_;
    std::array<KitText*, 3> figures_{};
    KitText* timeLabel_ = nullptr;
    QVBoxLayout* energyHolder_;
    ModeStrip* energyStrip_ = nullptr;
    KitText* energyNote_ = nullptr;
    ClearScrollArea* scroll_;
    QWidget* rowsView_ = nullptr;
    QWidget* footerRule_;
    QWidget* footer_;
    QWidget* footerText_;
};

}  // namespace vantry
