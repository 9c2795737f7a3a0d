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

// Starts Keep Awake children: the program as the command runner resolves
// it, with its arguments as given; each child ends when the app ends. `exited` runs on the main thread when the child
// ends by itself. Nothing when the child could not be started.
class AwakeChildLauncher {
public:
    virtual ~AwakeChildLauncher() = default;
    virtual std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                               std::function<void()> exited) = 0;
};

// The launcher of real processes (QProcess), each in a process group of its
// own and bound to the app's life by a parent-death signal, so a killed app
// leaves no inhibitor behind; a child that was ended is reaped when it goes,
// without blocking. Launch from the main thread: the signal follows the
// thread that started the child.
class ProcessAwakeChildLauncher final : public AwakeChildLauncher {
public:
    std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                       std::function<void()> exited) override;
};

}  // namespace vantry
