#pragma once

#include "checkup/CheckupProbes.h"
#include "platform/Log.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace vantry::test {

// Probes over a temporary system: tools exist when `tool` put an executable
// file at their path under the root, and answer what the fake runner records
// for that file.
struct ProbeBench {
    TempFolder root;
    std::shared_ptr<FakeCommandRunner> runner = std::make_shared<FakeCommandRunner>();
    std::shared_ptr<ProcessSampleCache> cache = std::make_shared<ProcessSampleCache>();
    std::optional<VolumeCapacity> capacity;

    CheckupProbes probes() const {
        CheckupProbes::Environment environment;
        environment.runner = runner;
        environment.limitSeconds = 20;
        environment.toolRoot = root.path();
        environment.systemRoot = root.path();
        environment.home = root.path() + "/home";
        environment.processCache = cache;
        auto held = capacity;
        environment.volumeCapacity = [held](const std::string&) { return held; };
        return CheckupProbes(environment);
    }

    // Makes the tool exist and answer.
    void tool(const std::string& path, const std::vector<std::string>& arguments, ShellResult answer) {
        std::string file = root.write(path.substr(1), "#!/bin/sh\n");
        ::chmod(file.c_str(), 0755);
        runner->answer(file, arguments, std::move(answer));
    }
    std::string located(const std::string& path) const { return root.path() + path; }
};

// Whether the checkup logged `message` at `level`.
inline bool logged(LogLevel level, const std::string& message) {
    for (const auto& record : Log::recent())
        if (record.level == level && record.category == "checkup" && record.message == message) return true;
    return false;
}

}  // namespace vantry::test
