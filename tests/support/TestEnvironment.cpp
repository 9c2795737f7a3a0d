#include "support/TestEnvironment.h"

#include "base/services/LaneDrain.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/qt/FileManagerReveal.h"
#include "ui/views/GraphicsEffects.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vantry::test {

namespace {

std::string sandboxPath;
pid_t sandboxOwner = 0;

// Removes a folder a test made, folders it made unreadable included.
void removeTree(const std::string& path) {
    std::error_code ignored;
    if (path.empty() || !std::filesystem::exists(path, ignored)) return;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path, ignored);
}

std::string makeTemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::canonical(buffer.data()).string();
}

}  // namespace

void TestEnvironment::setUpProcess() {
    sandboxPath = makeTemporaryFolder("vantry-test-");
    sandboxOwner = ::getpid();
    std::filesystem::create_directories(sandboxPath + "/home");
    std::filesystem::create_directories(sandboxPath + "/home/.config");
    std::filesystem::create_directories(sandboxPath + "/home/.local/share");
    ::setenv("HOME", (sandboxPath + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (sandboxPath + "/home/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (sandboxPath + "/home/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (sandboxPath + "/home/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (sandboxPath + "/home/.local/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The machine's desktop entries, autostart entries and association lists
    // are never a test's: the data and settings folders are the sandbox's,
    // with links to only what drawing, the settings schemas and a private
    // bus need of the machine's own.
    // An empty folder of entries, as a machine without apps has: a package
    // tool a test runs in a private namespace updates its database there.
    std::filesystem::create_directories(sandboxPath + "/usr/share/applications");
    std::filesystem::create_directories(sandboxPath + "/etc/xdg");
    std::filesystem::create_directories(sandboxPath + "/platform");
    for (const char* data : {"icons", "mime", "themes", "glib-2.0", "dbus-1"}) {
        std::error_code absent;
        if (std::filesystem::is_directory(std::string("/usr/share/") + data, absent)) {
            std::filesystem::create_directory_symlink(std::string("/usr/share/") + data,
                                                      sandboxPath + "/platform/" + data, absent);
        }
    }
    ::setenv("XDG_DATA_DIRS", (sandboxPath + "/usr/share:" + sandboxPath + "/platform").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (sandboxPath + "/etc/xdg").c_str(), 1);
    // flatpak's and snapd's system folders (their exported entries, their
    // apps), for tests that set no system root of their own.
    ::setenv("FLATPAK_SYSTEM_DIR", (sandboxPath + "/var/lib/flatpak").c_str(), 1);
    ::setenv("SNAPPY_GLOBAL_ROOT", sandboxPath.c_str(), 1);
    // The process's place table, and the removal guard built from it, are
    // made once on first use: made here over an empty system root of the
    // sandbox's, they never look at this machine's /etc/systemd,
    // /etc/xdg/autostart, /root or /snap, whichever test comes first.
    std::filesystem::create_directories(sandboxPath + "/root");
    SystemRoot::setForTesting(sandboxPath + "/root");
    (void)Places::current();
    SystemRoot::setForTesting("/");
    // An effect a view tries to put inside another is a fault of that view.
    GraphicsEffects::setRefusalHook([](const std::string& message) { ADD_FAILURE() << message; });
    // Views are drawn on a desktop that has a file manager, whatever this
    // machine has; a test of its absence asks a desktop of its own.
    setFileManagerProbe([] { return true; });
}

void TestEnvironment::tearDownProcess() {
    // Work a test left on the pools ends before the statics it reads go.
    drainBackgroundWork(10'000);
    removeTree(sandboxPath);
}

// A forked child shares its parent's sandbox: only the process that made one removes it.
void TestEnvironment::removeOwnSandbox() {
    if (::getpid() == sandboxOwner) removeTree(sandboxPath);
}

void TestEnvironment::exitChild(int code) {
    removeOwnSandbox();
    std::_Exit(code);
}

const std::string& TestEnvironment::sandbox() { return sandboxPath; }

QApplication& ensureApp() {
    static int argc = 1;
    static char name[] = "vantry-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

TempFolder::TempFolder() {
    std::string base = sandboxPath.empty() ? std::string() : sandboxPath + "/";
    if (base.empty()) {
        path_ = makeTemporaryFolder("vantry-tmp-");
    } else {
        std::filesystem::create_directories(base + "tmp");
        std::string pattern = base + "tmp/t-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        path_ = buffer.data();
    }
}

TempFolder::~TempFolder() { removeTree(path_); }

std::string TempFolder::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

std::string TempFolder::write(std::string_view relative, std::string_view contents) {
    std::string full = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("could not write " + full);
    return full;
}

std::string TempFolder::mkdir(std::string_view relative) {
    std::string full = *this / relative;
    std::filesystem::create_directories(full);
    return full;
}

std::string TempFolder::symlink(std::string_view relative, std::string_view target) {
    std::string full = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::filesystem::create_symlink(std::string(target), full);
    return full;
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        hadValue_ = true;
        oldValue_ = old;
    }
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue_) {
        ::setenv(name_.c_str(), oldValue_.c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

// Inside the scope the package systems' folders are the root's, as they are
// in the product, whose variables are unset.
ScopedSystemRoot::ScopedSystemRoot(const std::string& root)
    : previousRoot_(SystemRoot::root()),
      previousFlatpak_(variable("FLATPAK_SYSTEM_DIR")),
      previousSnapd_(variable("SNAPPY_GLOBAL_ROOT")) {
    ::unsetenv("FLATPAK_SYSTEM_DIR");
    ::unsetenv("SNAPPY_GLOBAL_ROOT");
    SystemRoot::setForTesting(root);
}

ScopedSystemRoot::~ScopedSystemRoot() {
    SystemRoot::setForTesting(previousRoot_);
    restore("FLATPAK_SYSTEM_DIR", previousFlatpak_);
    restore("SNAPPY_GLOBAL_ROOT", previousSnapd_);
}

}  // namespace vantry::test
