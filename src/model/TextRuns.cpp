#include "model/TextRuns.h"

#include <unicode/utf8.h>

namespace vantry {

std::vector<std::string> codePointRuns(std::string_view text, const std::function<bool(char32_t)>& inRun) {
    std::vector<std::string> runs;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    int32_t runStart = -1;
    while (index < length) {
        int32_t start = index;
        UChar32 c;
        U8_NEXT(bytes, index, length, c);
        bool in = inRun(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
        if (in && runStart < 0) runStart = start;
        if (!in && runStart >= 0) {
            runs.emplace_back(text.substr(runStart, start - runStart));
            runStart = -1;
        }
    }
    if (runStart >= 0) runs.emplace_back(text.substr(runStart));
    return runs;
}

}  // namespace vantry
