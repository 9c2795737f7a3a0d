#pragma once

#include <string>
#include <string_view>

namespace vantry {

// True when the name, upper-cased, contains TOKEN, SECRET, KEY, PASSWORD,
// PASSWD, CREDENTIAL or API anywhere. The value is never looked at.
bool isSecretVariableName(std::string_view name);

// One environment variable as the configuration page lists it.
struct EnvVar {
    std::string id;
    std::string key;
    std::string value;

    bool looksSecret() const { return isSecretVariableName(key); }
};

// Where a variable is set: a shell startup file and a 1-based line.
struct EnvOrigin {
    std::string file;
    long line = 0;
    friend bool operator==(const EnvOrigin&, const EnvOrigin&) = default;
};

}  // namespace vantry
