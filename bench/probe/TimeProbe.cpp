// Runs a program and writes what GNU time's `-f "%M %U %S %w"` writes: its
// peak resident memory in KiB, its user and system CPU seconds and its
// voluntary waits, but the CPU to the microsecond where time gives
// hundredths (a process scan or a `ps` takes 10 to 40 ms). Small, so the
// pages it has before the exec stay under any program's peak, as time's do.
//
//   vantry_time_probe <out> <program> [arguments...]
//     exits as the program did (127 when it could not run, 128 + n on signal n)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) return 127;
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return 127;
    if (std::FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%ld %ld.%06ld %ld.%06ld %ld\n", usage.ru_maxrss, static_cast<long>(usage.ru_utime.tv_sec),
                     static_cast<long>(usage.ru_utime.tv_usec), static_cast<long>(usage.ru_stime.tv_sec),
                     static_cast<long>(usage.ru_stime.tv_usec), usage.ru_nvcsw);
        std::fclose(out);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}
