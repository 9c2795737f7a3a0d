#include "platform/KeyFile.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"

#include <sstream>

namespace vantry {

std::string unescapeValue(const std::string& value) {
    std::string result;
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (value[index] == '\\' && index + 1 < value.size()) {
            char next = value[++index];
            switch (next) {
                case 's': result.push_back(' '); break;
                case 'n': result.push_back('\n'); break;
                case 't': result.push_back('\t'); break;
                case 'r': result.push_back('\r'); break;
                default: result.push_back(next); break;
            }
        } else {
            result.push_back(value[index]);
        }
    }
    return result;
}

std::optional<KeyFile> readKeyFile(const std::string& path) {
    // A settings file in the user's folders may be anything; a pipe there
    // must not hold the reader up.
    auto text = readWholeFile(path);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    KeyFile file;
    std::string group;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        auto equals = line.find('=');
        if (equals == std::string::npos || group.empty()) continue;
        auto& values = file[group];
        std::string key = trimmed(line.substr(0, equals));
        values[key] = trimmed(line.substr(equals + 1));
    }
    return file;
}

}  // namespace vantry
