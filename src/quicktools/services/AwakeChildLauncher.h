#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

// One running Keep Awake child. Ending it first removes its exit report,
// then sends SIGTERM to it and to what it started, so an end asked by the
// app never comes back as an exit.
class AwakeChild {
public:
    virtual ~AwakeChild() = default;
    virtual void end() = 0;
};

// How a child ended by itself: the status it exited with, or the signal
// that ended it.
struct AwakeChildEnd {
    bool signalled = false;
    int code = 0;  // the exit status, or the signal's number
    friend bool operator==(const AwakeChildEnd&, const AwakeChildEnd&) = default;

    // It exited with a failure of its own: systemd-inhibit answers 1 when
    // logind cannot be asked or will not hold the lock (and passes on the
    // failure of what it ran).
    bool failed() const { return !signalled && code != 0; }
};

// Starts the quick tools' long-lived children (Keep Awake's, and the sound
// server's watch): the program as the command runner resolves it, with its
// arguments as given; each child ends when the app ends. `exited` runs on
// the main thread, with how it ended, when the child ends by itself.
// Nothing when the child could not be started.
class AwakeChildLauncher {
public:
    virtual ~AwakeChildLauncher() = default;
    virtual std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                               std::function<void(AwakeChildEnd)> exited) = 0;
    // The same for a child whose output is followed: `line` runs on the main
    // thread with each line it prints (its newline dropped), and the child
    // speaks untranslated (LC_ALL is C.UTF-8) so its lines read alike on
    // every desktop.
    virtual std::unique_ptr<AwakeChild> launchReading(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      std::function<void(const std::string&)> line,
                                                      std::function<void(AwakeChildEnd)> exited) = 0;
};

// The launcher of real processes (QProcess), each in a process group of its
// own and bound to the app's life by a parent-death signal, so a killed app
// leaves no inhibitor behind; a child that was ended is reaped when it goes,
// without blocking. Launch from the main thread: the signal follows the
// thread that started the child.
class ProcessAwakeChildLauncher final : public AwakeChildLauncher {
public:
    std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                       std::function<void(AwakeChildEnd)> exited) override;
    std::unique_ptr<AwakeChild> launchReading(const std::string& program, const std::vector<std::string>& arguments,
                                              std::function<void(const std::string&)> line,
                                              std::function<void(AwakeChildEnd)> exited) override;
};

}  // namespace vantry
