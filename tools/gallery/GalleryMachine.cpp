#include "gallery/GalleryMachine.h"

#include "processes/DebianOwners.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef VANTRY_GALLERY_MACHINE
#error "VANTRY_GALLERY_MACHINE names the folder of the gallery's made-up computer"
#endif

namespace vantry {

namespace {

namespace fs = std::filesystem;

std::string privateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/vantry-gallery-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a folder for the gallery's computer");
    return fs::canonical(buffer.data()).string();
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// "@DAYS_AGO:<n>@" becomes the time n days before now, in seconds since 1970.
void putDates(std::string& text) {
    constexpr std::string_view kOpen = "@DAYS_AGO:";
    const auto now = std::chrono::system_clock::now();
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        const std::size_t end = text.find('@', at + kOpen.size());
        if (end == std::string::npos) break;
        const int days = std::atoi(text.substr(at + kOpen.size(), end - at - kOpen.size()).c_str());
        const auto then = now - std::chrono::hours(24 * days) - std::chrono::hours(2);
        const std::string seconds =
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count());
        text.replace(at, end + 1 - at, seconds);
        at += seconds.size();
    }
}

// The fixture's files with its placeholders put in, modes kept.
void copyTree(const fs::path& from, const fs::path& to, const std::string& root) {
    fs::create_directories(to);
    for (const auto& item : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(item.path(), from);
        if (item.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string text = bytes.str();
        replaceAll(text, "@ROOT@", root);
        putDates(text);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        fs::permissions(target, fs::status(item.path()).permissions());
    }
}

// What the computer's tools print; a tool it does not have fails to start.
class RecordedTools final : public CommandRunner {
public:
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        // Where the shell finds a tool: `sh -c 'command -v "$1"' sh <tool>`.
        if (executable == "/bin/sh" && arguments.size() == 4 && arguments[0] == "-c") {
            if (auto found = kTools.find(arguments[3]); found != kTools.end()) return {found->second + "\n", "", 0};
            return {"", "", 1};
        }
        if (executable == "/usr/bin/apt" && arguments == std::vector<std::string>{"list", "--upgradable"})
            return {std::string(kUpgradable), "", 0};
        if (executable == "/usr/bin/systemctl" && arguments.size() >= 3) {
            if (auto found = kUnitStates.find(arguments.back()); found != kUnitStates.end())
                return {found->second + "\n", "", 0};
        }
        return {"", "No such file or directory", -1};
    }

private:
    static inline const std::map<std::string, std::string> kTools{
        {"apt", "/usr/bin/apt"},
        {"apt-get", "/usr/bin/apt-get"},
        {"pkexec", "/usr/bin/pkexec"},
        {"systemctl", "/usr/bin/systemctl"},
    };
    static constexpr std::string_view kUpgradable =
        "Listing...\n"
        "imagemagick-6.q16/stable-security 8:6.9.11.60+dfsg-1.6+deb12u2 amd64 [upgradable from: "
        "8:6.9.11.60+dfsg-1.6+deb12u1]\n"
        "orrery-workbench/stable 3.1.0-1 all [upgradable from: 3.0.1-1]\n";
    static inline const std::map<std::string, std::string> kUnitStates{
        {"notes-sync.service", "enabled"},
        {"orrery-sync.service", "disabled"},
    };
};

}  // namespace

const GalleryMachine& GalleryMachine::shared() {
    static const GalleryMachine machine;
    return machine;
}

GalleryMachine::GalleryMachine()
    : folder_(privateFolder()),
      root_(folder_ + "/root"),
      home_(folder_ + "/home"),
      commands_(std::make_shared<RecordedTools>()) {
    const fs::path source(VANTRY_GALLERY_MACHINE);
    copyTree(source / "root", root_, root_);
    copyTree(source / "home", home_, root_);
    fs::create_directories(root_ + "/proc");
    Places::Sources sources;
    sources.home = home_;
    sources.systemRoot = root_;
    sources.mountTableRoot = root_;
    sources.uid = ::getuid();
    places_ = std::make_unique<Places>(sources);
    processes_ = std::make_unique<ProcessTable>(root_ + "/proc");
}

GalleryMachine::~GalleryMachine() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

DesktopApplications::Folders GalleryMachine::folders() const {
    DesktopApplications::Folders folders;
    folders.configHome = home_ + "/.config";
    folders.configDirs = {root_ + "/etc/xdg"};
    folders.dataHome = home_ + "/.local/share";
    folders.dataDirs = {root_ + "/usr/share"};
    folders.searchPath = root_ + "/usr/bin";
    return folders;
}

DesktopAppSources GalleryMachine::desktopSources() const {
    DesktopAppSources sources;
    sources.home = home_;
    sources.searchPath = root_ + "/usr/bin";
    sources.dataHome = home_ + "/.local/share";
    sources.debian = std::make_shared<DebianOwners>(root_ + "/var/lib/dpkg");
    return sources;
}

AppLastUse::Sources GalleryMachine::lastUse() const {
    const std::string data = home_ + "/.local/share";
    return {data + "/gnome-shell/application_state", data + "/kactivitymanagerd/resources/database", root_,
            std::chrono::system_clock::now()};
}

std::string GalleryMachine::entryPath(std::string_view desktopId) const {
    return root_ + "/usr/share/applications/" + std::string(desktopId);
}

}  // namespace vantry
