#pragma once

#include "files/DeletionGuard.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"
#include "platform/ProtectedIdentities.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantry {

// What no removal takes, whoever found or chose the item: the last line of
// the removal funnel, and of what is handed to the privileged helper. It is
// made once from the deletion guard's lists for one place table (those cost
// tens of milliseconds to build) and then matches a path in microseconds on
// its text alone, the mount table aside (which the place table keeps):
//   - at or below: what the guard always protects (the system's trees,
//     ~/.ssh, ~/.gnupg, the keyrings, Keychains, Mail...), except that /run
//     does not cover the files on a removable volume below /run/media;
//   - the folder itself: what the guard expects to exist (the home and its
//     standard and XDG folders, and every folder above the home), the
//     personal folders, and every Trash folder (the home Trash and its
//     files/ and info/; on each disk .Trash, .Trash/<uid>, .Trash-<uid> and
//     their files/ and info/), whose items may go while the folders stay.
// Letter case and Unicode composition are ignored, as the guard ignores them.
// Links are not followed: the funnel never removes through one.
class ProtectedPlaces {
public:
    struct Match {
        std::string name;  // the protected folder's last component ("the system" for "/")
        bool below = false;  // the path lies inside it, rather than being it
    };

    static std::shared_ptr<const ProtectedPlaces> build(const Places& places);
    static std::shared_ptr<const ProtectedPlaces> build(const DeletionGuard::Lists& lists);

    // The protected place an absolute, standardised path is or lies in.
    std::optional<Match> match(std::string_view path) const;

    // The user folder (the personal folders and every folder user-dirs.dirs
    // names) an absolute, standardised path lies in, below it; by text, its
    // letter case ignored. The folders themselves are `match`'s. The same by
    // identity is `identities()->matchPersonal`.
    std::optional<Match> personalFolder(std::string_view path) const;

    // The same by identity (device and inode), for what a descent has open,
    // so a link or bind mount of a protected folder is refused as the folder:
    //   - a folder on the way to an item: refused when it is a folder
    //     protected at or below (a browser profile's own caches still go);
    //   - the item itself: refused when it is any protected folder, the
    //     folders that only may not go themselves (the home's standard
    //     folders, the personal folders, the Trash folders) included.
    // A Trash's items keep their exception: its folders refuse only themselves.
    // None when no protected folder exists.
    const std::shared_ptr<const ProtectedIdentities>& identities() const { return identities_; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Names = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;  // folded path -> name

    std::shared_ptr<const Places> places_;
    std::string uid_;
    Names itself_;
    Names below_;
    Names personal_;
    std::unordered_map<std::string, const ProtectedHomeFolder*, TextHash, std::equal_to<>> profiles_;
    std::vector<ProtectedHomeFolder> profileFolders_;  // fixed once built: the maps point into it
    std::shared_ptr<const ProtectedIdentities> identities_;
};

}  // namespace vantry
