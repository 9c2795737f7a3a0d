#pragma once

#include <QObject>

#include <set>
#include <string>

namespace vantry {

// Installed apps and their updates as the apps pages read them. Main thread
// only; observed fields notify only on a change.
class AppsState : public QObject {
    Q_OBJECT
public:
    explicit AppsState(QObject* parent = nullptr);

    // Updates the user chose to ignore (stored as "vantry.ignoredUpdates.v1").
    const std::set<std::string>& ignoredUpdates() const { return ignoredUpdates_; }
    void setIgnoredUpdates(std::set<std::string> ignored);

    // True while a check for app updates runs.
    bool updatesChecking() const { return updatesChecking_; }
    void setUpdatesChecking(bool checking);

    // Plain: the automatic update check of this run has been started.
    bool updatesAutoChecked = false;

signals:
    void ignoredUpdatesChanged();
    void updatesCheckingChanged();

private:
    std::set<std::string> ignoredUpdates_;
    bool updatesChecking_ = false;
};

}  // namespace vantry
