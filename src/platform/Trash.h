#pragma once

#include "platform/FileWriteError.h"

#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class Places;

// Moving an item to the Trash, as the freedesktop rules lay the Trash out:
// the item goes to <trash>/files/<name> and a <trash>/info/<name>.trashinfo
// records where it came from and when. The info file is created first (with
// O_EXCL, so two movers never share a name) and the item is then renamed
// into place without replacing anything; a name already taken gets a
// numbered one ("report.2.pdf").
//
// Which Trash: the home Trash ($XDG_DATA_HOME/Trash) for the file system the
// home Trash is on, with Path= the item's absolute path; on any other disk
// <top>/.Trash/<uid> when the administrator made <top>/.Trash (a real folder
// with the sticky bit), else <top>/.Trash-<uid>, with Path= relative to the
// disk's top; a per-user folder that another user owns or others may write
// to is not used. A disk with no usable Trash is a failure with a sentence; the
// item is never removed some other way.
class Trash {
public:
    struct Placement {
        std::string trashFolder;  // the Trash used (holding files/ and info/)
        std::string name;         // the item's name in files/

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // Moves the entry `name` of the open folder `parent`, which the caller
    // reached safely; `path` is the item's absolute path as the user knows it.
    // A missing item fails as noSuchFile.
    static std::expected<Placement, FileWriteError> moveEntry(int parent, const std::string& name, const std::string& path,
                                                         const Places& places);

    // Path= of an info file: every byte but unreserved ones and "/" as %XX.
    static std::string percentEncoded(std::string_view path);

    // The info file that describes an item lying directly in a Trash's
    // files/ folder: "<trash>/files/<name>" -> "<trash>/info/<name>.trashinfo",
    // where <trash> is named as the rules name a Trash ("Trash", ".Trash-<uid>",
    // or "<uid>" inside ".Trash") and holds a real info/ folder. Nothing for
    // any other path, deeper items of the Trash included.
    static std::optional<std::string> infoFileOf(std::string_view itemPath);
    // The info/ folder beside a Trash's files/ folder, named and shaped as
    // `infoFileOf` asks; nothing for any other folder.
    static std::optional<std::string> infoFolderOf(std::string_view itemsFolder);

    // A Trash entry as a whole: the item in files/ and its info file. Either
    // may be missing; the entry still goes whole.
    struct Entry {
        std::string item;      // <trash>/files/<name>
        std::string infoFile;  // <trash>/info/<name>.trashinfo

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // The entry any path inside a Trash belongs to: the item itself or
    // anything below it, or the item's info file, in a Trash named and
    // shaped as `infoFileOf` asks. Nothing for the Trash's own folders or any
    // other path.
    static std::optional<Entry> entryOf(std::string_view path);

    // Of Trash folders that may reach one folder twice (~/.Trash made a link
    // to the freedesktop Trash's files/, a disk mounted at two places), the
    // positions of those to list and empty, in order: each folder once by
    // device and inode, never through a link to a folder listed plainly (the
    // funnel refuses a path through one). A folder that cannot be read stays.
    static std::vector<std::size_t> distinctFolders(const std::vector<std::string>& folders);

    // The sentence of a disk without a Trash.
    static std::string noTrashSentence(const std::string& path);

    // The symbolic link a Trash's items folder is or lies behind, if any:
    // the files/ folder itself, the Trash folder holding it, and the shared
    // .Trash holding a disk's <uid> folder. What such a Trash shows is some
    // other folder's contents, so it is never emptied or counted.
    static std::optional<std::string> linkOnTheWay(const std::string& itemsFolder);
    // The sentence of a Trash left alone for that; `shown` is its folder as
    // the user reads it (~/.local/share/Trash).
    static std::string linkedTrashSentence(const std::string& shown);

    // Whether a disk's per-user Trash folder (<top>/.Trash/<uid> or
    // <top>/.Trash-<uid>) is this user's, as the freedesktop rules ask before
    // it is read, emptied or moved into: a real folder (no link), owned by
    // the user, writable by nobody else.
    enum class DiskTrashCheck { usable, missing, notAFolder, notTheUsers, writableByOthers };
    static DiskTrashCheck checkDiskTrash(const std::string& folder, uid_t uid);
    // Usable; a folder that exists and fails the check is logged.
    static bool isUsableDiskTrash(const std::string& folder, uid_t uid);

    // The folders whose entries are this user's Trash items on the disk whose
    // top is `top`: <top>/.Trash/<uid>/files when <top>/.Trash is a real
    // folder with the sticky bit, then <top>/.Trash-<uid>/files, each only
    // when its per-user folder passes the check. What lies loose in the
    // shared .Trash, or in another user's folder, is nobody's Trash item. A
    // folder that exists and fails the check is logged and left out.
    static std::vector<std::string> diskTrashItemFolders(const std::string& top, uid_t uid);
    // The items folders of this user's Trash on the disk whose top is `top`
    // that lie behind a symbolic link (<top>/.Trash-<uid>, <top>/.Trash or
    // <top>/.Trash/<uid> a link): what they show is another folder's, so an
    // emptying leaves each alone and says so (linkOnTheWay names the link).
    static std::vector<std::string> linkedDiskTrashItemFolders(const std::string& top, uid_t uid);
};

}  // namespace vantry
