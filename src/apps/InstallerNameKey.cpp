#include "apps/InstallerNameKey.h"

#include "base/TextCase.h"
#include "model/CodePoints.h"

#include <unicode/uchar.h>

namespace vantry {

const std::set<std::string, std::less<>>& installerExtensions() {
    static const std::set<std::string, std::less<>> extensions{"dmg", "pkg", "mpkg"};
    return extensions;
}

const std::set<std::string, std::less<>>& archiveExtensions() {
    static const std::set<std::string, std::less<>> extensions{"zip", "tar", "gz",  "tgz", "bz2",
                                                               "xz",  "7z",  "rar", "sit"};
    return extensions;
}

const std::set<std::string, std::less<>>& installerNoiseWords() {
    static const std::set<std::string, std::less<>> words{
        "installer", "install", "setup", "arm",   "arm64", "x86",    "x64", "amd64", "aarch64",
        "universal", "intel",   "mac",   "macos", "osx",   "darwin", "app", "final", "latest"};
    return words;
}

std::string installerNameKey(std::string_view fileName) {
    std::string name(fileName);
    // The final dot of the last component and what follows it.
    const std::size_t slash = name.rfind('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot >= componentStart) {
        name.erase(dot);
    }
    const std::string lower = lowercased(name);

    std::string key;
    std::string word;
    auto finishWord = [&] {
        if (!word.empty() && !installerNoiseWords().contains(word)) key += word;
        word.clear();
    };
    forEachCodePoint(lower, [&](UChar32 codePoint, std::size_t start, std::size_t end) {
        if (codePoint >= 0 && u_isalpha(codePoint)) {
            word.append(lower, start, end - start);
        } else {
            finishWord();
        }
    });
    finishWord();
    return key;
}

}  // namespace vantry
