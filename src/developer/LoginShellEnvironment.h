#pragma once

#include "model/CronJob.h"
#include "model/EnvVar.h"
#include "platform/CommandRunner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The environment the user's login shell builds once all its startup files
// have run, rather than the app's own. The shell runs as an interactive
// login shell printing `env`, reading /dev/null, in a session of its own,
// and is ended with everything it started after 6 s. Sorted by key; empty
// when nothing could be read. Values are never logged. Blocking.
struct LoginShellEnvironment {
    static constexpr double kTimeoutSeconds = 6;

    // $SHELL; when unset, the password database's shell; else /bin/sh.
    // "" when SHELL is set but empty: then nothing runs.
    static std::string loginShell(const std::optional<std::string>& shellVariable, const std::string& accountShell);
    static std::string loginShell();

    static std::vector<EnvVar> capture(CommandRunner& runner, const std::string& shell);

    // `env` output: a line without "=", or whose key is not a variable name,
    // is skipped; the first of a key wins; the value is everything after the
    // first "=".
    static std::vector<EnvVar> parse(std::string_view output);
};

// The user's crontab as `crontab -l` lists it (at most 5 s), in its order;
// empty when there is none, it cannot be read or crontab is not installed.
struct CrontabReader {
    static constexpr double kTimeoutSeconds = 5;

    static std::vector<CronJob> read(CommandRunner& runner);

    // The listing: blank lines and "#" comments skipped (their numbers kept,
    // so ids have gaps); "@macro command" lines; five space-separated
    // schedule fields and the command after them as written; anything else
    // (an environment line) a job without a schedule.
    static std::vector<CronJob> parse(std::string_view listing);
};

}  // namespace vantry
