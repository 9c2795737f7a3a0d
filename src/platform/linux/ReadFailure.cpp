#include "platform/ReadFailure.h"

#include "base/SystemErrorText.h"

#include "base/PathText.h"
#include "platform/SystemRoot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vantry {

namespace {

std::string accountNamed(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid); entry && entry->pw_name) return entry->pw_name;
    return std::to_string(uid);
}

// The home as "~", so the sentence reads the way a person types it.
std::string shown(const std::string& path) { return homeAbbreviated(path, homeFolder()); }

// A shell word: quoted only when it holds something a shell would split.
std::string shellWord(const std::string& text) {
    if (text.find_first_of(" \t'\"$`\\*?[]()&;|<>!#") == std::string::npos) return text;
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// "~/x" stays unquoted at its start so the shell still expands the home.
std::string commandPath(const std::string& path) {
    const std::string text = shown(path);
    if (text.starts_with("~/")) return "~/" + shellWord(text.substr(2));
    return shellWord(text);
}

}  // namespace

ReadFailure ReadFailure::at(const std::string& path, int error) {
    ReadFailure failure{path, error, std::nullopt};
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && status.st_uid != ::geteuid()) {
        failure.owner = accountNamed(status.st_uid);
    }
    return failure;
}

std::string ReadFailure::sentence(const std::string& what) const {
    const std::string place = shown(path);
    if (owner) {
        return what + " can't be read: " + place + " belongs to " + *owner + ". Run `sudo chown -R " +
               accountNamed(::geteuid()) + " " + commandPath(path) + "` to make it yours again.";
    }
    if (error == EACCES || error == EPERM) {
        return what + " can't be read: the permissions of " + place + " shut you out. Run `chmod -R u+rwX " +
               commandPath(path) + "` to open it again.";
    }
    return what + " can't be read: " + place + " answered \"" + systemErrorText(error) + "\".";
}

}  // namespace vantry
