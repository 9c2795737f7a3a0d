#pragma once

#include "base/Dates.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class PreferenceDomain;

// When each app (by bundle path) was last in front, and which one is now.
struct AppActivationLog {
    static constexpr const char* kStoreKey = "vantry.apps.lastInFront";
    static constexpr const char* kBackupKey = "vantry.apps.lastInFront.backup";
    static constexpr std::size_t kCapacity = 500;

    std::map<std::string, Date> lastInFront;
    std::optional<std::string> frontmost;  // never stored

    friend bool operator==(const AppActivationLog&, const AppActivationLog&) = default;

    // The app that loses the front is stamped with the moment it lost it.
    void note(const std::string& path, Date time);
    // The front went to a window that is no app's, or to none: the app that
    // held it is stamped with that moment and nothing is in front.
    void noteNoAppInFront(Date time);
    // Keeps the newest kCapacity entries.
    void trim();

    // {"lastInFront":{path: seconds since 2001}}, compact.
    std::string encode() const;
    // Nothing unless the whole document has that shape.
    static std::optional<AppActivationLog> decode(std::string_view bytes);

    // An undecodable stored value gives an empty log; its bytes are kept
    // under the backup key unless an earlier failure already kept some.
    static AppActivationLog load(PreferenceDomain& defaults);
    void save(PreferenceDomain& defaults) const;
};

}  // namespace vantry
