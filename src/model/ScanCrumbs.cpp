#include "model/ScanCrumbs.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace vantry {

namespace {

constexpr int kLongestName = 20;

std::vector<std::string> pieces(std::string_view path) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) result.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return result;
}

}  // namespace

std::string ScanPlaceWording::path(std::string_view path, std::string_view home) {
    if (home.empty()) return std::string(path);
    if (path == home) return "~";
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/') {
        return "~" + std::string(path.substr(home.size()));
    }
    return std::string(path);
}

std::string ScanPlaceWording::shortened(std::string_view name) {
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return std::string(name);
    characters->setText(text);
    std::vector<int32_t> starts;
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next()) starts.push_back(at);
    // starts holds every boundary, the end included.
    const auto count = starts.empty() ? 0 : static_cast<int>(starts.size()) - 1;
    if (count <= kLongestName) return std::string(name);
    int32_t from = starts[starts.size() - 1 - (kLongestName - 1)];
    while (from < text.length() && u_isUWhiteSpace(text.char32At(from))) from = text.moveIndex32(from, 1);
    std::string tail;
    text.tempSubString(from).toUTF8String(tail);
    return "\u2026" + tail;
}

ScanCrumbs ScanCrumbs::from(std::string_view path, std::string_view home) {
    const std::string shown = ScanPlaceWording::path(path, home);
    const bool absolute = shown.starts_with('/');
    auto parts = pieces(shown);
    if (parts.empty()) return {std::nullopt, absolute ? "/" : ""};
    if (parts.size() == 1) {
        return {absolute ? std::optional<std::string>("/") : std::nullopt, ScanPlaceWording::shortened(parts[0])};
    }
    return {ScanPlaceWording::shortened(parts[parts.size() - 2]), ScanPlaceWording::shortened(parts.back())};
}

}  // namespace vantry
