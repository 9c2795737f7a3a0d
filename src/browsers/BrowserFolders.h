#pragma once

#include "base/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The small file-system readings both browser readers share. Read only;
// links are never followed into, so a link loop is never walked.
namespace BrowserFolders {

// The folders directly inside, in listing order (hidden ones too); a link
// is not a folder. Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> listSubfolders(const std::string& folder);
// The item's modification date, the item itself (not a link's target).
std::optional<Date> folderModificationDate(const std::string& path);
// The text after the first "." when at most 16 characters stand before it
// and text follows it; else the whole name.
std::string profileDisplayName(std::string_view folderName);
// The logical sizes of every file below, links counted as themselves.
// Nothing when the folder cannot be opened.
std::optional<std::int64_t> folderByteTotal(const std::string& folder);
// Something is there (a link counts, whatever it points at).
bool itemExists(const std::string& path);
// A folder is there (following a final link, as an existence test does).
bool isFolder(const std::string& path);
// Runs of digits compare by value, everything else by character; no locale.
int compareNumerically(std::string_view a, std::string_view b);
// The whole file, or nothing when it cannot be read or exceeds the JSON limit.
std::optional<std::string> readJsonBytes(const std::string& path);
// `relative` appended below `base` when, once "." and ".." are resolved in
// the text, it still lies below `base`; nothing otherwise.
std::optional<std::string> below(const std::string& base, std::string_view relative);

}  // namespace BrowserFolders

}  // namespace vantry
