#include "running/AppBentoHeadline.h"

#include "base/CountWording.h"
#include "ui/ValueFormatting.h"

namespace vantry {

AppBentoHeadline AppBentoHeadline::compose(const std::vector<AppTile>& tiles, double installedGB) {
    AppBentoHeadline headline;
    headline.lead = formatCountMessage("{count, plural, one {# app is open.} other {# apps are open.}}",
                                       static_cast<std::int64_t>(tiles.size()));
    std::size_t without = 0;
    double held = 0;
    for (const auto& tile : tiles) {
        if (tile.isRunningWithoutYou()) ++without;
        held += tile.app.residentGB;
    }
    if (without >= 1) {
        headline.tail = formatCountMessage(
            "{count, plural, one {# of them is running without you.} other {# of them are running without you.}}",
            static_cast<std::int64_t>(without));
    }
    // One app holds its memory alone; no app holds nothing worth a sentence.
    if (installedGB > 0 && !tiles.empty()) {
        headline.total = formatCountMessage("{count, plural, one {It holds} other {Together they hold}}",
                                            static_cast<std::int64_t>(tiles.size())) +
                         " " + formatSizeGB(held) + " of your " + formatSizeGB(installedGB) + " of memory.";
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
    return formatCountMessage("{count, plural, one {# app is paused.} other {# apps are paused.}}", paused);
}

std::optional<std::string> AppBentoLedger::resumeTitle() const {
    if (paused < 1) return std::nullopt;
    return formatCountMessage("{count, plural, one {Resume it} other {Resume them all}}", paused);
}

}  // namespace vantry
