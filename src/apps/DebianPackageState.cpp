#include "apps/DebianPackageState.h"

#include "base/Text.h"

namespace vantry {

namespace {

constexpr double kQuerySeconds = 30;
constexpr const char* kDatabase = "the package database";

Outcome missingQueryTool() { return Outcome::missing("the package tool dpkg-query"); }

// A read that did not succeed, as the classifier tells it; a failed read is
// one that could not read what it asked for.
Outcome unsuccessfulRead(const ToolStep& step, const ShellResult& result, const char* what) {
    Outcome ending = classifyEnding(step, result);
    if (ending.kind == OutcomeKind::unavailable) return missingQueryTool();
    if (ending.kind == OutcomeKind::failed || ending.isDone()) return Outcome::unread(what, ending.detail);
    return ending;
}

}  // namespace

bool dpkgQueryFoundNothing(const ShellResult& result) {
    return result.exit == 1 && result.signal == 0 && !result.timedOut && trimmed(result.out).empty();
}

ToolStep debianPackageReadStep(const std::string& name) {
    ToolStep step;
    step.tool = "dpkg-query";
    step.doing = "read the state of " + name;
    step.family = ToolFamily::packages;
    step.limitSeconds = kQuerySeconds;
    step.missingPhrase = "the package tool dpkg-query";
    return step;
}

std::optional<DebianPackageState> debianStateOfLetter(char status) {
    switch (status) {
        case 'n': return DebianPackageState::notInstalled;
        case 'c': return DebianPackageState::configFiles;
        case 'i':
        case 'W':
        case 't': return DebianPackageState::installed;
        case 'U':
        case 'F':
        case 'H': return DebianPackageState::unfinished;
        default: return std::nullopt;
    }
}

std::string debianStatusWords(char status) {
    switch (status) {
        case 'i': return "installed";
        case 'W': return "installed, awaiting triggers";
        case 't': return "installed, with triggers pending";
        case 'U': return "unpacked but not configured";
        case 'F': return "half-configured";
        case 'H': return "half-installed";
        case 'c': return "removed, with its settings kept";
        default: return "not installed";
    }
}

std::optional<DebianPackageReading> parseDebianPackageReading(std::string_view output) {
    const auto lines = splitLines(output);
    if (lines.empty()) return std::nullopt;
    // "ii " (desired, status, error letters); a second package of the same
    // name for another architecture follows with its own state line.
    const std::string_view flags = trimmedView(lines.front(), " \t\r");
    if (flags.size() < 2 || std::string_view("uihrp").find(flags[0]) == std::string_view::npos) return std::nullopt;
    const auto state = debianStateOfLetter(flags[1]);
    if (!state) return std::nullopt;
    DebianPackageReading reading{*state, flags[1], {}, flags[0] == 'h'};
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        // " /etc/tiny.conf <md5>[ obsolete][ remove-on-upgrade]"
        if (!line.starts_with(' ')) break;
        const std::string_view entry = trimmedView(line, " \t\r");
        const std::string_view path = entry.substr(0, entry.find(' '));
        if (path.starts_with('/')) reading.conffiles.emplace_back(path);
    }
    return reading;
}

std::optional<std::string> aptReason(std::string_view printed) {
    std::optional<std::string> reason;
    for (std::string_view line : splitNonEmpty(printed, '\n')) {
        const std::string_view text = trimmedView(line, " \t\r");
        if (text.starts_with("E: ")) reason = trimmed(text.substr(3));
    }
    if (reason && reason->empty()) return std::nullopt;
    return reason;
}

std::string withAptReason(std::string sentence, const Outcome& outcome, std::string_view tool) {
    if (tool != "apt-get" && tool != "apt") return sentence;
    if (auto reason = aptReason(outcome.detail)) sentence += " apt said: \u201C" + *reason + "\u201D";
    return sentence;
}

std::string heldPackageSentence(const std::string& appName, const std::string& package, std::string_view act) {
    return appName + " is held (apt-mark hold), so apt-get won't " + std::string(act) + " it; \u201Csudo apt-mark unhold " +
           package + "\u201D releases the hold.";
}

std::expected<DebianPackageReading, Outcome> readDebianPackage(CommandRunner& runner, const std::string& dpkgQuery,
                                                               const std::string& package) {
    if (dpkgQuery.empty()) return std::unexpected(missingQueryTool());
    const ShellResult result =
        runner(dpkgQuery, {"-W", "-f", "${db:Status-Abbrev}\\n${Conffiles}\\n", package}, kQuerySeconds);
    if (result.exit == -1 && toolIsAbsent(dpkgQuery, result)) return std::unexpected(missingQueryTool());
    if (dpkgQueryFoundNothing(result)) return DebianPackageReading{};
    if (result.exit != 0) return std::unexpected(unsuccessfulRead(debianPackageReadStep(package), result, kDatabase));
    auto reading = parseDebianPackageReading(result.out);
    if (!reading) return std::unexpected(Outcome::unread(kDatabase, "dpkg-query answered: " + trimmed(result.out)));
    return *reading;
}

std::expected<std::vector<std::string>, Outcome> debianPackageFiles(CommandRunner& runner,
                                                                    const std::string& dpkgQuery,
                                                                    const std::string& package) {
    if (dpkgQuery.empty()) return std::unexpected(missingQueryTool());
    const ShellResult result = runner(dpkgQuery, {"-L", package}, kQuerySeconds);
    if (result.exit == -1 && toolIsAbsent(dpkgQuery, result)) return std::unexpected(missingQueryTool());
    if (dpkgQueryFoundNothing(result)) return std::vector<std::string>{};
    if (result.exit != 0) {
        return std::unexpected(unsuccessfulRead(debianPackageReadStep(package), result, "the package's file list"));
    }
    std::vector<std::string> files;
    for (const auto line : splitLines(result.out)) {
        const std::string_view path = trimmedView(line, "\r");
        // "/." stands for the root itself; "diverted by …" and "package
        // diverts others to: …" lines are notes, not files of the package.
        if (!path.starts_with('/') || path == "/.") continue;
        files.emplace_back(path);
    }
    return files;
}

}  // namespace vantry
