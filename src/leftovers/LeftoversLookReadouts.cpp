#include "leftovers/LeftoversLookReadouts.h"

#include "base/CountWording.h"

#include <algorithm>

namespace vantry {

WorkingReadoutsModel leftoversLookReadouts(const std::optional<LeftoverScanProgress>& progress, std::function<void()> stop) {
    const long long completed = progress ? progress->completedRoots : 0;
    const long long total = progress ? std::max(1, progress->totalRoots) : 10;
    const long long found = progress ? progress->found : 0;
    WorkingReadoutsModel model;
    model.title = "Looking through your apps' folders…";
    model.heroValue = std::to_string(found);
    model.heroNumber = static_cast<double>(found);
    model.detail = std::to_string(completed) + " of " +
                   formatCountMessage("{count, plural, one {# place looked at} other {# places looked at}}", total);
    model.completed = static_cast<double>(completed);
    model.total = static_cast<double>(total);
    if (progress && progress->currentRoot) {
        const std::string_view path = relativePath(*progress->currentRoot);
        model.ticker = "Reading " + std::string(path.substr(path.rfind('/') + 1));
    }
    model.stopTitle = "Stop";
    model.onStop = std::move(stop);
    return model;
}

std::string leftoversLookReassurance(bool fullDiskAccessMissing) {
    return fullDiskAccessMissing
               ? "Looking never removes anything. Skip the step above and Vantry reads every folder it can reach, then "
                 "names the ones it couldn't."
               : "Looking never removes anything. Vantry checks which apps are still installed, shows you what it "
                 "found, and you decide what goes.";
}

}  // namespace vantry
