#include "app/services/AppIntents.h"

#include "app/MenuCommands.h"
#include "app/services/IntentHosting.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryModel.h"
#include "base/services/OwnedPause.h"
#include "model/services/MemoryState.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

namespace vantry::AppIntents {

QCoro::Task<IntentOutcome> perform(AppIntent intent, IntentHosting* app, FreeMemoryTimings timings) {
    switch (intent) {
        case AppIntent::freeMemory: {
            auto pending = freeMemory(app, timings);
            co_return co_await pending;
        }
        case AppIntent::scanDisk: co_return scanDisk(app);
        case AppIntent::openStatusWindow: co_return openStatusWindow(app);
    }
    co_return std::unexpected(VantryIntentError::appNotReady);
}

QCoro::Task<std::optional<Snapshot>> freshMemoryReading(IntentHosting* app, FreeMemoryTimings timings) {
    if (!app) co_return std::nullopt;
    // The app may go while the reading is awaited: past each wait, only through this.
    const QPointer<QObject> alive(&app->hostObject());
    const Date before = app->model().memory().snapshot().timestamp;
    app->calls().refreshMemory(true);
    for (int pass = 0; pass < timings.passes; ++pass) {
        if (!alive) co_return std::nullopt;
        if (app->model().memory().snapshot().timestamp != before) break;
        if (!co_await pauseFor(alive, timings.wait)) co_return std::nullopt;
    }
    if (!alive) co_return std::nullopt;
    co_return app->model().memory().snapshot();
}

QCoro::Task<IntentOutcome> freeMemory(IntentHosting* app, FreeMemoryTimings timings) {
    const QPointer<QObject> alive(app ? &app->hostObject() : nullptr);
    auto fresh = freshMemoryReading(app, timings);
    const std::optional<Snapshot> fetched = co_await fresh;
    if (!fetched || !alive) co_return std::unexpected(VantryIntentError::appNotReady);
    const Snapshot& reading = *fetched;
    if (!offersSafeReclaim(reading)) co_return IntentResult{std::string(kNothingToReclaimText)};
    app->openWindow(VantryWindow::dashboard);
    app->calls().freeUpMemory();
    co_return IntentResult{freeingDialog(reading.safeReclaimGB)};
}

IntentOutcome scanDisk(IntentHosting* app) {
    if (!app) return std::unexpected(VantryIntentError::appNotReady);
    app->model().navigate(DesktopSection::disk);
    app->openWindow(VantryWindow::dashboard);
    app->calls().scanDiskCategories();
    return IntentResult{};
}

IntentOutcome openStatusWindow(IntentHosting* app) {
    if (!app) return std::unexpected(VantryIntentError::appNotReady);
    app->openWindow(VantryWindow::dashboard);
    return IntentResult{};
}

}  // namespace vantry::AppIntents
