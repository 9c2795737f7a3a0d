#pragma once

#include "processes/AppUsage.h"
#include "processes/AppUsageGathering.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ConfirmationDialog.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace vantry {

class ClearScrollArea;
class KitText;
class MemoryState;
class ProcessState;
class TintPillButton;
class VitalsState;

// The "Free up memory" sheet. A header says how full memory is. "Reclaim"
// shows the memory service's pending plan as a check list (the ticks live in
// the plan) with a button that frees the ticked items, or says it is still
// analysing, or that nothing idle can be reclaimed. "Heaviest app" names the
// app whose processes hold the most memory now and offers to pause it or,
// after a confirmation, to quit it. Appearing asks for a fresh plan; the
// close button and Escape discard the plan and close. Pause and quit name
// each process by the pid and start time of the scan shown, and never a
// process that has left the scan since. Services come from the environment;
// without them only the closing works. Processes belong to the apps
// `desktopApp` names (the desktop's entries when empty).
class MemoryRescueSheet : public CardSurface {
    Q_OBJECT
public:
    MemoryRescueSheet(MemoryState& memory, VitalsState& vitals, ProcessState& process, std::function<void()> dismiss,
                      ProcessAppLookup desktopApp = {}, QWidget* parent = nullptr);

    // The heaviest app of the scan shown, and what of it may be paused.
    const std::optional<AppUsage>& heaviest() const { return heaviest_; }
    const std::vector<ProcessToken>& pausable() const { return pausable_; }
    double appTotalGB() const { return appTotalGB_; }

    bool confirmQuit() const { return confirmQuit_; }
    ConfirmationDialog* confirmation() const { return confirmation_; }

    KitText* subtitle() const { return subtitle_; }
    QWidget* content() const { return content_; }
    TintPillButton* freeButton() const { return freeButton_; }
    TintPillButton* pauseButton() const { return pauseButton_; }
    TintPillButton* quitButton() const { return quitButton_; }
    // The row of a plan item, by its id.
    QWidget* planRow(int id) const;

    // The close button's and Escape's action.
    void close();
    void toggle(int id);
    void freeSelected();
    void pauseHeaviest();
    void askToQuit();

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 560;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void renderHeader();
    void renderContent();
    QWidget* reclaimSection();
    QWidget* heaviestSection();

    MemoryState& memory_;
    VitalsState& vitals_;
    ProcessState& process_;
    std::function<void()> dismiss_;
    ProcessAppLookup desktopApp_;
    bool appeared_ = false;
    std::optional<AppUsage> heaviest_;
    std::vector<ProcessToken> pausable_;
    std::vector<ProcessToken> quittable_;  // what the rule of whose process lets the user end
    double appTotalGB_ = 0;
    bool confirmQuit_ = false;
    QPointer<ConfirmationDialog> confirmation_;
    KitText* subtitle_;
    ClearScrollArea* scroll_;
    QWidget* content_ = nullptr;
    TintPillButton* freeButton_ = nullptr;
    TintPillButton* pauseButton_ = nullptr;
    TintPillButton* quitButton_ = nullptr;
};

}  // namespace vantry
