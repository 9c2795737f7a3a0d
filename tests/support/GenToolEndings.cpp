#include "support/GenToolEndings.h"

#include "support/FakeCommandRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantry::test {

namespace {

std::string singleQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

std::string signalName(int number) {
    switch (number) {
    case SIGTERM: return "TERM";
    case SIGKILL: return "KILL";
    case SIGINT: return "INT";
    default: return std::to_string(number);
    }
}

rc::Gen<std::string> genPrinted() {
    return rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::just(std::string())},
        {2, rc::gen::element<std::string>("done\n", "Reading package lists...\n", "warning: partial\n",
                                          "ünïcode ✓\n", "no newline at the end")},
    });
}

}  // namespace

std::string_view kindName(ToolEnding::Kind kind) {
    switch (kind) {
    case ToolEnding::Kind::exited: return "exited";
    case ToolEnding::Kind::signalled: return "signalled";
    case ToolEnding::Kind::lockHeld: return "lockHeld";
    case ToolEnding::Kind::timedOut: return "timedOut";
    case ToolEnding::Kind::missing: return "missing";
    }
    return "unknown";
}

std::string ToolEnding::lockMessage() const {
    const std::string holder = std::to_string(lockHolder);
    switch (lock) {
    case Lock::aptFrontend:
        return "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process " + holder +
               " (apt-get)\nE: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another "
               "process using it?\n";
    case Lock::aptLists:
        return "E: Could not get lock /var/lib/apt/lists/lock. It is held by process " + holder +
               " (apt-get)\nE: Unable to lock directory /var/lib/apt/lists/\n";
    case Lock::aptArchives:
        return "E: Could not get lock /var/cache/apt/archives/lock. It is held by process " + holder +
               " (apt-get)\nE: Unable to lock directory /var/cache/apt/archives/\n";
    case Lock::dpkgFrontend:
        return "dpkg: error: dpkg frontend lock was locked by another process with pid " + holder +
               "\nNote: removing the lock file is always wrong, can damage the locked area\nand the entire system. "
               "See <https://wiki.debian.org/Teams/Dpkg/FAQ#db-lock>.\n";
    case Lock::dpkgDatabase:
        return "dpkg: error: dpkg status database is locked by another process\n";
    }
    return {};
}

int ToolEnding::lockStatus() const {
    return lock == Lock::dpkgFrontend || lock == Lock::dpkgDatabase ? 2 : 100;
}

ShellResult ToolEnding::asShellResult() const {
    switch (kind) {
    case Kind::exited: return ShellResult{out, err, status};
    case Kind::signalled: return ShellResult{out, err, signal, signal};
    case Kind::lockHeld: return ShellResult{out, err + lockMessage(), lockStatus()};
    case Kind::timedOut: return ShellResult{out, err, -2, 0, true};
    case Kind::missing: return ShellResult{"", "No such file or directory", -1};
    }
    return {};
}

std::string ToolEnding::standInScript() const {
    std::string script = "#!/bin/sh\n";
    if (!out.empty()) script += "printf '%s' " + singleQuoted(out) + "\n";
    std::string printedErr = kind == Kind::lockHeld ? err + lockMessage() : err;
    if (!printedErr.empty()) script += "printf '%s' " + singleQuoted(printedErr) + " >&2\n";
    switch (kind) {
    case Kind::exited: script += "exit " + std::to_string(status) + "\n"; break;
    case Kind::signalled: script += "kill -s " + signalName(signal) + " $$\nsleep 5\nexit 1\n"; break;
    case Kind::lockHeld: script += "exit " + std::to_string(lockStatus()) + "\n"; break;
    case Kind::timedOut: script += "exec sleep 3600\n"; break;
    case Kind::missing: break;
    }
    return script;
}

std::string ToolEnding::described() const {
    std::ostringstream text;
    text << kindName(kind);
    switch (kind) {
    case Kind::exited: text << " " << status; break;
    case Kind::signalled: text << " by SIG" << signalName(signal); break;
    case Kind::lockHeld: text << " (" << lockMessage().substr(0, lockMessage().find('\n')) << ")"; break;
    case Kind::timedOut: text << " after " << timeoutSeconds << " s"; break;
    case Kind::missing: break;
    }
    if (!out.empty()) text << ", out \"" << out << "\"";
    if (!err.empty()) text << ", err \"" << err << "\"";
    return text.str();
}

rc::Gen<int> genExitStatus() {
    return rc::gen::weightedOneOf<int>({
        {4, rc::gen::element(0, 1, 2, 100, 126, 127, 255)},
        {2, rc::gen::map(rc::gen::inRange(1, 32), [](int signal) { return 128 + signal; })},
        {3, rc::gen::inRange(0, 256)},
    });
}

rc::Gen<int> genEndingSignal() { return rc::gen::element<int>(SIGTERM, SIGKILL, SIGINT); }

rc::Gen<ToolEnding> genToolEnding() {
    using Kind = ToolEnding::Kind;
    return rc::gen::exec([] {
        auto kind = *rc::gen::weightedElement<Kind>({
            {6, Kind::exited}, {2, Kind::signalled}, {2, Kind::lockHeld}, {1, Kind::timedOut}, {1, Kind::missing}});
        ToolEnding ending = *genToolEnding({kind});
        // Success is the most common ending of all.
        if (kind == Kind::exited && *rc::gen::weightedElement<bool>({{1, false}, {1, true}})) ending.status = 0;
        return ending;
    });
}

rc::Gen<ToolEnding> genToolEnding(std::vector<ToolEnding::Kind> kinds) {
    using Kind = ToolEnding::Kind;
    return rc::gen::exec([kinds] {
        ToolEnding ending;
        ending.kind = kinds.empty() ? Kind::exited : *rc::gen::elementOf(kinds);
        switch (ending.kind) {
        case Kind::exited: ending.status = *genExitStatus(); break;
        case Kind::signalled: ending.signal = *genEndingSignal(); break;
        case Kind::lockHeld:
            ending.lock = *rc::gen::element(ToolEnding::Lock::aptFrontend, ToolEnding::Lock::aptLists,
                                            ToolEnding::Lock::aptArchives, ToolEnding::Lock::dpkgFrontend,
                                            ToolEnding::Lock::dpkgDatabase);
            ending.lockHolder = *rc::gen::inRange(2, 4'194'305);
            break;
        case Kind::timedOut: ending.timeoutSeconds = *rc::gen::element(0.5, 5.0, 30.0, 120.0); break;
        case Kind::missing: return ending;
        }
        ending.out = *genPrinted();
        if (ending.kind != Kind::timedOut) ending.err = *genPrinted();
        return ending;
    });
}

rc::Gen<std::vector<ToolEnding>> genChainEndings() { return genChainEndings(2, 3); }

rc::Gen<std::vector<ToolEnding>> genChainEndings(int least, int most) {
    return rc::gen::exec([least, most] {
        int steps = *rc::gen::inRange(least, most + 1);
        std::vector<ToolEnding> endings;
        for (int step = 0; step < steps; ++step) endings.push_back(*genToolEnding());
        return endings;
    });
}

void answerWith(FakeCommandRunner& runner, const std::string& executable, const std::vector<std::string>& arguments,
                const ToolEnding& ending) {
    runner.answer(executable, arguments, ending.asShellResult());
}

void answerChain(FakeCommandRunner& runner, const std::vector<std::vector<std::string>>& commands,
                 const std::vector<ToolEnding>& endings) {
    for (std::size_t step = 0; step < commands.size() && step < endings.size(); ++step) {
        if (commands[step].empty()) continue;
        std::vector<std::string> arguments(commands[step].begin() + 1, commands[step].end());
        answerWith(runner, commands[step].front(), arguments, endings[step]);
    }
}

std::string writeStandIn(const std::string& folder, const std::string& name, const ToolEnding& ending) {
    const std::string path = folder + "/" + name;
    std::remove(path.c_str());
    if (ending.kind == ToolEnding::Kind::missing) return path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << ending.standInScript();
    ::chmod(path.c_str(), 0755);
    return path;
}

}  // namespace vantry::test
