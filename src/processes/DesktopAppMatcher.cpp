/*
 * Finds the desktop entry behind a process. The constructor reduces each shown entry's Exec to its
 * launched program, drops programs that only run others, and builds a map from resolved executable
 * to the preferred entry. entryFor first tries the desktop ids in the control group and falls back
 * to that map. The map is a snapshot made at construction, while the control group lookup goes to
 * the `applications` object itself, which is why that object has to stay alive.
 */
#include "processes/DesktopAppMatcher.h"

#include "base/PathText.h"
#include "processes/AppScopeIds.h"
#include "processes/DesktopAppInventory.h"

#include <cctype>

namespace vantry {

namespace {

// The words of Exec= from the launched program on, or none.
std::vector<std::string> launchedWords(const std::string& exec) {
    auto words = DesktopApplications::execArguments(exec);
    std::size_t index = 0;
    auto isSetting = [](std::string_view word) {
        auto equals = word.find('=');
        return equals != std::string_view::npos && equals > 0 && !word.starts_with('-');
    };
    // "env -u FOO LANG=C editor %F" skips to index 3 past the option and its value, to 4 past the
    // setting, and returns "editor %F".
    if (!words.empty() && lastPathComponent(words[0]) == "env") {
        ++index;
        while (index < words.size()) {
            const std::string& word = words[index];
            if (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir") {
                index += 2;  // these options take the next word
            } else if (isSetting(word) || word.starts_with('-')) {
                ++index;
            } else {
                break;
            }
        }
    }
    // An option that lacks its value, as in "env -u", moves the index past the end, so this tests
    // for more than equality.
    if (index >= words.size()) return {};
    return {words.begin() + static_cast<std::ptrdiff_t>(index), words.end()};
}

// "%f", "%U"...: filled in by the launcher, not chosen by the entry.
bool isFieldCode(std::string_view word) {
    return word.size() == 2 && word[0] == '%' && std::isalpha(static_cast<unsigned char>(word[1]));
}

}  // namespace

std::string DesktopAppMatcher::launchedProgram(const std::string& exec) {
    auto words = launchedWords(exec);
    return words.empty() ? std::string() : words.front();
}

bool DesktopAppMatcher::runsAnotherProgram(std::string_view fileName) {
    static constexpr std::string_view kRunners[] = {
        // launchers and wrappers
        "env", "flatpak", "flatpak-spawn", "snap", "gtk-launch", "gio", "xdg-open", "exo-open", "kioclient",
        "kde-open", "sudo", "pkexec", "gksu", "gksudo", "kdesu", "doas", "nice", "ionice", "nohup", "setsid",
        "taskset", "chrt", "stdbuf", "timeout", "firejail", "bwrap", "dbus-launch", "dbus-run-session",
        "systemd-run", "xdg-terminal-exec", "x-terminal-emulator", "wine",
        // shells
        "sh", "bash", "dash", "zsh", "ksh", "mksh", "csh", "tcsh", "fish", "busybox",
        // interpreters and runtimes
        "python", "pypy", "perl", "ruby", "node", "nodejs", "java", "php", "lua", "luajit", "tclsh", "wish", "gjs",
        "gjs-console", "mono", "mono-sgen", "dotnet", "electron", "qmlscene", "guile"};
    // Takes digits and dots off the end: "python3.11" becomes "python". What is left must equal a
    // listed name exactly, including case.
    while (!fileName.empty() && (std::isdigit(static_cast<unsigned char>(fileName.back())) || fileName.back() == '.')) {
        fileName.remove_suffix(1);
    }
    for (auto runner : kRunners) {
        if (fileName == runner) return true;
    }
    return false;
}

DesktopAppMatcher::DesktopAppMatcher(const DesktopApplications& applications, const std::string& searchPath)
    : applications_(&applications) {
    std::map<std::string, bool> plain;  // by executable: whether its entry passes only field codes
    for (const DesktopEntry& entry : applications.entries()) {
        if (entry.noDisplay) continue;
        auto words = launchedWords(entry.exec);
        if (words.empty() || runsAnotherProgram(lastPathComponent(words.front()))) continue;
        const std::string executable = DesktopAppInventory::findProgram(words.front(), searchPath);
        // Tested again after links are resolved, because a harmless looking name can be a link to
        // an interpreter or launcher.
        if (executable.empty() || runsAnotherProgram(lastPathComponent(executable))) continue;
        // Stays true for an entry with no arguments at all.
        bool onlyFieldCodes = true;
        for (std::size_t index = 1; index < words.size(); ++index) onlyFieldCodes = onlyFieldCodes && isFieldCode(words[index]);
        auto [known, added] = plain.try_emplace(executable, onlyFieldCodes);
        // The first entry for an executable is stored, and is replaced only when it passes own
        // arguments and this one does not. After that nothing replaces it, so precedence order
        // decides among equals.
        if (added || (onlyFieldCodes && !known->second)) {
            byExecutable_.insert_or_assign(executable, entry);
            known->second = onlyFieldCodes;
        }
    }
}

std::optional<DesktopEntry> DesktopAppMatcher::entryFor(std::string_view controlGroup,
                                                        const std::string& executablePath) const {
    // Candidates are tried in the order given, and the first that names a known entry wins.
    for (const std::string& id : OpenApplications::desktopIdCandidates(controlGroup)) {
        if (auto entry = applications_->entry(id + ".desktop")) return entry;
    }
    if (executablePath.empty()) return std::nullopt;
    // The key is a path with links resolved, so executablePath has to be in that form to match.
    auto found = byExecutable_.find(executablePath);
    if (found == byExecutable_.end()) return std::nullopt;
    return found->second;
}

}  // namespace vantry
