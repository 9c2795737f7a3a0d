// Starts the app of a live visit in a package system of its own: a private
// mount namespace with dpkg's database copied and /usr, /etc, /opt and the
// rest layered, as the tests' sandbox makes them; a fixture package
// installed there; an administrator prompt stand-in that runs its program
// as root; and, when asked, dpkg's two locks held by another process. Then
// it becomes the app's user and runs the app in its own place, so the app
// is the process the check started. Nothing of it reaches the machine: the
// namespace goes with the app. The machine's desktop entries, packages,
// units and homes are covered by the app's system (--system-root,
// support/HostCover.h), so the database copied is that system's.
//
// With --runtime the fixture's package depends on a runtime package
// installed as apt installs a dependency (marked automatic), and what apt-get
// says removing the two takes and frees, then dpkg's Installed-Size of each,
// is written to the file $VANTRY_LIVE_APT_ORACLE names, for the check to
// read the screen against.
//
//   vantry_live_packages --scratch DIR --system-root DIR [--app-name NAME] [--locks-held] [--runtime]
//                        --uid U --gid G -- APP [ARGUMENTS...]
#include "support/FixturePrefix.h"
#include "support/HostCover.h"
#include "support/MountSandbox.h"
#include "support/PrivatePackageSystem.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string scratch;
    std::string systemRoot;
    std::string appName = "Tfive Fixture";
    bool locksHeld = false;
    bool runtime = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<std::string> app;
};

[[noreturn]] void giveUp(const std::string& why) {
    std::fprintf(stderr, "vantry_live_packages: %s\n", why.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    int index = 1;
    auto value = [&](const char* name) -> std::string {
        if (index + 1 >= argc) giveUp(std::string(name) + " needs a value");
        return argv[++index];
    };
    for (; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--scratch") options.scratch = value("--scratch");
        else if (argument == "--system-root") options.systemRoot = value("--system-root");
        else if (argument == "--app-name") options.appName = value("--app-name");
        else if (argument == "--locks-held") options.locksHeld = true;
        else if (argument == "--runtime") options.runtime = true;
        else if (argument == "--uid") options.uid = static_cast<uid_t>(std::stoul(value("--uid")));
        else if (argument == "--gid") options.gid = static_cast<gid_t>(std::stoul(value("--gid")));
        else if (argument == "--") break;
        else giveUp("unknown argument " + argument);
    }
    for (++index; index < argc; ++index) options.app.emplace_back(argv[index]);
    if (options.scratch.empty() || options.systemRoot.empty() || options.app.empty())
        giveUp("--scratch, --system-root and the app are needed");
    return options;
}

// Runs a program with its output (and errors) into `out` (-1: nowhere); its exit status, or -1.
int runInto(const std::vector<std::string>& command, int out) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int sink = out >= 0 ? out : ::open("/dev/null", O_WRONLY);
        ::dup2(sink, 1);
        ::dup2(sink, 2);
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The fixture: one desktop entry where the desktop looks, and the program it names.
void installFixture(const Options& options, const vantry::test::HostCover& cover) {
    vantry::test::requirePrograms({"/usr/bin/dpkg-deb", "/usr/bin/dpkg", "/usr/bin/apt-get", "/usr/bin/dpkg-query"});
    vantry::test::layerPackageSystem(options.scratch);
    // The layers hid the covers below them: the app's system goes over them again.
    if (const char* refused = vantry::test::bindHostCover(cover.under(vantry::test::layeredPlaces())))
        throw std::runtime_error(std::string(refused) + ": " + std::strerror(errno));
    const std::string name = std::string(vantry::test::kFixturePrefix) + "live-tfive";
    const std::string runtime = std::string(vantry::test::kFixturePrefix) + "live-runtime";
    const std::string program = "/opt/" + name + "/tfive";
    std::string error;
    if (options.runtime) {
        const std::string deb = vantry::test::buildPackage(
            {runtime, {{"/opt/" + runtime + "/runtime.so", std::string(3'000'000, 'r')}}, {}, {}, {}}, options.scratch, error);
        if (deb.empty()) throw std::runtime_error("dpkg-deb could not build the runtime: " + error);
        vantry::test::installPackage(deb);
    }
    const std::string deb = vantry::test::buildPackage(
        {name,
         {{program, "#!/bin/sh\nexit 0\n"},
          {"/usr/share/applications/" + name + ".desktop",
           "[Desktop Entry]\nType=Application\nName=" + options.appName + "\nExec=" + program + "\n"}},
         {},
         {},
         options.runtime ? runtime : std::string()},
        options.scratch, error);
    if (deb.empty()) throw std::runtime_error("dpkg-deb could not build the fixture: " + error);
    vantry::test::installPackage(deb);
    ::chmod(program.c_str(), 0755);
    if (!options.runtime) return;
    if (runInto({"/usr/bin/apt-mark", "auto", runtime}, -1) != 0) throw std::runtime_error("apt-mark could not mark the runtime");
    const char* oracle = std::getenv("VANTRY_LIVE_APT_ORACLE");
    if (!oracle || *oracle != '/') return;
    const int out = ::open(oracle, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error(std::string("cannot write ") + oracle);
    runInto({"/usr/bin/env", "LC_ALL=C", "/usr/bin/apt-get", "-s", "remove", "--autoremove", name}, out);
    (void)::write(out, "\n---\n", 5);
    runInto({"/usr/bin/env", "LC_ALL=C", "/usr/bin/apt-get", "--print-uris", "remove", name, runtime}, out);
    (void)::write(out, "\n---\n", 5);
    runInto({"/usr/bin/dpkg-query", "-W", "-f", "${Package}\t${Installed-Size}\n", name, runtime}, out);
    ::close(out);
}

// The prompt's stand-in: env, setuid root, runs its program as root, as
// pkexec does once an administrator approved. Only in this namespace's layer.
void standInForThePrompt() {
    const std::string prompt = "/usr/bin/pkexec";
    std::error_code error;
    fs::remove(prompt, error);
    fs::copy_file("/usr/bin/env", prompt, error);
    if (error) throw std::runtime_error("cannot make the prompt's stand-in: " + error.message());
    if (::chown(prompt.c_str(), 0, 0) != 0 || ::chmod(prompt.c_str(), 04755) != 0) {
        throw std::runtime_error(std::string("cannot make the prompt's stand-in root's: ") + std::strerror(errno));
    }
}

// dpkg's locks, held as apt takes them (an fcntl write lock on each whole
// file) by a child that lives as long as the app. It goes when the app's end
// of a pipe closes: the parent-death signal alone does not reach it, since
// the app runs as its own user and may not signal root's child.
void holdTheLocks() {
    int ready[2];
    int life[2];
    if (::pipe(ready) != 0 || ::pipe(life) != 0) throw std::runtime_error("no pipe");
    const pid_t holder = ::fork();
    if (holder < 0) throw std::runtime_error("cannot fork the lock holder");
    if (holder == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        char answer = 'y';
        for (const char* path : {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"}) {
            const int fd = ::open(path, O_RDWR | O_CREAT, 0640);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) answer = 'n';
        }
        [[maybe_unused]] auto written = ::write(ready[1], &answer, 1);
        ::close(life[1]);
        for (char none;;) {
            const ssize_t got = ::read(life[0], &none, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) ::_exit(0);
        }
    }
    // Kept open through the exec: the app holds the holder's life.
    ::close(life[0]);
    char answer = 'n';
    [[maybe_unused]] auto got = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (answer != 'y') throw std::runtime_error("dpkg's locks could not be held");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    try {
        const vantry::test::HostCover cover = vantry::test::planHostCover(options.systemRoot);
        if (const char* refused = vantry::test::enterHostCover(cover))
            throw std::runtime_error(std::string(refused) + ": " + std::strerror(errno));
        // dpkg wants root's folders on the search path; the app gets its own back.
        const char* given = std::getenv("PATH");
        const std::string path = given ? given : "";
        ::setenv("PATH", ("/usr/local/sbin:/usr/sbin:/sbin:" + path).c_str(), 1);
        installFixture(options, cover);
        ::setenv("PATH", path.c_str(), 1);
        standInForThePrompt();
        if (options.locksHeld) holdTheLocks();
    } catch (const vantry::test::SandboxSkip& skip) {
        giveUp(skip.reason);
    } catch (const std::exception& failure) {
        giveUp(failure.what());
    }
    if (options.uid != 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 || ::setuid(options.uid) != 0)) {
        giveUp("cannot become the app's user");
    }
    // Set after the user changes, which clears it: the app never outlives the check.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::vector<char*> arguments;
    for (const auto& argument : options.app) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    ::execv(arguments.front(), arguments.data());
    giveUp(std::string("cannot start the app: ") + std::strerror(errno));
}
