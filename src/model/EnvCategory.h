#pragma once

#include "base/RawEnum.h"
#include "model/EnvVar.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The sections of the environment list; the raw value is the section title.
enum class EnvCategory { shell, locale, homebrew, toolchain, ai, path, secret, other };

template <>
struct RawNames<EnvCategory> {
    static constexpr std::array names{"Shell & terminal", "Locale & language", "Homebrew", "Toolchains & dev",
                                      "AI & Claude",      "Search paths",      "Secrets",  "Other"};
};

// The section a variable belongs in. Secrets come first: a secret-looking
// name, or a value carrying a URL password, is always a secret.
EnvCategory classifyEnvVariable(std::string_view name, std::string_view value);

// A name a shell variable may have: letters and numbers in the Unicode
// sense and "_" (a combining mark may follow a letter); never empty.
bool isShellVariableName(std::string_view name);

// Whether the value is a search path or folder.
bool looksLikePath(std::string_view name, std::string_view value);

// The one-line description of a well-known variable.
std::optional<std::string> envExplanation(std::string_view name);

// The six shell startup files under the home folder, in reading order
// (listed whether or not they exist).
std::vector<std::string> shellStartupFiles(const std::string& home);

// Where each variable is assigned in the startup files: the last assignment
// wins, across lines and files. Only names are kept, never values.
std::map<std::string, EnvOrigin> exportOrigins(const std::string& home);

}  // namespace vantry
