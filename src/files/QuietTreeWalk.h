#pragma once

#include "platform/FileStatus.h"

#include <functional>
#include <stop_token>
#include <string>

namespace vantry {

// Every object below a folder, depth first in listing order, as its status:
// links read as themselves and never followed, nothing on another file
// system or below a mount point. Each folder is opened relative to the one
// that listed it, only while it is still that object, and without moving its
// access time where the user owns it (FolderReader), so the walk leaves no
// trace for a later look to read as use.
class QuietTreeWalk {
public:
    // What a walk visits: the object's path and status. Answering false
    // ends the walk there.
    using Visit = std::function<bool(const std::string& path, const FileStatus& status)>;

    struct Result {
        bool opened = false;  // the folder itself could be read
        int unreadable = 0;   // folders below that could not be listed, or entries not read
        bool stopped = false;
    };

    static Result walk(const std::string& folder, const Visit& visit, std::stop_token stop = {});
};

}  // namespace vantry
