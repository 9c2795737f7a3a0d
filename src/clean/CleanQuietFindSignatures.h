#pragma once

#include "removal/CleanTarget.h"

#include <string>
#include <vector>

namespace vantry {

// A developer or AI tool whose caches are offered only while the tool is in
// use: its marker folder must exist. Paths are home-relative.
struct QuietFindSignature {
    std::string toolName;
    std::string findingName;
    std::string markerSubpath;
    std::vector<std::string> cacheSubpaths;
    CleanTarget target = CleanTarget::devToolCaches;

    friend bool operator==(const QuietFindSignature&, const QuietFindSignature&) = default;
};

namespace CleanQuietFindSignatures {

// The twelve rows of npm, pnpm, Yarn, pip, uv, Homebrew, Xcode, the iPhone
// simulator, JetBrains apps, Hugging Face, Ollama and LM Studio.
const std::vector<QuietFindSignature>& all();
// Where tools keep their caches only on Linux (pnpm's store and Yarn's
// cache), found by markers of their own.
const std::vector<QuietFindSignature>& linuxOnly();

// The rows of a target, in table order, the Linux-only ones after.
std::vector<QuietFindSignature> signatures(CleanTarget target);

}  // namespace CleanQuietFindSignatures

}  // namespace vantry
