#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What a document's name says about it: its words, its family stem and its
// version number. Every function looks at the name's base: the name without
// its extension, lower-cased.
struct DocumentName {
    // Words that mark a copy or a stage of a document rather than its subject.
    static constexpr std::array<std::string_view, 6> markerWords{"copy", "final", "draft", "rev", "revision",
                                                                 "version"};

    // The words of the base: runs of letters and characters with a numeric
    // value, in order.
    static std::vector<std::string> words(std::string_view text);

    // The base's words without marker words, v-numbers and integers, joined
    // with one space; nothing when none remain.
    static std::optional<std::string> stem(std::string_view name);

    // From the last word back, the first that gives one: a v-number ("v12")
    // gives its value, an integer gives it when it lies from 1 to 999.
    static std::optional<std::int64_t> versionNumber(std::string_view name);

    // Whether the name carries a mark of a copy or a version: a trailing
    // "(<integer>)", a marker word, or a v-number as its last word. A plain
    // trailing number is no such mark.
    static bool looksLikeCopy(std::string_view name);

    // Whether the name shows on its own that it is one version of a document:
    // a v-number or a word that names a version. Plain sequence numbers
    // ("IMG_0042", "Scan 2") do not, so a series of captures is never taken
    // for versions of one document.
    static bool marksVersion(std::string_view name);

    // The name's extension in lower case; empty without one.
    static std::string lowercasedExtension(std::string_view name);

    // The words that count as marking a version: the marker words and a few
    // more that people add by hand.
    static constexpr std::array<std::string_view, 9> versionWords{"copy", "final", "draft",  "rev",   "revision",
                                                                  "version", "old", "new", "edited"};
};

}  // namespace vantry
