#include "platform/SystemdUnitFiles.h"

#include "base/Text.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace vantry::SystemdUnitFiles {

namespace {

namespace fs = std::filesystem;

constexpr std::array kUnitSuffixes{".service", ".socket",    ".timer", ".path", ".target",
                                   ".mount",   ".automount", ".swap",  ".slice"};

bool isUnitName(const std::string& name) {
    return std::any_of(kUnitSuffixes.begin(), kUnitSuffixes.end(),
                       [&](std::string_view suffix) { return name.size() > suffix.size() && name.ends_with(suffix); });
}

bool isBelow(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The first word of ExecStart= in [Service], its prefixes ("-", "@", ":",
// "+", "!") dropped.
std::string execStartProgram(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        std::string_view text = trimmedView(line);
        if (text.empty() || text.front() == '#' || text.front() == ';') continue;
        if (text.front() == '[') {
            section = std::string(text);
            continue;
        }
        if (section != "[Service]") continue;
        auto equals = text.find('=');
        if (equals == std::string_view::npos || trimmedView(text.substr(0, equals)) != "ExecStart") continue;
        std::string_view value = trimmedView(text.substr(equals + 1));
        while (!value.empty() && std::string_view("-@:+!").find(value.front()) != std::string_view::npos) {
            value.remove_prefix(1);
        }
        if (value.empty()) continue;  // "ExecStart=" resets the list
        if (value.front() == '"') {
            auto close = value.find('"', 1);
            return std::string(value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        }
        return std::string(value.substr(0, value.find_first_of(" \t")));
    }
    return {};
}

}  // namespace

bool isShippedBySystem(const std::string& path) {
    std::vector<std::string> systemFolders;
    for (const char* shipped : {"/usr/lib", "/lib"}) {
        std::string through = SystemRoot::resolve(shipped);
        systemFolders.push_back(through);
        std::error_code ignored;
        systemFolders.push_back(fs::weakly_canonical(through, ignored).string());
    }
    const std::string lexical = fs::path(path).lexically_normal().string();
    std::error_code error;
    const std::string resolved = fs::weakly_canonical(path, error).string();
    return std::any_of(systemFolders.begin(), systemFolders.end(), [&](const std::string& root) {
        return isBelow(lexical, root) || (!error && isBelow(resolved, root));
    });
}

std::vector<StartupItem> list(const std::string& folder, StartupItem::Kind kind) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());

    const std::string folderResolved = fs::weakly_canonical(folder, error).string();

    std::vector<StartupItem> items;
    for (const auto& name : names) {
        if (!isUnitName(name)) continue;
        const std::string path = folder + "/" + name;
        std::error_code statError;
        auto own = fs::symlink_status(path, statError);
        if (statError) continue;
        std::string contentPath = path;
        auto masked = [&] {
            StartupItem item;
            item.id = path;
            item.path = path;
            item.label = name;
            item.kind = kind;
            item.state = "masked";
            items.push_back(std::move(item));
        };
        if (fs::is_symlink(own)) {
            std::error_code linkError;
            fs::path target = fs::read_symlink(path, linkError);
            if (linkError) continue;
            if (target == "/dev/null") {
                masked();
                continue;
            }
            fs::path absolute = target.is_absolute() ? target : fs::path(folder) / target;
            std::string resolved = fs::weakly_canonical(absolute, linkError).string();
            if (linkError) continue;
            if (resolved == "/dev/null") {
                masked();
                continue;
            }
            if (isShippedBySystem(absolute.string())) continue;
            if (fs::path(resolved).parent_path().string() == folderResolved &&
                isUnitName(fs::path(resolved).filename().string())) {
                continue;
            }
            contentPath = resolved;
        }
        std::error_code typeError;
        auto status = fs::status(contentPath, typeError);
        if (typeError || !fs::is_regular_file(status)) continue;
        const auto size = fs::file_size(contentPath, typeError);
        if (typeError) continue;
        if (size == 0) {
            masked();
            continue;
        }

        StartupItem item;
        item.id = path;
        item.path = path;
        item.label = name;
        item.program = execStartProgram(contentPath);
        item.kind = kind;
        item.enabled = true;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> linkFolders(const std::string& unitFolder) {
    std::vector<std::string> folders;
    std::error_code error;
    for (auto it = fs::directory_iterator(unitFolder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(".wants") && !name.ends_with(".requires") && !name.ends_with(".upholds")) continue;
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(it->path().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

bool startsByItsLinks(const std::string& path) {
    const fs::path unit(path);
    const std::string name = unit.filename().string();
    // "sync@.service" is enabled through links named "sync@<instance>.service".
    const auto at = name.find("@.");
    const std::string stem = at == std::string::npos ? name : name.substr(0, at + 1);
    const std::string suffix = at == std::string::npos ? std::string() : name.substr(at + 1);
    for (const fs::path folder : linkFolders(unit.parent_path().string())) {
        if (at == std::string::npos) {
            std::error_code missing;
            if (fs::is_symlink(folder / name, missing) || fs::exists(folder / name, missing)) return true;
            continue;
        }
        std::error_code inner;
        for (auto link = fs::directory_iterator(folder, inner); !inner && link != fs::directory_iterator();
             link.increment(inner)) {
            const std::string linked = link->path().filename().string();
            if (linked.starts_with(stem) && linked.ends_with(suffix) && linked.size() > name.size()) return true;
        }
    }
    std::ifstream file(path);
    if (!file) return false;
    for (std::string line; std::getline(file, line);) {
        if (trimmedView(line) == "[Install]") return false;
    }
    return true;
}

std::string stateByItsFiles(const std::string& path) {
    std::error_code error;
    const auto own = fs::symlink_status(path, error);
    if (!error && fs::is_symlink(own)) {
        const std::string resolved = fs::weakly_canonical(path, error).string();
        if (!error && resolved == "/dev/null") return "masked";
    }
    if (fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 && !error) return "masked";
    if (!startsByItsLinks(path)) return "disabled";
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (trimmedView(line) == "[Install]") return "enabled";
    }
    return "static";
}

bool isFixedState(std::string_view state) {
    constexpr std::array kFixed{"masked", "masked-runtime", "static", "generated",
                                "indirect", "linked",        "linked-runtime"};
    return std::find(kFixed.begin(), kFixed.end(), state) != kFixed.end();
}

bool startsInState(std::string_view state) {
    constexpr std::array kStarting{"enabled",  "enabled-runtime", "static",   "alias",
                                   "indirect", "generated",       "transient"};
    return std::find(kStarting.begin(), kStarting.end(), state) != kStarting.end();
}

}  // namespace vantry::SystemdUnitFiles
