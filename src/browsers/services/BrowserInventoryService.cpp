/*
 * Runs two jobs as coroutines, the browser scan and the opening of an extensions page, with the
 * slow part on the background lane and the state written outside it. Both coroutines are static,
 * take a guarded pointer to the service and copy the parts they need before the wait, so the
 * background closures hold nothing of the service itself. A scan marks the state as scanning,
 * waits for the inventory and then writes it field by field. Opening turns the browser's desktop
 * entry and the address into a launch plan and starts that detached.
 */
#include "browsers/services/BrowserInventoryService.h"

#include "base/services/BackgroundLane.h"
#include "browsers/BrowserLaunch.h"
#include "browsers/services/BrowserState.h"
#include "files/ScanScope.h"
#include "platform/DetachedLaunch.h"
#include "platform/Places.h"
#include "platform/SignpostInterval.h"

namespace vantry {

BrowserInventoryService::BrowserInventoryService(BrowserInventoryServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

BrowserInventoryServiceParts BrowserInventoryService::standardParts(BrowserState& state) {
    BrowserInventoryServiceParts parts;
    parts.state = &state;
    parts.scanner = std::make_shared<BrowserInventoryScanner>(BrowserInventoryScanner::standard(Places::current()));
    parts.readsOtherAppData = [] { return ScanScope::current().readsOtherAppData; };
    parts.desktopEntry = [](const std::string& browserID) {
        const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
        return BrowserLaunch::desktopEntry(browserID, applications);
    };
    parts.launch = [](const std::string& executable, const std::vector<std::string>& arguments) {
        return launchDetached(executable, arguments, std::nullopt).has_value();
    };
    return parts;
}

QCoro::Task<> BrowserInventoryService::scan() { return perform(QPointer(this)); }

QCoro::Task<> BrowserInventoryService::perform(QPointer<BrowserInventoryService> self) {
    if (!self || !self->parts_.state || self->parts_.state->scanning()) co_return;
    BrowserState* state = self->parts_.state;
    // Set before the wait: a second request that arrives meanwhile meets this flag in the check
    // above and ends there.
    state->setScanning(true);
    auto scanner = self->parts_.scanner;
    auto readsOtherAppData = self->parts_.readsOtherAppData;
    // The interval's log lives in the frame: the service may go during the scan.
    const Log scanLog = self->log_;
    std::optional<SignpostInterval> interval;
    interval.emplace(scanLog, "browser scan");
    auto work = self->offMain_.run(QualityOfService::utility, [scanner, readsOtherAppData] {
        if (!scanner) return BrowserInventory{};
        // The flag is asked inside the closure; with no function given, the current scan scope
        // decides.
        return scanner->scan(readsOtherAppData ? readsOtherAppData() : ScanScope::current().readsOtherAppData);
    });
    BrowserInventory inventory = co_await work;
    // The guard covers the service alone; the state is a plain pointer and has to outlive it.
    if (!self) co_return;
    interval.reset();
    if (inventory.accessRefused) {
        self->log_.info("browser scan refused: the grant that opens other apps' folders is not held");
    } else {
        self->log_.info("browser scan: {} browser(s), {} extension(s), {} unreadable", inventory.browsers.size(),
                        extensionTotal(inventory.browsers), inventory.unreadable.size());
    }
    // Scanning is cleared last. The setters notify as they go, so a listener that asks for a scan
    // on an earlier signal still finds one running and starts no second one in between.
    state->setDetected(std::move(inventory.browsers));
    state->setUnreadable(std::move(inventory.unreadable));
    state->setAccessRefused(inventory.accessRefused);
    state->setScanned(true);
    state->setScanning(false);
}

void BrowserInventoryService::openExtensionsPage(const InstalledExtension& extension, const DetectedBrowser& browser) {
    const auto address = BrowserLaunch::extensionsPageAddress(browser, extension);
    if (!address) return;
    log_.info("opening {} to its extensions page", pub(browser.id));
    open(QPointer(this), browser.id, *address);
}

// The id and the address are taken by value, since openExtensionsPage does not wait and its
// arguments may be gone before the lane gets to them.
QCoro::Task<> BrowserInventoryService::open(QPointer<BrowserInventoryService> self, std::string browserID,
                                            std::string address) {
    if (!self) co_return;
    auto findEntry = self->parts_.desktopEntry;
    auto launch = self->parts_.launch;
    // Without an installed entry nothing happens, and nobody is told.
    auto work = self->offMain_.run(QualityOfService::utility, [findEntry, launch, browserID, address] {
        if (!findEntry || !launch) return;
        const auto entry = findEntry(browserID);
        if (!entry) return;
        const auto plan = BrowserLaunch::plan(*entry, address);
        if (plan) launch(plan->executable, plan->arguments);
    });
    co_await work;
}

}  // namespace vantry
