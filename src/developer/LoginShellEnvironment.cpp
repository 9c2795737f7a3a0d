/*
 * Runs two commands, the login shell's `env` and `crontab -l`, and parses their text into sorted
 * variables and listed jobs. Running and parsing are separate steps, so each parser works on plain
 * text alone. The two treat failure differently: a shell's partial output is used, while a crontab
 * listing counts only if the command succeeded.
 */
#include "developer/LoginShellEnvironment.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "model/EnvCategory.h"
#include "processes/CommandPresence.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace vantry {

namespace {

// Splits off the text before the first run of spaces, leaving `rest` just
// after the single space that ends it.
std::string_view takeField(std::string_view& rest) {
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    // With no space left, `find` gives npos: the field is then all that remains and `rest` becomes
    // empty. That empty `rest` tells the cron parser that no command follows.
    const auto space = rest.find(' ');
    std::string_view field = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

}  // namespace

std::string LoginShellEnvironment::loginShell(const std::optional<std::string>& shellVariable,
                                              const std::string& accountShell) {
    if (shellVariable) return *shellVariable;
    if (!accountShell.empty()) return accountShell;
    return "/bin/sh";
}

std::string LoginShellEnvironment::loginShell() {
    const char* variable = std::getenv("SHELL");
    std::string account;
    // `getpwuid` may return null, and its record lies in storage that later calls can overwrite,
    // so the shell is copied at once.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_shell) account = entry->pw_shell;
    return loginShell(variable ? std::optional<std::string>(variable) : std::nullopt, account);
}

std::vector<EnvVar> LoginShellEnvironment::capture(CommandRunner& runner, const std::string& shell) {
    if (shell.empty()) return {};
    // Whatever the shell printed before it was ended still counts.
    return parse(runner.runInOwnSession(shell, {"-ilc", "env"}, kTimeoutSeconds).out);
}

std::vector<EnvVar> LoginShellEnvironment::parse(std::string_view output) {
    std::vector<EnvVar> variables;
    std::set<std::string, std::less<>> taken;
    for (std::string_view line : splitNonEmpty(output, '\n')) {
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view key = line.substr(0, equals);
        // The name is checked first, so an invalid key is never entered in `taken`. `emplace`
        // reports false for a key already seen, which drops the repeat.
        if (!isShellVariableName(key) || !taken.emplace(key).second) continue;
        // Only the first "=" splits: "OPTS=a=b" gives key "OPTS" and value "a=b".
        variables.push_back({std::string(key), std::string(key), std::string(line.substr(equals + 1))});
    }
    // Keys are unique by now, so an unstable sort still gives one fixed order.
    std::sort(variables.begin(), variables.end(), [](const EnvVar& a, const EnvVar& b) { return a.key < b.key; });
    return variables;
}

std::vector<CronJob> CrontabReader::read(CommandRunner& runner) {
    const std::string found = findCommand("crontab");
    const ShellResult listed = runner.run(found.empty() ? std::string("crontab") : found, {"-l"}, kTimeoutSeconds);
    // `crontab -l` exits non-zero when the user has no crontab, which reads as an empty list.
    if (listed.exit != 0) return {};
    return parse(listed.out);
}

std::vector<CronJob> CrontabReader::parse(std::string_view listing) {
    std::vector<CronJob> jobs;
    long number = -1;
    for (std::string_view line : splitNonEmpty(listing, '\n')) {
        // Counted before any skip, starting at 0: a comment followed by a job gives that job the
        // id "1".
        ++number;
        const std::string_view trimmedLine = trimmedHorizontally(line);
        if (trimmedLine.empty() || trimmedLine.starts_with('#')) continue;
        CronJob job;
        job.id = std::to_string(number);
        job.raw = std::string(trimmedLine);
        if (trimmedLine.starts_with('@')) {
            const auto space = trimmedLine.find(' ');
            // Without a space the whole line is the schedule: "@reboot" alone leaves the command
            // empty, while "@daily /bin/x" splits into "@daily" and "/bin/x".
            job.schedule = std::string(trimmedLine.substr(0, space));
            if (space != std::string_view::npos) job.command = std::string(trimmedLine.substr(space + 1));
        } else {
            std::string_view rest = trimmedLine;
            std::vector<std::string> fields;
            while (fields.size() < 5 && !rest.empty()) fields.emplace_back(takeField(rest));
            // Five fields with nothing after them are not a schedule. "0  5 * * 1 /bin/x -a" gives
            // "0 5 * * 1", its spacing evened out by the join, and "/bin/x -a"; "PATH=/bin" yields
            // one field and is kept whole as the command.
            if (fields.size() == 5 && !rest.empty()) {
                job.schedule = joinedWith(fields, " ");
                job.command = std::string(rest);
            } else {
                job.command = job.raw;
            }
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace vantry
