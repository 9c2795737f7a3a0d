#include "apps/UpdateReadBack.h"

#include "apps/DebianPackageState.h"
#include "base/Text.h"

#include <algorithm>

namespace vantry::UpdateReadBack {

namespace {

constexpr double kReadSeconds = 30;
constexpr const char* kDash = "—";

bool endsWithProgram(const std::string& path, std::string_view program) {
    return path.ends_with("/" + std::string(program));
}

// The value after "Label:" on one of flatpak info's lines.
std::string labelled(const std::string& text, std::string_view label) {
    for (auto line : splitLines(text)) {
        const std::string trimmedLine = trimmed(std::string(line));
        if (trimmedLine.starts_with(label) && trimmedLine.size() > label.size() && trimmedLine[label.size()] == ':')
            return trimmed(trimmedLine.substr(label.size() + 1));
    }
    return {};
}

bool known(const std::string& version) { return !version.empty() && version != kDash; }

// The version the app had: its reading before the update, else what the
// update's listing said it had.
VersionReading previousOf(const AppUpdate& update, const VersionReading& before) {
    if (before.state == VersionReading::State::installed) return before;
    VersionReading listed;
    listed.state = VersionReading::State::installed;
    if (known(update.current)) listed.version = update.current;
    return listed;
}

// Whether what is installed now is another build than before: flatpak's
// commit when both readings have one, else the version.
bool moved(const AppUpdate& update, const VersionReading& previous, const VersionReading& after) {
    if (!previous.commit.empty() && !after.commit.empty()) return previous.commit != after.commit;
    if (!previous.version.empty()) return previous.version != after.version;
    // Nothing known of the old one: only the version the update offered tells.
    return known(update.latest) && after.version == update.latest;
}

std::string withCause(const Outcome& tool, const std::string& joiner) {
    if (tool.isDone() || tool.isNothing()) return "";
    return joiner + outcomeCause(tool);
}

// A sentence ending in "." with apt's own reason after it, where it gave one.
std::string ended(std::string sentence, const Outcome& tool, const std::string& toolName) {
    return tool.isDone() || tool.isNothing() ? sentence : withAptReason(std::move(sentence), tool, toolName);
}

std::string statusWords(VersionReading::State state) {
    switch (state) {
        case VersionReading::State::halfInstalled: return debianStatusWords('H');
        case VersionReading::State::halfConfigured: return debianStatusWords('F');
        default: return debianStatusWords('U');
    }
}

}  // namespace

std::optional<VersionQuery> versionQuery(const AppUpdate& update) {
    const auto& command = update.upgrade;
    if (command.size() < 3) return std::nullopt;
    if (endsWithProgram(command[0], "pkexec") && endsWithProgram(command[1], "apt-get")) {
        const std::string folder = command[1].substr(0, command[1].rfind('/'));
        return VersionQuery{VersionQuery::Owner::dpkg, folder + "/dpkg-query",
                            {"-W", "-f", "${db:Status-Abbrev}${Version}\\n", command.back()}};
    }
    if (endsWithProgram(command[0], "flatpak")) {
        for (const char* installation : {"--user", "--system"}) {
            if (std::find(command.begin(), command.end(), installation) != command.end())
                return VersionQuery{VersionQuery::Owner::flatpak, command[0], {"info", installation, command.back()}};
        }
        return std::nullopt;
    }
    if (endsWithProgram(command[0], "brew") && command[1] == "upgrade") {
        return VersionQuery{VersionQuery::Owner::brew, command[0], {"list", "--cask", "--versions", command.back()}};
    }
    return std::nullopt;
}

VersionReading parseVersionReading(VersionQuery::Owner owner, const ShellResult& answer) {
    using State = VersionReading::State;
    VersionReading reading;
    const bool exited = answer.signal == 0 && !answer.timedOut;
    switch (owner) {
        case VersionQuery::Owner::dpkg: {
            if (dpkgQueryFoundNothing(answer)) {
                reading.state = State::gone;
                return reading;
            }
            if (!answer.succeeded() || answer.out.size() < 3) return reading;
            const std::string line = std::string(splitLines(answer.out).front());
            reading.version = line.size() > 3 ? trimmed(line.substr(3)) : std::string();
            switch (line[1]) {
                case 'i': case 'W': case 't': reading.state = State::installed; break;
                case 'H': reading.state = State::halfInstalled; break;
                case 'F': reading.state = State::halfConfigured; break;
                case 'U': reading.state = State::unpacked; break;
                case 'n': case 'c': reading.state = State::gone; reading.version.clear(); break;
                default: reading.version.clear(); break;
            }
            if (reading.state == State::installed && reading.version.empty()) reading.state = State::unread;
            reading.held = line[0] == 'h';
            return reading;
        }
        case VersionQuery::Owner::flatpak: {
            if (exited && answer.exit == 1 && answer.err.find("not installed") != std::string::npos) {
                reading.state = State::gone;
                return reading;
            }
            if (!answer.succeeded()) return reading;
            reading.version = labelled(answer.out, "Version");
            reading.commit = labelled(answer.out, "Commit");
            if (!reading.version.empty() || !reading.commit.empty()) reading.state = State::installed;
            return reading;
        }
        case VersionQuery::Owner::brew: {
            if (!answer.succeeded()) return reading;
            const std::string line = trimmed(answer.out);
            if (line.empty()) {
                reading.state = State::gone;
                return reading;
            }
            const auto space = line.rfind(' ');
            if (space == std::string::npos) return reading;
            reading.version = line.substr(space + 1);
            reading.state = State::installed;
            return reading;
        }
    }
    return reading;
}

namespace {

// The reading program comes from the update's own command (dpkg-query beside its apt-get, its flatpak or brew).
ShellResult readWith(CommandRunner& runner, const std::string& versionTool, const std::vector<std::string>& arguments) {
    return runner(versionTool, arguments, kReadSeconds);
}

}  // namespace

VersionReading readVersion(CommandRunner& runner, const std::optional<VersionQuery>& query) {
    if (!query) return {};
    return parseVersionReading(query->owner, readWith(runner, query->reader, query->arguments));
}

UpdateEnding updateEnding(const AppUpdate& update, const std::string& toolName, const Outcome& tool,
                          const VersionReading& before, const VersionReading& after) {
    using State = VersionReading::State;
    UpdateEnding ending;
    ending.tool = tool;
    const std::string& name = update.name;
    switch (after.state) {
        case State::installed: {
            const VersionReading previous = previousOf(update, before);
            if (moved(update, previous, after)) {
                ending.kind = UpdateEnding::Kind::updated;
                ending.sentence = "Updated " + name + (after.version.empty() ? "" : " to " + after.version) + ".";
                return ending;
            }
            ending.kind = UpdateEnding::Kind::unchanged;
            // A hold read back is why it stayed, whatever apt-get printed.
            if (after.held) {
                ending.sentence = heldPackageSentence(name, update.upgrade.back(), "update");
                return ending;
            }
            const std::string still = name + (after.version.empty() ? " is unchanged" : " is still at " + after.version);
            ending.sentence = tool.isDone() || tool.isNothing() ? still + " — " + toolName + " finished without changing it."
                                                                : ended(still + withCause(tool, " — ") + ".", tool, toolName);
            return ending;
        }
        case State::halfInstalled:
        case State::halfConfigured:
        case State::unpacked:
            ending.kind = UpdateEnding::Kind::partly;
            ending.sentence = ended(name + " was only partly updated — dpkg now lists it as " + statusWords(after.state) +
                                        withCause(tool, " — ") + ".",
                                    tool, toolName);
            return ending;
        case State::gone:
            ending.kind = UpdateEnding::Kind::gone;
            ending.sentence =
                ended(name + " is no longer installed after its update" + withCause(tool, " — ") + ".", tool, toolName);
            return ending;
        case State::unread: break;
    }
    ending.kind = UpdateEnding::Kind::unread;
    ending.sentence = ended("Asked " + toolName + " to update " + name + ", but its version couldn't be read back" +
                                withCause(tool, " — ") + ".",
                            tool, toolName);
    return ending;
}

UpdateEnding updateAndReadBack(CommandRunner& runner, const AppUpdate& update, const ToolStep& step,
                               const std::function<ShellResult()>& upgrade) {
    const auto query = versionQuery(update);
    const VersionReading before = readVersion(runner, query);
    const ShellResult result = upgrade();
    const VersionReading after = readVersion(runner, query);
    return updateEnding(update, step.tool, classifyEnding(step, result), before, after);
}

}  // namespace vantry::UpdateReadBack
