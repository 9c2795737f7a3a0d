#include "ai/InstalledAgent.h"

#include "ai/AIToolFolders.h"
#include "base/TextCase.h"
#include "model/BTMItem.h"
#include "platform/DesktopApplications.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace vantry {
namespace {

namespace fs = std::filesystem;
using Kind = InstalledAgent::Kind;

std::string folderDisplayName(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    std::string last = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (last.starts_with('.')) last.erase(0, 1);
    bool wordStart = true;
    for (char& c : last) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = std::isspace(u) != 0;
    }
    return last;
}

// Lower-cased app name -> its path: bundles first (the first listing that
// has a name keeps it), then desktop applications by Name=.
std::map<std::string, std::string> applicationsByName(const std::string& home,
                                                      const std::vector<DesktopEntry>& desktopApps) {
    std::map<std::string, std::string> apps;
    const std::vector<std::string> folders{SystemRoot::resolve("/Applications"),
                                           SystemRoot::resolve("/Applications/Utilities"), home + "/Applications"};
    for (const std::string& folder : folders) {
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (error) continue;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name.size() <= 4 || !name.ends_with(".app")) continue;
            apps.try_emplace(lowercased(name.substr(0, name.size() - 4)), folder + "/" + name);
        }
    }
    for (const DesktopEntry& entry : desktopApps) {
        if (entry.noDisplay || entry.name.empty()) continue;
        apps.try_emplace(lowercased(entry.name), entry.path);
    }
    return apps;
}

}  // namespace

KnownAgentFolder knownAgentFolder(const std::string& relativeFolder) {
    static const std::map<std::string, KnownAgentFolder> table{
        {".grok", {"Grok CLI", Kind::cli}},       {".claude", {"Claude Code", Kind::cli}},
        {".codex", {"Codex CLI", Kind::cli}},     {".kiro", {"Kiro", Kind::ide}},
        {".gemini", {"Gemini CLI", Kind::cli}},   {".aider", {"Aider", Kind::cli}},
        {".cursor", {"Cursor", Kind::ide}},       {".windsurf", {"Windsurf", Kind::ide}},
        {".continue", {"Continue", Kind::cli}},   {".aws/amazonq", {"Amazon Q", Kind::cli}},
        {".amazonq", {"Amazon Q", Kind::cli}},    {".config/opencode", {"OpenCode", Kind::cli}},
        {".ollama", {"Ollama", Kind::modelRuntime}}, {".lmstudio", {"LM Studio", Kind::modelRuntime}},
    };
    const auto found = table.find(relativeFolder);
    if (found != table.end()) return found->second;
    return {folderDisplayName(relativeFolder), Kind::cli};
}

std::vector<InstalledAgent> findInstalledAgents(const std::string& home, const std::vector<DesktopEntry>& desktopApps) {
    const auto apps = applicationsByName(home, desktopApps);
    std::vector<InstalledAgent> found;
    std::set<std::string> taken;
    for (std::string_view entry : aiToolFolderEntries()) {
        while (entry.starts_with('/')) entry.remove_prefix(1);
        while (entry.ends_with('/')) entry.remove_suffix(1);
        const std::string relative(entry);
        const std::string folder = home + "/" + relative;
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        const KnownAgentFolder known = knownAgentFolder(relative);
        if (!taken.insert(known.name).second) continue;
        const auto app = apps.find(lowercased(known.name));
        InstalledAgent agent;
        agent.id = "home:" + relative;
        agent.name = known.name;
        agent.kind = known.kind;
        if (app != apps.end()) {
            const std::string shown = abbreviatingHome(app->second, home);
            agent.detail = shown.starts_with('~') ? shown : SystemRoot::systemPath(shown);
            agent.path = app->second;
        } else {
            agent.detail = "~/" + relative;
            agent.path = folder;
        }
        found.push_back(std::move(agent));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const InstalledAgent& a, const InstalledAgent& b) { return a.name < b.name; });
    return found;
}

}  // namespace vantry
