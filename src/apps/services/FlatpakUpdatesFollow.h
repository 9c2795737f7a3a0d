#pragma once

#include "model/AppUpdate.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace vantry {

class AppDirectoryWatching;
class AppsState;
class OwnedWork;

// The flatpak updates follow each installation once the first check has
// answered: flatpak touches an installation's `.changed` at every install,
// update and uninstall, and writes its remotes' cached summaries under
// repo/tmp/cache/summaries when it fetches them; both are watched (an
// installation made after launch from the folder above). A burst of changes
// is read once: when it has been quiet for `quiet`, at the latest `longest`
// after it began. Only the installations that changed are read again,
// never fetched, and their records put in place of the ones listed; the
// rest of the check is not run. A check under way reads them itself: what
// changed meanwhile is read once it has answered. Main thread.
class FlatpakUpdatesFollow : public QObject {
public:
    struct Parts {
        AppsState* apps = nullptr;
        OwnedWork* offMain = nullptr;
        std::shared_ptr<AppDirectoryWatching> watcher;
        // An installation's updates read again (user's or system's), with the
        // records listed now; nothing leaves them as they are.
        std::function<std::optional<std::vector<AppUpdate>>(bool user, const std::vector<AppUpdate>& listed)> read;
        std::chrono::milliseconds quiet{400};
        std::chrono::milliseconds longest{3000};
    };

    explicit FlatpakUpdatesFollow(Parts parts, QObject* parent = nullptr);
    ~FlatpakUpdatesFollow() override;

    // Watches from now on; once is enough.
    void start();
    bool following() const { return started_; }
    // A check begins: what is being read now would be older than its answer.
    void checkBegins();
    // The check answered: what changed since is read now.
    void checkEnded();
    // A read is under way or waits for its burst to end.
    bool reading() const;

    // The folders watched for one installation.
    static std::vector<std::string> watchedFolders(const std::string& installation);

private:
    void changed(const std::set<std::string>& paths);
    void readDue();
    static QCoro::Task<> read(QPointer<FlatpakUpdatesFollow> self, bool user, std::vector<AppUpdate> listed,
                              unsigned generation);

    Parts parts_;
    QTimer* quiet_ = nullptr;
    std::chrono::steady_clock::time_point burstBegan_{};
    std::string userFolder_;
    std::string systemFolder_;
    std::set<bool> due_;  // the installations changed and not read since
    int inFlight_ = 0;
    unsigned generation_ = 0;  // moves at each check, so an older read is dropped
    bool started_ = false;
};

}  // namespace vantry
