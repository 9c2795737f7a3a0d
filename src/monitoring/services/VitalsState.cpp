#include "monitoring/services/VitalsState.h"

#include "base/services/StateFields.h"
#include "model/AppDefaults.h"
#include "system/CalendarMath.h"

#include <unicode/calendar.h>

#include <memory>

namespace vantry {

namespace {

// Whether two moments fall on the same day of the current calendar.
bool sameDay(Date first, Date second) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return false;
    auto a = startOfDay(first, *calendar);
    auto b = startOfDay(second, *calendar);
    return a && b && *a == *b;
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

void VitalsState::setBestHealthToday(int score) {
    if (assignIfChanged(bestHealthToday_, score)) emit bestHealthChanged();
}

void VitalsState::setBestHealthDate(Date date) {
    if (assignIfChanged(bestHealthDate_, date)) emit bestHealthChanged();
}

void VitalsState::noteHealth(int score, Date now) {
    auto& defaults = AppDefaults::store();
    if (!sameDay(bestHealthDate_, now)) {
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
