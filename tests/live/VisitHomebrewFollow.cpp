// Homebrew installed after launch, then packages installed, found outdated
// and removed from a terminal, then Homebrew itself removed: the Developer
// page's Homebrew tab shows what brew lists each time it is shown, without
// a restart or a Rescan. Homebrew is a program of the visit's own in the
// home's ~/.linuxbrew (where brew installs for one user), answering the three
// listings as brew prints them from a state the visit changes.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/ScreenMap.h"
#include "live/VisitReading.h"

#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr int kShownWait = 15000;

fs::path prefix(const fs::path& home) { return home / ".linuxbrew"; }
fs::path state(const fs::path& home) { return prefix(home) / "var/vantry-fixture"; }

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    const fs::path partial = path.parent_path() / ("." + path.filename().string() + ".partial");
    std::ofstream(partial) << text;
    fs::rename(partial, path);
}

// What a terminal's `brew install`/`brew uninstall` leave: the formulae
// with their versions, and what `brew outdated` would say.
void brewHolds(const fs::path& home, const std::string& formulae, const std::string& outdatedJson) {
    write(state(home) / "formulae", formulae);
    write(state(home) / "outdated.json", outdatedJson);
}

void installBrew(const fs::path& home) {
    write(prefix(home) / "bin/.brew.partial",
          "#!/bin/sh\n"
          "state='" + state(home).string() + "'\n"
          "case \"$1 $2 $3\" in\n"
          "  'outdated --json=v2 ') cat \"$state/outdated.json\" ;;\n"
          "  'list --formula --versions') cat \"$state/formulae\" ;;\n"
          "  'list --cask --versions') : ;;\n"
          "  *) echo 'Example usage: brew search TEXT' >&2; exit 1 ;;\n"
          "esac\n");
    fs::permissions(prefix(home) / "bin/.brew.partial", fs::perms::owner_all | fs::perms::group_read |
                                                             fs::perms::group_exec | fs::perms::others_read |
                                                             fs::perms::others_exec);
    fs::rename(prefix(home) / "bin/.brew.partial", prefix(home) / "bin/brew");
}


// The Homebrew tab shown again (another page, then Developer and its tab),
// until `holds` says yes of what it shows: the ms it took, or nullopt.
template <class Holds>
std::optional<int> shownAgainUntil(LiveRun& run, Holds holds, QString& last) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(kShownWait)) {
        if (!run.openPage(QStringLiteral("Overview")) || !run.openPage(QStringLiteral("Developer"))) return std::nullopt;
        run.settle(400);
        if (!run.press(QStringLiteral("Homebrew"))) return std::nullopt;
        for (int look = 0; look < 6; ++look) {
            run.settle(500);
            const auto map = run.screen();
            if (!map) return std::nullopt;
            last = visitReading::mainWindowTextsAndValues(*map);
            if (!last.contains(QStringLiteral("Reading formulae")) && holds(last))
                return static_cast<int>(clock.elapsed());
        }
    }
    return std::nullopt;
}

bool listed(const QString& texts, const char* name) {
    return texts.contains(QStringLiteral("| %1 |").arg(QLatin1String(name)));
}

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string said = what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never"));
    run.ring().add(said);
    std::printf("live: homebrew-follow: %s\n", said.c_str());
}

constexpr const char* kNothingOutdated = "{\"formulae\":[],\"casks\":[]}\n";

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    std::error_code error;
    // The dark pass starts where the light one ended: no Homebrew.
    fs::remove_all(prefix(home), error);
    QString last;
    const auto absent = shownAgainUntil(
        run, [](const QString& texts) { return texts.contains(QStringLiteral("isn't installed")); }, last);
    run.shoot(scheme + "/homebrew-follow/absent.png");
    if (!run.need(absent.has_value(), "homebrew-follow: without brew the Homebrew tab does not say Homebrew isn't "
                                      "installed: it shows " + last.toStdString()))
        return;

    brewHolds(home, "jq 1.7.1\nwget 1.24.5\n", kNothingOutdated);
    installBrew(home);
    const auto installed = shownAgainUntil(
        run, [](const QString& texts) { return listed(texts, "jq") && listed(texts, "wget"); }, last);
    note(run, scheme + ": Homebrew installed after launch lists jq and wget on showing", installed);
    run.shoot(scheme + "/homebrew-follow/installed.png");
    if (!run.need(installed.has_value(), "homebrew-follow: Homebrew installed after launch with jq and wget is not "
                                         "listed when its tab is shown again: it shows " + last.toStdString()))
        return;

    // `brew install ripgrep`, and wget found outdated, in a terminal.
    brewHolds(home, "jq 1.7.1\nripgrep 14.1.0\nwget 1.24.5\n",
              "{\"formulae\":[{\"name\":\"wget\",\"installed_versions\":[\"1.24.5\"],\"current_version\":\"1.25.0\","
              "\"pinned\":false,\"pinned_version\":null}],\"casks\":[]}\n");
    const auto changed = shownAgainUntil(
        run,
        [](const QString& texts) {
            return listed(texts, "ripgrep") && texts.contains(QStringLiteral("1.25.0")) &&
                   texts.contains(QStringLiteral("1 outdated"));
        },
        last);
    note(run, scheme + ": ripgrep installed and wget outdated from a terminal show on showing", changed);
    run.shoot(scheme + "/homebrew-follow/changed.png");
    if (!run.need(changed.has_value(), "homebrew-follow: ripgrep installed and wget 1.25.0 out from a terminal do not "
                                       "show when the tab is shown again: it shows " + last.toStdString()))
        return;
    // Shown again with nothing changed: the same.
    const QString before = last;
    const auto same = shownAgainUntil(run, [](const QString&) { return true; }, last);
    if (!run.need(same && last == before, "homebrew-follow: shown again with nothing changed, the Homebrew tab changed "
                                          "from " + before.toStdString() + " to " + last.toStdString()))
        return;

    brewHolds(home, "ripgrep 14.1.0\nwget 1.24.5\n", kNothingOutdated);
    const auto removed = shownAgainUntil(
        run,
        [](const QString& texts) {
            return !listed(texts, "jq") && listed(texts, "ripgrep") && texts.contains(QStringLiteral("0 outdated"));
        },
        last);
    note(run, scheme + ": jq removed from a terminal is gone on showing", removed);
    if (!run.need(removed.has_value(), "homebrew-follow: jq uninstalled from a terminal is still listed when the tab is "
                                       "shown again: it shows " + last.toStdString()))
        return;

    fs::remove_all(prefix(home), error);
    const auto uninstalled = shownAgainUntil(
        run, [](const QString& texts) { return texts.contains(QStringLiteral("isn't installed")); }, last);
    note(run, scheme + ": Homebrew removed says it isn't installed on showing", uninstalled);
    run.shoot(scheme + "/homebrew-follow/removed.png");
    run.need(uninstalled.has_value(), "homebrew-follow: Homebrew removed after launch is still shown as installed: " +
                                          last.toStdString());
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "homebrew-follow", .steps = steps, .bothSchemes = true}};

}  // namespace
}  // namespace vantry::live
