#include "platform/ComputerName.h"

#include "base/Text.h"
#include "platform/HostKernel.h"
#include "platform/SystemRoot.h"

#include <unistd.h>

#include <array>
#include <climits>

namespace vantry {

std::string computerName() {
    return computerName(SystemRoot::root(), systemHostName);
}

std::string computerName(std::string_view root, const std::function<std::optional<std::string>()>& hostName) {
    if (auto pretty = readPrettyHostname(root)) return *pretty;
    return hostName().value_or(std::string());
}

std::optional<std::string> readPrettyHostname(std::string_view root) {
    const auto text = readKernelFile(underRoot(root, "/etc/machine-info"));
    if (!text) return std::nullopt;
    constexpr std::string_view kKey = "PRETTY_HOSTNAME";
    std::optional<std::string> value;
    for (std::string_view line : splitNonEmpty(*text, '\n')) {
        line = trimmedView(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || trimmedView(line.substr(0, equals)) != kKey) continue;
        value = shellAssignmentValue(line.substr(equals + 1));  // the last assignment wins
    }
    if (!value || value->empty()) return std::nullopt;
    return value;
}

std::string shellAssignmentValue(std::string_view text) {
    text = trimmedView(text);
    std::string value;
    enum class Quote { none, single, dual } quote = Quote::none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (quote) {
            case Quote::none:
                if (c == '\'')
                    quote = Quote::single;
                else if (c == '"')
                    quote = Quote::dual;
                else if (c == '\\' && i + 1 < text.size())
                    value.push_back(text[++i]);
                else
                    value.push_back(c);
                break;
            case Quote::single:
                if (c == '\'')
                    quote = Quote::none;
                else
                    value.push_back(c);
                break;
            case Quote::dual:
                if (c == '"') {
                    quote = Quote::none;
                } else if (c == '\\' && i + 1 < text.size()) {
                    const char next = text[++i];
                    if (next != '"' && next != '\\' && next != '`' && next != '$') value.push_back('\\');
                    value.push_back(next);
                } else {
                    value.push_back(c);
                }
                break;
        }
    }
    return value;
}

std::optional<std::string> systemHostName() {
    std::array<char, HOST_NAME_MAX + 1> buffer{};
    if (gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') return std::nullopt;
    return std::string(buffer.data());
}

}  // namespace vantry
