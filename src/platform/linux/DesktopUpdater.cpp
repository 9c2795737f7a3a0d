/*
 * Finds the desktop's software updater and remembers the answer. DesktopUpdater::find sorts a
 * fixed table so that rows of the running desktop come first, then takes the first row whose
 * program programOf can locate. DesktopUpdaterMemo wraps a finder and decides when its last result
 * may be reused: by age first, then by comparing stamps of the folders a search would look in. The
 * memo's state is shared between callers under one mutex.
 */
#include "platform/DesktopUpdater.h"

#include "platform/CommandRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace vantry {

namespace {

// The views point at string literals in the static table, so they stay valid for the whole run. An
// empty desktop marks a row that belongs to none and so is never moved forward.
struct UpdaterRow {
    std::string_view name;
    std::string_view program;
    std::string_view desktopId;
    std::string_view desktop;  // the desktop it belongs to, lower-cased
    std::vector<std::string_view> arguments;
};

const std::vector<UpdaterRow>& updaterRows() {
    static const std::vector<UpdaterRow> rows{
        {"GNOME Software", "gnome-software", "org.gnome.Software.desktop", "gnome", {"--mode=updates"}},
        {"Discover", "plasma-discover", "org.kde.discover.desktop", "kde", {"--mode", "update"}},
        {"Software Updater", "update-manager", "update-manager.desktop", "", {}},
    };
    return rows;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The row's program: on the search path, else the one its entry starts.
std::string programOf(const UpdaterRow& row, const DesktopApplications::Folders& folders) {
    if (std::string found = findOnSearchPath(row.program, folders.searchPath); !found.empty()) return found;
    // The data home goes first, so a user's own entry is tried before one from the shared data
    // folders.
    std::vector<std::string> homes{folders.dataHome};
    homes.insert(homes.end(), folders.dataDirs.begin(), folders.dataDirs.end());
    for (const std::string& home : homes) {
        if (home.empty()) continue;
        const std::string path = home + "/applications/" + std::string(row.desktopId);
        auto entry = DesktopApplications::readEntry(path, std::string(row.desktopId), folders.language);
        if (!entry || entry->value("Hidden") == "true") continue;
        const std::string program = DesktopApplications::execProgram(entry->exec);
        // An absolute program must be an executable regular file, and a bare name is looked up on
        // the search path. A relative name with a slash in it, such as bin/tool, is passed over
        // and the next folder is tried.
        if (program.starts_with('/')) {
            if (isExecutableFile(program)) return program;
        } else if (!program.empty() && program.find('/') == std::string::npos) {
            if (std::string found = findOnSearchPath(program, folders.searchPath); !found.empty()) return found;
        }
    }
    return {};
}

}  // namespace

std::optional<DesktopUpdater> DesktopUpdater::find(const DesktopApplications::Folders& folders) {
    std::vector<const UpdaterRow*> order;
    for (const UpdaterRow& row : updaterRows()) {
        // The comparison is exact, so desktopNames must hold lower-cased names to match. With
        // "kde" in it the order becomes Discover, GNOME Software, Software Updater.
        const bool own = !row.desktop.empty() &&
                         std::ranges::find(folders.desktopNames, std::string(row.desktop)) != folders.desktopNames.end();
        if (own) order.insert(order.begin(), &row);
        else order.push_back(&row);
    }
    for (const UpdaterRow* row : order) {
        std::string program = programOf(*row, folders);
        if (program.empty()) continue;
        // The argument list starts with the table's program name, as argv[0], even when the path
        // came from a desktop entry. Discover gets plasma-discover, --mode, update.
        DesktopUpdater updater{std::string(row->name), std::move(program), {std::string(row->program)}};
        for (std::string_view argument : row->arguments) updater.arguments.emplace_back(argument);
        return updater;
    }
    return std::nullopt;
}

DesktopUpdaterMemo::DesktopUpdaterMemo(Finder find, std::chrono::milliseconds recheck, Clock clock)
    : find_(std::move(find)), recheck_(recheck), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

std::vector<DesktopUpdaterMemo::FolderStamp> DesktopUpdaterMemo::stamp(const DesktopApplications::Folders& folders) {
    std::vector<std::string> paths;
    std::string_view search = folders.searchPath;
    while (!search.empty()) {
        const auto colon = search.find(':');
        // Empty parts are dropped: "/a::/b" yields /a and /b. On the last part colon is npos, so
        // substr takes the rest and the remove_prefix below empties the view and ends the loop.
        if (const auto folder = search.substr(0, colon); !folder.empty()) paths.emplace_back(folder);
        search.remove_prefix(colon == std::string_view::npos ? search.size() : colon + 1);
    }
    if (!folders.dataHome.empty()) paths.push_back(folders.dataHome + "/applications");
    for (const std::string& home : folders.dataDirs)
        if (!home.empty()) paths.push_back(home + "/applications");
    std::vector<FolderStamp> stamps;
    stamps.reserve(paths.size());
    for (std::string& path : paths) {
        FolderStamp stamp{std::move(path)};
        struct stat info {};
        // A folder that can't be read keeps present false but still gets a stamp, so its later
        // appearance makes the stamps differ. For one that exists, the modification time moves
        // when an entry is added, removed or renamed.
        if (::stat(stamp.path.c_str(), &info) == 0) {
            stamp.present = true;
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.modifiedSeconds = info.st_mtim.tv_sec;
            stamp.modifiedNanos = info.st_mtim.tv_nsec;
        }
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

std::optional<DesktopUpdater> DesktopUpdaterMemo::find(const DesktopApplications::Folders& folders) const {
    // The key covers the folders and desktop names in their order, because order decides which
    // program wins. A different key forces a new search even within the recheck time.
    std::string key = folders.searchPath + "\n" + folders.dataHome;
    for (const auto* names : {&folders.dataDirs, &folders.desktopNames}) {
        key += "\n";
        for (const std::string& name : *names) key += name + ":";
    }
    // Held through the search as well, so callers arriving together wait for one result instead of
    // each searching.
    std::lock_guard lock(mutex_);
    const auto at = clock_();
    // Within the recheck time a settled answer is returned without touching the disk.
    if (stamped_ && settled_ && key == stampedKey_ && at - stampedAt_ < recheck_) return found_;
    // Stamped before looking, so a change made while looking is seen next time.
    auto now = stamp(folders);
    if (!stamped_ || !settled_ || key != stampedKey_ || *stamped_ != now) {
        found_ = find_(folders);
        const auto recent = std::chrono::system_clock::now() - std::chrono::seconds(2);
        const long long recentSeconds = std::chrono::duration_cast<std::chrono::seconds>(recent.time_since_epoch()).count();
        // Two changes close together can leave the same time on a folder, so a stamp counts as
        // settled only once every present folder has been quiet for about two seconds. At 101.5 s
        // the limit is 99, so a folder changed at 100 is unsettled and the next call searches
        // again; at 103 s the limit is 101 and it passes.
        settled_ = std::ranges::all_of(now, [&](const FolderStamp& folder) {
            return !folder.present || folder.modifiedSeconds < recentSeconds;
        });
    }
    // Reached with unchanged stamps too, which restarts the recheck time without a new search.
    stamped_ = std::move(now);
    stampedKey_ = std::move(key);
    stampedAt_ = at;
    return found_;
}

}  // namespace vantry
