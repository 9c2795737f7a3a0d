#pragma once

#include "platform/DesktopApplications.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The desktop's own updater: the program that installs the package system's
// updates, asking for the administrator's password itself. GNOME Software,
// KDE Discover or Software Updater (update-manager), whichever is installed —
// its program on the search path, or the program its desktop entry's Exec=
// names — the current desktop's own first, then in that order. None where
// none is installed: nothing offers to open one then.
struct DesktopUpdater {
    std::string name;                    // "GNOME Software"
    std::string program;                 // absolute
    std::vector<std::string> arguments;  // the whole argument vector, the program's name first

    static std::optional<DesktopUpdater> find(const DesktopApplications::Folders& folders);

    friend bool operator==(const DesktopUpdater&, const DesktopUpdater&) = default;
};

// The updater found last, looked for again only when a folder it is looked
// for in (the search path's, the applications folders') changed, or other
// folders are given: installing or removing a program or a desktop entry
// creates, removes or renames in its folder. The screens asking refresh
// every few seconds and a stat costs nearly what a look does, so the folders
// are stamped at most once per `recheck`: an updater installed or removed
// shows within that. A folder changed in the last two seconds may change
// again within the same clock tick unseen, so such a stamp is not trusted:
// the next ask looks again. Safe from any thread.
class DesktopUpdaterMemo {
public:
    using Finder = std::function<std::optional<DesktopUpdater>(const DesktopApplications::Folders&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit DesktopUpdaterMemo(Finder find = &DesktopUpdater::find,
                                std::chrono::milliseconds recheck = std::chrono::seconds(30), Clock clock = {});

    std::optional<DesktopUpdater> find(const DesktopApplications::Folders& folders) const;

    // A folder as last seen; a missing one counts too.
    struct FolderStamp {
        std::string path;
        bool present = false;
        unsigned long long device = 0, inode = 0;
        long long modifiedSeconds = 0, modifiedNanos = 0;
        friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
    };
    static std::vector<FolderStamp> stamp(const DesktopApplications::Folders& folders);

private:
    Finder find_;
    std::chrono::milliseconds recheck_;
    Clock clock_;
    mutable std::mutex mutex_;
    mutable std::optional<std::vector<FolderStamp>> stamped_;
    mutable std::string stampedKey_;  // the folders and desktops asked about
    mutable std::chrono::steady_clock::time_point stampedAt_;
    mutable bool settled_ = false;
    mutable std::optional<DesktopUpdater> found_;
};

}  // namespace vantry
