// Free Up Memory pressed a few seconds after a development server was left
// running by the app's user (about 200 MB, its shell gone): no periodic deep
// look has listed it, and the press must find it, end it, name it on the
// freed screen and record the memory it held.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <QProcess>

#include <grp.h>
#include <linux/close_range.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace vantry::live {

namespace {

namespace fs = std::filesystem;

void fail(LiveRun& run, const std::string& what) {
    run.report().fail({run.run(), "step", "free-up at the press: " + what, 1, run.ring().last(), {}});
}

long statusValue(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The server as the app's user would leave it: started from a shell that
// then ends, so init adopts it. Its pid, or 0.
pid_t leaveServer(LiveRun& run, const fs::path& program) {
    QProcess shell;
    const LiveUser user = run.session().user();
    shell.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        // Nothing of the check's own held open: a server that writes no file.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    });
    const std::string script = "'" + program.string() +
                               "' -c 'import time\nheld = b\"x\" * (200 * 1024 * 1024)\ntime.sleep(120)\n' "
                               "</dev/null >/dev/null 2>&1 & echo $!";
    shell.start("/bin/sh", {"-c", QString::fromStdString(script)});
    if (!shell.waitForFinished(10000)) return 0;
    return static_cast<pid_t>(shell.readAllStandardOutput().trimmed().toLong());
}

bool shows(LiveRun& run, const QString& part) {
    const auto map = run.screen();
    return map && std::any_of(map->widgets.begin(), map->widgets.end(), [&](const MappedWidget& widget) {
               return widget.text.contains(part, Qt::CaseInsensitive) || widget.accessible.contains(part, Qt::CaseInsensitive);
           });
}

// The record the press left: a free-memory line naming the server's pid.
std::string recordOf(const fs::path& home, pid_t pid) {
    std::ifstream in(home / ".local/share/Vantry/audit.jsonl");
    std::string found;
    for (std::string line; std::getline(in, line);)
        if (line.contains("\"free-memory\"") && line.contains("pid " + std::to_string(pid))) found = line;
    return found;
}

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path program = run.session().home().parent_path() / "bin/vite";
    std::error_code error;
    fs::copy_file(fs::canonical("/usr/bin/python3", error), program, fs::copy_options::overwrite_existing, error);
    if (error) return fail(run, "no Python to run the server with");
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec, error);
    run.openPage(QStringLiteral("Overview"));
    const pid_t server = leaveServer(run, program);
    if (server < 2) return fail(run, "the server did not start");
    struct Ended {
        pid_t pid;
        ~Ended() { ::kill(pid, SIGKILL); }
    } cleanup{server};
    for (int wait = 0; wait < 100 && statusValue(server, "RssAnon") < 190 * 1024; ++wait) run.settle(50);
    if (statusValue(server, "PPid") != 1) {
        std::cout << "[ NOTE ] free-up at the press: a subreaper other than init adopted the server; left out\n";
        return;
    }
    // Pressed while the server is seconds old: no deep look has seen it.
    run.key(0x66, "Ctrl+Shift+F", {keysym::control, keysym::shift});
    bool named = false;
    for (int wait = 0; wait < 20 && !(named = shows(run, QStringLiteral("vite"))); ++wait) run.settle(500);
    run.shoot(scheme + "/free-up-at-the-press/freed.png");
    if (!named) fail(run, "the freed screen does not name the server it should have ended");
    if (statusValue(server, "VmRSS") >= 0) fail(run, "the server still runs after the press");
    const std::string record = recordOf(run.session().home(), server);
    if (record.empty()) {
        fail(run, "no free-memory record names the server");
    } else {
        const auto at = record.find("\"sizeGB\":");
        const double size = at == std::string::npos ? 0 : std::atof(record.c_str() + at + 9);
        if (size < 0.18) fail(run, "the record keeps " + std::to_string(size) + " GB for a server of about 0.2 GB");
    }
    run.key(keysym::escape, "Escape");
    run.settle(500);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"free-up-at-the-press", [](LiveFixture&) {}, steps, false}};

}  // namespace

}  // namespace vantry::live
