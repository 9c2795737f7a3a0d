#pragma once

#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanDetecting.h"

namespace vantry {

// The caches of the browsers of one family (Safari; Chrome and the other
// Chromium browsers; Firefox): each browser's whole cache folders and the
// cache folders inside each of its profiles, on macOS and in the browser's
// Linux folders, while the browser is known not to run. Service worker
// storage is never offered.
class BrowserCacheDetector : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // The routine every family shares, for the rows of `target`.
    static CleanDetection browserCacheFindings(CleanTarget target, const CleanScanContext& context,
                                               std::stop_token stop);
};

class SafariCacheDetector final : public BrowserCacheDetector {
public:
    using BrowserCacheDetector::BrowserCacheDetector;
};

class ChromeFamilyCachesDetector final : public BrowserCacheDetector {
public:
    using BrowserCacheDetector::BrowserCacheDetector;
};

class FirefoxCacheDetector final : public BrowserCacheDetector {
public:
    using BrowserCacheDetector::BrowserCacheDetector;
};

}  // namespace vantry
