#pragma once

#include "platform/PlaceFitness.h"

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// Protected folders as the file system knows them (device and inode), so
// whoever holds a folder or an item open can tell it is one, whatever link
// or bind mount led there. The removal's rules fill it once; a descent reads
// it at the folders it holds. Immutable once shared.
class ProtectedIdentities {
public:
    struct Match {
        std::string name;    // the protected folder's last component
        bool below = false;  // the item lies inside it, rather than being it
        friend bool operator==(const Match&, const Match&) = default;
    };

    // Protects the folder with this identity: at or below it when `below`,
    // else only itself. When one folder is both, below wins. A browser
    // profile folder passes `profile`, whose own caches still go.
    void protect(dev_t device, ino_t inode, std::string path, std::string name, bool below,
                 const ProtectedHomeFolder* profile);

    // Marks the folder with this identity as a user folder (Documents ...):
    // what lies inside it goes only when the user chose it there.
    void protectPersonal(dev_t device, ino_t inode, std::string path, std::string name);

    // A folder on the way to an item that is a user folder, by identity.
    std::optional<Match> matchPersonal(dev_t device, ino_t inode) const;

    // A folder a descent passes on its way to an item (`rest` is the path
    // from it to the item): refused when it is protected at or below.
    std::optional<Match> matchFolderOnTheWay(dev_t device, ino_t inode, std::string_view rest) const;
    // The item itself: refused when it is any protected folder.
    std::optional<Match> matchItem(dev_t device, ino_t inode) const;
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string path;
        std::string name;
        bool below = false;
        std::optional<ProtectedHomeFolder> profile;
        bool personal = false;
    };
    std::map<std::pair<dev_t, ino_t>, Entry> entries_;
};

}  // namespace vantry
