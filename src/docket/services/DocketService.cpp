#include "docket/services/DocketService.h"

namespace vantry {

DocketService::DocketService(DocketState& state, DocketSources sources, DocketReach reach, QObject* parent)
    : QObject(parent), state_(state), refresh_(state, std::move(sources)), reach_(std::move(reach)) {
    // The first digest as soon as the event loop turns.
    refresh_.requestRefresh();
}

void DocketService::perform(const DocketTask& task) { performDocketTask(task, reach_, refresh_, state_); }

void DocketService::askFromDocket() { vantry::askFromDocket(reach_); }

}  // namespace vantry
