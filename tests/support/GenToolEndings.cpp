#include "support/GenToolEndings.h"

#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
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

struct NamedSignal {
    int number;
    const char* name;
};

// signal(7): every signal whose default action is to end the process.
const std::vector<NamedSignal>& namedSignals() {
    static const std::vector<NamedSignal> all = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"},   {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},     {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"},   {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"},   {SIGSTKFLT, "SIGSTKFLT"},
        {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"},     {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},
        {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},       {SIGSYS, "SIGSYS"},
    };
    return all;
}

// Lines tools print on their way, word for word, none of them about how the
// run ended: progress, plans, warnings, odd bytes and shapes.
const std::vector<std::string>& plainLines() {
    static const std::vector<std::string> lines = {
        "Reading package lists...\n",
        "Reading package lists...\nBuilding dependency tree...\nReading state information...\n",
        "The following packages will be REMOVED:\n  tfive-data\n0 upgraded, 0 newly installed, 1 to remove and 0 "
        "not upgraded.\n",
        "(Reading database ... 212345 files and directories currently installed.)\nRemoving tfive-data (1.0-1) ...\n",
        "Processing triggers for man-db (2.11.2-2) ...\nProcessing triggers for desktop-file-utils (0.26-1) ...\n",
        "Uninstalling 1/1\u2026\r 50%\r100%\n",
        "Info: org.example.Tfive//stable is end-of-life, with reason:\n   superseded by org.example.Tsix\n",
        "warning: partial\n",
        "\u00fcn\u00efcode \u2713 \u65e5\u672c\u8a9e\n",
        "no newline at the end",
        "Done.\r\n",
        "\n\n\n",
        "tab\tseparated\tcolumns\n",
        "quotes ' \" a backslash \\ and 100% of a %s\n",
        std::string(300, 'x') + "\n",
    };
    return lines;
}

rc::Gen<std::string> genPrinted() {
    return evenly(rc::gen::weightedOneOf<std::string>({
        {3, rc::gen::just(std::string())},
        {3, rc::gen::elementOf(plainLines())},
        {1, rc::gen::exec([] { return *rc::gen::elementOf(plainLines()) + *rc::gen::elementOf(plainLines()); })},
    }));
}

constexpr const char* kFrontend = "/var/lib/dpkg/lock-frontend";

std::string lockPath(ToolEnding::Lock lock) {
    switch (lock) {
    case ToolEnding::Lock::aptFrontend: return kFrontend;
    case ToolEnding::Lock::aptLists: return "/var/lib/apt/lists/lock";
    case ToolEnding::Lock::aptArchives: return "/var/cache/apt/archives/lock";
    case ToolEnding::Lock::dpkgFrontend: return kFrontend;
    case ToolEnding::Lock::dpkgDatabase: return "/var/lib/dpkg/lock";
    }
    return {};
}

bool isDpkg(ToolEnding::Lock lock) {
    return lock == ToolEnding::Lock::dpkgFrontend || lock == ToolEnding::Lock::dpkgDatabase;
}

// apt's GetLock and dpkg's modstatdb_can_lock and modstatdb_open, as they print.
std::string unopenedLockMessage(ToolEnding::Lock lock, ToolEnding::LockError error) {
    using Error = ToolEnding::LockError;
    const std::string path = lockPath(lock);
    if (isDpkg(lock)) {
        switch (error) {
        case Error::denied:
            return "dpkg: error: you do not have permission to lock the dpkg database directory /var/lib/dpkg\n";
        case Error::absent:
            return lock == ToolEnding::Lock::dpkgFrontend
                       ? "dpkg: error: unable to open/create dpkg frontend lock for directory /var/lib/dpkg: No such "
                         "file or directory\n"
                       : "dpkg: error: unable to open/create dpkg database lock file for directory /var/lib/dpkg: No "
                         "such file or directory\n";
        case Error::readOnly:
            return "dpkg: error: unable to access the dpkg database directory /var/lib/dpkg: Read-only file system\n";
        }
    }
    if (error == Error::readOnly) {
        // apt goes on without a lock it cannot open there, and fails further on.
        return "W: Not using locking for read only lock file " + path +
               "\nE: Unable to write to /var/cache/apt/\nE: The package lists or status file could not be parsed or "
               "opened.\n";
    }
    const std::string why = error == Error::denied ? "13: Permission denied" : "2: No such file or directory";
    const std::string opened = "E: Could not open lock file " + path + " - open (" + why + ")\n";
    if (lock == ToolEnding::Lock::aptFrontend) {
        return opened + "E: Unable to acquire the dpkg frontend lock (" + path + "), are you root?\n";
    }
    return opened + "E: Unable to lock directory " + path.substr(0, path.size() - 4) + "\n";
}

// One of the choices by weight; a choice of weight 0 never comes up.
template <class T>
rc::Gen<T> weightedOf(std::vector<std::pair<std::size_t, T>> choices) {
    std::size_t total = 0;
    for (const auto& choice : choices) total += choice.first;
    return rc::gen::map(evenly(rc::gen::inRange<std::size_t>(0, total)), [choices](std::size_t drawn) {
        for (const auto& [weight, value] : choices) {
            if (drawn < weight) return value;
            drawn -= weight;
        }
        return choices.back().second;
    });
}

std::vector<int> answersFor(ToolVoice voice, bool behindPrompt) {
    std::vector<int> fitting;
    const auto& answers = toolAnswers();
    for (std::size_t index = 0; index < answers.size(); ++index) {
        const ToolAnswer& answer = answers[index];
        const bool voiced = answer.byPrompt ? behindPrompt : answer.voice == ToolVoice::anyTool || answer.voice == voice;
        if (voiced) fitting.push_back(static_cast<int>(index));
    }
    return fitting;
}

}  // namespace

std::string_view kindName(ToolEnding::Kind kind) {
    switch (kind) {
    case ToolEnding::Kind::exited: return "exited";
    case ToolEnding::Kind::signalled: return "signalled";
    case ToolEnding::Kind::passedOn: return "passedOn";
    case ToolEnding::Kind::lockHeld: return "lockHeld";
    case ToolEnding::Kind::lockUnopened: return "lockUnopened";
    case ToolEnding::Kind::answered: return "answered";
    case ToolEnding::Kind::timedOut: return "timedOut";
    case ToolEnding::Kind::missing: return "missing";
    }
    return "unknown";
}

const std::vector<int>& fatalSignals() {
    static const std::vector<int> numbers = [] {
        std::vector<int> all;
        for (const auto& named : namedSignals()) all.push_back(named.number);
        return all;
    }();
    return numbers;
}

std::string signalName(int number) {
    for (const auto& named : namedSignals()) {
        if (named.number == number) return named.name;
    }
    return "signal " + std::to_string(number);
}

bool endsARunOnPurpose(int signal) {
    return signal == SIGHUP || signal == SIGINT || signal == SIGQUIT || signal == SIGKILL || signal == SIGTERM;
}

std::string ToolEnding::lockMessage() const {
    if (kind == Kind::lockUnopened) return unopenedLockMessage(lock, lockError);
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

int ToolEnding::lockStatus() const { return isDpkg(lock) ? 2 : 100; }

ShellResult ToolEnding::asShellResult() const {
    switch (kind) {
    case Kind::exited: return ShellResult{out, err, status};
    case Kind::signalled: return ShellResult{out, err, signal, signal};
    case Kind::passedOn: return ShellResult{out, err, 128 + signal};
    case Kind::lockHeld:
    case Kind::lockUnopened: return ShellResult{out, err + lockMessage(), lockStatus()};
    case Kind::answered: return ShellResult{out, err + std::string(answered().text), answered().status};
    case Kind::timedOut: return ShellResult{out, err, -2, 0, true};
    case Kind::missing: return ShellResult{"", "No such file or directory", -1};
    }
    return {};
}

std::string ToolEnding::standInScript() const {
    // A signal that dumps core leaves no file behind.
    std::string script = "#!/bin/sh\nulimit -c 0\n";
    const ShellResult said = asShellResult();
    if (!said.out.empty()) script += "printf '%s' " + singleQuoted(said.out) + "\n";
    if (!said.err.empty() && kind != Kind::missing) script += "printf '%s' " + singleQuoted(said.err) + " >&2\n";
    switch (kind) {
    case Kind::signalled: script += "kill -" + std::to_string(signal) + " $$\nsleep 5\nexit 1\n"; break;
    case Kind::timedOut: script += "exec sleep 3600\n"; break;
    case Kind::missing: break;
    default: script += "exit " + std::to_string(said.exit) + "\n"; break;
    }
    return script;
}

std::string ToolEnding::described() const {
    std::ostringstream text;
    text << kindName(kind);
    switch (kind) {
    case Kind::exited: text << " " << status; break;
    case Kind::signalled: text << " by " << signalName(signal); break;
    case Kind::passedOn: text << " " << 128 + signal << " for " << signalName(signal); break;
    case Kind::lockHeld:
    case Kind::lockUnopened: text << " (" << lockMessage().substr(0, lockMessage().find('\n')) << ")"; break;
    case Kind::answered: text << " \"" << answered().name << "\", " << answered().status; break;
    case Kind::timedOut: text << " after " << timeoutSeconds << " s"; break;
    case Kind::missing: break;
    }
    if (!out.empty()) text << ", out \"" << out << "\"";
    if (!err.empty()) text << ", err \"" << err << "\"";
    return text.str();
}

rc::Gen<int> genExitStatus() {
    return evenly(rc::gen::weightedOneOf<int>({
        {4, rc::gen::element(0, 1, 2, 100, 126, 127, 128, 255)},
        {2, rc::gen::inRange(0, 129)},
        {1, rc::gen::inRange(193, 256)},
    }));
}

rc::Gen<int> genEndingSignal() {
    return evenly(rc::gen::weightedOneOf<int>({
        {1, rc::gen::element<int>(SIGTERM, SIGKILL, SIGINT, SIGHUP, SIGSEGV, SIGABRT, SIGPIPE)},
        {1, rc::gen::elementOf(fatalSignals())},
    }));
}

rc::Gen<ToolEnding> genToolEnding(EndingSetting setting) {
    using Kind = ToolEnding::Kind;
    return rc::gen::exec([setting] {
        const std::vector<int> answers = answersFor(setting.voice, setting.behindPrompt);
        auto allowed = [&](Kind kind) {
            if (kind == Kind::answered && answers.empty()) return false;
            if (!setting.kinds.empty()) return std::find(setting.kinds.begin(), setting.kinds.end(), kind) != setting.kinds.end();
            // Locks are the package tools' words.
            return (kind != Kind::lockHeld && kind != Kind::lockUnopened) || setting.voice == ToolVoice::packages;
        };
        auto weight = [&](Kind kind, std::size_t odds) { return std::pair{allowed(kind) ? odds : 0u, kind}; };
        const auto kind = *weightedOf<Kind>({weight(Kind::exited, 6), weight(Kind::signalled, 2), weight(Kind::passedOn, 2),
                                             weight(Kind::lockHeld, 2), weight(Kind::lockUnopened, 2),
                                             weight(Kind::answered, 3), weight(Kind::timedOut, 1), weight(Kind::missing, 1)});
        ToolEnding ending;
        ending.kind = kind;
        switch (kind) {
        case Kind::exited:
            // Success is the most common ending of all.
            ending.status = *evenly(rc::gen::arbitrary<bool>()) ? 0 : *genExitStatus();
            break;
        case Kind::signalled:
        case Kind::passedOn: ending.signal = *genEndingSignal(); break;
        case Kind::lockHeld:
        case Kind::lockUnopened:
            ending.lock = *evenly(rc::gen::element(ToolEnding::Lock::aptFrontend, ToolEnding::Lock::aptLists,
                                            ToolEnding::Lock::aptArchives, ToolEnding::Lock::dpkgFrontend,
                                            ToolEnding::Lock::dpkgDatabase));
            ending.lockError = *evenly(rc::gen::element(ToolEnding::LockError::denied, ToolEnding::LockError::absent,
                                                        ToolEnding::LockError::readOnly));
            ending.lockHolder = *rc::gen::inRange(2, 4'194'305);
            break;
        case Kind::answered: ending.answer = *evenly(rc::gen::elementOf(answers)); break;
        case Kind::timedOut: ending.timeoutSeconds = *rc::gen::element(0.5, 5.0, 30.0, 120.0); break;
        case Kind::missing: return ending;
        }
        // pkexec writes nothing on the output before it lets the program run.
        const bool byPrompt = kind == Kind::answered && ending.answered().byPrompt;
        if (!byPrompt) ending.out = *genPrinted();
        if (kind != Kind::timedOut) ending.err = *genPrinted();
        return ending;
    });
}

rc::Gen<ToolEnding> genToolEnding() { return genToolEnding(EndingSetting{}); }

rc::Gen<ToolEnding> genToolEnding(std::vector<ToolEnding::Kind> kinds) {
    return genToolEnding(EndingSetting{ToolVoice::anyTool, false, std::move(kinds)});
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

ExpectedEnding expectedEnding(const ToolEnding& ending, bool reads, bool behindPrompt) {
    using Kind = ToolEnding::Kind;
    using Absent = ExpectedEnding::Absent;
    // Behind the prompt, a run that wrote nothing but blank space on its
    // output never got past it.
    const bool atPrompt = behindPrompt && ending.out.find_first_not_of(" \t\r\n") == std::string::npos;
    const ExpectedEnding failure{reads ? OutcomeKind::couldNotRead : OutcomeKind::failed, std::nullopt, false, Absent::nothing};
    auto refused = [](Refusal who, bool at) { return ExpectedEnding{OutcomeKind::refused, who, at, Absent::nothing}; };
    auto absent = [](Absent what, bool at) { return ExpectedEnding{OutcomeKind::unavailable, std::nullopt, at, what}; };
    switch (ending.kind) {
    case Kind::missing: return absent(behindPrompt ? Absent::prompt : Absent::tool, behindPrompt);
    case Kind::timedOut: return {OutcomeKind::timedOut, std::nullopt, atPrompt, Absent::nothing};
    case Kind::signalled: return {OutcomeKind::stopped, std::nullopt, atPrompt, Absent::nothing};
    case Kind::passedOn:
        if (endsARunOnPurpose(ending.signal)) return {OutcomeKind::stopped, std::nullopt, atPrompt, Absent::nothing};
        return failure;
    case Kind::lockHeld: return {OutcomeKind::busy, std::nullopt, false, Absent::nothing};
    case Kind::lockUnopened:
        return ending.lockError == ToolEnding::LockError::denied ? refused(Refusal::notPermitted, false) : failure;
    case Kind::answered: {
        const ToolAnswer& answer = ending.answered();
        const bool byPrompt = answer.byPrompt && behindPrompt;
        switch (answer.meaning) {
        case Meaning::done: return {};
        case Meaning::failed: return failure;
        case Meaning::notPermitted: return refused(Refusal::notPermitted, byPrompt);
        case Meaning::noWayToAsk: return refused(Refusal::noWayToAsk, byPrompt);
        case Meaning::dismissed: return refused(Refusal::dismissed, byPrompt);
        case Meaning::unitMissing: return absent(Absent::unit, false);
        case Meaning::managerAbsent: return absent(Absent::manager, false);
        case Meaning::programMissing: return absent(Absent::tool, false);
        }
        return failure;
    }
    case Kind::exited: break;
    }
    if (ending.status == 0) return {};
    if (atPrompt && ending.status == 126) return refused(Refusal::dismissed, true);
    if (atPrompt && ending.status == 127) return refused(Refusal::notPermitted, true);
    return failure;
}

std::string described(const ExpectedEnding& expected) {
    static const char* const kinds[] = {"done",   "nothing to do", "refused", "unavailable", "could not read",
                                        "stopped", "busy",         "timed out", "failed"};
    static const char* const refusals[] = {"dismissed", "no way to ask", "not permitted"};
    static const char* const absents[] = {"", " (the prompt)", " (the tool)", " (the unit)", " (the service manager)"};
    static_assert(std::size(absents) == static_cast<std::size_t>(ExpectedEnding::Absent::manager) + 1);
    std::string text = kinds[static_cast<int>(expected.kind)];
    if (expected.refusal) text += std::string(": ") + refusals[static_cast<int>(*expected.refusal)];
    text += absents[static_cast<int>(expected.absent)];
    return expected.atPrompt ? text + " at the prompt" : text;
}

const std::vector<PackageReadBack>& packageReadBacks() {
    using Left = PackageReadBack::Left;
    static const std::vector<PackageReadBack> readings = {
        {"unknown to dpkg", {"", "dpkg-query: no packages found matching tfive\n", 1}, Left::nothing},
        {"not installed", {"un \n", "", 0}, Left::nothing},
        {"purged", {"pn \n", "", 0}, Left::nothing},
        {"settings kept", {"rc \n /etc/tfive.conf 0f343b0931126a20f133d67c2b018a3b\n", "", 0}, Left::settings},
        {"still installed", {"ii \n", "", 0}, Left::files},
        {"held, still installed", {"hi \n", "", 0}, Left::files},
        {"removal asked, still installed", {"ri \n", "", 0}, Left::files},
        {"half-installed", {"iH \n", "", 0}, Left::files},
        {"half-installed, removal asked", {"rH \n", "", 0}, Left::files},
        {"half-installed, reinstallation required", {"iHR\n", "", 0}, Left::files},
        {"half-configured", {"iF \n /etc/tfive.conf 0f343b0931126a20f133d67c2b018a3b\n", "", 0}, Left::files},
        {"unpacked", {"iU \n", "", 0}, Left::files},
        {"awaiting triggers", {"iW \n", "", 0}, Left::files},
        {"triggers pending", {"it \n", "", 0}, Left::files},
    };
    return readings;
}

rc::Gen<PackageReadBack> genPackageReadBack() { return evenly(rc::gen::elementOf(packageReadBacks())); }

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
