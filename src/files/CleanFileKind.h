#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>

namespace vantry {

// The kind of a user's file by its name's extension alone; the file is never
// opened. The review groups "Your files" by it.
enum class CleanFileKind { video, photo, audio, installer, archive, document, design, other };

template <>
struct RawNames<CleanFileKind> {
    static constexpr std::array names{"video", "photo", "audio", "installer", "archive", "document", "design", "other"};
};

// The kind of a file name: its last extension, lower-cased, looked up in the
// fixed table; no extension or an unknown one is `other`. Bundles and
// libraries (".photoslibrary", ".app") count by their extension like files.
CleanFileKind cleanFileKindOfName(std::string_view name);
// The kind of a path's last component.
CleanFileKind cleanFileKindOfPath(std::string_view path);

// The order in which the review shows the kinds.
const std::array<CleanFileKind, 8>& cleanFileKindReviewOrder();

}  // namespace vantry
