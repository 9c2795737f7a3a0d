#pragma once

#include "base/Dates.h"
#include "docket/DocketTask.h"

#include <unicode/locid.h>

#include <chrono>
#include <string>

namespace vantry::test {

// Sets ICU's default locale for the scope, so counts, sizes and lists read
// the same on every machine.
class DefaultLocale {
public:
    explicit DefaultLocale(const char* id = "en_US") : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(id), status);
    }
    ~DefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    icu::Locale saved_;
};

// A fixed moment and times relative to it, in seconds.
inline Date docketEpoch() { return Date{} + std::chrono::hours(24 * 365 * 55); }
inline const Date kDocketNow = docketEpoch();
inline Date at(double seconds) {
    return docketEpoch() + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}
inline Date daysBefore(Date now, double days) {
    return now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(days * 86'400));
}

// A bare task of a kind with an id, for the ordering and state tests.
inline DocketTask bareTask(DocketTaskKind kind, std::string id) {
    DocketTask task;
    task.kind = kind;
    task.id = std::move(id);
    task.muteKey = task.id;
    return task;
}

// The tasks' ids, in order.
inline std::vector<std::string> idsOf(const std::vector<DocketTask>& tasks) {
    std::vector<std::string> ids;
    for (const auto& task : tasks) ids.push_back(task.id);
    return ids;
}

}  // namespace vantry::test
