/*
 * Turns the desktop entries shown here into DesktopApp records. Each record first gets its
 * resolved Exec program. Its owner then comes from the entry file's location (flatpak export,
 * snapd folder) or from a program that is an AppImage, and a helper fills in package, version and
 * content in place. Helpers return early when something is missing, so a partly filled record is a
 * normal result. Entries still without an owner are remembered by index and looked up in dpkg's
 * data in one batch, once the vector is complete.
 */
#include "processes/DesktopAppInventory.h"

#include "base/PathText.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/CommandRunner.h"
#include "platform/FileStatus.h"
#include "platform/OwnFolders.h"
#include "platform/SystemRoot.h"

#include <expat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace vantry {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";
constexpr std::string_view kExportedApplications = "/exports/share/applications/";

// With a null buffer realpath allocates the result, so the pointer is owned here and released with
// free. A path that does not exist or cannot be resolved gives "", which callers take as not
// found.
std::string realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    return real ? std::string(real.get()) : std::string();
}

// A comparison of text only. The slash test keeps "/home/user2/x" from counting as below
// "/home/user". The folder must come without a trailing slash, is not below itself, and an empty
// folder contains nothing.
bool isBelow(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// A file that cannot be opened reads as empty text, so callers see no difference between a missing
// and an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `installation` is the part of the entry's path before "/exports/share/applications/". The owner
// is set before the id is checked, so an entry with an unusable id still counts as flatpak and is
// not looked up in dpkg later.
void fillFlatpak(DesktopApp& app, const std::string& installation, const DesktopAppSources& sources) {
    // The second test covers a data home that lies outside the home folder.
    app.owner = isBelow(installation, sources.home) || installation == sources.dataHome + "/flatpak"
                    ? AppOwner::flatpakUser
                    : AppOwner::flatpakSystem;
    std::string id = app.entry.value("X-Flatpak");
    if (id.empty()) id = app.bundleId;
    // The id names folders below the installation; it never leaves them.
    if (id.empty() || id.find('/') != std::string::npos || id.starts_with('.')) return;
    app.package = id;
    // Resolving the links makes contentPath the deployed folder itself rather than the "active"
    // link to it.
    const std::string deploy = realPath(installation + "/app/" + id + "/current/active");
    if (deploy.empty()) return;
    app.contentPath = deploy;
    // The first readable file ends the search, even when it states neither version nor developer;
    // the record then keeps its defaults.
    for (const std::string& file : {deploy + "/files/share/metainfo/" + id + ".metainfo.xml",
                                    deploy + "/files/share/metainfo/" + id + ".appdata.xml",
                                    deploy + "/files/share/appdata/" + id + ".appdata.xml"}) {
        if (::access(file.c_str(), R_OK) != 0) continue;
        auto facts = DesktopAppInventory::readMetainfo(file);
        if (facts.version) app.version = *facts.version;
        if (facts.developer) app.developer = *facts.developer;
        break;
    }
}

// Without the instance key the name is the file name up to the first underscore:
// "editor_editor.desktop" gives "editor". If the name is rejected the owner stays none, and read()
// passes the entry on to the dpkg lookup.
void fillSnap(DesktopApp& app) {
    std::string name = app.entry.value("X-SnapInstanceName");
    if (name.empty()) {
        std::string file = lastPathComponent(app.entry.path);
        name = file.substr(0, file.find('_'));
    }
    if (name.empty() || name.find('/') != std::string::npos || name.starts_with('.')) return;
    app.owner = AppOwner::snap;
    app.package = name;
    const std::string current = SystemRoot::resolve("/snap/" + name + "/current");
    std::istringstream yaml(readFile(current + "/meta/snap.yaml"));
    for (std::string line; std::getline(yaml, line);) {
        // Only a line that begins with the key counts, so an indented "version:" inside a nested
        // block is passed over.
        if (!line.starts_with("version:")) continue;
        std::string version = trimmed(line.substr(8));
        // "version: '1.2'" is cut to "'1.2'" and then to "1.2". The size test keeps a lone quote
        // from being its own partner, where size() - 2 would wrap around.
        if (version.size() >= 2 && (version.front() == '\'' || version.front() == '"') &&
            version.back() == version.front()) {
            version = version.substr(1, version.size() - 2);
        }
        if (!version.empty()) app.version = version;
        break;
    }
    std::error_code error;
    // "current" is a link whose target ends in the revision. A target of "123" for the snap
    // "editor" leads to "editor_123.snap", and contentPath is set only if that file exists.
    std::string revision = std::filesystem::read_symlink(current, error).filename().string();
    if (error || revision.empty()) return;
    std::string file = SystemRoot::resolve("/var/lib/snapd/snaps/" + name + "_" + revision + ".snap");
    if (::access(file.c_str(), F_OK) == 0) app.contentPath = file;
}

// Any depth below ~/Applications counts, and the suffix is compared without regard to case, so
// "Tool.AppImage" matches.
bool isAppImage(const std::string& path, const std::string& home) {
    return isBelow(path, home + "/Applications") && lowercased(path).ends_with(".appimage");
}

}  // namespace

DesktopAppSources DesktopAppSources::current() {
    DesktopAppSources sources;
    // Filled first, because building the search path below needs it.
    sources.home = homeFolder();
    sources.searchPath = childSearchPath(std::getenv("PATH"), sources.home);
    sources.dataHome = xdgDataHome();
    sources.debian = DebianOwners::shared();
    return sources;
}

namespace DesktopAppInventory {

std::string findProgram(const std::string& program, const std::string& searchPath) {
    if (program.empty()) return {};
    // The regular-file test is needed because folders usually pass the X_OK check too.
    auto isProgram = [](const std::string& path) {
        auto status = FileStatus::read(path, true);
        return status && status->isRegular() && ::access(path.c_str(), X_OK) == 0;
    };
    // A program with a slash is never searched for: it must be absolute, so "bin/tool" gives "".
    if (program.find('/') != std::string::npos) {
        if (!program.starts_with('/') || !isProgram(program)) return {};
        return realPath(program);
    }
    std::size_t start = 0;
    // For "/usr/bin:/bin" the pieces start at 0 and 9; after the last one start is size() + 1,
    // which ends the loop.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string folder = searchPath.substr(start, end - start);
        start = end + 1;
        // Skips empty and relative folders, so the result does not depend on the current
        // directory.
        if (!folder.starts_with('/')) continue;
        std::string candidate = folder + "/" + program;
        if (isProgram(candidate)) return realPath(candidate);
    }
    return {};
}

Metainfo readMetainfo(const std::string& path) {
    // Shared by the expat callbacks through the user data pointer. The stack holds the names of
    // the open elements, innermost last, which lets a callback check the parent.
    struct State {
        std::vector<std::string> stack;
        bool translated = false;  // the element being read carries xml:lang
        std::string text;
        Metainfo facts;
        bool releaseSeen = false;
    } state;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    if (!parser) return {};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& state = *static_cast<State*>(data);
            state.stack.emplace_back(name);
            // Text is collected afresh after every start and end tag, so an element with children
            // is left with only what follows its last child.
            state.text.clear();
            state.translated = false;
            // Expat passes attributes as name and value pointers in turn, ended by a null pointer.
            for (auto attribute = attributes; attribute && *attribute; attribute += 2) {
                std::string_view key = attribute[0];
                if (key == "xml:lang") state.translated = true;
                // Only a release directly inside releases counts, and the first one with a version
                // wins; later ones are ignored whatever their number.
                if (key == "version" && state.stack.back() == "release" && state.stack.size() >= 2 &&
                    state.stack[state.stack.size() - 2] == "releases" && !state.releaseSeen) {
                    state.releaseSeen = true;
                    state.facts.version = attribute[1];
                }
            }
        },
        [](void* data, const XML_Char*) {
            auto& state = *static_cast<State*>(data);
            const std::string& element = state.stack.back();
            const bool underDeveloper = state.stack.size() >= 2 && state.stack[state.stack.size() - 2] == "developer";
            // Accepts both the older developer_name element and a name directly inside developer.
            // The first untranslated, non-blank one is kept.
            if (!state.translated && !state.facts.developer &&
                (element == "developer_name" || (element == "name" && underDeveloper))) {
                std::string name = trimmed(state.text);
                if (!name.empty()) state.facts.developer = name;
            }
            // `element` refers to the top of the stack, so the pop has to come after its last use.
            state.stack.pop_back();
            state.text.clear();
        });
    // Expat may deliver one element's text in several pieces and without a terminating null, hence
    // the append with an explicit length.
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
        static_cast<State*>(data)->text.append(text, static_cast<std::size_t>(length));
    });
    const std::string bytes = readFile(path);
    // The whole file goes in as one final chunk. A parse error drops the facts found before it as
    // well.
    if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_ERROR) {
        return {};
    }
    return state.facts;
}

std::vector<DesktopApp> read(const DesktopApplications& applications, const DesktopAppSources& sources) {
    const std::string snapEntries = SystemRoot::resolve("/var/lib/snapd/desktop/applications");
    std::vector<DesktopApp> apps;
    std::vector<std::size_t> unclaimed;
    for (auto& entry : applications.entries()) {
        if (entry.noDisplay || !applications.isShownHere(entry)) continue;
        DesktopApp app;
        app.entry = std::move(entry);
        const std::string& id = app.entry.id;
        app.bundleId = id.ends_with(kDesktopSuffix) ? id.substr(0, id.size() - kDesktopSuffix.size()) : id;
        const std::string program = DesktopApplications::execProgram(app.entry.exec);
        app.executableName = lastPathComponent(program);
        app.executable = findProgram(program, sources.searchPath);
        // An entry with no program at all is not broken; only one whose named program was not
        // found is.
        app.broken = !program.empty() && app.executable.empty();
        if (auto status = FileStatus::read(app.entry.path, true)) app.installed = status->created;

        // For "/var/lib/flatpak/exports/share/applications/x.desktop" the part before the match,
        // "/var/lib/flatpak", is the installation.
        if (auto exported = app.entry.path.find(kExportedApplications); exported != std::string::npos) {
            fillFlatpak(app, app.entry.path.substr(0, exported), sources);
        } else if (isBelow(app.entry.path, snapEntries)) {
            fillSnap(app);
        } else if (isAppImage(app.executable, sources.home) ||
                   (program.starts_with('/') && isAppImage(program, sources.home))) {
            app.owner = AppOwner::appImage;
            app.contentPath = app.executable.empty() ? program : app.executable;
            if (auto version = trimmed(app.entry.value("X-AppImage-Version")); !version.empty()) app.version = version;
        }
        // apps.size() is the index the record gets on the next line. Indexes stay valid while the
        // vector grows; pointers would not.
        if (app.owner == AppOwner::none) unclaimed.push_back(apps.size());
        apps.push_back(std::move(app));
    }

    // Debian packages: who owns each remaining entry file, as dpkg names it.
    std::vector<std::string> asked;
    // asked[i] belongs to apps[unclaimed[i]]; the loop below relies on the two lists staying in
    // step.
    for (std::size_t index : unclaimed) asked.push_back(SystemRoot::systemPath(apps[index].entry.path));
    if (asked.empty()) return apps;
    const std::shared_ptr<DebianOwners> debian =
        sources.debian ? sources.debian : std::make_shared<DebianOwners>(SystemRoot::resolve(DebianOwners::adminFolder()));
    const auto owners = debian->owners(asked);
    // A package that ships several entries states its size on the first
    // only; the others say which entry that is.
    std::map<std::string, std::string> sizedOn;
    for (std::size_t position = 0; position < unclaimed.size(); ++position) {
        DesktopApp& app = apps[unclaimed[position]];
        auto owner = owners.find(asked[position]);
        if (owner == owners.end()) continue;
        const DebianOwners::Package& package = owner->second;
        app.owner = AppOwner::dpkg;
        app.package = package.name;
        if (!package.version.empty()) app.version = package.version;
        if (package.installedKiB) {
            std::string shownName = trimmed(app.entry.name);
            if (shownName.empty()) shownName = app.bundleId;
            // try_emplace keeps the first entry's name. With 2048 KiB and two entries, the first
            // states 2097152 bytes and the second names the first, so a sum over the apps counts
            // the package once.
            const auto [first, isFirst] = sizedOn.try_emplace(package.name, std::move(shownName));
            if (isFirst) {
                app.statedBytes = *package.installedKiB * 1024;
            } else {
                app.sizeCountedWith = first->second;
            }
        }
        app.developer = package.maintainer;
    }
    return apps;
}

}  // namespace DesktopAppInventory

}  // namespace vantry
