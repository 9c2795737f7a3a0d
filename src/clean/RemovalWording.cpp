/*
 * Supplies fixed texts through accessors that one macro writes out, and words a delete's file and
 * folder counts as a phrase.
 */
#include "clean/RemovalWording.h"

#include "base/CountWording.h"

namespace vantry {

// The function-local static is built on the first call, so the returned reference stays valid
// until static destruction at exit.
#define VANTRY_WORDING(name, text)               \
    const std::string& RemovalWording::name() {  \
        static const std::string value{text};    \
        return value;                            \
    }

VANTRY_WORDING(quietCacheReason, "Working files, unused for months")
VANTRY_WORDING(copyElsewhereTitle, "Kept somewhere else too")
VANTRY_WORDING(copyElsewhereExplanation,
               "Another copy is stored outside this computer. Removing this one keeps the file \u2014 it comes back when "
               "you open it.")

#undef VANTRY_WORDING

std::string RemovalWording::entries(std::int64_t files, std::int64_t folders, const std::string& locale) {
    const std::string fileWords = formatCountMessage("{count, plural, one {# file} other {# files}}", files, locale);
    // Files win when both counts are below one, so 0 and 0 gives "0 files", while 0 and 2 goes on
    // to "2 folders".
    if (folders < 1) return fileWords;
    const std::string folderWords =
        formatCountMessage("{count, plural, one {# folder} other {# folders}}", folders, locale);
    if (files < 1) return folderWords;
    return fileWords + " and " + folderWords;
}

}  // namespace vantry
