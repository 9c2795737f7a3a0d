#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <system_error>

namespace vantry {

// The one way a store writes a file: a temporary file in the same folder,
// written in full, flushed to disk, given the mode, then renamed over the
// target, so a reader sees either the old contents or the new, never a part.
std::expected<void, std::error_code> writeFileAtomically(const std::string& path,
                                                          std::string_view contents,
                                                          unsigned mode = 0600);

// Reads a whole file. A missing file is errc::no_such_file_or_directory.
std::expected<std::string, std::error_code> readWholeFile(const std::string& path);

// Keeps undecodable bytes beside the store ("<path>.corrupt-<unix time>") so a
// store that starts empty loses nothing. Returns the path written, or "".
std::string keepAside(const std::string& path, std::string_view contents);

}  // namespace vantry
