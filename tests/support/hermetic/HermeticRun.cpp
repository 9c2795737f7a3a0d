// Runs one test program with this machine's installed things hidden (the
// hermetic lane, decision 43): in a mount namespace of its own, every place
// of HostCover.h is covered by the odd machine of FixtureSystem.h, written
// under the scratch folder. As root, every open of a covered place by the
// program or a process it started in that namespace is recorded with the
// test that was running (from the program's "[ RUN      ]" lines): a test
// that reads a covered place reads what the machine has. A process in a
// private namespace a test made (a package system of the sandbox's own)
// opens through mounts of its own, which are not watched.
//
//   vantry_hermetic_run --scratch DIR [--reads FILE] [--keep PATH]... -- PROGRAM [ARGUMENTS...]
//
// Ends as the program ended (128 + the signal when one ended it); 125 when
// the lane cannot be made.
#include "support/FixtureSystem.h"
#include "support/HostCover.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kCannot = 125;
constexpr std::string_view kRunMark = "[ RUN      ] ";

struct Options {
    std::string scratch;
    std::string reads;
    std::vector<std::string> keep;
    std::vector<std::string> program;
};

[[noreturn]] void giveUp(const std::string& why) {
    std::fprintf(stderr, "vantry_hermetic_run: %s\n", why.c_str());
    std::exit(kCannot);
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
        else if (argument == "--reads") options.reads = value("--reads");
        else if (argument == "--keep") options.keep.push_back(value("--keep"));
        else if (argument == "--") break;
        else giveUp("unknown argument " + argument);
    }
    for (++index; index < argc; ++index) options.program.emplace_back(argv[index]);
    if (options.scratch.empty() || options.program.empty()) giveUp("--scratch and the program are needed");
    return options;
}

[[noreturn]] void runProgram(const std::vector<std::string>& program) {
    std::vector<char*> arguments;
    for (const auto& argument : program) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    ::execv(arguments.front(), arguments.data());
    std::fprintf(stderr, "vantry_hermetic_run: cannot start %s: %s\n", arguments.front(), std::strerror(errno));
    std::_Exit(kCannot);
}

int endingOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kCannot;
}

// A watch on every cover's mount: each open through it waits for this
// process to allow it, so the test that asked is known when it is read.
int watchCovers(const vantry::test::HostCover& cover) {
    const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (watch < 0) giveUp(std::string("no fanotify watch on the covers: ") + std::strerror(errno));
    for (const std::string& place : cover.covered) {
        if (::fanotify_mark(watch, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD, place.c_str()) != 0)
            giveUp("cannot watch " + place + ": " + std::strerror(errno));
    }
    return watch;
}

class Watcher {
public:
    Watcher(int output, int watch) : output_(output), watch_(watch) {}

    // Passes the program's output on until it ends; answers its status.
    int run(pid_t child) {
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
        if (ended < 0) giveUp(std::string("no pidfd for the program: ") + std::strerror(errno));
        bool outputOpen = true;
        for (;;) {
            // A closed output (the program shut it) is not read again.
            pollfd fds[3] = {{outputOpen ? output_ : -1, POLLIN, 0}, {watch_, POLLIN, 0}, {ended, POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                giveUp(std::string("poll: ") + std::strerror(errno));
            }
            if (fds[0].revents & POLLIN) readOutput();
            else if (fds[0].revents & (POLLHUP | POLLERR)) outputOpen = false;
            if (fds[1].revents & POLLIN) readOpens();
            if (fds[2].revents & POLLIN) break;
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        readOutput();
        readOpens();
        ::close(ended);
        return endingOf(status);
    }

    // (test, place, process) of each open, once each.
    const std::set<std::tuple<std::string, std::string, std::string>>& opens() const { return opens_; }

private:
    void readOutput() {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            [[maybe_unused]] const ssize_t passed = ::write(STDOUT_FILENO, buffer, static_cast<std::size_t>(got));
            pending_.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while ((end = pending_.find('\n')) != std::string::npos) {
                const std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (line.starts_with(kRunMark)) test_ = line.substr(kRunMark.size());
            }
        }
    }

    void readOpens() {
        alignas(fanotify_event_metadata) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(watch_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            // The test that opened is the one whose line came before: the
            // opener waits, so all it printed is in the pipe now.
            readOutput();
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0) continue;
                record(*event);
                const fanotify_response allow{event->fd, FAN_ALLOW};
                [[maybe_unused]] const ssize_t answered = ::write(watch_, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    void record(const fanotify_event_metadata& event) {
        char path[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(event.fd);
        const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
        if (length <= 0) return;
        path[length] = '\0';
        std::string process;
        std::ifstream(std::string("/proc/") + std::to_string(event.pid) + "/comm") >> process;
        opens_.emplace(test_.empty() ? "(before the first test)" : test_, path, process);
    }

    int output_;
    int watch_;
    std::string pending_;
    std::string test_;
    std::set<std::tuple<std::string, std::string, std::string>> opens_;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    vantry::test::HostCover cover;
    try {
        vantry::test::writeOddSystem(options.scratch);
        cover = vantry::test::planHostCover(options.scratch, options.keep);
    } catch (const std::exception& failure) {
        giveUp(failure.what());
    }
    if (const char* refused = vantry::test::enterHostCover(cover))
        giveUp(std::string(refused) + ": " + std::strerror(errno));
    if (options.reads.empty()) runProgram(options.program);
    // Only the machine's root may watch what others open.
    if (::geteuid() != 0) giveUp("recording what the tests open needs root");
    const int watch = watchCovers(cover);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) giveUp("no pipe");
    const pid_t child = ::fork();
    if (child < 0) giveUp("cannot fork");
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        runProgram(options.program);
    }
    ::close(output[1]);
    ::fcntl(output[0], F_SETFL, O_NONBLOCK);
    Watcher watcher(output[0], watch);
    const int ending = watcher.run(child);
    std::ofstream reads(options.reads, std::ios::trunc);
    for (const auto& [test, place, process] : watcher.opens()) reads << test << '\t' << place << '\t' << process << '\n';
    if (!reads) giveUp("cannot write " + options.reads);
    return ending;
}
