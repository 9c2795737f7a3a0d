#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vantry {

// A user's home folder as the password database names it (a system path,
// without a trailing "/"): the system's own lookup when the system root is
// "/", the root's "etc/passwd" otherwise (tests build one). Nothing when the
// user has no entry or the entry's home is not an absolute path other than "/".
std::optional<std::string> userHome(uid_t uid);

}  // namespace vantry
