#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace vantry {


// Watches the folders applications live in and hands the paths that
// changed to a callback on the main thread.
class AppDirectoryWatching {
public:
    virtual ~AppDirectoryWatching() = default;
    // Replaces any earlier subscription; an empty list watches nothing.
    virtual void start(const std::vector<std::string>& directories,
                       std::function<void(const std::set<std::string>&)> onChange) = 0;
    virtual void stop() = 0;
};

// Watches nothing and never calls back.
class NoAppDirectoryWatch final : public AppDirectoryWatching {
public:
    void start(const std::vector<std::string>&, std::function<void(const std::set<std::string>&)>) override {}
    void stop() override {}
};

// One inotify descriptor on the main thread: creations, files written and
// closed, deletions and renames in each folder, and the folder itself
// going away. A folder that is missing (flatpak's exports before its first
// install, snapd's before snapd, ~/Applications before the first AppImage)
// or goes away is followed from its nearest folder that exists, and
// watched from the moment it appears, which is itself a change; the start
// fails (logged, nothing watched) only when neither a folder nor any folder
// above one can be watched. The first change is handed over at once, the
// ones after it gathered for the latency; an overflowed event queue hands
// over the empty set (look at everything). Paths this process noted as its
// own changes (OwnFileChanges) are dropped. Log category "app-watch".
// With a dpkg admin folder to hold for, what changes while a package run
// holds that folder's locks is kept and handed over once, when the run
// lets them go: a run of thirty packages is one change. The admin folder
// may be one of the folders watched (its status renamed into place is then
// a change of its own).
class AppDisappearanceWatcher final : public QObject, public AppDirectoryWatching {
public:
    explicit AppDisappearanceWatcher(std::chrono::milliseconds latency = std::chrono::seconds(2),
                                     QObject* parent = nullptr);
    ~AppDisappearanceWatcher() override;

    // dpkg's admin folder (resolved) whose package runs changes wait for;
    // taken at the next start. "" (the default) waits for none.
    void holdDuringPackageRuns(std::string adminFolder);
    // The one the system's dpkg keeps ($DPKG_ADMINDIR through SystemRoot).
    static std::string systemAdminFolder();
    // A file whose times or mode are set in place is a change too (flatpak
    // marks an installation changed by touching its `.changed`); taken at
    // the next start.
    void followTouches() { touches_ = true; }

    void start(const std::vector<std::string>& directories,
               std::function<void(const std::set<std::string>&)> onChange) override;
    void stop() override;

    bool watching() const { return fd_ >= 0; }
    // The folders actually watched, in the order given.
    std::vector<std::string> watchedDirectories() const;

private:
    void readEvents();
    void flush();
    void deliver(const std::set<std::string>& paths);
    bool heldByPackageRun() const;
    std::uint32_t folderMask() const;
    // Watches each missing folder that exists now (handed over as changed
    // when `appeared`), else the nearest folder above it; drops the watches
    // above that nothing waits on any more.
    void followMissing(bool appeared);
    // Watches `folder`, or the nearest folder above it that is there (its
    // watch put in `needed`); true when the folder itself is watched.
    bool awaitFrom(const std::string& folder, bool appeared, std::set<int>& needed);

    std::chrono::milliseconds latency_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer* window_ = nullptr;
    std::map<int, std::string> folders_;  // watch descriptor -> folder
    std::vector<std::string> order_;
    std::vector<std::string> missing_;      // folders given, not there now
    std::map<int, std::string> ancestors_;  // watch descriptor -> folder above a missing one
    std::function<void(const std::set<std::string>&)> onChange_;
    std::set<std::string> pending_;
    bool pendingAll_ = false;
    bool pendingAny_ = false;
    std::string adminFolder_;
    bool touches_ = false;
    int adminWatch_ = -1;
    bool held_ = false;
};

// The folders the departure watch observes: "/Applications" and its
// Utilities, the home's Applications, every folder desktop entries are read
// from (the data folders' "applications", snap's exports included), and
// the home Trash's files/. Duplicates dropped, order kept.
std::vector<std::string> watchedAppDirectories(const std::string& home, const std::string& trashFolder,
                                               const std::string& dataHome,
                                               const std::vector<std::string>& dataDirs);
// The same for this session, with the home Trash of `homeTrashFolder`.
std::vector<std::string> watchedAppDirectories();
// The home Trash this session moves to (the freedesktop one, holding files/
// and info/), as the removal funnel uses it.
std::string homeTrashFolder();

}  // namespace vantry
