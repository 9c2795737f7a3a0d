#include "PrivatePolkit.h"

#include "DaemonHarness.h"
#include "support/MountSandbox.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantry::test {

namespace {

constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:abstract=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)";

void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

int runToEnd(const std::vector<std::string>& argv, const std::string& log) {
    pid_t pid = spawnProcess(argv, log);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of the host's file with the test's lines added, bound over it.
bool bindWithLines(const std::string& hostFile, const std::string& copy, const std::string& lines) {
    std::filesystem::copy_file(hostFile, copy, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(copy, std::ios::app) << lines;
    ::chmod(copy.c_str(), 0644);
    return bindMount(copy, hostFile);
}

}  // namespace

std::string packagePolicyFile() {
    return std::string(VANTRY_TEST_DATA_DIR) + "/../../packaging/com.vantry.bellows.policy";
}

std::string PrivatePolkit::rulesAnswering(const std::vector<std::pair<std::string, std::string>>& userAnswers,
                                          const std::vector<std::string>& actionIds) {
    std::string rules = "polkit.addRule(function(action, subject) {\n";
    for (const auto& [user, answer] : userAnswers) {
        for (const auto& id : actionIds) {
            rules += "  if (subject.user == \"" + user + "\" && action.id == \"" + id + "\") return polkit.Result." +
                     answer + ";\n";
        }
    }
    rules += "  return polkit.Result.NOT_HANDLED;\n});\n";
    return rules;
}

PrivatePolkit::PrivatePolkit(const TempFolder& folder, const std::string& rules, const std::vector<PolkitUser>& users)
    : folder_(folder / "polkit") {
    if (::geteuid() != 0) {
        error_ = "polkitd runs as root";
        return;
    }
    std::filesystem::create_directories(folder_);
    // polkitd drops to its own user and must reach the bus in here.
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(folder_.c_str(), 0755);
    if (!std::filesystem::exists("/usr/lib/polkit-1/polkitd") || !std::filesystem::exists("/usr/bin/pkaction")) {
        error_ = "polkitd is not installed (scripts/bootstrap installs it)";
        return;
    }
    for (const char* place : {"/usr/share/polkit-1/actions", "/etc/polkit-1/rules.d", "/usr/share/polkit-1/rules.d"}) {
        if (!std::filesystem::is_directory(place) || !mountTmpfs(place)) {
            error_ = std::string("cannot mount over ") + place;
            return;
        }
    }
    std::filesystem::copy_file(packagePolicyFile(), "/usr/share/polkit-1/actions/com.vantry.bellows.policy");
    std::ofstream("/etc/polkit-1/rules.d/10-vantry-test.rules") << rules;

    std::string passwd, group;
    for (const auto& user : users) {
        const std::string home = folder / ("home/" + user.name);
        std::filesystem::create_directories(home);
        ::chown(home.c_str(), user.uid, user.uid);
        passwd += user.name + ":x:" + std::to_string(user.uid) + ":" + std::to_string(user.uid) + "::" + home +
                  ":/bin/sh\n";
        group += user.name + ":x:" + std::to_string(user.uid) + ":\n";
    }
    if (!bindWithLines("/etc/passwd", folder_ + "/passwd", passwd) ||
        !bindWithLines("/etc/group", folder_ + "/group", group)) {
        error_ = "cannot bind the test's users over /etc/passwd and /etc/group";
        return;
    }

    // An abstract socket: polkitd, once it is its own user, reaches it
    // whatever the test's folders allow.
    const std::string name = "vantry-polkit-test-" + std::to_string(::getpid());
    std::string config = kBusConfig;
    config.replace(config.find("@SOCKET@"), 8, name);
    std::ofstream(folder_ + "/bus.conf") << config;
    bus_ = spawnProcess({"/usr/bin/dbus-daemon", "--config-file=" + folder_ + "/bus.conf", "--nofork",
                         "--print-address=1"},
                        folder_ + "/bus.log");
    for (int tries = 0; tries < 500 && readFile(folder_ + "/bus.log").find("unix:abstract=") == std::string::npos;
         ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (readFile(folder_ + "/bus.log").find("unix:abstract=") == std::string::npos) {
        error_ = "the private bus did not start: " + readFile(folder_ + "/bus.log");
        return;
    }
    const std::string address = "unix:abstract=" + name;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    polkitd_ = spawnProcess({"/usr/lib/polkit-1/polkitd"}, folder_ + "/polkitd.log");
    // Up once it answers for the package's actions.
    for (int tries = 0; tries < 200; ++tries) {
        if (runToEnd({"/usr/bin/pkaction", "--action-id", "com.vantry.bellows.ping"}, folder_ + "/pkaction.log") == 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    int status = 0;
    const bool ended = ::waitpid(polkitd_, &status, WNOHANG) == polkitd_;
    if (ended) polkitd_ = -1;
    error_ = std::string(ended ? "polkitd ended (status " + std::to_string(status) + ")" : "polkitd did not answer") +
             " on the private bus: " + readFile(folder_ + "/polkitd.log") + " / pkaction: " +
             readFile(folder_ + "/pkaction.log") + " / bus: " + readFile(folder_ + "/bus.log");
}

PrivatePolkit::~PrivatePolkit() {
    stop(polkitd_);
    stop(bus_);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

std::string PrivatePolkit::describeAction(const std::string& id) const {
    const std::string log = folder_ + "/describe.log";
    std::filesystem::remove(log);
    runToEnd({"/usr/bin/pkaction", "--verbose", "--action-id", id}, log);
    return readFile(log);
}

}  // namespace vantry::test
