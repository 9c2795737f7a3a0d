#include "app/services/AppIntents.h"

#include "app/MenuCommands.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "base/services/OwnedPause.h"
#include "model/services/MemoryState.h"

#include <QCoro/QCoroTimer>

namespace vantry::AppIntents {

QCoro::Task<IntentOutcome> perform(AppIntent intent, FreeMemoryTimings timings) {
    VantryAppDelegate* delegate = VantryAppDelegate::current();
    switch (intent) {
        case AppIntent::freeMemory: {
            auto pending = freeMemory(QPointer(delegate), timings);
            co_return co_await pending;
        }
        case AppIntent::scanDisk: co_return scanDisk(delegate);
        case AppIntent::openStatusWindow: co_return openStatusWindow(delegate);
    }
    co_return std::unexpected(VantryIntentError::appNotReady);
}

QCoro::Task<std::optional<Snapshot>> freshMemoryReading(QPointer<VantryAppDelegate> delegate,
                                                       FreeMemoryTimings timings) {
    if (!delegate) co_return std::nullopt;
    const Date before = delegate->model().memory().snapshot().timestamp;
    delegate->calls().refreshMemory(true);
    for (int pass = 0; pass < timings.passes; ++pass) {
        if (!delegate) co_return std::nullopt;
        if (delegate->model().memory().snapshot().timestamp != before) break;
        if (!co_await pauseFor(delegate, timings.wait)) co_return std::nullopt;
    }
    if (!delegate) co_return std::nullopt;
    co_return delegate->model().memory().snapshot();
}

QCoro::Task<IntentOutcome> freeMemory(QPointer<VantryAppDelegate> delegate, FreeMemoryTimings timings) {
    auto fresh = freshMemoryReading(delegate, timings);
    const std::optional<Snapshot> fetched = co_await fresh;
    if (!fetched || !delegate) co_return std::unexpected(VantryIntentError::appNotReady);
    const Snapshot& reading = *fetched;
    if (!offersSafeReclaim(reading)) co_return IntentResult{std::string(kNothingToReclaimText)};
    delegate->openWindow(VantryWindow::dashboard);
    delegate->calls().freeUpMemory();
    co_return IntentResult{freeingDialog(reading.safeReclaimGB)};
}

IntentOutcome scanDisk(VantryAppDelegate* delegate) {
    if (!delegate) return std::unexpected(VantryIntentError::appNotReady);
    delegate->model().navigate(DesktopSection::disk);
    delegate->openWindow(VantryWindow::dashboard);
    delegate->calls().scanDiskCategories();
    return IntentResult{};
}

IntentOutcome openStatusWindow(VantryAppDelegate* delegate) {
    if (!delegate) return std::unexpected(VantryIntentError::appNotReady);
    delegate->openWindow(VantryWindow::dashboard);
    return IntentResult{};
}

}  // namespace vantry::AppIntents
