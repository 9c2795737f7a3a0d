/*
 * Reads extended attributes of a file and turns two kinds into lists: its tags and the addresses
 * it came from. A link's own attributes are read, not its target's.
 */
#include "platform/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>

namespace vantry {

std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name) {
    std::string value(256, '\0');
    // The value can grow between asking its size and reading it, so the read is retried, four
    // times at most.
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t length = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<std::size_t>(length));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
        ssize_t needed = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (needed < 0) return std::nullopt;
        // The extra byte keeps the buffer from being empty: with size zero the call only reports a
        // length.
        value.assign(static_cast<std::size_t>(needed) + 1, '\0');
    }
    return std::nullopt;
}

std::vector<std::string> fileTags(const std::string& path) {
    std::vector<std::string> tags;
    auto value = extendedAttribute(path, "user.xdg.tags");
    if (!value) return tags;
    std::size_t start = 0;
    while (start <= value->size()) {
        auto comma = value->find(',', start);
        if (comma == std::string::npos) comma = value->size();
        std::string tag = value->substr(start, comma - start);
        auto first = tag.find_first_not_of(" \t");
        auto last = tag.find_last_not_of(" \t");
        // Blank pieces vanish here: " red,, blue" gives "red" and "blue".
        if (first != std::string::npos) tags.push_back(tag.substr(first, last - first + 1));
        start = comma + 1;
    }
    return tags;
}

std::vector<std::string> whereFroms(const std::string& path) {
    std::vector<std::string> addresses;
    // A missing attribute leaves no gap, so the first address may be the referrer.
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        if (auto value = extendedAttribute(path, name)) {
            while (!value->empty() && value->back() == '\0') value->pop_back();
            addresses.push_back(*value);
        }
    }
    return addresses;
}

}  // namespace vantry
