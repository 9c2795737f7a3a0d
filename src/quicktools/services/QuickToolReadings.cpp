#include "quicktools/services/QuickToolReadings.h"

#include "model/services/QuickToolsState.h"
#include "quicktools/QuickToolOptions.h"

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

bool quickToolIsOn(QuickToolID tool, const QuickToolsState& state) {
    switch (tool) {
        case QuickToolID::awake: return state.awakeEnabled();
        case QuickToolID::mic: return state.micMuted();
        case QuickToolID::present: return state.presentationActive();
        case QuickToolID::files: return state.hiddenFilesShown();
        default: return false;
    }
}

std::optional<std::string> quickToolAwakeDetail(QuickToolID tool, const QuickToolsState& state, Date now,
                                                const icu::Calendar* calendar) {
    if (tool != QuickToolID::awake || !state.awakeEnabled() || !state.awakeUntil()) return std::nullopt;
    if (!(*state.awakeUntil() > now)) return std::nullopt;
    std::unique_ptr<icu::Calendar> own;
    if (!calendar) {
        UErrorCode status = U_ZERO_ERROR;
        own.reset(icu::Calendar::createInstance(status));
        if (U_FAILURE(status) || !own) return std::nullopt;
        calendar = own.get();
    }
    return "Until " + optionTimeText(*state.awakeUntil(), *calendar);
}

std::vector<QuickToolReading> quickToolReadings(const QuickToolsState& state, Date now, const icu::Calendar* calendar) {
    std::vector<QuickToolReading> readings;
    for (QuickToolID tool : {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files})
        readings.push_back({tool, quickToolIsOn(tool, state), quickToolAwakeDetail(tool, state, now, calendar)});
    return readings;
}

std::vector<QuickToolReading> activeQuickToolReadings(const QuickToolsState& state, Date now,
                                                      const icu::Calendar* calendar) {
    std::vector<QuickToolReading> active;
    for (auto& reading : quickToolReadings(state, now, calendar))
        if (reading.on) active.push_back(std::move(reading));
    return active;
}

}  // namespace vantry
