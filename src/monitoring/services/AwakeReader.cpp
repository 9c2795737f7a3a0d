#include "monitoring/services/AwakeReader.h"

#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "monitoring/OverviewReadings.h"
#include "monitoring/services/OverviewReadingsSink.h"
#include "system/AwakeDay.h"
#include "system/JournalPowerLog.h"

#include <unicode/calendar.h>

#include <chrono>
#include <utility>

namespace vantry {

void AwakeReader::readIfDue() {
    if (!parts_.overview) return;
    if (awakeReadingDue(parts_.overview->awakeReadAt(), std::chrono::system_clock::now(), reading_)) start();
}

void AwakeReader::readAgain() {
    if (!parts_.overview) return;
    if (reading_) again_ = true;
    else start();
}

void AwakeReader::start() {
    reading_ = true;
    if (!parts_.powerLog) {
        // The journal keeps sleep and wake here.
        JournalPowerLog::Parts journal;
        if (parts_.commands) journal.runner = parts_.commands;
        parts_.powerLog = std::make_shared<JournalPowerLog>(std::move(journal));
    }
    run(QPointer(parts_.owner), this);
}

QCoro::Task<> AwakeReader::run(QPointer<QObject> owner, AwakeReader* self) {
    bool more = false;
    do {
        self->again_ = false;
        auto names = self->parts_.runningAppNames ? self->parts_.runningAppNames()
                                                  : std::map<std::string, std::string>{};
        std::shared_ptr<icu::Calendar> calendar = self->parts_.calendar ? self->parts_.calendar() : nullptr;
        auto pending = self->parts_.lane->run(
            QualityOfService::utility, [log = self->parts_.powerLog, calendar, names = std::move(names)] {
                PowerLogReading reading = log->read();
                if (!calendar) return std::optional<std::vector<AwakeHour>>{};
                return AwakeDay::hours(reading, std::chrono::system_clock::now(), *calendar, names);
            });
        auto hours = co_await pending;
        if (!owner) co_return;
        more = self->again_;
        if (!more) self->reading_ = false;
        if (self->parts_.overview) {
            self->parts_.overview->setAwake(std::move(hours));
            self->parts_.overview->setAwakeReadAt(std::chrono::system_clock::now());
        }
        if (self->parts_.didRead) self->parts_.didRead();
    } while (more);
}

}  // namespace vantry
