#include "overview/services/OverviewState.h"

#include "monitoring/services/StateFields.h"

namespace vantry {

OverviewState::OverviewState(QObject* parent) : QObject(parent) {}

void OverviewState::setBaselines(Baselines baselines) {
    if (assignIfChanged(baselines_, std::move(baselines))) emit baselinesChanged();
}

}  // namespace vantry
