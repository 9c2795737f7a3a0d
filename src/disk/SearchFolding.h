#pragma once

#include <string>
#include <string_view>

namespace vantry {

// Text as the disk lists compare it for search and sort: case and diacritics
// folded away in the locale's way, then composed. "Résumé.PDF" and
// "resume.pdf" fold alike. `locale` is an ICU id; empty means the current one.
std::string searchFolded(std::string_view text, const std::string& locale = {});

}  // namespace vantry
