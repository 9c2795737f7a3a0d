#pragma once

#include "app/AppIntentCatalog.h"
#include "model/Snapshot.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <expected>
#include <optional>
#include <string>

namespace vantry {

class IntentHosting;

// What an intent answers: the dialog it speaks and shows, when it has one.
struct IntentResult {
    std::optional<std::string> dialog;
    friend bool operator==(const IntentResult&, const IntentResult&) = default;
};

using IntentOutcome = std::expected<IntentResult, VantryIntentError>;

// The three intents, acting on the app they are handed (none: the app is
// not ready). Each runs on the main thread from start to end; the
// free-memory intent's waits leave the main thread free for the memory
// service to publish its fresh reading.
namespace AppIntents {

struct FreeMemoryTimings {
    int passes = 10;
    std::chrono::milliseconds wait{200};
};

QCoro::Task<IntentOutcome> perform(AppIntent intent, IntentHosting* app, FreeMemoryTimings timings = {});

QCoro::Task<IntentOutcome> freeMemory(IntentHosting* app, FreeMemoryTimings timings = {});
// Asks for a full memory reading and waits (at most the timings' passes) for
// it to be published; the reading then, or nothing once the app is gone.
QCoro::Task<std::optional<Snapshot>> freshMemoryReading(IntentHosting* app, FreeMemoryTimings timings = {});
IntentOutcome scanDisk(IntentHosting* app);
IntentOutcome openStatusWindow(IntentHosting* app);

}  // namespace AppIntents

}  // namespace vantry
