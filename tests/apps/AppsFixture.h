#pragma once

#include "platform/PropertyList.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantry::test {

// Writes <bundle>/Contents/Info.plist with the given keys and, when the
// plist names an executable, an executable file for it.
inline std::string makeBundle(TempFolder& folder, const std::string& relative, PropertyValue::Dictionary info,
                              bool withExecutable = true) {
    const std::string bundle = folder.mkdir(relative);
    folder.mkdir(relative + "/Contents/MacOS");
    (void)writePropertyListFile(bundle + "/Contents/Info.plist", PropertyValue(info));
    if (auto executable = info.find("CFBundleExecutable"); withExecutable && executable != info.end() &&
                                                           executable->second.isString() &&
                                                           !executable->second.asString()->empty()) {
        const std::string program = folder.write(relative + "/Contents/MacOS/" + *executable->second.asString(), "#!");
        ::chmod(program.c_str(), 0755);
    }
    return bundle;
}

// Sets a file's access and modification times (seconds since 1970).
inline void setTimes(const std::string& path, long accessed, long modified) {
    struct timespec times[2] = {{accessed, 0}, {modified, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::chrono::system_clock::time_point unixSeconds(long seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

// Records where the shell finds a command.
inline void answerLocate(FakeCommandRunner& runner, const std::string& name, const std::string& path) {
    runner.answer("/bin/sh", {"-c", "command -v \"$1\" 2>/dev/null", "sh", name}, ShellResult{path + "\n", "", 0});
}

// Records where a program that runs behind the administrator prompt is
// found: only in the system's own folders.
inline void answerLocateSystem(FakeCommandRunner& runner, const std::string& name, const std::string& path) {
    runner.answer("/bin/sh", {"-c", "PATH=/usr/sbin:/usr/bin:/sbin:/bin; command -v \"$1\" 2>/dev/null", "sh", name},
                  ShellResult{path + "\n", "", 0});
}

inline ShellResult output(std::string out, int exit = 0) { return ShellResult{std::move(out), "", exit}; }

// The element whose field equals the value; a test failure when there is none.
template <class T, class Field, class Value>
const T& findBy(const std::vector<T>& items, Field T::*field, const Value& value) {
    for (const auto& item : items) {
        if (item.*field == value) return item;
    }
    throw std::runtime_error("no such element");
}

}  // namespace vantry::test
