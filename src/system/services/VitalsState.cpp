#include "system/services/VitalsState.h"

#include "base/services/StateFields.h"
#include "model/AppDefaults.h"
#include "system/CalendarMath.h"

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

namespace {

// The local day a moment falls in, [start of day, start of the next).
std::optional<std::pair<Date, Date>> dayAround(Date moment) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return std::nullopt;
    auto start = startOfDay(moment, *calendar);
    if (!start) return std::nullopt;
    // A day is not always 24 hours: the next day's start, counted on the calendar.
    auto later = addingToDate(*start, UCAL_DATE, 1, *calendar);
    auto end = later ? startOfDay(*later, *calendar) : std::nullopt;
    if (!end || *end <= *start) return std::nullopt;
    return std::pair(*start, *end);
}

}  // namespace

VitalsState::VitalsState(QObject* parent)
    : QObject(parent), now_(VitalsSnapshot::empty()), bestHealthDate_(distantPast()) {}

void VitalsState::setNow(VitalsSnapshot snapshot) {
    if (assignIfChanged(now_, std::move(snapshot))) emit nowChanged();
}

void VitalsState::setHistory(VitalsHistory history) {
    history_ = std::move(history);
    emit historyChanged();
}

void VitalsState::recordHistory(const VitalsSnapshot& sample, int healthScore) {
    history_.record(sample, healthScore);
    emit historyChanged();
}

void VitalsState::setBestHealthToday(int score) {
    if (assignIfChanged(bestHealthToday_, score)) emit bestHealthChanged();
}

void VitalsState::setBestHealthDate(Date date) {
    if (assignIfChanged(bestHealthDate_, date)) {
        bestHealthDay_.reset();
        emit bestHealthChanged();
    }
}

void VitalsState::noteHealth(int score, Date now) {
    auto& defaults = AppDefaults::store();
    if (!bestHealthDay_) bestHealthDay_ = dayAround(bestHealthDate_);
    const bool sameDay = bestHealthDay_ && bestHealthDay_->first <= now && now < bestHealthDay_->second;
    if (!sameDay) {
        setBestHealthToday(0);
        setBestHealthDate(now);
        defaults.set("vantry.bestHealth.date", PropertyValue(now));
    }
    if (bestHealthToday_ < score) {
        setBestHealthToday(score);
        defaults.set("vantry.bestHealth.today", PropertyValue(static_cast<std::int64_t>(score)));
    }
}

}  // namespace vantry
