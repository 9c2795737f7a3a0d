#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/BrowserWording.h"

#include <QObject>

#include <vector>

namespace vantry {

// The browsers inventory as its pages read it: the last finished scan's
// browsers, unreadable browsers and refusal, whether a scan has ever
// finished and whether one runs. Only the browsers service writes it. Main
// thread only; a write notifies only on a change.
class BrowserState : public QObject {
    Q_OBJECT
public:
    explicit BrowserState(QObject* parent = nullptr);

    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    bool scanned() const { return scanned_; }
    void setScanned(bool scanned);

    const std::vector<DetectedBrowser>& detected() const { return detected_; }
    void setDetected(std::vector<DetectedBrowser> detected);
    const std::vector<UnreadableBrowser>& unreadable() const { return unreadable_; }
    void setUnreadable(std::vector<UnreadableBrowser> unreadable);
    bool accessRefused() const { return accessRefused_; }
    void setAccessRefused(bool refused);

    // What every browser page shows, from the five fields together.
    BrowserScanPhase scanPhase() const;

signals:
    void scanChanged();
    void inventoryChanged();

private:
    std::vector<DetectedBrowser> detected_;
    std::vector<UnreadableBrowser> unreadable_;
    bool accessRefused_ = false;
    bool scanning_ = false;
    bool scanned_ = false;
};

}  // namespace vantry
