#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <vector>

namespace vantry {

// What a run of a command-line tool gave back. `exit` is the exit code (or the
// number of the signal that ended the tool); -1 when it could not be started;
// -2 when the runner had to end it.
struct ShellResult {
    std::string out;
    std::string err;
    int exit = -1;
    // The signal that ended the tool when the runner did not send it; 0
    // when it exited on its own.
    int signal = 0;
    // The runner ended it because its time limit ran out.
    bool timedOut = false;

    bool succeeded() const { return exit == 0; }
};

// The one way the system runs a tool: the program by path or by a name
// resolved by resolveProgram (a program that is not there is answered with
// exit -1 and nothing started), its arguments handed over unchanged, a
// search path that also finds the usual developer package managers, both
// output streams captured whole, an optional time-out in seconds. Blocks the
// calling thread; never throws.
ShellResult runCommand(const std::string& executable, const std::vector<std::string>& arguments,
                       std::optional<double> timeoutSeconds = std::nullopt);

// The same for a tool that may start others and must not wait on the user:
// it reads /dev/null, leads a session of its own, and at the time-out its
// whole process group is ended (a login shell and what its startup files
// start in the background).
ShellResult runCommandInOwnSession(const std::string& executable, const std::vector<std::string>& arguments,
                                   std::optional<double> timeoutSeconds);

// The same for a run that only reads (a version, a listing, a setting): it
// leaves nothing in the home. The package tools it starts keep their caches,
// logs and update checks in a private folder that goes with the run, and
// fetch no toolchain or update of their own (npm, pnpm and yarn, the cache
// home, rustup, Go, Homebrew); every tool speaks untranslated (LC_ALL is
// C.UTF-8), so what it prints reads the same on every desktop.
ShellResult runCommandToRead(const std::string& executable, const std::vector<std::string>& arguments,
                             std::optional<double> timeoutSeconds);

// The PATH a child gets: ours (or "/usr/bin:/bin:/usr/sbin:/sbin:") followed by
// the package-manager folders under /opt, /usr/local and the home folder.
std::string childSearchPath(const char* ownPath, const std::string& home);

// The fixed folders the runner adds to PATH and takes administrator tools
// from are read below this root: "" (the machine's own) in the product; the
// gallery points it at its made-up computer, so its pictures never find this
// machine's tools. Trailing slashes are dropped; "/" restores "".
void setToolFoldersRoot(std::string root);

// The folders an administrator program is taken from (kSystemFolders below
// the tool folders' root).
std::string systemFolders();

// The first executable regular file of that name in the absolute folders of
// the path ("" when none; a name holding "/" is not looked up). A folder or a
// file without the execute bit is passed over.
std::string findOnSearchPath(std::string_view name, std::string_view searchPath);

// The folders an administrator program is taken from, whatever PATH says.
inline constexpr std::string_view kSystemFolders = "/usr/sbin:/usr/bin:/sbin:/bin";

// Where runCommand starts a program from: a name holding "/" as given; a
// program that runs behind the administrator prompt (pkexec, sudo) or as root
// under it (apt-get, dpkg) from the system folders only, so a folder of the
// user's own in front of PATH cannot stand in for it; any other name from the
// children's search path. Nothing when it is not there.
std::optional<std::string> resolveProgram(const std::string& program);

// Whether a run failed only because the tool is not on this machine: it could
// not be started, and nothing executable is at its path (a bare name: on the
// children's search path). A missing tool is how this system is, not a fault:
// the first time per tool in a run it is logged at info level ("<tool> is
// absent") and never again, and callers log nothing more of it.
bool toolIsAbsent(const std::string& tool, const ShellResult& result);

// The app's own processes: this process and every child the runner has in
// flight. The process scanner leaves them out and nothing signals them.
std::set<pid_t> ownPids();
bool isOwnPid(pid_t pid);

// The seam through which services and engines run tools, so tests can answer
// with recorded outputs.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                            std::optional<double> timeoutSeconds) = 0;

    // A run as runCommandInOwnSession does it; a recorded runner answers it
    // as any other run.
    virtual ShellResult runInOwnSession(const std::string& executable, const std::vector<std::string>& arguments,
                                        std::optional<double> timeoutSeconds) {
        return run(executable, arguments, timeoutSeconds);
    }

    // A run as runCommandToRead does it; a recorded runner answers it as any other run.
    virtual ShellResult runToRead(const std::string& executable, const std::vector<std::string>& arguments,
                                  std::optional<double> timeoutSeconds) {
        return run(executable, arguments, timeoutSeconds);
    }

    ShellResult operator()(const std::string& executable, const std::vector<std::string>& arguments,
                           std::optional<double> timeoutSeconds = std::nullopt) {
        return run(executable, arguments, timeoutSeconds);
    }
};

// Runs tools for real through runCommand.
class SystemCommandRunner final : public CommandRunner {
public:
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        return runCommand(executable, arguments, timeoutSeconds);
    }
    ShellResult runInOwnSession(const std::string& executable, const std::vector<std::string>& arguments,
                                std::optional<double> timeoutSeconds) override {
        return runCommandInOwnSession(executable, arguments, timeoutSeconds);
    }
    ShellResult runToRead(const std::string& executable, const std::vector<std::string>& arguments,
                          std::optional<double> timeoutSeconds) override {
        return runCommandToRead(executable, arguments, timeoutSeconds);
    }
};

// The process-wide runner that the service container hands out.
std::shared_ptr<CommandRunner> systemCommandRunner();

}  // namespace vantry
