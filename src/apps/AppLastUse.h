#pragma once

#include "base/Dates.h"
#include "platform/MountTable.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// An app's last use as this computer knows it: a date, no use at all, or
// nothing to tell (unmeasured) — never a guess from a file some other
// process read.
struct AppUse {
    std::optional<Date> lastUsed;
    bool measured = false;

    friend bool operator==(const AppUse&, const AppUse&) = default;
};

// Where an app's last use is read from, in this order: the desktop's own
// record of launches (GNOME Shell's application state, KDE's activity
// store, both read only), the app's own activation log, and only where the
// executable's mount records access times strictly (strictatime) its access
// time. A relatime mount moves an access time whenever anything reads the
// file, so there it tells nothing.
class AppLastUse {
public:
    struct Sources {
        std::string gnomeApplicationState;  // $XDG_DATA_HOME/gnome-shell/application_state
        std::string kdeActivityStore;       // $XDG_DATA_HOME/kactivitymanagerd/resources/database
        std::string mountTableRoot;         // "" for this process's table
        Date now{};

        static Sources current();
    };

    // Reads the desktop's records and the mount table once.
    explicit AppLastUse(const Sources& sources);

    // The use of one app by its desktop id ("" for none, ".desktop" optional),
    // its executable ("" for none) and the date its activation log holds.
    AppUse of(std::string_view desktopId, const std::string& executable, std::optional<Date> logged) const;

    // Whether a desktop record was there to read: then an app it does not
    // name was never launched through the desktop.
    bool desktopRecordPresent() const { return recordPresent_; }
    const std::map<std::string, Date>& desktopLaunches() const { return launches_; }

    // Desktop id without ".desktop" -> the last time GNOME Shell saw it in
    // use ("last-seen", seconds since 1970). Nothing when the text is not
    // the whole document (not XML, cut short). Dates after `now` are left out.
    static std::optional<std::map<std::string, Date>> parseApplicationState(std::string_view xml, Date now);
    static std::optional<std::map<std::string, Date>> readApplicationState(const std::string& path, Date now);
    // The same from the activity store's scores of "applications:" resources,
    // opened read-only and immutable so a writer's lock never blocks it.
    // Nothing when the file is missing or not of that schema.
    static std::optional<std::map<std::string, Date>> readActivityStore(const std::string& path, Date now);

    // Whether the mount holding the path records every access (neither
    // noatime nor relatime); false when no mount holds it.
    static bool recordsAccessStrictly(const std::string& path, const std::vector<MountEntry>& mounts);

private:
    bool recordPresent_ = false;
    std::map<std::string, Date> launches_;
    std::vector<MountEntry> mounts_;
};

// When each executable was last started, by its access time: known only when
// its mount records access times strictly and it was read after it was last
// written (links followed to the file itself). Executables never started
// since they were written, unreadable ones and those on other mounts are
// left out.
std::map<std::string, Date> executableLastUse(const std::vector<std::string>& executables,
                                              const std::vector<MountEntry>& mounts = MountTable::read());

}  // namespace vantry
