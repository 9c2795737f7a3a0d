#include "privileged/UserHome.h"

#include "platform/SystemRoot.h"
#include "privileged/PrivilegedPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace vantry {

namespace {

std::optional<std::string> usableHome(const char* directory) {
    if (!directory) return std::nullopt;
    std::string home = directory;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // "/" or a relative or odd home would make every path "the caller's".
    if (home == "/" || !PrivilegedPath::isStandardForm(home)) return std::nullopt;
    return home;
}

std::optional<std::string> fromSystemDatabase(uid_t uid) {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    while (true) {
        passwd entry {};
        passwd* found = nullptr;
        int error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found) return std::nullopt;
        return usableHome(found->pw_dir);
    }
}

std::optional<std::string> fromFile(const std::string& path, uid_t uid) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "re"), &std::fclose);
    if (!file) return std::nullopt;
    std::vector<char> buffer(4096);
    passwd entry {};
    passwd* found = nullptr;
    while (::fgetpwent_r(file.get(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        if (found->pw_uid == uid) return usableHome(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> userHome(uid_t uid) {
    if (SystemRoot::root().empty()) return fromSystemDatabase(uid);
    return fromFile(SystemRoot::resolve("/etc/passwd"), uid);
}

}  // namespace vantry
