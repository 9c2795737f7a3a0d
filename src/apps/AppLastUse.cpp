#include "apps/AppLastUse.h"

#include "files/FileUse.h"

#include <stdlib.h>

#include <memory>

namespace vantry {

std::map<std::string, Date> executableLastUse(const std::vector<std::string>& executables) {
    std::map<std::string, std::vector<std::string>> askedFor;  // resolved -> as given
    std::vector<std::string> resolved;
    for (const auto& path : executables) {
        if (path.empty()) continue;
        std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
        if (!real) continue;
        auto& names = askedFor[real.get()];
        if (names.empty()) resolved.push_back(real.get());
        names.push_back(path);
    }
    std::map<std::string, Date> dates;
    for (const auto& [path, use] : FileUse::usage(resolved, {})) {
        auto date = use.lastOpened.date();
        if (!date) continue;
        for (const auto& given : askedFor[path]) dates[given] = *date;
    }
    return dates;
}

}  // namespace vantry
