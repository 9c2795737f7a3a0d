#pragma once

#include "leftovers/LeftoverVocabulary.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class ScanStage;

// The Leftovers page before a look and while one runs: the shared scan
// stage with the folders artwork in the scan frame. Launch: what leftovers
// are, "Look for leftovers", its reassurance and, while the wide scope is
// missing, the access banner. Working: things found, places looked at,
// the folder being read, and Stop. Calls only `start` and `stop`.
class LeftoversLookStage : public QWidget {
    Q_OBJECT
public:
    struct State {
        bool isLooking = false;
        std::optional<LeftoverScanProgress> progress;
        bool fullDiskAccessMissing = false;
    };

    LeftoversLookStage(State state, std::function<void()> start, std::function<void()> stop,
                       std::function<QWidget*()> banner = {}, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return state_; }
    ScanStage* stage() const { return stage_; }
    QWidget* banner() const { return banner_; }

    static constexpr double kLaunchEdge = 184;
    static constexpr double kWorkingEdge = 124;

private:
    void refreshBanner();

    State state_;
    std::function<void()> stop_;
    std::function<QWidget*()> makeBanner_;
    QWidget* banner_ = nullptr;
    ScanStage* stage_;
};

}  // namespace vantry
