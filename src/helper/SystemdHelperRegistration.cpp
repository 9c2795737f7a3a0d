#include "helper/SystemdHelperRegistration.h"
#include "base/Text.h"

#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "privileged/DaemonIdentity.h"
#include "platform/ToolEnding.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace vantry {

namespace {

constexpr const char* kPkexec = "/usr/bin/pkexec";
constexpr const char* kSystemctl = "/bin/systemctl";
// How long the administrator prompt may stay open.
constexpr double kPromptTimeoutSeconds = 120;

bool exists(const std::string& systemPath) {
    struct stat info {};
    return ::lstat(SystemRoot::resolve(systemPath).c_str(), &info) == 0;
}

bool isMasked(const std::string& systemPath) {
    std::string resolved = SystemRoot::resolve(systemPath);
    char target[PATH_MAX];
    ssize_t length = ::readlink(resolved.c_str(), target, sizeof target - 1);
    if (length > 0) return std::string_view(target, static_cast<std::size_t>(length)) == "/dev/null";
    // An empty regular unit file masks too.
    struct stat info {};
    return ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

bool installed(const std::string& unit) {
    for (const auto& folder : SystemdHelperRegistration::unitFolders()) {
        if (exists(folder + "/" + unit)) return true;
    }
    return false;
}

}  // namespace

SystemdHelperRegistration::SystemdHelperRegistration(std::shared_ptr<CommandRunner> commands)
    : commands_(commands ? std::move(commands) : systemCommandRunner()) {}

std::string SystemdHelperRegistration::socketUnit() { return std::string(DaemonIdentity::kServiceName) + ".socket"; }
std::string SystemdHelperRegistration::serviceUnit() {
    return std::string(DaemonIdentity::kServiceName) + ".service";
}

const std::vector<std::string>& SystemdHelperRegistration::unitFolders() {
    static const std::vector<std::string> folders{"/etc/systemd/system", "/run/systemd/system",
                                                  "/usr/local/lib/systemd/system", "/usr/lib/systemd/system",
                                                  "/lib/systemd/system"};
    return folders;
}

HelperRegistrationStatus SystemdHelperRegistration::status() const {
    if (!installed(socketUnit()) || !installed(serviceUnit())) return HelperRegistrationStatus::notFound;
    for (const char* folder : {"/etc/systemd/system", "/run/systemd/system"}) {
        if (isMasked(std::string(folder) + "/" + socketUnit())) return HelperRegistrationStatus::notRegistered;
    }
    for (const auto& folder : unitFolders()) {
        if (exists(folder + "/sockets.target.wants/" + socketUnit())) return HelperRegistrationStatus::enabled;
    }
    return HelperRegistrationStatus::requiresApproval;
}

std::expected<void, std::string> SystemdHelperRegistration::administer(std::vector<std::string> systemctlArguments) {
    std::vector<std::string> arguments{kSystemctl};
    arguments.insert(arguments.end(), systemctlArguments.begin(), systemctlArguments.end());
    ToolStep step;
    step.tool = "systemctl";
    step.doing = (systemctlArguments.front() == "enable" ? "turn on Vantry's helper" : "turn off Vantry's helper");
    step.family = ToolFamily::units;
    step.changes = true;
    step.behindPrompt = true;
    auto result = commands_->run(kPkexec, arguments, kPromptTimeoutSeconds);
    const Outcome ended = classifyEnding(step, result);
    if (ended.isDone()) return {};
    static const Log log("helper");
    log.error("administrator step systemctl {} ended {} (exit {}): {}", pub(systemctlArguments.front()),
              pub(outcomeKindName(ended)), pub(result.exit), ended.detail);
    return std::unexpected(outcomeSentence(ended, OutcomeAct{"switch the helper", "switched"}));
}

std::expected<void, std::string> SystemdHelperRegistration::registerService() {
    if (!installed(socketUnit()) || !installed(serviceUnit())) {
        return std::unexpected(std::string("Vantry's helper is not installed on this computer; an administrator must "
                                           "install it with the Vantry package."));
    }
    return administer({"enable", "--now", socketUnit()});
}

std::expected<void, std::string> SystemdHelperRegistration::unregisterService() {
    return administer({"disable", "--now", socketUnit(), serviceUnit()});
}

std::expected<void, std::string> SystemdHelperRegistration::openApproval() { return registerService(); }

}  // namespace vantry
