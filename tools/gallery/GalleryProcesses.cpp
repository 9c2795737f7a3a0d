/*
 * Writes a proc folder for a fixed set of processes, in the text formats the Linux kernel uses.
 * Every figure is worked out from a row of one table and a turn number, so writing turn 0,
 * scanning, writing turn 1 and scanning again shows processor time being spent. Both turns go into
 * the same folder, the second replacing the first. The sums over all rows feed the system-wide
 * stat file, which therefore agrees with the processes.
 */
#include "gallery/GalleryProcesses.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace vantry {

namespace {

namespace fs = std::filesystem;

struct Running {
    int pid;
    int ppid;
    // The kernel keeps 15 characters, so gnome-calculator appears as gnome-calculato.
    const char* name;     // the kernel's short name
    const char* program;  // under the computer's usr/bin, or an absolute path of it
    // Views of string literals, which last as long as the program; a view of a temporary string
    // would dangle in the static table.
    std::vector<std::string_view> arguments;
    const char* cwd;      // under the home; nothing: the home itself
    int residentMB;
    // At 100 ticks a second and two seconds a turn, 42 ticks are 21% of one core.
    int ticksPerTurn;     // processor time the process takes between the two readings
    bool root = false;
};

// One computer in the middle of a working day.
const std::vector<Running>& table() {
    // A parent id is 0 or the pid of another row, so the tree has no gaps. GalleryMachine::traffic
    // looks up 1510, 1720, 1730 and 1950 by number, and the browser's open profile below hangs on
    // 1510.
    static const std::vector<Running> running{
        {1, 0, "systemd", "/lib/systemd/systemd", {"--system"}, nullptr, 12, 0, true},
        {640, 1, "systemd", "/lib/systemd/systemd", {"--user"}, nullptr, 10, 0},
        {1510, 640, "firefox-esr", "firefox-esr", {}, nullptr, 1640, 42},
        {1522, 1510, "Web Content", "firefox-esr", {"-contentproc", "-childID", "3", "tab"}, nullptr, 710, 18},
        {1600, 640, "gimp-2.10", "gimp-2.10", {"~/Pictures/orrery-poster.xcf"}, "Pictures", 930, 6},
        {1710, 640, "xterm", "xterm", {"-class", "UXTerm", "-u8"}, nullptr, 38, 0},
        {1711, 1710, "bash", "/usr/bin/bash", {}, "code/orrery", 6, 0},
        {1720, 1711, "claude", "/usr/bin/node", {"~/.local/lib/node_modules/@anthropic-ai/claude-code/cli.js"},
         "code/orrery", 460, 9},
        // Its development server outlived the agent session that started it.
        {1730, 1, "node", "/usr/bin/node", {"~/code/orrery/node_modules/.bin/vite", "--port", "5173"}, "code/orrery",
         310, 2},
        {1800, 640, "orrery-workben", "orrery-workbench", {}, nullptr, 1120, 24},
        {1810, 640, "gnome-calculato", "gnome-calculator", {}, nullptr, 118, 0},
        {1900, 640, "inkscape", "inkscape", {"~/Pictures/logo.svg"}, "Pictures", 520, 3},
        {1950, 640, "notes", "notes", {"--background"}, nullptr, 84, 1},
    };
    return running;
}

// Only a leading "~/" is replaced, and the slash is kept: "~/Pictures/logo.svg" becomes the home
// followed by "/Pictures/logo.svg".
std::string expandHome(std::string_view text, const std::string& home) {
    return text.starts_with("~/") ? home + std::string(text.substr(1)) : std::string(text);
}

// Makes no parent folder, and a file that cannot be opened is passed over without an error.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

void writeGalleryProcesses(const std::string& proc, const std::string& root, const std::string& home, unsigned uid,
                           int turn) {
    // The computer was started three hours ago; clock ticks are 100 a second.
    constexpr long kUptimeSeconds = 3 * 3600;
    // 10800.00 at turn 0 and 10802.00 at turn 1.
    write(fs::path(proc) / "uptime", std::to_string(kUptimeSeconds + turn * 2) + ".00 1000.00\n");
    long totalTicks = 0;
    for (const Running& process : table()) {
        const fs::path folder = fs::path(proc) / std::to_string(process.pid);
        fs::create_directories(folder / "fd");
        // The pid spreads the starting figures: 1510 leaves 55 over 97, so it has 300 + 605 = 905
        // ticks at turn 0 and 947 at turn 1. The split below into user and system time rounds
        // down, to 678 + 226 and then 710 + 236, and the difference is still 42.
        const long ticks = 300 + static_cast<long>(process.pid % 97) * 11 + turn * process.ticksPerTurn;
        totalTicks += ticks;
        // In ticks since boot, later for higher pids: 1510 gives 31,200, or 312 seconds after the
        // start, well within the three hours of uptime.
        const long started = 1000 + process.pid * 20;
        const unsigned owner = process.root ? 0 : uid;
        // A megabyte is 256 pages of 4096 bytes, so 1640 MB are 419,840 pages.
        const long pages = process.residentMB * 256L;
        // Fields 14 and 15 are user and system time, 22 the start time, 23 and 24 the sizes.
        write(folder / "stat", std::to_string(process.pid) + " (" + process.name + ") S " +
                                   std::to_string(process.ppid) + " " + std::to_string(process.pid) + " " +
                                   std::to_string(process.pid) + " 0 -1 4194304 1200 0 0 0 " +
                                   std::to_string(ticks * 3 / 4) + " " + std::to_string(ticks / 4) +
                                   " 0 0 20 0 1 0 " + std::to_string(started) + " " +
                                   std::to_string(pages * 4096 * 2) + " " + std::to_string(pages) +
                                   " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
        // Stands for the real, effective, saved and file system ids alike, and for the group as
        // well.
        const std::string ids = std::to_string(owner);
        // The 900 and 124 kB of each megabyte add up to its 1024, so the anonymous and file parts
        // make exactly VmRSS, and that equals the page count in stat.
        write(folder / "status", std::string("Name:\t") + process.name + "\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" +
                                     std::to_string(process.pid) + "\nPid:\t" + std::to_string(process.pid) +
                                     "\nPPid:\t" + std::to_string(process.ppid) + "\nUid:\t" + ids + "\t" + ids +
                                     "\t" + ids + "\t" + ids + "\nGid:\t" + ids + "\t" + ids + "\t" + ids + "\t" +
                                     ids + "\nVmRSS:\t" + std::to_string(process.residentMB * 1024) +
                                     " kB\nRssAnon:\t" + std::to_string(process.residentMB * 900) +
                                     " kB\nRssFile:\t" + std::to_string(process.residentMB * 124) +
                                     " kB\nVmSwap:\t0 kB\nThreads:\t4\n");
        // Either form ends up inside the computer's root, so "/usr/bin/node" and "notes" both lie
        // in the usr/bin folder that appLookup matches programs against.
        const std::string program = std::string_view(process.program).starts_with('/')
                                        ? root + process.program
                                        : root + "/usr/bin/" + process.program;
        std::string cmdline = program;
        // Each argument ends with a null byte, the last one too, as the kernel writes them.
        cmdline.push_back('\0');
        for (std::string_view argument : process.arguments) {
            cmdline += expandHome(argument, home);
            cmdline.push_back('\0');
        }
        write(folder / "cmdline", cmdline);
        // The null bytes are built as strings of length 1, since appending a "\0" literal would
        // add nothing.
        write(folder / "environ", "HOME=" + home + std::string(1, '\0') + "PATH=" + root + "/usr/bin" +
                                      std::string(1, '\0'));
        std::error_code ignored;
        // A link cannot be created over an existing one, so without the removals turn 1 would fail
        // to replace those of turn 0.
        fs::remove(folder / "exe", ignored);
        fs::remove(folder / "cwd", ignored);
        fs::create_symlink(program, folder / "exe", ignored);
        fs::create_symlink(process.cwd ? home + "/" + process.cwd : home, folder / "cwd", ignored);
        // Each holds its terminal or /dev/null open, the browser its profile too.
        fs::remove(folder / "fd/0", ignored);
        fs::create_symlink("/dev/null", folder / "fd/0", ignored);
        if (process.pid == 1510) {
            fs::remove(folder / "fd/3", ignored);
            fs::create_symlink(home + "/.mozilla/firefox/k3v9x2ab.default-esr/prefs.js", folder / "fd/3", ignored);
        }
    }
    // The columns are user, nice, system and idle time. Idle time grows by 8 cores × 100 ticks × 2
    // seconds = 1600 a turn.
    write(fs::path(proc) / "stat", "cpu  " + std::to_string(totalTicks) + " 0 " + std::to_string(totalTicks / 3) +
                                       " " + std::to_string(8 * 100 * (kUptimeSeconds + turn * 2)) +
                                       " 40 0 12 0 0 0\nintr 0\nctxt 99\nbtime 1700000000\nprocesses 5000\n");
}

}  // namespace vantry
