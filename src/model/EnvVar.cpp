#include "model/EnvVar.h"

#include <array>
#include <cctype>
#include <string>

namespace vantry {

bool isSecretVariableName(std::string_view name) {
    static constexpr std::array<std::string_view, 7> words{"TOKEN", "SECRET", "KEY", "PASSWORD",
                                                           "PASSWD", "CREDENTIAL", "API"};
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto word : words) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vantry
