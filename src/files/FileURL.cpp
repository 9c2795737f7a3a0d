#include "files/FileURL.h"

namespace vantry {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> localPathFromFileURL(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size() || url.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    // "file:///path" or "file://localhost/path"; any other host is not here.
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/')) return std::nullopt;
    if (auto end = rest.find_first_of("?#"); end != std::string_view::npos) rest = rest.substr(0, end);

    std::string path;
    for (std::size_t index = 0; index < rest.size(); ++index) {
        if (rest[index] == '%' && index + 2 < rest.size() && hexDigit(rest[index + 1]) >= 0 &&
            hexDigit(rest[index + 2]) >= 0) {
            const char decoded = static_cast<char>(hexDigit(rest[index + 1]) * 16 + hexDigit(rest[index + 2]));
            if (decoded == '\0') return std::nullopt;
            path.push_back(decoded);
            index += 2;
        } else {
            path.push_back(rest[index]);
        }
    }
    return path;
}

}  // namespace vantry
