#pragma once

#include "platform/ProcessControl.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What views ask of the process service. Every call returns at once on the
// main thread; outcomes reach the user as toasts, never as errors.
//
// A process is named by the token the caller took from its snapshot: the pid
// together with the start time seen with it. The service acts on exactly that
// process and never completes a token by reading the pid again, because by
// the time the user acts the pid may name another process. A token without a
// start time is refused (not paused, not resumed, not ended, not signalled).
//
// The service is the one place that decides whether a token may still be
// acted on: pausing, quitting, signalling, reaping and closing take only the
// tokens the latest process scan still holds and refuse the rest, saying so
// in the toast when nothing is left; callers pass the tokens they showed and
// never filter them. Resuming is never refused on those grounds: continuing a
// frozen process is always safe, and its start time still guards the pid.
class ProcessServicing {
public:
    virtual ~ProcessServicing() = default;

    // Pause and resume.
    virtual void pause(std::vector<ProcessToken> processes) = 0;
    virtual void pauseProcess(ProcessToken process, std::string name) = 0;
    virtual void resume(std::vector<ProcessToken> processes) = 0;
    virtual void resumeProcess(ProcessToken process, std::string name) = 0;
    virtual void resumeAll() = 0;
    // Resumes the paused processes of the app this process belongs to.
    virtual void resumeApp(ProcessToken process) = 0;
    virtual void syncPausedOverlay() = 0;

    // Ending processes.
    virtual void quit(std::vector<ProcessToken> processes) = 0;
    virtual void quitProcess(ProcessToken process, std::string name) = 0;
    virtual void quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                         std::vector<ProcessToken> processes) = 0;
    virtual void signal(ProcessToken process, bool force) = 0;
    virtual void reapOrphanGroup(ProcessToken process) = 0;
    virtual void reapOrphans(std::vector<ProcessToken> processes) = 0;
    virtual void relaunchLastQuitHog() = 0;
    virtual void closeProject(std::string name, std::vector<ProcessToken> processes,
                              std::optional<std::string> editor) = 0;
    virtual void quitWithReceipt(std::string name, std::optional<std::string> bundlePath,
                                 std::vector<ProcessToken> processes, std::optional<std::string> watchedPath) = 0;
};

}  // namespace vantry
