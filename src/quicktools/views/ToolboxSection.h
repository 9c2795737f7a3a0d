#pragma once

#include "model/QuickToolID.h"
#include "quicktools/QuickToolWords.h"
#include "quicktools/views/QuickToolControl.h"

#include <QWidget>

#include <map>
#include <vector>

namespace vantry {

class ClearScrollArea;
class ControlPillButton;
class KitText;
class NetworkTabState;
class QuickToolsState;
class ToolboxGridLayout;

// The Tools page: the switches that are on now, each with "Turn off", then
// every other tool as a row-shaped control under "Everything else", in a
// grid of columns at least 340 wide. It reads the quick tools state (and,
// for the ports menu, the network state); turning a switch off calls the
// quick tools service from the environment, every other press goes through
// the controls. The window refreshes the switches and sockets on each entry.
class ToolboxSection : public QWidget {
    Q_OBJECT
public:
    ToolboxSection(QuickToolsState& quickTools, NetworkTabState& network, QuickToolPopoverContent popoverContent = {},
                   QWidget* parent = nullptr);

    // The fixed order less every switch that is on and every tool this
    // computer lacks.
    static std::vector<QuickToolID> everythingElse(const std::vector<QuickToolReading>& active,
                                                   const std::vector<QuickToolID>& absent = {});
    std::vector<QuickToolID> everythingElse() const;
    const std::vector<QuickToolReading>& activeReadings() const { return active_; }

    void turnOff(QuickToolID tool);

    // What is shown now.
    QWidget* switchedOnBlock() const { return switchedOn_; }
    ControlPillButton* turnOffButton(QuickToolID tool) const;
    KitText* detailText(QuickToolID tool) const;
    // What a switch that is on says while turning it off runs long; none
    // while nothing is waited for.
    KitText* waitingText(QuickToolID tool) const;
    QuickToolControl* control(QuickToolID tool) const;
    KitText* gridNote() const { return gridNote_; }
    ToolboxGridLayout* grid() const { return grid_; }
    int hairlineCount() const { return hairlines_; }

    static constexpr int kMaximumWidth = 720;
    // Above the first heading, under the toolbar.
    static constexpr int kTopPadding = 16;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void settleSizes();
    void rebuildSwitchedOn();
    void showWaits();

    QuickToolsState& quickTools_;
    ClearScrollArea* scroll_;
    QWidget* switchedOn_;
    QWidget* switchedOnCard_;
    KitText* gridNote_;
    ToolboxGridLayout* grid_;
    std::map<QuickToolID, QuickToolControl*> controls_;
    std::map<QuickToolID, ControlPillButton*> turnOff_;
    std::map<QuickToolID, KitText*> details_;
    std::map<QuickToolID, KitText*> waits_;
    std::vector<QuickToolReading> active_;
    std::vector<QuickToolID> absent_;
    int hairlines_ = 0;
    bool built_ = false;
};

}  // namespace vantry
