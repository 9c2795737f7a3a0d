// The helper against the real polkitd (Debian's, on a private system bus in
// a private mount namespace, its actions the package's policy file and its
// rules the test's own): what polkit answers is what the helper does, for
// the process at the other end of each connection.
#include "DaemonHarness.h"
#include "PrivatePolkit.h"

#include "privileged/DaemonRequest.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace vantry::test {
namespace daemonPolkitTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const PolkitUser kYes{"vantryyes", 4241};
const PolkitUser kNo{"vantryno", 4242};
const PolkitUser kAsk{"vantryask", 4243};
const PolkitUser kMixed{"vantrymix", 4244};

// Every action id the package declares, as the policy file names them.
const std::vector<std::string> kActions{
    "com.vantry.bellows.ping",          "com.vantry.bellows.read-fans",
    "com.vantry.bellows.release-fans",  "com.vantry.bellows.force-fans",
    "com.vantry.bellows.maintenance",   "com.vantry.bellows.end-helper",
    "com.vantry.bellows.remove-applications", "com.vantry.bellows.remove-support-files",
    "com.vantry.bellows.measure-system-places", "com.vantry.bellows.local-snapshots",
    "com.vantry.bellows.remove-system-caches", "com.vantry.bellows.remove-system-logs",
    "com.vantry.bellows.remove-shader-caches", "com.vantry.bellows.remove-translation-caches",
    "com.vantry.bellows.empty-own-trash", "com.vantry.bellows.read-connections",
    "com.vantry.bellows.read-checkup"};

void setAge(const std::string& path, std::chrono::hours age) {
    const auto when = std::chrono::system_clock::now() - age;
    const timeval stamp{std::chrono::system_clock::to_time_t(when), 0};
    const timeval both[2] = {stamp, stamp};
    ::utimes(path.c_str(), both);
}

// The project's own libraries this program loaded. A copy of it that
// another user starts must find them beside it: the build tree may lie in a
// folder closed to other users (a clone in a private temporary folder).
std::vector<fs::path> ownLibraries() {
    std::vector<fs::path> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const fs::path name = info->dlpi_name ? info->dlpi_name : "";
            if (name.filename().string().starts_with("libvantry_")) static_cast<std::vector<fs::path>*>(data)->push_back(name);
            return 0;
        },
        &found);
    return found;
}

// The helper as root, its allowed app a copy of this program, a fan whose
// minimum reads 0, a private polkitd with the given rules, and the test's
// users; all inside the sandbox.
struct Scene {
    explicit Scene(const std::string& rules)
        : polkit(folder, rules, {kYes, kNo, kAsk, kMixed}) {
        // The test's users reach the helper's socket and the app in here.
        letOtherUsersReach(folder.path());
        ::chmod(folder.path().c_str(), 0755);
        if (!polkit.error().empty()) return;
        app = folder.mkdir("app") + "/Vantry";
        fs::copy_file(ownExecutable(), app);
        ::chmod(app.c_str(), 0755);
        ::chmod((folder / "app").c_str(), 0755);
        const std::string hwmon = writeFanBoard(folder, 0, 3000);
        daemon.emplace(folder, DaemonOptions{.allowedClients = {app}, .hwmonRoot = hwmon, .polkit = true});
        for (int tries = 0; tries < 500 && !fs::exists(daemon->socketPath()); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::chmod(daemon->socketPath().c_str(), 0666);
    }

    // A file in the system root, aged.
    std::string systemFile(const std::string& systemPath, std::chrono::hours age, uid_t owner = 0) {
        const std::string path = daemon->systemRoot() + systemPath;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "log lines\n";
        ::chown(path.c_str(), owner, owner);
        setAge(path, age);
        return path;
    }

    // What a probe running `executable` as the user answered to each request.
    std::vector<json> ask(const PolkitUser& user, std::vector<ProbeRequest> requests, const std::string& executable) {
        const std::string output = folder / ("out-" + user.name + "-" + std::to_string(++asked));
        std::ofstream(output).flush();
        ::chown(output.c_str(), user.uid, user.uid);
        pid_t probe = startProbe({.executable = executable, .socketPath = daemon->socketPath(), .output = output,
                                  .requests = std::move(requests), .uid = user.uid, .gid = user.uid});
        waitForProbe(probe);
        auto replies = probeReplies(output);
        if (replies.empty()) lastProbeLog = readFile(output + ".log") + readFile(daemon->systemRoot() + "/../daemon.log");
        return replies;
    }
    std::vector<json> ask(const PolkitUser& user, std::vector<ProbeRequest> requests) {
        return ask(user, std::move(requests), app);
    }

    std::string pwm() const { return readFile(folder / "hwmon/hwmon0/pwm1"); }

    TempFolder folder;
    PrivatePolkit polkit;
    std::string app;
    std::optional<DaemonProcess> daemon;
    int asked = 0;
    std::string lastProbeLog;  // what a probe that answered nothing said
};

std::string refusalOf(const json& reply) { return reply.is_object() ? reply.value("refusal", "") : "no reply"; }

const ProbeRequest kRemoveRotatedLog{DaemonOperation::removeSystemLogPaths,
                                     {{"paths", json::array({"/var/log/syslog.3.gz"})}}};
const ProbeRequest kForceFan{DaemonOperation::setFan, {{"index", 0}, {"manual", true}, {"targetRPM", 2000}}};

TEST(DaemonPolkitTest, EachActionCarriesThePackagesDefaults) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        TempFolder folder;
        PrivatePolkit polkit(folder, "", {});
        if (!polkit.error().empty()) throw SandboxSkip{polkit.error()};
        SandboxChecks check;
        // What the caller may do or read anyway: yes in an active session;
        // system places, maintenance, forcing fans, others' things, the
        // checkup's readings and ending the helper: an administrator, kept.
        const std::string admin = "auth_admin_keep";
        const std::vector<std::tuple<std::string, std::string, std::string, std::string>> expected{
            {"com.vantry.bellows.ping", "yes", "yes", "yes"},
            {"com.vantry.bellows.read-fans", admin, "yes", "yes"},
            {"com.vantry.bellows.release-fans", admin, "yes", "yes"},
            {"com.vantry.bellows.force-fans", admin, admin, admin},
            {"com.vantry.bellows.maintenance", admin, admin, admin},
            {"com.vantry.bellows.end-helper", admin, admin, admin},
            {"com.vantry.bellows.remove-applications", admin, admin, admin},
            {"com.vantry.bellows.remove-support-files", admin, admin, admin},
            {"com.vantry.bellows.measure-system-places", admin, admin, admin},
            {"com.vantry.bellows.local-snapshots", admin, "yes", "yes"},
            {"com.vantry.bellows.remove-system-caches", admin, admin, admin},
            {"com.vantry.bellows.remove-system-logs", admin, admin, admin},
            {"com.vantry.bellows.remove-shader-caches", admin, "yes", "yes"},
            {"com.vantry.bellows.remove-translation-caches", admin, admin, admin},
            {"com.vantry.bellows.empty-own-trash", admin, "yes", "yes"},
            {"com.vantry.bellows.read-connections", admin, admin, admin},
            {"com.vantry.bellows.read-checkup", admin, admin, admin},
        };
        for (const auto& [id, any, inactive, active] : expected) {
            const std::string text = polkit.describeAction(id);
            check(text.find("implicit any:      " + any + "\n") != std::string::npos, id + " any: " + text);
            check(text.find("implicit inactive: " + inactive + "\n") != std::string::npos, id + " inactive: " + text);
            check(text.find("implicit active:   " + active + "\n") != std::string::npos, id + " active: " + text);
        }
        return check.failures();
    });
}

// A rules.d file answering yes, no and auth_admin (with no agent registered)
// turns the helper's answer into done, refused, and refused as "no way to
// ask"; a refusal is a reply, and nothing changed on the disk or in /sys.
TEST(DaemonPolkitTest, TheRulesAnswerIsTheHelpersAnswer) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        Scene scene(PrivatePolkit::rulesAnswering({{"vantryyes", "YES"}, {"vantryno", "NO"}, {"vantryask", "AUTH_ADMIN"}},
                                                  kActions));
        if (!scene.polkit.error().empty()) throw SandboxSkip{scene.polkit.error()};
        SandboxChecks check;
        const std::string log = scene.systemFile("/var/log/syslog.3.gz", std::chrono::hours(24 * 10));
        struct Row {
            PolkitUser user;
            std::string refusal;  // "" when done
        };
        for (const Row& row : {Row{kAsk, "noWayToAsk"}, Row{kNo, "notAuthorized"}, Row{kYes, ""}}) {
            auto replies = scene.ask(row.user, {kRemoveRotatedLog, kForceFan});
            check(replies.size() == 2, row.user.name + ": " + std::to_string(replies.size()) + " replies " + scene.lastProbeLog);
            if (replies.size() != 2) continue;
            check(refusalOf(replies[0]) == row.refusal, row.user.name + " removal: " + replies[0].dump());
            check(refusalOf(replies[1]) == row.refusal, row.user.name + " fan: " + replies[1].dump());
            if (row.refusal.empty()) {
                check(!fs::exists(log), "the rotated log stayed though polkit said yes");
                check(replies[1].value("ok", false), "the fan was not forced: " + replies[1].dump());
                check(scene.pwm() != "100\n", "the fan's duty did not change");
            } else {
                check(fs::exists(log), row.user.name + ": the log went though polkit refused");
                check(scene.pwm() == "100\n", row.user.name + ": the fan changed though polkit refused");
            }
        }
        return check.failures();
    });
}

// Code running inside the app's own binary (what a preload puts there) is
// the app's process: without polkit's authorisation it gets no system-log
// removal and no fan, whatever the executable check says of it.
TEST(DaemonPolkitTest, CodeInsideTheAppsBinaryGetsNothingWithoutAuthorisation) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        Scene scene(PrivatePolkit::rulesAnswering({{"vantryask", "AUTH_ADMIN"}}, kActions));
        if (!scene.polkit.error().empty()) throw SandboxSkip{scene.polkit.error()};
        SandboxChecks check;
        const std::string log = scene.systemFile("/var/log/syslog.3.gz", std::chrono::hours(24 * 10));
        auto replies = scene.ask(kAsk, {kRemoveRotatedLog, kForceFan, {DaemonOperation::terminateForUpdate}});
        check(replies.size() == 3, "not every request was answered");
        for (const auto& reply : replies) check(refusalOf(reply) == "noWayToAsk", "answered " + reply.dump());
        check(fs::exists(log), "the log went");
        check(scene.pwm() == "100\n", "the fan was forced");
        check(scene.daemon->waitForLog("accepted connection from pid"), "the app's binary was not admitted");
        check(!scene.daemon->waitForExit(std::chrono::milliseconds(500)), "the helper ended for every session");
        return check.failures();
    });
}

// A process connects, then runs the app: it is the same process to polkit
// (same pid and start time), so it gets what it could get before the exec,
// even when the executable check admits it.
TEST(DaemonPolkitTest, ConnectingThenRunningTheAppGetsNothingMore) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        const std::string mixed = PrivatePolkit::rulesAnswering({{"vantrymix", "NO"}}, {"com.vantry.bellows.remove-system-logs"}) +
                                  PrivatePolkit::rulesAnswering({{"vantrymix", "YES"}}, {"com.vantry.bellows.ping"});
        Scene scene(mixed);
        if (!scene.polkit.error().empty()) throw SandboxSkip{scene.polkit.error()};
        SandboxChecks check;
        const std::string log = scene.systemFile("/var/log/syslog.3.gz", std::chrono::hours(24 * 10));
        const std::string output = scene.folder / "out-exec";
        std::ofstream(output).flush();
        ::chown(output.c_str(), kMixed.uid, kMixed.uid);
        const fs::path libraries = fs::path(scene.app).parent_path();
        for (const auto& library : ownLibraries()) {
            fs::copy_file(library, libraries / library.filename(), fs::copy_options::overwrite_existing);
        }
        // The helper waits while the process connects and becomes the app,
        // so its executable check sees the app.
        scene.daemon->signal(SIGSTOP);
        pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kMixed.uid, kMixed.uid, kMixed.uid) != 0 ||
                ::setresuid(kMixed.uid, kMixed.uid, kMixed.uid) != 0) {
                ::_exit(6);
            }
            auto client = ProbeClient::connect(scene.daemon->socketPath(), std::chrono::seconds(5));
            if (!client) ::_exit(4);
            const int fd = ::dup(client->descriptor());  // without close-on-exec
            json ask = json::array({{{"op", std::string(rawValue(DaemonOperation::ping))}, {"args", json::object()}},
                                    {{"op", std::string(rawValue(DaemonOperation::removeSystemLogPaths))},
                                     {"args", kRemoveRotatedLog.args}}});
            const std::string env[] = {"VANTRY_PROBE_ASK=" + ask.dump(), "VANTRY_PROBE_SOCKET=-",
                                       "VANTRY_PROBE_OUT=" + output, "VANTRY_PROBE_UID=0", "VANTRY_PROBE_GID=0",
                                       "VANTRY_PROBE_FD=" + std::to_string(fd), "VANTRY_PROBE_HOLD=0",
                                       "LD_LIBRARY_PATH=" + libraries.string()};
            char* envp[9];
            for (int index = 0; index < 8; ++index) envp[index] = const_cast<char*>(env[index].c_str());
            envp[8] = nullptr;
            char* argv[] = {const_cast<char*>(scene.app.c_str()), nullptr};
            ::execve(scene.app.c_str(), argv, envp);
            ::_exit(127);
        }
        // Let it connect and exec before the helper looks.
        for (int tries = 0; tries < 400; ++tries) {
            std::error_code error;
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error) == scene.app) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        scene.daemon->signal(SIGCONT);
        waitForProbe(child);
        auto replies = probeReplies(output);
        check(replies.size() == 2, "replies: " + std::to_string(replies.size()));
        if (replies.size() == 2) {
            check(replies[0].value("text", "") == "16", "the ping was not answered: " + replies[0].dump());
            check(refusalOf(replies[1]) == "notAuthorized", "the removal was answered " + replies[1].dump());
        }
        check(fs::exists(log), "the log went");
        return check.failures();
    });
}

// Another process takes a copy of the app's connection (pidfd_getfd): its
// requests are judged for the app's process, the one that connected, and
// stop being served once that process is gone.
TEST(DaemonPolkitTest, ADuplicatedConnectionGetsNoMoreThanItsSubject) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        const std::string rules =
            PrivatePolkit::rulesAnswering({{"vantrymix", "NO"}}, {"com.vantry.bellows.remove-system-logs"}) +
            PrivatePolkit::rulesAnswering({{"vantrymix", "YES"}}, {"com.vantry.bellows.ping"});
        Scene scene(rules);
        if (!scene.polkit.error().empty()) throw SandboxSkip{scene.polkit.error()};
        SandboxChecks check;
        const std::string log = scene.systemFile("/var/log/syslog.3.gz", std::chrono::hours(24 * 10));
        const std::string output = scene.folder / "out-hold";
        std::ofstream(output).flush();
        ::chown(output.c_str(), kMixed.uid, kMixed.uid);
        pid_t app = startProbe({.executable = scene.app, .socketPath = scene.daemon->socketPath(), .output = output,
                                .uid = kMixed.uid, .gid = kMixed.uid, .hold = true});
        int fdInApp = -1;
        for (int tries = 0; tries < 500 && fdInApp < 0; ++tries) {
            const std::string text = readFile(output);
            if (!text.empty() && text.back() == '\n') fdInApp = std::stoi(text);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        check(fdInApp >= 0, "the app did not connect");
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, app, 0));
        const int stolen = pidfd >= 0 ? static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fdInApp, 0)) : -1;
        if (stolen < 0) {
            ::kill(app, SIGKILL);
            waitForProbe(app);
            throw SandboxSkip{"pidfd_getfd is not permitted here"};
        }
        // This process is root, which polkit would allow anything: what it is
        // allowed through the copy is the app's lot.
        auto copy = ProbeClient::adopt(stolen);
        auto removal = copy.call(DaemonOperation::removeSystemLogPaths, kRemoveRotatedLog.args);
        check(removal && refusalOf(*removal) == "notAuthorized",
              "through the copy: " + (removal ? removal->dump() : std::string("no reply")));
        auto ping = copy.call(DaemonOperation::ping);
        check(ping && ping->value("text", "") == "16", "the app's own allowance was not served through the copy");
        ::kill(app, SIGKILL);
        waitForProbe(app);
        auto afterwards = copy.call(DaemonOperation::ping);
        check(afterwards && refusalOf(*afterwards) == "callerGone",
              "after the app ended: " + (afterwards ? afterwards->dump() : std::string("no reply")));
        check(fs::exists(log), "the log went");
        ::close(pidfd);
        return check.failures();
    });
}

// The helper's own policy, whatever polkit answers: a log a service is
// writing, a log under a day old and the current file of a rotated family
// stay; a stale rotated log goes; a fan whose minimum reads 0 is never
// forced to a duty of 0.
TEST(DaemonPolkitTest, LiveLogsAndAStoppedFanAreRefusedEvenWhenPolkitAllows) {
    VANTRY_IN_PRIVATE_MOUNTS([] {
        Scene scene(PrivatePolkit::rulesAnswering({{"vantryyes", "YES"}}, kActions));
        if (!scene.polkit.error().empty()) throw SandboxSkip{scene.polkit.error()};
        SandboxChecks check;
        const auto days = [](int count) { return std::chrono::hours(24 * count); };
        scene.systemFile("/var/log/auth.log", days(10));
        scene.systemFile("/var/log/kern.log", days(10));
        scene.systemFile("/var/log/kern.log.1", days(10));
        scene.systemFile("/var/log/syslog.2.gz", std::chrono::hours(3));
        const std::string writing = scene.systemFile("/var/log/daemon.log.1", days(10));
        scene.systemFile("/var/log/dpkg.log.2.gz", days(10));
        scene.systemFile("/var/log/apt/history.log", days(10));
        // A service still appending to the rotated file.
        const int writer = ::open(writing.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        setAge(writing, days(10));
        const std::vector<std::string> asked{"/var/log/auth.log",   "/var/log/kern.log",     "/var/log/syslog.2.gz",
                                             "/var/log/daemon.log.1", "/var/log/dpkg.log.2.gz", "/var/log/apt"};
        auto replies = scene.ask(kYes, {{DaemonOperation::removeSystemLogPaths, {{"paths", asked}}},
                                        {DaemonOperation::setFan, {{"index", 0}, {"manual", true}, {"targetRPM", 0}}}});
        ::close(writer);
        check(replies.size() == 2, "not every request was answered");
        if (replies.size() != 2) return check.failures();
        std::map<std::string, bool> removed;
        for (const auto& record : replies[0].value("data", json::array())) {
            removed[record.value("path", "")] = record.value("removed", false);
        }
        const std::map<std::string, bool> expected{{"/var/log/auth.log", false},  {"/var/log/kern.log", false},
                                                   {"/var/log/syslog.2.gz", false}, {"/var/log/daemon.log.1", false},
                                                   {"/var/log/dpkg.log.2.gz", true}, {"/var/log/apt", false}};
        check(removed == expected, "removed: " + replies[0].dump());
        for (const auto& [path, gone] : expected) {
            check(fs::exists(scene.daemon->systemRoot() + path) != gone, path + " on the disk");
        }
        check(replies[1].value("ok", false), "the fan was not forced: " + replies[1].dump());
        const int duty = std::stoi(scene.pwm());
        check(duty > 0, "the fan was forced to a duty of 0");
        check(duty >= 255 * 3 / 10, "the fan was forced below its floor: " + std::to_string(duty));
        return check.failures();
    });
}

}  // namespace
}  // namespace daemonPolkitTest
}  // namespace vantry::test
