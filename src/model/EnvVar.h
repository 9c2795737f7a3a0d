#pragma once

#include <string>
#include <string_view>

namespace vantry {

// True when the name, upper-cased, contains TOKEN, SECRET, KEY, PASSWORD,
// PASSWD, CREDENTIAL or API anywhere, or AUTH, SESSION, COOKIE or PRIVATE,
// which carry credentials just as often. The value is never looked at.
bool isSecretVariableName(std::string_view name);

// True when the text holds a URL with a password in it
// (scheme://user:password@host).
bool holdsURLPassword(std::string_view value);

// A variable whose value must not be shown until revealed, nor logged: a
// secret-looking name, or a value carrying a URL password.
bool isSecretVariable(std::string_view name, std::string_view value);

// What the configuration page shows in place of a secret value.
inline constexpr std::string_view kHiddenValue = "••••••••";

// One environment variable as the configuration page lists it.
struct EnvVar {
    std::string id;
    std::string key;
    std::string value;

    bool looksSecret() const { return isSecretVariable(key, value); }
};

// Where a variable is set: a shell startup file and a 1-based line.
struct EnvOrigin {
    std::string file;
    long line = 0;
    friend bool operator==(const EnvOrigin&, const EnvOrigin&) = default;
};

}  // namespace vantry
