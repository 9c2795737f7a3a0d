#pragma once

#include "platform/Log.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace vantry {

class PreferenceDomain;

// Notices when another program writes the file of one of the given
// preference domains (the user turning a feature flag on from a terminal,
// say) and has the domain read it again, which tells its observers of every
// key that changed: the app sees the change as a defaults change. Watches
// the preferences folder through inotify, so atomic replacements are seen.
// Without inotify nothing is watched. Main thread.
class PreferenceFileWatch : public QObject {
    Q_OBJECT
public:
    explicit PreferenceFileWatch(std::vector<std::shared_ptr<PreferenceDomain>> domains, QObject* parent = nullptr);
    ~PreferenceFileWatch() override;

    bool watching() const { return descriptor_ >= 0; }

signals:
    // A watched domain's file was read again (whether or not anything changed).
    void reloaded();

private:
    void readEvents();

    std::vector<std::shared_ptr<PreferenceDomain>> domains_;
    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    Log log_{"defaults"};
};

}  // namespace vantry
