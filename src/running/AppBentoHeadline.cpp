#include "running/AppBentoHeadline.h"

#include "ui/ValueFormatting.h"

namespace vantry {

AppBentoHeadline AppBentoHeadline::compose(const std::vector<AppTile>& tiles, double installedGB) {
    AppBentoHeadline headline;
    headline.lead = tiles.size() == 1 ? "1 app is open." : std::to_string(tiles.size()) + " apps are open.";
    std::size_t without = 0;
    double held = 0;
    for (const auto& tile : tiles) {
        if (tile.isRunningWithoutYou()) ++without;
        held += tile.app.residentGB;
    }
    if (without == 1) headline.tail = "1 of them is running without you.";
    if (without > 1) headline.tail = std::to_string(without) + " of them are running without you.";
    if (installedGB > 0) {
        headline.total = "Together they hold " + formatSizeGB(held) + " of your " + formatCapacityGB(installedGB) +
                         " of memory.";
    }
    return headline;
}

AppBentoLedger AppBentoLedger::tally(const std::vector<AppTile>& tiles) {
    AppBentoLedger ledger;
    for (const auto& tile : tiles) {
        if (tile.isPaused()) ++ledger.paused;
    }
    return ledger;
}

std::optional<std::string> AppBentoLedger::pausedLine() const {
    if (paused < 1) return std::nullopt;
    return paused == 1 ? "1 app is paused." : std::to_string(paused) + " apps are paused.";
}

std::optional<std::string> AppBentoLedger::resumeTitle() const {
    if (paused < 1) return std::nullopt;
    return paused == 1 ? "Resume it" : "Resume them all";
}

}  // namespace vantry
