#pragma once

#include <string>

namespace vantry {

// A file operation the system refused or failed: the errno it gave, sorted
// into the few kinds callers tell apart, with a sentence for the user. The one
// errno mapping of the app:
//   ENOENT         -> noSuchFile
//   EACCES, EPERM  -> noWritePermission (what only an administrator can do)
//   EROFS          -> readOnlyVolume
//   anything else  -> unknown
struct FileWriteError {
    enum class Kind { noSuchFile, noWritePermission, readOnlyVolume, unknown };

    Kind kind = Kind::unknown;
    int code = 0;             // the errno; 0 when the system gave none
    std::string path;         // the item concerned
    std::string description;  // replaces the system's description when set

    static FileWriteError fromErrno(int error, std::string path);
    // A failure the system did not report as an errno.
    static FileWriteError described(std::string path, std::string description, int error = 0);

    static Kind kindOf(int error);

    bool isNoWritePermission() const { return kind == Kind::noWritePermission; }

    // The system's description of the errno (strerror), or `description`:
    // for the log and "Details", never a sentence of its own.
    std::string systemDescription() const;
    // Why it failed, in words for the middle of a sentence, never the
    // system's own text: "a mount point lies inside it, so nothing past it
    // was removed" (EXDEV), "it is in use" (EBUSY, ETXTBSY), "the disk is
    // full" (ENOSPC), "the disk could not be read" (EIO), "something was
    // added to it while it was being removed" (ENOTEMPTY), …; "" when
    // `description` says it.
    std::string cause() const;
    // A plain sentence naming the item by its last component.
    std::string userMessage() const;

    friend bool operator==(const FileWriteError&, const FileWriteError&) = default;
};

}  // namespace vantry
