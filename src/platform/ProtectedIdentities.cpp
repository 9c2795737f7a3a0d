#include "platform/ProtectedIdentities.h"

#include "platform/Places.h"

namespace vantry {

void ProtectedIdentities::protect(dev_t device, ino_t inode, std::string path, std::string name, bool below,
                                  const ProtectedHomeFolder* profile) {
    auto& known = entries_[{device, inode}];
    if (!known.path.empty() && (known.below || !below)) return;
    known = Entry{std::move(path), std::move(name), below,
                  profile ? std::optional<ProtectedHomeFolder>(*profile) : std::nullopt, known.personal};
}

void ProtectedIdentities::protectPersonal(dev_t device, ino_t inode, std::string path, std::string name) {
    auto& known = entries_[{device, inode}];
    if (known.path.empty()) {
        known.path = std::move(path);
        known.name = std::move(name);
    }
    known.personal = true;
}

std::optional<ProtectedIdentities::Match> ProtectedIdentities::matchPersonal(dev_t device, ino_t inode) const {
    auto found = entries_.find({device, inode});
    if (found == entries_.end() || !found->second.personal) return std::nullopt;
    return Match{found->second.name, true};
}

std::optional<ProtectedIdentities::Match> ProtectedIdentities::matchFolderOnTheWay(dev_t device, ino_t inode,
                                                                                    std::string_view rest) const {
    auto found = entries_.find({device, inode});
    if (found == entries_.end() || !found->second.below) return std::nullopt;
    const auto& entry = found->second;
    // /run does not cover the files on a removable volume below /run/media.
    if (liesOnRemovableVolume(entry.path, entry.path + "/" + std::string(rest))) return std::nullopt;
    if (entry.profile && entry.profile->isProfileCache(entry.path + "/" + std::string(rest))) return std::nullopt;
    return Match{entry.name, true};
}

std::optional<ProtectedIdentities::Match> ProtectedIdentities::matchItem(dev_t device, ino_t inode) const {
    auto found = entries_.find({device, inode});
    if (found == entries_.end()) return std::nullopt;
    return Match{found->second.name, false};
}

}  // namespace vantry
