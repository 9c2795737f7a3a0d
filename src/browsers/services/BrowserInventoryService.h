#pragma once

#include "base/services/OwnedWork.h"

#include "browsers/BrowserInventoryScanner.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "platform/DesktopApplications.h"
#include "platform/Log.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class BrowserState;

struct BrowserInventoryServiceParts {
    BrowserState* state = nullptr;
    std::shared_ptr<const BrowserInventoryScanning> scanner;
    // The app-wide scan scope, read on the scanning thread just before a scan.
    std::function<bool()> readsOtherAppData;
    // The installed desktop entry of a browser (read off the main thread).
    std::function<std::optional<DesktopEntry>(const std::string& browserID)> desktopEntry;
    // Starts a program detached with its whole argument vector; false when it could not start.
    std::function<bool(const std::string& executable, const std::vector<std::string>& arguments)> launch;
};

// Runs the browser scan on request, off the main thread on the background
// lane, and publishes its inventory into the browser state; one scan at a
// time (a request during a scan returns at once). Opens an extension's page
// through its browser's desktop entry, never a shell. Main thread only.
class BrowserInventoryService : public QObject, public BrowserInventoryServicing {
    Q_OBJECT
public:
    explicit BrowserInventoryService(BrowserInventoryServiceParts parts, QObject* parent = nullptr);

    QCoro::Task<> scan() override;
    void openExtensionsPage(const InstalledExtension& extension, const DetectedBrowser& browser) override;

    // The app's parts: the scanner over the place table, the scope flag, the
    // desktop's entries and launchDetached.
    static BrowserInventoryServiceParts standardParts(BrowserState& state);

private:
    static QCoro::Task<> perform(QPointer<BrowserInventoryService> self);
    static QCoro::Task<> open(QPointer<BrowserInventoryService> self, std::string browserID, std::string address);

    BrowserInventoryServiceParts parts_;
    Log log_{"com.dunmarrow.vantry", "browser"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
