#pragma once

#include <optional>
#include <string>

namespace vantry {

// Why a place could not be read, said once for every page: whose folder it
// is and the command that mends it. On Linux a read fails because of an
// owner or a mode, never for want of a grant in some settings pane.
struct ReadFailure {
    std::string path;                  // the place that refused, as it was asked for
    int error = 0;                     // errno of the failed read
    std::optional<std::string> owner;  // its owner's account name when that is not the reader

    friend bool operator==(const ReadFailure&, const ReadFailure&) = default;

    // Reads the owner of `path` (lstat, then the password database; a uid
    // with no name reads as its number). The reader's own folders have none.
    static ReadFailure at(const std::string& path, int error);

    // "<what> can't be read: ~/.local/share/Trash/files belongs to root. Run
    // `sudo chown -R ada ~/.local/share/Trash/files` to make it yours again."
    // A folder of the reader's own with its mode shut says so and gives the
    // chmod; any other error says what the system answered. `what` begins
    // the sentence ("The Trash", "Part of this"). The home reads as "~".
    std::string sentence(const std::string& what) const;
};

}  // namespace vantry
