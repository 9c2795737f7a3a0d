#pragma once

#include "platform/Places.h"
#include "support/SentinelGit.h"
#include "support/TestEnvironment.h"

#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// A home of the kind people keep, built for a removal to be proved on: its
// personal folders, keys, settings and project hold sentinel files whose
// digests are taken as they are written, and around them lie the caches,
// links, mounts, Trash layouts, git shapes and odd names a removal must get
// through. What a removal may take is decided from the layout alone; what it
// took is read back from the files. Built on a tmpfs of its own in a private
// mount namespace (runWithPrivateMounts), which every mount of the home lies
// on and which goes with it.
namespace vantry::test {

struct HomeShape {
    // Where ~/.cache leads, or what $XDG_CACHE_HOME names.
    enum class CacheBase {
        plain,                     // ~/.cache, a folder
        hiddenLink,                // ~/.cache -> ~/.cache-real
        linkIntoDocuments,         // ~/.cache -> ~/Documents/cache
        variableIsHome,            // XDG_CACHE_HOME=~
        variableIsLocal,           // XDG_CACHE_HOME=~/.local
        variableIsProjects,        // XDG_CACHE_HOME=~/Projects
        variableInDocuments,       // XDG_CACHE_HOME=~/Documents/cache-stuff
        variableLinkIntoDocuments  // XDG_CACHE_HOME=~/.cachelink -> ~/Documents/stuff
    };
    enum class TrashShape {
        plain,
        filesLinkToDocuments,  // Trash/files -> ~/Documents
        trashLinkToDocuments,  // Trash -> ~/Documents, which has files/ and info/ of its own
        entryLinkToDocuments,  // Trash/files/docs -> ~/Documents, with its info file
        infoLinkToDocument     // Trash/info/old.txt.trashinfo -> ~/Documents/report.txt
    };

    CacheBase cacheBase = CacheBase::plain;
    TrashShape trash = TrashShape::plain;
    GitShape git = GitShape::none;
    bool localizedFolders = false;     // user-dirs.dirs: Filme, Téléchargements
    bool dataHomeInDocuments = false;  // XDG_DATA_HOME=~/Documents: the Trash is ~/Documents/Trash
    bool docsLink = false;             // ~/.cache/docs -> ~/Documents/thesis
    bool sshLink = false;              // ~/.cache/sshlink -> ~/.ssh
    bool fileLinkToDocument = false;   // ~/.cache/app-a/ref -> ~/Documents/report.txt
    bool cacheItemLinkToDocuments = false;  // ~/.cache/app-b2 -> ~/Documents
    bool hardLinks = false;            // ~/.cache/app-a/{key,doc}.hard: second names of a key and a document
    bool bindWorkIntoCache = false;    // ~/Documents/work bound at ~/.cache/app-a/sub
    bool bindSshDeep = false;          // ~/.ssh bound at ~/.cache/app-c/in/k
    bool bindKeyrings = false;         // ~/.local/share/keyrings bound at ~/.cache/bound
    bool tmpfsTool = false;            // a tmpfs at ~/.cache/tool
    bool overlayOnDocuments = false;   // an overlay at ~/.cache/ov whose lower layer is ~/Documents/work
    bool cacheIsTmpfs = false;         // ~/.cache itself a tmpfs
    bool mediaDisk = false;            // a disk at <root>/media/ada/USB with Trash folders
    bool runMediaDisk = false;         // the same at <root>/run/media/ada/USB
    bool oddNames = false;             // newlines and non-UTF-8 bytes in names; a tab and an escape in the Trash
    // Snaps' data: ~/snap/notes with what the snap saved (revision x1, the
    // `current` link to it, its caches), ~/snap/firefox holding a browser
    // profile, and a flatpak of the same name, ~/.var/app/org.example.Notes.
    bool snapApps = false;
    bool userFilesInCache = false;     // letter.pdf and Notes.PDF in ~/.cache/com.example.oldnotes
    bool hardLinkedInstaller = false;  // ~/Downloads/tool.deb, a second name of ~/Documents/tool-copy.deb
    bool longChain = false;            // 80 folders of 61-byte names in ~/.cache/deep

    // ~/.cache is a folder of the home's own (or a link to a hidden one),
    // not a place in the user's documents.
    bool cacheIsOwnFolder() const;
    std::string described() const;
};

// The flatpak whose sandbox ~/.var/app/<id> the home holds.
inline constexpr const char* kSandboxedApp = "org.example.Tiny";
// With snapApps: the snap and the flatpak of one name, and the snap that
// keeps a browser's profiles, as ~/snap/<name> and ~/.var/app/<id>.
inline constexpr const char* kSnapApp = "notes";
inline constexpr const char* kFlatpakNamesake = "org.example.Notes";
inline constexpr const char* kBrowserSnap = "firefox";

// The folders of the long chain in ~/.cache/deep: 80 names of 61 bytes.
std::vector<std::string> longChainNames();

class SentinelHome {
public:
    // A directory entry as the file system knows it: the folder's device
    // and inode and the name in it. A bind mount shows the same entries; a
    // hard link is another entry.
    using Entry = std::tuple<dev_t, ino_t, std::string>;

    struct Sentinel {
        std::string path;    // where it lies now
        std::string digest;  // SHA-256 of the bytes written, hex
        Entry entry;
    };

    // Builds the home; `problem` says what could not be made (a mount the
    // namespace refused), and nothing else is then to be trusted.
    explicit SentinelHome(const HomeShape& shape);
    ~SentinelHome();
    SentinelHome(const SentinelHome&) = delete;
    SentinelHome& operator=(const SentinelHome&) = delete;

    const HomeShape shape;
    TempFolder folder;
    std::string top;        // the tmpfs everything lies on
    std::string home;       // <top>/homes/ada
    std::string root;       // <top>/root, the system root
    std::string cacheReal;  // the folder ~/.cache leads to
    std::string dataBase;   // ~/.local/share, or ~/Documents
    std::string project;    // ~/Projects/app
    std::string mediaTop;   // <root>/media/ada/USB when mounted
    std::string runMediaTop;
    std::string problem;

    // The place table's sources: the home, the system root, the recorded
    // mount table and the base variables the shape sets.
    Places::Sources sources() const;
    // Writes the mount table the place table reads: "/" and the mounts of
    // this home, as the namespace has them now.
    void recordMounts() const;
    // Points $HOME and the XDG variables at this home for the process.
    void pointEnvironment() const;

    const std::vector<Sentinel>& sentinels() const { return sentinels_; }
    // A sentinel folder moved from `from` to `to` (outside a removal): the
    // sentinels below it are looked for there, and the listings are taken again.
    void relocate(const std::string& from, const std::string& to);
    void retakeListings();
    // Takes the home as it is now for the acts that follow: the sentinels
    // still there, their digests and the listings read again.
    void settle();

    // What a removal of the object the spelling names would take: the
    // sentinels among its entries, every folder followed but the last name
    // kept (a trailing "/" follows it too), and for a folder its real place
    // followed by "/" (all below it). Through a link it takes nothing;
    // nothing when it is or holds a kept folder.
    std::set<std::string> sentinelsTaken(const std::string& spelling) const;
    // Whether the object (or where it leads, when it is a link) is or holds
    // a sentinel of a personal folder or a key, or such a folder itself:
    // what the guard must refuse.
    bool reachesWhatIsGuarded(const std::string& spelling) const;
    // Whether the path lies in a personal folder or a folder of keys.
    bool isGuarded(const std::string& path) const;

    // Every sentinel not in `mayGo` (paths, or folders ending in "/" for all
    // below them) present and byte-identical, and no kept folder's listing
    // changed but by what may go: "" then, else one line per change.
    std::string changes(const std::set<std::string>& mayGo = {}) const;

    // The kept folders: personal folders, keys, settings, the project.
    const std::vector<std::string>& keptFolders() const { return keptFolders_; }

    // Files the user wrote that lie in a cache (userFilesInCache), with their
    // digests: a clean may move them to the Trash, never delete them.
    const std::vector<Sentinel>& userFilesInCache() const { return userFilesInCache_; }
    // Each of them still in its place or, byte for byte, in the Trash's
    // files/: "" then, else one line per file lost for good.
    std::string lostUserFiles() const;

private:
    void build();
    void buildCaches(const std::string& caches);
    void buildTrash();
    void buildDisk(const std::string& top);
    void buildSnaps();
    void age(const std::string& tree);
    void mountAround(const std::string& caches);
    void write(const std::string& path, const std::string& contents);
    void link(const std::string& path, const std::string& target);
    void mountOrNote(bool made, const std::string& what);
    void registerKept();

    std::vector<Sentinel> sentinels_;
    std::vector<std::string> keptFolders_;
    std::map<std::string, std::set<std::string>> listings_;
    std::vector<std::string> excludedFromListings_;
    std::set<std::pair<dev_t, ino_t>> keptIdentities_;
    std::vector<std::string> guardedFolders_;
    std::set<std::pair<dev_t, ino_t>> guardedIdentities_;
    std::vector<std::string> extraSentinels_;  // kept outside the kept folders (another user's Trash items)
    std::vector<Sentinel> userFilesInCache_;
    bool mounted_ = false;
};

}  // namespace vantry::test
