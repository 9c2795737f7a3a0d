#pragma once

#include <QObject>

namespace vantry {

// The browsers inventory as its pages read it. Main thread only; a write
// notifies only on a change.
class BrowserState : public QObject {
    Q_OBJECT
public:
    explicit BrowserState(QObject* parent = nullptr);

    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);
    bool scanned() const { return scanned_; }
    void setScanned(bool scanned);

signals:
    void scanChanged();

private:
    bool scanning_ = false;
    bool scanned_ = false;
};

}  // namespace vantry
