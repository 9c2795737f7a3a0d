#pragma once

#include "base/PackedTexts.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantry {

// Text as the disk lists compare it for search and sort: case and diacritics
// folded away in the locale's way, then composed. "Résumé.PDF" and
// "resume.pdf" fold alike. `locale` is an ICU id; empty means the current one.
std::string searchFolded(std::string_view text, const std::string& locale = {});

// Folds many texts exactly as `searchFolded` does, each distinct run of
// non-ASCII text worked out once: a pool of names mostly shares a few
// accented letters, and ASCII neither composes with what folding keeps of
// its neighbours nor changes beyond its case. Not for use on two threads.
class SearchFolder {
public:
    explicit SearchFolder(const std::string& locale = {});

    std::string operator()(std::string_view text);
    // The same, appended to `out`.
    void append(std::string_view text, std::string& out);
    // The same, as the next text of `column`.
    void append(std::string_view text, PackedTexts& column);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::string locale_;
    // Turkic case rules fold the ASCII I apart, and without the normalizers
    // nothing is folded: then each text goes through `searchFolded` whole.
    bool whole_ = false;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> runs_;
    std::string scratch_;
};

}  // namespace vantry
