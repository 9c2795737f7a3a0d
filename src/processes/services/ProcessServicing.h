#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What views ask of the process service. Every call returns at once on the
// main thread; outcomes reach the user as toasts, never as errors.
class ProcessServicing {
public:
    virtual ~ProcessServicing() = default;

    // Pause and resume.
    virtual void pause(std::vector<std::int32_t> pids) = 0;
    virtual void pauseProcess(std::int32_t pid, std::string name) = 0;
    virtual void resume(std::vector<std::int32_t> pids) = 0;
    virtual void resumeProcess(std::int32_t pid, std::string name) = 0;
    virtual void resumeAll() = 0;
    virtual void resumeApp(std::int32_t pid) = 0;
    virtual void syncPausedOverlay() = 0;

    // Ending processes.
    virtual void quit(std::vector<std::int32_t> pids) = 0;
    virtual void quitProcess(std::int32_t pid, std::string name) = 0;
    virtual void quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                         std::vector<std::int32_t> pids) = 0;
    virtual void signal(std::int32_t pid, bool force) = 0;
    virtual void reapOrphanGroup(std::int32_t pid) = 0;
    virtual void reapOrphans(std::vector<std::int32_t> pids) = 0;
    virtual void relaunchLastQuitHog() = 0;
    virtual void closeProject(std::string name, std::vector<std::int32_t> pids, std::optional<std::string> editor) = 0;
    virtual void quitWithReceipt(std::string name, std::optional<std::string> bundlePath,
                                 std::vector<std::int32_t> pids, std::optional<std::string> watchedPath) = 0;
};

}  // namespace vantry
