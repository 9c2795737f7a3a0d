#pragma once

#include <QIcon>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The reading of icon files and of a desktop entry's Icon= value, below both
// SystemArtwork (which reads a desktop entry's icon through it) and the rest
// of AppIcons (which reads locations through SystemArtwork). Main thread.
namespace AppIcons {

// An Icon= value: a picture file by absolute path (read quietly); else a name
// looked up in the desktop's icon theme and its parents, then the fallback
// theme (breeze), then the pixmaps folders of the data folders
// ($XDG_DATA_HOME and every $XDG_DATA_DIRS), a trailing ".png", ".svg" or
// ".xpm" ignored as some entries write it; nothing when none holds it.
std::optional<QIcon> iconForIconValue(std::string_view icon);

// The same, the generic application icon when nothing holds it.
QIcon appIconFor(std::string_view icon);

// The picture an icon file holds (a desktop entry's Icon= path, a bundle's
// icon, an extension's image): every size it holds, a drawing at the usual
// edges. Read through a quiet open, so showing it leaves the file's access
// time as it was; a link to it is followed, as icon themes and packages link
// their icons. Null when it is no picture or larger than kLargestIconFile.
inline constexpr std::int64_t kLargestIconFile = 8 * 1024 * 1024;
QIcon iconFromFile(const std::string& path);

}  // namespace AppIcons

}  // namespace vantry
