#pragma once

#include "platform/CommandRunner.h"
#include "system/PowerLog.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <unicode/calendar.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vantry {

class OverviewReadingsSink;
class OwnedWork;

// The overview's awake history: the power log read off the main thread and
// turned into today's hours. At the overview's pace it reads when the last
// reading is 300 s old; asked (what shows the history opened, the machine
// woke) it reads now, or once more after the reading under way, which may
// have begun before what changed. One reading at a time.
class AwakeReader {
public:
    struct Parts {
        // The reading ends, unpublished, once the owner is gone: the lane goes with it.
        QObject* owner = nullptr;
        OwnedWork* lane = nullptr;
        OverviewReadingsSink* overview = nullptr;
        // The journal's, through `commands`, when left empty.
        std::shared_ptr<PowerLogSampling> powerLog;
        std::shared_ptr<CommandRunner> commands;
        std::function<std::unique_ptr<icu::Calendar>()> calendar;
        // Process names to app paths, read on the main thread at each start.
        std::function<std::map<std::string, std::string>()> runningAppNames;
        // After the overview has the hours.
        std::function<void()> didRead;
    };

    explicit AwakeReader(Parts parts) : parts_(std::move(parts)) {}

    bool reading() const { return reading_; }
    void readIfDue();
    void readAgain();

private:
    void start();
    static QCoro::Task<> run(QPointer<QObject> owner, AwakeReader* self);

    Parts parts_;
    bool reading_ = false;
    bool again_ = false;
};

}  // namespace vantry
