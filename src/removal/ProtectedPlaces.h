#pragma once

#include "files/DeletionGuard.h"
#include "platform/Places.h"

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
};

}  // namespace vantry
