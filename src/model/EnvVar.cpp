#include "model/EnvVar.h"

#include <array>
#include <cctype>
#include <string>

namespace vantry {
namespace {

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool isSecretVariableName(std::string_view name) {
    static constexpr std::array<std::string_view, 11> words{"TOKEN",  "SECRET", "KEY",     "PASSWORD",
                                                            "PASSWD", "CREDENTIAL", "API", "AUTH",
                                                            "SESSION", "COOKIE", "PRIVATE"};
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto word : words) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return false;
}

bool holdsURLPassword(std::string_view value) {
    for (std::size_t marker = value.find("://"); marker != std::string_view::npos;
         marker = value.find("://", marker + 3)) {
        // A scheme: a letter followed by letters, digits, "+", "-" or ".".
        std::size_t schemeStart = marker;
        while (schemeStart > 0 && isSchemeCharacter(value[schemeStart - 1])) --schemeStart;
        while (schemeStart < marker && !std::isalpha(static_cast<unsigned char>(value[schemeStart]))) ++schemeStart;
        if (schemeStart == marker) continue;

        // Passwords are often written unencoded ("/", "@" and all), so the
        // user part runs to the first "@" of the URL; hiding too much is safe.
        std::string_view rest = value.substr(marker + 3);
        std::string_view url = rest.substr(0, rest.find_first_of(" \t\r\n"));
        std::size_t at = url.find('@');
        if (at == std::string_view::npos) continue;
        std::string_view userInfo = url.substr(0, at);
        std::size_t colon = userInfo.find(':');
        if (colon != std::string_view::npos && colon + 1 < userInfo.size()) return true;
    }
    return false;
}

bool isSecretVariable(std::string_view name, std::string_view value) {
    return isSecretVariableName(name) || holdsURLPassword(value);
}

}  // namespace vantry
