#pragma once

#include "app/AppIntentCatalog.h"
#include "model/Snapshot.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>
#include <expected>
#include <optional>
#include <string>

namespace vantry {

class VantryAppDelegate;

// What an intent answers: the dialog it speaks and shows, when it has one.
struct IntentResult {
    std::optional<std::string> dialog;
    friend bool operator==(const IntentResult&, const IntentResult&) = default;
};

using IntentOutcome = std::expected<IntentResult, VantryIntentError>;

// The three intents, acting through the running application delegate
// (`VantryAppDelegate::current()`). Each runs on the main thread from start
// to end; the free-memory intent's waits leave the main thread free for the
// memory service to publish its fresh reading.
namespace AppIntents {

struct FreeMemoryTimings {
    int passes = 10;
    std::chrono::milliseconds wait{200};
};

QCoro::Task<IntentOutcome> perform(AppIntent intent, FreeMemoryTimings timings = {});

QCoro::Task<IntentOutcome> freeMemory(QPointer<VantryAppDelegate> delegate, FreeMemoryTimings timings = {});
// Asks for a full memory reading and waits (at most the timings' passes) for
// it to be published; the reading then, or nothing once the delegate is gone.
QCoro::Task<std::optional<Snapshot>> freshMemoryReading(QPointer<VantryAppDelegate> delegate,
                                                       FreeMemoryTimings timings = {});
IntentOutcome scanDisk(VantryAppDelegate* delegate);
IntentOutcome openStatusWindow(VantryAppDelegate* delegate);

}  // namespace AppIntents

}  // namespace vantry
