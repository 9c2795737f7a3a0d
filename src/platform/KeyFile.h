#pragma once

#include <map>
#include <optional>
#include <string>

namespace vantry {

// group -> key -> value of an INI-style key file (desktop entries, KDE's rc
// files). Values are kept as written; of two equal keys the later holds, as
// GLib and KConfig read them.
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

// Nothing when the file cannot be read as a regular file (links are
// followed). Comment lines ("#") and lines outside a group are skipped.
std::optional<KeyFile> readKeyFile(const std::string& path);

// A value with its escapes resolved: \s \n \t \r, and \x for any other x.
std::string unescapeValue(const std::string& value);

}  // namespace vantry
