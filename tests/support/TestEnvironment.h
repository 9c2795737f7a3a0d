#pragma once

#include <QApplication>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantry::test {

// A reading that is not a number, as a broken sensor or a division by nothing gives.
// Runs the event loop's pending work, twenty rounds: enough for a queued
// signal to reach a slot that posts another.
inline void pump() {
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
}

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The process-wide sandbox every test runs in.
class TestEnvironment {
public:
    static void setUpProcess();
    static void tearDownProcess();
    // Removes the sandbox when this process made it: for a child that ran the
    // program afresh and ends without the teardown (std::_Exit). A forked
    // child shares its parent's and removes nothing.
    static void removeOwnSandbox();
    // Ends such a child with `code`, its own sandbox removed first.
    [[noreturn]] static void exitChild(int code);
    // The sandbox folder (HOME is "<sandbox>/home").
    static const std::string& sandbox();
};

// The one QApplication of a test process (offscreen), made on first use.
QApplication& ensureApp();

// A temporary folder removed with everything in it at the end of the scope,
// with small helpers to build a tree.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // "<path>/<relative>"
    std::string operator/(std::string_view relative) const;

    // Writes a file (parents made) and returns its full path.
    std::string write(std::string_view relative, std::string_view contents = "");
    // Makes a folder (parents made) and returns its full path.
    std::string mkdir(std::string_view relative);
    // Makes a symbolic link at `relative` pointing at `target` (as given).
    std::string symlink(std::string_view relative, std::string_view target);

private:
    std::string path_;
};

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    bool hadValue_ = false;
    std::string oldValue_;
};

// Points SystemRoot at a folder for the scope, flatpak's and snapd's system
// folders with it (the sandbox's own outside any scope), and restores both.
class ScopedSystemRoot {
public:
    explicit ScopedSystemRoot(const std::string& root);
    ~ScopedSystemRoot();
    ScopedSystemRoot(const ScopedSystemRoot&) = delete;
    ScopedSystemRoot& operator=(const ScopedSystemRoot&) = delete;

private:
    std::string previousRoot_;
    std::optional<std::string> previousFlatpak_;
    std::optional<std::string> previousSnapd_;
};

}  // namespace vantry::test
