#pragma once

#include "leftovers/LeftoverVocabulary.h"
#include "ui/views/LookStage.h"

#include <QWidget>

#include <functional>

namespace vantry {

// The Leftovers page before a look and while one runs: the shared scan
// stage with the folders artwork in the scan frame. Launch: what leftovers
// are, "Look for leftovers", its reassurance and, while the wide scope is
// missing, the access banner. Working: things found, places looked at,
// the folder being read, and Stop. Calls only `start` and `stop`.
class LeftoversLookStage : public LookStageOf<LeftoverScanProgress> {
    Q_OBJECT
public:
    LeftoversLookStage(State state, std::function<void()> start, std::function<void()> stop,
                       std::function<QWidget*()> banner = {}, QWidget* parent = nullptr);

private:
    void artworkLooking(bool looking) override;
};

}  // namespace vantry
