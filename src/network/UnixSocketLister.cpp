#include "network/UnixSocketLister.h"

#include "network/SocketListing.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

namespace vantry {

std::vector<UnixSocket> UnixSocketLister::list(CommandRunner& commands) {
    return parse(commands.run(lsofProgram(), {"-U", "-F", "pcn"}, 10.0).out);
}

std::vector<UnixSocket> UnixSocketLister::parse(std::string_view text) {
    std::vector<UnixSocket> sockets;
    std::set<std::string, std::less<>> taken;
    std::int32_t pid = 0;
    std::string command;
    for (std::string_view line : splitNonEmpty(text, '\n')) {
        std::string_view value = line.substr(1);
        switch (line.front()) {
            case 'p': {
                if (value.starts_with('+')) value.remove_prefix(1);
                std::int32_t read = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), read);
                pid = value.empty() || error != std::errc() || end != value.data() + value.size() ? 0 : read;
                break;
            }
            case 'c': command = std::string(value); break;
            case 'n': {
                // Linux lsof follows the path with " type=STREAM" and the like.
                if (const auto type = value.find(" type="); type != std::string_view::npos) value = value.substr(0, type);
                if (value.starts_with('/') && taken.insert(std::string(value)).second)
                    sockets.push_back({std::string(value), std::string(value), command, pid});
                break;
            }
            default: break;
        }
    }
    std::sort(sockets.begin(), sockets.end(), [](const UnixSocket& a, const UnixSocket& b) { return a.path < b.path; });
    return sockets;
}

}  // namespace vantry
