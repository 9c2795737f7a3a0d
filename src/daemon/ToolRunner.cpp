#include "daemon/ToolRunner.h"

#include "platform/Subprocess.h"

#include <sys/stat.h>

namespace vantry::daemon {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

}  // namespace

std::vector<std::string> toolEnvironment() { return {std::string("PATH=") + kToolSearchPath}; }

std::string locateTool(const ToolPath& tool) {
    if (!tool.lookUpInSystemFolders || isExecutableFile(tool.path)) return tool.path;
    auto slash = tool.path.rfind('/');
    std::string name = slash == std::string::npos ? tool.path : tool.path.substr(slash + 1);
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        std::string candidate = std::string(folder) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return tool.path;
}

ToolRun runTool(const ToolPath& tool, const std::vector<std::string>& arguments, bool mergeStandardError,
                std::optional<double> limitSeconds) {
    SubprocessRequest request;
    request.executable = locateTool(tool);
    request.arguments = arguments;
    request.environment = toolEnvironment();
    request.workingDirectory.emplace(1, '/');  // a string literal here trips a false g++ 12 warning
    request.nullStandardInput = true;
    request.mergeStandardError = mergeStandardError;
    request.timeoutSeconds = limitSeconds;
    auto result = runSubprocess(request);
    ToolRun run;
    run.exit = result.exit;
    if (result.exit == -1) {
        run.startError = result.err;
        return run;
    }
    run.started = true;
    run.output = std::move(result.out);
    return run;
}

}  // namespace vantry::daemon
