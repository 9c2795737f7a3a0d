#pragma once

#include <string>
#include <string_view>

namespace vantry {

// The one lexical path standardiser, shared by the app and the daemon. It
// reads no file:
//   - a leading "~" or "~/" becomes the home folder ("~user" stays as it is);
//   - "//" collapses and "." components go;
//   - in an absolute path ".." takes away the component before it, never
//     going above "/"; in a relative path it stays;
//   - a trailing "/" goes ("/" itself stays; an empty relative result is ".").
std::string standardizePath(std::string_view path);
// The same with the home folder that "~" stands for given by the caller.
std::string standardizePath(std::string_view path, std::string_view home);

// True when the path is absolute, holds no NUL and standardising would leave
// it exactly as it is (no empty, "." or ".." component, no trailing "/").
bool isStandardAbsolutePath(std::string_view path);

}  // namespace vantry
