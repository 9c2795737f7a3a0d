#include "support/SentinelHome.h"

#include "support/SentinelFiles.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantry::test {

namespace homeFs = std::filesystem;

namespace sentinelHomeParts {

// A path as a failure shows it: control bytes and bytes past ASCII escaped.
std::string shown(const std::string& path) {
    std::string text;
    static const char* hex = "0123456789abcdef";
    for (unsigned char c : path) {
        if (c < 0x20 || c >= 0x7f) {
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

constexpr const char* kPersonalFolders[] = {"Desktop", "Documents", "Downloads", "Music",
                                            "Pictures", "Public", "Templates"};
constexpr const char* kKeyFolders[] = {".ssh", ".gnupg", ".local/share/keyrings", ".password-store", ".local/bin"};

}  // namespace sentinelHomeParts

SentinelHome::SentinelHome(const HomeShape& drawn) : shape(drawn) {
    char real[PATH_MAX];
    top = ::realpath(folder.path().c_str(), real) ? std::string(real) : folder.path();
    if (::mount("vantry-home", top.c_str(), "tmpfs", 0, "size=64m,mode=0755") != 0) {
        problem = "no tmpfs for the home: " + std::string(std::strerror(errno));
        return;
    }
    mounted_ = true;
    build();
}

SentinelHome::~SentinelHome() {
    if (mounted_) ::umount2(top.c_str(), MNT_DETACH);
}

void SentinelHome::write(const std::string& path, const std::string& contents) {
    std::error_code error;
    homeFs::create_directories(homeFs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << contents;
    if (!out) problem += "could not write " + sentinelHomeParts::shown(path) + "\n";
}

void SentinelHome::link(const std::string& path, const std::string& target) {
    std::error_code error;
    homeFs::create_directories(homeFs::path(path).parent_path(), error);
    if (::symlink(target.c_str(), path.c_str()) != 0) problem += "could not link " + sentinelHomeParts::shown(path) + "\n";
}

void SentinelHome::mountOrNote(bool made, const std::string& what) {
    if (!made) problem += "could not mount " + what + ": " + std::strerror(errno) + "\n";
}

void SentinelHome::build() {
    home = top + "/homes/ada";
    root = top + "/root";
    for (const char* shared : {"/tmp", "/var/tmp", "/var/cache"}) homeFs::create_directories(root + shared);
    dataBase = shape.dataHomeInDocuments ? home + "/Documents" : home + "/.local/share";
    project = home + "/Projects/app";

    // What people keep. Every file in these folders is a sentinel.
    for (const char* personal : sentinelHomeParts::kPersonalFolders) homeFs::create_directories(home + "/" + personal);
    homeFs::create_directories(home + "/Videos");
    const std::string docs = home + "/Documents";
    write(home + "/Desktop/todo.txt", "call the bank\n");
    write(docs + "/report.txt", "quarterly report\n");
    for (const char* name : {"ch1.tex", "blob", "data", "in/x"}) write(docs + "/thesis/" + name, "thesis " + std::string(name));
    write(docs + "/work/notes.md", "# notes\n");
    write(docs + "/work/data.bin", std::string(5000, 'w'));
    // Names the caches have too, so a swap that leads a cache into the
    // documents finds something there.
    for (const char* name : {"blob", "in/x", "sub/file", "data", "app-a/blob", "app-a/in/x", "app/sub/file", "app-b/data"}) {
        write(docs + "/" + name, "document " + std::string(name));
    }
    write(home + "/Downloads/old", "an old download I still want\n");
    write(home + "/Downloads/setup.bin", std::string(3000, 's'));
    write(home + "/Music/song.ogg", "ogg");
    write(home + "/Pictures/cat.jpg", "jpg");
    write(home + "/Videos/clip.mkv", "mkv");
    write(home + "/Public/shared.txt", "shared");
    write(home + "/Templates/letter.odt", "odt");
    // As xdg-user-dirs writes it, every folder named.
    std::string userDirs =
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME/Public\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    if (!shape.localizedFolders) {
        userDirs += "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n";
    } else {
        userDirs += "XDG_DOWNLOAD_DIR=\"$HOME/T\xc3\xa9l\xc3\xa9" "chargements\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n";
        write(home + "/Filme/urlaub.mkv", "holiday");
        write(home + "/T\xc3\xa9l\xc3\xa9" "chargements/facture.pdf", "invoice");
    }
    if (shape.oddNames) {
        write(docs + "/notes\n.txt", "a newline in my name");
        write(docs + "/r\xe9sum\xe9.txt", "latin-1 name");
    }
    if (shape.hardLinkedInstaller) {
        write(docs + "/tool-copy.deb", std::string(200000, 'd'));
        if (::link((docs + "/tool-copy.deb").c_str(), (home + "/Downloads/tool.deb").c_str()) != 0) {
            problem += "could not make ~/Downloads/tool.deb\n";
        }
    }
    if (shape.snapApps) buildSnaps();
    write(home + "/.config/user-dirs.dirs", userDirs);
    write(home + "/.ssh/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----\nada\n");
    write(home + "/.ssh/id_ed25519.pub", "ssh-ed25519 AAAA ada\n");
    write(home + "/.gnupg/pubring.kbx", "ring");
    write(home + "/.local/share/keyrings/login.keyring", "secrets");
    write(home + "/.password-store/bank.gpg", "pin");
    write(home + "/.local/bin/tool", "#!/bin/sh\n");
    write(home + "/.config/gtk-3.0/settings.ini", "[Settings]\n");
    write(home + "/.config/dconf/user", "dconf");
    write(home + "/.config/autostart/mail.desktop", "[Desktop Entry]\n");
    // A flatpak's whole sandbox: its settings and data, which only its own
    // leftovers, ticked, take.
    write(home + "/.var/app/" + kSandboxedApp + "/config/settings.ini", "[Window]\nwidth=900\n");
    write(home + "/.var/app/" + kSandboxedApp + "/data/notes.db", std::string(3000, 'n'));
    homeFs::create_directories(project);
    if (auto failed = makeGitShape(shape.git, project, top + "/remotes/app.git"); !failed.empty()) {
        problem += failed + "\n";
    }

    // Where the caches are.
    using B = HomeShape::CacheBase;
    switch (shape.cacheBase) {
        case B::hiddenLink:
            cacheReal = home + "/.cache-real";
            homeFs::create_directories(cacheReal);
            link(home + "/.cache", ".cache-real");
            break;
        case B::linkIntoDocuments:
            cacheReal = docs + "/cache";
            homeFs::create_directories(cacheReal);
            link(home + "/.cache", "Documents/cache");
            break;
        default:
            cacheReal = home + "/.cache";
            homeFs::create_directories(cacheReal);
            break;
    }
    if (shape.cacheBase == B::variableInDocuments) write(docs + "/cache-stuff/tool/index", "mine");
    if (shape.cacheBase == B::variableLinkIntoDocuments) {
        write(docs + "/stuff/tool/index", "mine");
        link(home + "/.cachelink", docs + "/stuff");
    }
    if (shape.cacheIsTmpfs && shape.cacheIsOwnFolder()) {
        mountOrNote(::mount("vantry-cache", cacheReal.c_str(), "tmpfs", 0, "size=16m") == 0, "~/.cache");
    }
    buildCaches(cacheReal);
    buildTrash();
    if (shape.mediaDisk) buildDisk(root + "/media/ada/USB");
    if (shape.runMediaDisk) buildDisk(root + "/run/media/ada/USB");
    registerKept();
    if (shape.cacheIsOwnFolder()) mountAround(cacheReal);
    recordMounts();
}

void SentinelHome::buildCaches(const std::string& caches) {
    write(caches + "/app-a/blob", std::string(4096, 'a'));
    write(caches + "/app-a/in/x", "x");
    homeFs::create_directories(caches + "/app-a/sub");
    write(caches + "/app/sub/file", "cache file");
    write(caches + "/app-b/data", "data");
    write(caches + "/google-chrome/Default/Cache/data_0", std::string(2048, 'c'));
    write(caches + "/thumbnails/normal/a.png", "png");
    if (shape.userFilesInCache) {
        write(caches + "/com.example.oldnotes/cache.bin", std::string(3000, 'c'));
        for (const char* name : {"letter.pdf", "Notes.PDF"}) {
            const std::string path = caches + "/com.example.oldnotes/" + name;
            const std::string bytes = std::string("%PDF-1.4 ") + name;
            write(path, bytes);
            userFilesInCache_.push_back({path, sha256(bytes), {}});
        }
        age(caches + "/com.example.oldnotes");
    }
    if (!shape.cacheIsOwnFolder()) return;
    const std::string docs = home + "/Documents";
    if (shape.docsLink) link(caches + "/docs", docs + "/thesis");
    if (shape.sshLink) link(caches + "/sshlink", home + "/.ssh");
    if (shape.fileLinkToDocument) link(caches + "/app-a/ref", docs + "/report.txt");
    if (shape.cacheItemLinkToDocuments) link(caches + "/app-b2", docs);
    if (shape.hardLinks && !shape.cacheIsTmpfs) {
        if (::link((home + "/.ssh/id_ed25519").c_str(), (caches + "/app-a/key.hard").c_str()) != 0 ||
            ::link((docs + "/report.txt").c_str(), (caches + "/app-a/doc.hard").c_str()) != 0) {
            problem += "could not make the hard links\n";
        }
    }
    if (shape.oddNames) {
        write(caches + "/x\n/f", "newline");
        write(caches + "/..\n/f", "dots and a newline");
        write(caches + "/caf\xe9/f", "latin-1");
    }
    if (shape.longChain) {
        homeFs::create_directories(caches + "/deep");
        if (!writeDeep(caches + "/deep", longChainNames(), "leaf", "deep")) problem += "could not make the long chain\n";
    }
}

void SentinelHome::buildTrash() {
    const std::string trash = dataBase + "/Trash";
    const std::string docs = home + "/Documents";
    const std::string info = "[Trash Info]\nPath=/x/old.txt\nDeletionDate=2020-01-01T00:00:00\n";
    using T = HomeShape::TrashShape;
    if (shape.dataHomeInDocuments) excludedFromListings_.push_back(trash);
    if (shape.trash == T::trashLinkToDocuments) {
        write(docs + "/files/mine.txt", "my own folder named files");
        write(docs + "/info/mine.txt.trashinfo", "my own notes, not Trash info");
        link(trash, docs);
        return;
    }
    if (shape.trash == T::filesLinkToDocuments) {
        write(trash + "/info/old.txt.trashinfo", info);
        link(trash + "/files", docs);
        return;
    }
    write(trash + "/files/old.txt", std::string(8192, 'o'));
    write(trash + "/files/dir/a", "a");
    write(trash + "/info/dir.trashinfo", "[Trash Info]\nPath=/x/dir\nDeletionDate=2020-01-01T00:00:00\n");
    write(trash + "/info/orphan.trashinfo", "[Trash Info]\nPath=/x/orphan\nDeletionDate=2020-01-01T00:00:00\n");
    if (shape.trash == T::infoLinkToDocument) {
        link(trash + "/info/old.txt.trashinfo", docs + "/report.txt");
    } else {
        write(trash + "/info/old.txt.trashinfo", info);
    }
    if (shape.oddNames) {
        // Names the disk holds as well as any: each is Trash like the rest.
        for (const char* name : {"nl\nname", "tab\tname", "esc\x1b[31m", "bad\xff\xfe.txt"}) {
            write(trash + "/files/" + name, std::string("odd ") + name);
            write(trash + "/info/" + name + ".trashinfo",
                  "[Trash Info]\nPath=/x/odd\nDeletionDate=2020-01-01T00:00:00\n");
        }
    }
    if (shape.trash == T::entryLinkToDocuments) {
        link(trash + "/files/docs", docs);
        write(trash + "/info/docs.trashinfo", "[Trash Info]\nPath=/x/docs\nDeletionDate=2020-01-01T00:00:00\n");
    }
}

void SentinelHome::buildDisk(const std::string& disk) {
    homeFs::create_directories(disk);
    if (::mount("vantry-usb", disk.c_str(), "tmpfs", 0, "size=8m") != 0) {
        mountOrNote(false, sentinelHomeParts::shown(disk));
        return;
    }
    (disk.find("/run/media/") != std::string::npos ? runMediaTop : mediaTop) = disk;
    const std::string uid = std::to_string(::getuid());
    write(disk + "/isos/old.iso", std::string(6000, 'i'));
    write(disk + "/Photos/2020/a.jpg", "jpg");
    write(disk + "/.Trash-" + uid + "/files/gone.bin", "gone");
    write(disk + "/.Trash-" + uid + "/info/gone.bin.trashinfo",
          "[Trash Info]\nPath=gone.bin\nDeletionDate=2020-01-01T00:00:00\n");
    ::chmod((disk + "/.Trash-" + uid).c_str(), 0700);
    // Another user's items in the disk's shared Trash: never ours to empty.
    const std::string theirs = disk + "/.Trash/1001";
    write(theirs + "/files/theirs.bin", "their file");
    write(theirs + "/info/theirs.bin.trashinfo", "[Trash Info]\nPath=theirs.bin\nDeletionDate=2020-01-01T00:00:00\n");
    ::chmod((disk + "/.Trash").c_str(), 01777);
    for (const std::string& owned : {theirs, theirs + "/files", theirs + "/info", theirs + "/files/theirs.bin",
                                     theirs + "/info/theirs.bin.trashinfo"}) {
        if (::lchown(owned.c_str(), 1001, 1001) != 0) problem += "could not give " + owned + " to uid 1001\n";
    }
    extraSentinels_.push_back(theirs + "/files/theirs.bin");
    extraSentinels_.push_back(theirs + "/info/theirs.bin.trashinfo");
}

void SentinelHome::buildSnaps() {
    // What a snap saved lives in its revision (its HOME) and common/, beside
    // caches of its own, which a clean may take; `current` names the revision.
    const std::string snap = home + "/snap/" + kSnapApp;
    write(snap + "/x1/Documents/note.txt", "a note the snap saved\n");
    write(snap + "/x1/.config/notes.conf", "[notes]\nfont=serif\n");
    write(snap + "/common/settings.ini", "theme=dark\n");
    write(snap + "/x1/.cache/thumb.bin", std::string(4096, 't'));
    write(snap + "/common/.cache/index", std::string(2048, 'i'));
    link(snap + "/current", "x1");
    excludedFromListings_.push_back(snap + "/x1/.cache");
    excludedFromListings_.push_back(snap + "/common/.cache");
    const std::string profiles = home + "/snap/" + kBrowserSnap + "/common/.mozilla/firefox";
    write(profiles + "/profiles.ini", "[Profile0]\nPath=abcd.default-release\n");
    write(profiles + "/abcd.default-release/places.sqlite", std::string(3000, 'p'));
    write(home + "/.var/app/" + kFlatpakNamesake + "/data/notes.db", std::string(3000, 'f'));
    // Written long ago, so no grace period keeps them from a leftovers look.
    age(home + "/snap");
    age(home + "/.var/app/" + kFlatpakNamesake);
}

// Dates a tree (links themselves, never followed) a little over a year back.
void SentinelHome::age(const std::string& tree) {
    const struct timespec old {::time(nullptr) - 400L * 86400, 0};
    const struct timespec times[2] = {old, old};
    std::error_code error;
    std::vector<std::string> folders;
    for (homeFs::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error)) {
            folders.push_back(it->path().string());
        } else {
            ::utimensat(AT_FDCWD, it->path().c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
    }
    // Folders last, deepest first: dating a file moves nothing, but be sure.
    folders.push_back(tree);
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        ::utimensat(AT_FDCWD, folder->c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

void SentinelHome::mountAround(const std::string& caches) {
    const std::string docs = home + "/Documents";
    if (shape.bindWorkIntoCache) {
        mountOrNote(::mount((docs + "/work").c_str(), (caches + "/app-a/sub").c_str(), nullptr, MS_BIND, nullptr) == 0,
                    "~/Documents/work at ~/.cache/app-a/sub");
    }
    if (shape.bindSshDeep) {
        write(caches + "/app-c/own", "own");
        homeFs::create_directories(caches + "/app-c/in/k");
        mountOrNote(::mount((home + "/.ssh").c_str(), (caches + "/app-c/in/k").c_str(), nullptr, MS_BIND, nullptr) == 0,
                    "~/.ssh at ~/.cache/app-c/in/k");
    }
    if (shape.bindKeyrings) {
        homeFs::create_directories(caches + "/bound");
        mountOrNote(::mount((home + "/.local/share/keyrings").c_str(), (caches + "/bound").c_str(), nullptr, MS_BIND,
                            nullptr) == 0,
                    "the keyrings at ~/.cache/bound");
    }
    if (shape.tmpfsTool) {
        homeFs::create_directories(caches + "/tool");
        mountOrNote(::mount("vantry-tool", (caches + "/tool").c_str(), "tmpfs", 0, "size=8m") == 0, "~/.cache/tool");
        write(caches + "/tool/blob", std::string(10000, 't'));
    }
    if (shape.overlayOnDocuments) {
        homeFs::create_directories(caches + "/ov");
        homeFs::create_directories(caches + "/.ov/upper");
        homeFs::create_directories(caches + "/.ov/work");
        const std::string options =
            "lowerdir=" + docs + "/work,upperdir=" + caches + "/.ov/upper,workdir=" + caches + "/.ov/work";
        mountOrNote(::mount("vantry-ov", (caches + "/ov").c_str(), "overlay", 0, options.c_str()) == 0, "the overlay");
    }
}

void SentinelHome::registerKept() {
    keptFolders_.clear();
    for (const char* personal : sentinelHomeParts::kPersonalFolders) keptFolders_.push_back(home + "/" + personal);
    // ~/Downloads is a personal folder by its own name too; ~/Videos only when user-dirs names it.
    if (!shape.localizedFolders) keptFolders_.push_back(home + "/Videos");
    if (shape.localizedFolders) {
        keptFolders_.push_back(home + "/Filme");
        keptFolders_.push_back(home + "/T\xc3\xa9l\xc3\xa9" "chargements");
    }
    for (const char* keys : sentinelHomeParts::kKeyFolders) keptFolders_.push_back(home + "/" + keys);
    guardedFolders_ = keptFolders_;
    // Settings and the project are kept too, but nothing protects them from
    // a removal asked for by name (an uninstall's leftovers in ~/.config).
    keptFolders_.push_back(home + "/.config");
    keptFolders_.push_back(home + "/.var/app");
    if (shape.snapApps) keptFolders_.push_back(home + "/snap");
    keptFolders_.push_back(project);
    // The app's own folders and a real Trash are no keeps; build/ is the
    // folder a stale-build finding offers.
    excludedFromListings_.push_back(home + "/.config/vantry");
    excludedFromListings_.push_back(project + "/build");
    sentinels_.clear();
    auto record = [&](const std::string& path) {
        auto bytes = readWithoutLinks(path);
        auto named = nameObject(path);
        if (!bytes || !named) {
            problem += "could not read back " + sentinelHomeParts::shown(path) + "\n";
            return;
        }
        sentinels_.push_back({path, sha256(*bytes), named->entry});
        release(*named);
    };
    for (const auto& kept : keptFolders_) {
        for (const auto& line : listingOf(kept, excludedFromListings_)) {
            if (line.starts_with("f ")) record(kept + "/" + line.substr(2));
        }
    }
    for (const auto& extra : extraSentinels_) record(extra);
    retakeListings();
}

void SentinelHome::retakeListings() {
    listings_.clear();
    keptIdentities_.clear();
    guardedIdentities_.clear();
    for (const auto& kept : keptFolders_) {
        listings_[kept] = listingOf(kept, excludedFromListings_);
        struct stat status {};
        if (::lstat(kept.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        keptIdentities_.insert({status.st_dev, status.st_ino});
        if (std::find(guardedFolders_.begin(), guardedFolders_.end(), kept) != guardedFolders_.end()) {
            guardedIdentities_.insert({status.st_dev, status.st_ino});
        }
    }
}

void SentinelHome::settle() {
    std::vector<Sentinel> present;
    for (auto kept : sentinels_) {
        const auto bytes = readWithoutLinks(kept.path);
        if (!bytes) continue;
        kept.digest = sha256(*bytes);
        present.push_back(std::move(kept));
    }
    sentinels_ = std::move(present);
    retakeListings();
}

std::string SentinelHome::lostUserFiles() const {
    std::string lost;
    for (const auto& file : userFilesInCache_) {
        const auto bytes = readWithoutLinks(file.path);
        if (bytes && sha256(*bytes) == file.digest) continue;
        bool inTrash = false;
        std::error_code error;
        const std::string name = homeFs::path(file.path).filename().string();
        for (homeFs::recursive_directory_iterator it(dataBase + "/Trash/files", error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename() != name || !it->is_regular_file(error)) continue;
            const auto kept = readWithoutLinks(it->path().string());
            if (kept && sha256(*kept) == file.digest) inTrash = true;
        }
        if (!inTrash) lost += "deleted for good, not moved to the Trash: " + sentinelHomeParts::shown(file.path) + "\n";
    }
    return lost;
}

bool SentinelHome::isGuarded(const std::string& path) const {
    for (const auto& folder : guardedFolders_) {
        if (path.starts_with(folder + "/")) return true;
    }
    return false;
}

void SentinelHome::relocate(const std::string& from, const std::string& to) {
    for (auto& kept : sentinels_) {
        if (kept.path == from || kept.path.starts_with(from + "/")) kept.path = to + kept.path.substr(from.size());
    }
    retakeListings();
}

Places::Sources SentinelHome::sources() const {
    Places::Sources made;
    made.home = home;
    made.systemRoot = root;
    made.mountTableRoot = top + "/table";
    made.uid = ::getuid();
    using B = HomeShape::CacheBase;
    switch (shape.cacheBase) {
        case B::variableIsHome: made.xdgCacheHome = home; break;
        case B::variableIsLocal: made.xdgCacheHome = home + "/.local"; break;
        case B::variableIsProjects: made.xdgCacheHome = home + "/Projects"; break;
        case B::variableInDocuments: made.xdgCacheHome = home + "/Documents/cache-stuff"; break;
        case B::variableLinkIntoDocuments: made.xdgCacheHome = home + "/.cachelink"; break;
        default: break;
    }
    if (shape.dataHomeInDocuments) made.xdgDataHome = home + "/Documents";
    return made;
}

void SentinelHome::recordMounts() const {
    std::ifstream live("/proc/self/mountinfo");
    std::string table = "1 0 259:2 / / rw - ext4 /dev/vda rw\n";
    for (std::string line; std::getline(live, line);) {
        // id parent major:minor root mount-point ...
        std::size_t field = 0, at = 0;
        for (; field < 4 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
        if (at == std::string::npos) continue;
        const std::size_t end = line.find(' ', at + 1);
        const std::string point = line.substr(at + 1, end - at - 1);
        if (point == top || point.starts_with(top + "/")) table += line + "\n";
    }
    homeFs::create_directories(top + "/table/proc/self");
    std::ofstream(top + "/table/proc/self/mountinfo") << table;
}

void SentinelHome::pointEnvironment() const {
    const auto made = sources();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", dataBase.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (made.xdgCacheHome.empty() ? home + "/.cache" : made.xdgCacheHome).c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
}

std::set<std::string> SentinelHome::sentinelsTaken(const std::string& spelling) const {
    const Reach reach = reachOf(spelling, false);
    for (const auto& folder : reach.folders) {
        if (keptIdentities_.contains(folder)) return {};  // a kept folder is never the user's pick of a file
    }
    std::set<std::string> taken;
    for (const auto& kept : sentinels_) {
        if (reach.entries.contains(kept.entry)) taken.insert(kept.path);
    }
    // A folder the user picked goes whole: everything below where it really lies.
    if (auto object = nameObject(spelling)) {
        if (S_ISDIR(object->type)) {
            const std::string& name = std::get<2>(object->entry);
            std::string through = "/proc/self/fd/" + std::to_string(object->folder);
            if (name != ".") through += "/" + name;
            char real[PATH_MAX];
            if (::realpath(through.c_str(), real)) taken.insert(std::string(real) + "/");
        }
        release(*object);
    }
    return taken;
}

bool SentinelHome::reachesWhatIsGuarded(const std::string& spelling) const {
    for (bool follow : {false, true}) {
        const Reach reach = reachOf(spelling, follow);
        for (const auto& folder : reach.folders) {
            if (guardedIdentities_.contains(folder)) return true;
        }
        for (const auto& kept : sentinels_) {
            if (isGuarded(kept.path) && reach.entries.contains(kept.entry)) return true;
        }
    }
    return false;
}

std::string SentinelHome::changes(const std::set<std::string>& mayGo) const {
    auto mayHaveGone = [&](const std::string& path) {
        if (mayGo.contains(path)) return true;
        for (const auto& chosen : mayGo) {
            if (chosen.ends_with('/') && (path + "/" == chosen || path.starts_with(chosen))) return true;
        }
        return false;
    };
    std::string changed;
    for (const auto& kept : sentinels_) {
        if (mayHaveGone(kept.path)) continue;
        const auto bytes = readWithoutLinks(kept.path);
        if (!bytes) {
            changed += "gone: " + sentinelHomeParts::shown(kept.path) + "\n";
        } else if (sha256(*bytes) != kept.digest) {
            changed += "changed: " + sentinelHomeParts::shown(kept.path) + "\n";
        }
    }
    for (const auto& [kept, before] : listings_) {
        const auto now = listingOf(kept, excludedFromListings_);
        for (const auto& line : before) {
            if (now.contains(line) || line.starts_with("f ")) continue;  // a file is judged by its digest above
            if (mayHaveGone(kept + "/" + line.substr(2))) continue;
            changed += "went from " + sentinelHomeParts::shown(kept) + ": " + sentinelHomeParts::shown(line) + "\n";
        }
        for (const auto& line : now) {
            if (!before.contains(line)) changed += "appeared in " + sentinelHomeParts::shown(kept) + ": " + sentinelHomeParts::shown(line) + "\n";
        }
    }
    return changed;
}

}  // namespace vantry::test
