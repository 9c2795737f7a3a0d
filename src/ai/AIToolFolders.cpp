/*
 * Turns a fixed table of slash-wrapped entries into absolute folders with a display name for each,
 * keeping the table's order, which decides who claims a folder first in a scan.
 */
#include "ai/AIToolFolders.h"

#include <cctype>

namespace vantry {

const std::vector<std::string_view>& aiToolFolderEntries() {
    static const std::vector<std::string_view> entries{
        "/.grok/",   "/.claude/",  "/.codex/",           "/.kiro/",    "/.gemini/",
        "/.aider/",  "/.cursor/",  "/.config/opencode/", "/.amazonq/", "/.aws/amazonq/",
        "/.ollama/", "/.lmstudio/", "/.continue/",       "/.windsurf/",
    };
    return entries;
}

std::vector<AIToolFolder> aiToolFolders(const std::string& home) {
    std::vector<AIToolFolder> folders;
    for (std::string_view entry : aiToolFolderEntries()) {
        while (entry.starts_with('/')) entry.remove_prefix(1);
        while (entry.ends_with('/')) entry.remove_suffix(1);
        // Only the last component names the tool: "/.config/opencode/" gives "Opencode", and
        // "/.claude/" gives "Claude".
        const std::size_t slash = entry.rfind('/');
        std::string tool(slash == std::string_view::npos ? entry : entry.substr(slash + 1));
        if (tool.starts_with('.')) tool.erase(0, 1);
        // The cast matters because `toupper` is undefined for negative `char` values.
        if (!tool.empty()) tool[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tool[0])));
        std::string path = home;
        if (!path.ends_with('/')) path += '/';
        folders.push_back({path + std::string(entry), std::move(tool)});
    }
    return folders;
}

}  // namespace vantry
