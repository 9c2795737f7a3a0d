#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The files a person keeps that lie directly in a folder: documents,
// designs, photos, videos and music, known by their names alone (never
// opened). The one judgement every page that offers a folder for removal
// makes of it (decision 34): the Clean look and the Leftovers inspector say
// "2 files you wrote are in here." of the same folder, and what holds such
// files goes to the Trash, never for good.
namespace UserFilesInside {

bool isUserKind(std::string_view name);

// The names of the regular files directly in `folder` of a user kind, in
// listing order. The folder is read without moving its access time (where
// the user owns it) and never through a final link; nothing when it cannot
// be read.
std::vector<std::string> of(const std::string& folder);

// The sentence, as an ICU message of {count}: "# file you wrote is in
// here." / "# files you wrote are in here."
inline constexpr const char* kSentence =
    "{count, plural, one {# file you wrote is in here.} other {# files you wrote are in here.}}";
std::string sentence(std::int64_t count);

}  // namespace UserFilesInside

}  // namespace vantry
