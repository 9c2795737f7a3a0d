#pragma once

#include "browsers/BrowserInventory.h"

#include <QCoro/QCoroTask>

namespace vantry {

// What the browser pages ask of the browsers service.
class BrowserInventoryServicing {
public:
    virtual ~BrowserInventoryServicing() = default;
    // One scan; returns when it has published, or at once while one runs.
    virtual QCoro::Task<> scan() = 0;
    // Opens the extension's own page in its browser; returns at once.
    virtual void openExtensionsPage(const InstalledExtension& extension, const DetectedBrowser& browser) = 0;
};

}  // namespace vantry
