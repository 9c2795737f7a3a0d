#pragma once

#include "base/TextCase.h"

#include <string>
#include <string_view>

namespace vantry {

// Path text helpers with the platform's path rules: trailing slashes are not
// part of the last component, and a dot that starts a name does not begin an
// extension (".profile" has none).

// The last component: "/a/b.txt" -> "b.txt", "/a/b/" -> "b", "/" -> "/".
std::string lastPathComponent(std::string_view path);

// The path without its last component: "/a/b.txt" -> "/a", "/a" -> "/", "a" -> "".
std::string deletingLastPathComponent(std::string_view path);

// The text after the last dot of the last component; empty when there is no
// dot or the dot is the component's first character. "x.pdf.zip" -> "zip",
// "report." -> "".
std::string pathExtension(std::string_view path);
// The same, viewing `path`'s own text.
std::string_view pathExtensionView(std::string_view path);

// "/a" + "b" -> "/a/b"; "/" + "b" -> "/b".
std::string joinPath(std::string_view folder, std::string_view name);
// The same into `out`, whose room is kept: a string filled again and again
// allocates only when a path outgrows it.
void assignJoinedPath(std::string& out, std::string_view folder, std::string_view name);

// The path as a person types it: the home folder and what lies below it
// begin with "~" ("/home/ada/.cache" -> "~/.cache"); any other path as given.
std::string homeAbbreviated(std::string_view path, std::string_view home);

}  // namespace vantry
