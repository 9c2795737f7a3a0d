#pragma once

#include <string_view>

namespace vantry {

// Whether "Open" may hand a file to its default application: never a
// program, a script, an AppImage or a desktop entry (launching one would
// run it), so those are revealed instead. Judged by the file's MIME type,
// its executable bit and its name.
bool opensAsDocument(std::string_view mimeType, bool executable, std::string_view name);

}  // namespace vantry
