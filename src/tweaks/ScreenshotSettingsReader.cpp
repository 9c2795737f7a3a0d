#include "tweaks/ScreenshotSettingsReader.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/KeyFile.h"
#include "platform/PlaceFitness.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/ScreenshotPipeline.h"

#include <cstdlib>

namespace vantry {

namespace {

constexpr double kToolLimitSeconds = 5;

// The string gsettings prints for a string key: quoted with ' (or " when the
// text holds a '), backslash escapes inside.
std::optional<std::string> printedString(std::string_view printed) {
    printed = trimmedView(printed);
    if (printed.size() < 2) return std::nullopt;
    const char quote = printed.front();
    if ((quote != '\'' && quote != '"') || printed.back() != quote) return std::nullopt;
    printed = printed.substr(1, printed.size() - 2);
    std::string text;
    for (std::size_t index = 0; index < printed.size(); ++index) {
        char c = printed[index];
        if (c == '\\' && index + 1 < printed.size()) {
            c = printed[++index];
            if (c == 'n') c = '\n';
            if (c == 't') c = '\t';
        }
        text.push_back(c);
    }
    return text;
}


void fillMissing(ScreenshotConfiguration& into, const ScreenshotConfiguration& from) {
    if (!into.location) into.location = from.location;
    if (!into.format) into.format = from.format;
    if (!into.tool) into.tool = from.tool;
}

}  // namespace

ScreenshotSettingsReader::Sources ScreenshotSettingsReader::Sources::current() {
    Sources sources;
    sources.configHome = readingBaseNow(BaseFolder::config);
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
        sources.plasmaFirst = lowercased(desktops).find("kde") != std::string::npos;
        sources.gnomeShell = desktopFamily(desktops) == DesktopFamily::gnome;
    }
    return sources;
}

ScreenshotSettingsReader::ScreenshotSettingsReader(std::shared_ptr<CommandRunner> runner, Sources sources)
    : runner_(std::move(runner)), sources_(std::move(sources)) {}

ScreenshotConfiguration ScreenshotSettingsReader::configuration() const {
    // GNOME Shell takes the captures itself and keeps no setting for them.
    if (sources_.gnomeShell) return {.tool = ScreenshotTool::gnome};
    ScreenshotConfiguration configuration = sources_.plasmaFirst ? fromSpectacle() : fromGnome();
    fillMissing(configuration, sources_.plasmaFirst ? fromGnome() : fromSpectacle());
    return configuration;
}

ScreenshotConfiguration ScreenshotSettingsReader::fromGnome() const {
    ScreenshotConfiguration configuration;
    if (!runner_) return configuration;
    auto read = [&](const char* key) { return runner_->run(kGsettings, {"get", kSchema, key}, kToolLimitSeconds); };
    // No gsettings, or no gnome-screenshot schema: nothing more to ask.
    ShellResult folder = read("auto-save-directory");
    if (!folder.succeeded()) return configuration;
    // Its schema is there: gnome-screenshot names the captures.
    configuration.tool = ScreenshotTool::gnome;
    if (auto text = printedString(folder.out)) configuration.location = screenshotFolderSetting(*text);
    // gsettings answers the schema's default for a key never set, which would pin "png" where the user
    // chose the system default: the user's own value comes from dconf, empty when unset. Without dconf
    // (another settings backend) gsettings is all there is.
    ShellResult type{"", "", -1};
    if (auto path = DesktopTweakKeys::dconfPath(kSchema, "default-file-type")) {
        type = runner_->run(kDconf, {"read", *path}, kToolLimitSeconds);
    }
    if (!type.succeeded()) type = read("default-file-type");
    if (auto text = type.succeeded() ? printedString(type.out) : std::nullopt) configuration.format = knownScreenshotFormat(*text);
    return configuration;
}

ScreenshotConfiguration ScreenshotSettingsReader::fromSpectacle() const {
    ScreenshotConfiguration configuration;
    // A KDE session takes its captures with Spectacle, which writes its
    // settings file once it has run.
    if (sources_.plasmaFirst) configuration.tool = ScreenshotTool::spectacle;
    auto file = readKeyFile(sources_.configHome + "/spectaclerc");
    if (!file) return configuration;
    configuration.tool = ScreenshotTool::spectacle;
    auto group = file->find("Save");
    if (group == file->end()) return configuration;
    auto value = [&](const char* key) -> std::string {
        auto found = group->second.find(key);
        return found == group->second.end() ? std::string() : unescapeValue(found->second);
    };
    configuration.location = screenshotFolderSetting(value("defaultSaveLocation"));
    configuration.format = knownScreenshotFormat(value("defaultSaveImageFormat"));
    return configuration;
}

}  // namespace vantry
