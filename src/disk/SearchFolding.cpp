#include "disk/SearchFolding.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>

namespace vantry {

namespace {

bool isTurkic(const icu::Locale& locale) {
    const char* language = locale.getLanguage();
    return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

bool isTurkic(const std::string& locale) {
    return isTurkic(locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str()));
}

}  // namespace

std::string searchFolded(std::string_view text, const std::string& locale) {
    const icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    const bool turkic = isTurkic(loc);

    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii && !turkic) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (U_FAILURE(status)) return std::string(text);

    // Case first, so a Turkish dotted capital I folds to i before its dot goes.
    unicode.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    icu::UnicodeString decomposed = decompose->normalize(unicode, status);
    icu::UnicodeString bare;
    for (int32_t index = 0; index < decomposed.length();) {
        UChar32 c = decomposed.char32At(index);
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        index += U16_LENGTH(c);
    }
    icu::UnicodeString composed = compose->normalize(bare, status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    composed.toUTF8String(out);
    return out;
}

SearchFolder::SearchFolder(const std::string& locale) : locale_(locale), whole_(isTurkic(locale)) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Normalizer2::getNFDInstance(status);
    icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) whole_ = true;
}

std::string SearchFolder::operator()(std::string_view text) {
    std::string out;
    append(text, out);
    return out;
}

void SearchFolder::append(std::string_view text, PackedTexts& column) {
    scratch_.clear();
    append(text, scratch_);
    column.push_back(scratch_);
}

void SearchFolder::append(std::string_view text, std::string& out) {
    if (whole_) {
        out += searchFolded(text, locale_);
        return;
    }
    out.reserve(out.size() + text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        const std::size_t from = out.size();
        out.append(text, at, end - at);
        for (std::size_t index = from; index < out.size(); ++index) {
            if (out[index] >= 'A' && out[index] <= 'Z') out[index] = static_cast<char>(out[index] - 'A' + 'a');
        }
        at = end;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
        if (end == at) continue;
        const std::string_view run = text.substr(at, end - at);
        auto known = runs_.find(run);
        if (known == runs_.end()) known = runs_.emplace(std::string(run), searchFolded(run, locale_)).first;
        out += known->second;
        at = end;
    }
}

}  // namespace vantry
