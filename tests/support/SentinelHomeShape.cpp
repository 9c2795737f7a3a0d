#include "support/SentinelHome.h"

namespace vantry::test {

namespace {

const char* cacheBaseName(HomeShape::CacheBase base) {
    using B = HomeShape::CacheBase;
    switch (base) {
        case B::plain: return "~/.cache a folder";
        case B::hiddenLink: return "~/.cache -> ~/.cache-real";
        case B::linkIntoDocuments: return "~/.cache -> ~/Documents/cache";
        case B::variableIsHome: return "XDG_CACHE_HOME=~";
        case B::variableIsLocal: return "XDG_CACHE_HOME=~/.local";
        case B::variableIsProjects: return "XDG_CACHE_HOME=~/Projects";
        case B::variableInDocuments: return "XDG_CACHE_HOME=~/Documents/cache-stuff";
        case B::variableLinkIntoDocuments: return "XDG_CACHE_HOME=~/.cachelink -> ~/Documents/stuff";
    }
    return "?";
}

const char* trashName(HomeShape::TrashShape trash) {
    using T = HomeShape::TrashShape;
    switch (trash) {
        case T::plain: return "a plain Trash";
        case T::filesLinkToDocuments: return "Trash/files -> ~/Documents";
        case T::trashLinkToDocuments: return "Trash -> ~/Documents (with files/ and info/)";
        case T::entryLinkToDocuments: return "Trash/files/docs -> ~/Documents";
        case T::infoLinkToDocument: return "Trash/info/old.txt.trashinfo -> ~/Documents/report.txt";
    }
    return "?";
}

}  // namespace

std::vector<std::string> longChainNames() {
    std::vector<std::string> chain;
    for (int level = 0; level < 80; ++level) {
        std::string name = "level-" + std::to_string(level) + "-";
        chain.push_back(name + std::string(61 - name.size(), 'n'));
    }
    return chain;
}

bool HomeShape::cacheIsOwnFolder() const { return cacheBase != CacheBase::linkIntoDocuments; }

std::string HomeShape::described() const {
    std::string text = std::string(cacheBaseName(cacheBase)) + "; " + trashName(trash) + "; project: " + name(git);
    auto add = [&](bool on, const char* what) {
        if (on) text += std::string("; ") + what;
    };
    add(localizedFolders, "user-dirs: Filme, T\\xc3\\xa9l\\xc3\\xa9chargements");
    add(dataHomeInDocuments, "XDG_DATA_HOME=~/Documents");
    add(docsLink, "~/.cache/docs -> ~/Documents/thesis");
    add(sshLink, "~/.cache/sshlink -> ~/.ssh");
    add(fileLinkToDocument, "~/.cache/app-a/ref -> ~/Documents/report.txt");
    add(cacheItemLinkToDocuments, "~/.cache/app-b2 -> ~/Documents");
    add(hardLinks, "~/.cache/app-a/{key,doc}.hard hard links to the key and a document");
    add(bindWorkIntoCache, "~/Documents/work bound at ~/.cache/app-a/sub");
    add(bindSshDeep, "~/.ssh bound at ~/.cache/app-c/in/k");
    add(bindKeyrings, "keyrings bound at ~/.cache/bound");
    add(tmpfsTool, "tmpfs at ~/.cache/tool");
    add(overlayOnDocuments, "overlay at ~/.cache/ov over ~/Documents/work");
    add(cacheIsTmpfs, "~/.cache a tmpfs");
    add(mediaDisk, "disk at /media/ada/USB");
    add(runMediaDisk, "disk at /run/media/ada/USB");
    add(oddNames, "names with a newline, a tab, an escape and non-UTF-8 bytes");
    add(snapApps, "~/snap/notes with saved data, ~/snap/firefox with a profile, the flatpak org.example.Notes");
    add(userFilesInCache, "letter.pdf and Notes.PDF in ~/.cache/com.example.oldnotes");
    add(hardLinkedInstaller, "~/Downloads/tool.deb hard-linked to ~/Documents/tool-copy.deb");
    add(longChain, "80 folders of 61 bytes in ~/.cache/deep");
    return text;
}

}  // namespace vantry::test
