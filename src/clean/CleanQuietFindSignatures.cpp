/*
 * Keeps the fixed tables that tie a developer or AI tool to its marker folder and its cache
 * folders, and picks rows out of them by clean target. signatures() walks all() first and
 * linuxOnly() second and copies out the rows that match. The code here works on table data alone:
 * it neither checks that a marker exists nor asks which platform it runs on.
 */
#include "clean/CleanQuietFindSignatures.h"

namespace vantry {

const std::vector<QuietFindSignature>& CleanQuietFindSignatures::all() {
    using enum CleanTarget;
    // Built on the first call and shared by later ones, so the returned reference stays good for
    // the rest of the run. Marker and cache can lie apart: JetBrains is recognised under
    // Application Support, but its caches are under Library/Caches.
    static const std::vector<QuietFindSignature> rows{
        {"npm", "npm: download cache", ".npm", {".npm/_cacache"}, devToolCaches},
        {"pnpm", "pnpm: download cache", "Library/pnpm", {"Library/pnpm/store"}, devToolCaches},
        {"Yarn", "Yarn: download cache", ".yarn", {".yarn/cache", "Library/Caches/Yarn"}, devToolCaches},
        {"pip", "pip: download cache", "Library/Caches/pip", {"Library/Caches/pip"}, devToolCaches},
        {"uv", "uv: download cache", ".cache/uv", {".cache/uv"}, devToolCaches},
        {"Homebrew", "Homebrew: finished downloads", "Library/Caches/Homebrew", {"Library/Caches/Homebrew/downloads"},
         devToolCaches},
        {"Xcode", "Xcode: rebuildable build files", "Library/Developer/Xcode", {"Library/Developer/Xcode/DerivedData"},
         devToolCaches},
        {"Simulator", "iPhone Simulator: caches", "Library/Developer/CoreSimulator",
         {"Library/Developer/CoreSimulator/Caches"}, devToolCaches},
        {"JetBrains", "JetBrains apps: caches", "Library/Application Support/JetBrains", {"Library/Caches/JetBrains"},
         devToolCaches},
        {"Hugging Face", "Hugging Face: download cache", ".cache/huggingface", {".cache/huggingface/xet"}, aiToolCaches},
        {"Ollama", "Ollama: downloaded AI models", ".ollama", {".ollama/models"}, downloadedAIModels},
        {"LM Studio", "LM Studio: downloaded AI models", ".lmstudio", {".lmstudio/models"}, downloadedAIModels},
    };
    return rows;
}

const std::vector<QuietFindSignature>& CleanQuietFindSignatures::linuxOnly() {
    using enum CleanTarget;
    static const std::vector<QuietFindSignature> rows{
        {"pnpm", "pnpm: download cache", ".local/share/pnpm", {".local/share/pnpm/store"}, devToolCaches},
        {"Yarn", "Yarn: download cache", ".cache/yarn", {".cache/yarn"}, devToolCaches},
    };
    return rows;
}

// For devToolCaches this gives eleven rows, nine from all() and two from linuxOnly(). pnpm and
// Yarn then appear twice, so toolName is not a unique key.
std::vector<QuietFindSignature> CleanQuietFindSignatures::signatures(CleanTarget target) {
    std::vector<QuietFindSignature> rows;
    for (const auto* table : {&all(), &linuxOnly()}) {
        for (const auto& row : *table) {
            if (row.target == target) rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace vantry
