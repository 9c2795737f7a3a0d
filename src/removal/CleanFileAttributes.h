#pragma once

#include "base/Dates.h"
#include "platform/FileStatus.h"

#include <optional>
#include <string>

namespace vantry {

// The item's own attributes, a final symbolic link read as itself; none of
// these fails: an unreadable item has no date and no type.
std::optional<Date> fileModificationDate(const std::string& path);
bool isItem(const std::string& path, FileStatus::Type type);
bool isRegularFile(const std::string& path);
// A link to a folder is no directory here: a folder that exists and is no
// link.
bool isDirectory(const std::string& path);
// Whether the path, links followed, is a folder.
bool isExistingDirectory(const std::string& path);

}  // namespace vantry
