// An app's last use follows the desktop's record of it: GNOME Shell rewrites
// its application state after launch (a use of an installed app, three days
// ago where it said twenty; nine where the scheme before left three), and the
// Installed page shows the new date as it is opened again; opened once more
// with nothing changed, the same.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "Inkwell";
constexpr const char* kDesktopId = "org.example.Inkwell.desktop";

void fail(LiveRun& run, const std::string& detail) { run.need(false, "last-used-follow: " + detail); }

fs::path stateFile(const fs::path& home) { return home / ".local/share/gnome-shell/application_state"; }

// GNOME Shell's record: each app it saw in use, with the time it last did.
std::string applicationState(int daysAgo) {
    const auto now = std::chrono::system_clock::now();
    const auto seen = std::chrono::duration_cast<std::chrono::seconds>(
                          (now - std::chrono::hours(24 * daysAgo) - std::chrono::hours(1)).time_since_epoch())
                          .count();
    return "<?xml version=\"1.0\"?>\n<application-state>\n  <context id=\"\">\n    <application id=\"" +
           std::string(kDesktopId) + "\" score=\"4\" last-seen=\"" + std::to_string(seen) +
           "\"/>\n  </context>\n</application-state>\n";
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        const fs::path entry = home / ".local/share/applications" / kDesktopId;
        fs::create_directories(entry.parent_path());
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=" << kName << "\nExec=/usr/bin/true\n";
        fs::create_directories(stateFile(home).parent_path());
        std::ofstream(stateFile(home)) << applicationState(20);
    });
}

// Written as GNOME Shell writes it (a new file renamed over the old), as the
// home's owner.
void rewriteState(const fs::path& home, int daysAgo) {
    struct stat owner {};
    ::stat(home.c_str(), &owner);
    const fs::path partial = stateFile(home).parent_path() / ".goutputstream-VANTRY";
    std::ofstream(partial) << applicationState(daysAgo);
    if (::chown(partial.c_str(), owner.st_uid, owner.st_gid) != 0) std::perror("chown");
    fs::rename(partial, stateFile(home));
}

// What Inkwell's row on the Installed page says of its last use.
std::optional<QString> lastUsed(LiveRun& run, int milliseconds) {
    static const QRegularExpression age(QStringLiteral("^(today|yesterday|[0-9]+d ago|[0-9]+mo ago|[0-9]+y ago|unknown)$"));
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        if (const auto map = run.screen()) {
            const MappedWidget* row = visitReading::find(*map, [](const MappedWidget& widget) {
                return widget.className == QStringLiteral("vantry::AppListRow") &&
                       widget.accessible.startsWith(QLatin1String(kName) + ",");
            });
            if (row) {
                for (const MappedWidget& widget : map->widgets) {
                    if (widget.window != row->window || !row->full.contains(widget.full)) continue;
                    for (const QString& text : {widget.text, widget.accessible})
                        if (age.match(text).hasMatch()) return text;
                }
            }
        }
        run.settle(500);
    }
    return std::nullopt;
}

std::optional<QString> openInstalled(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Installed"))) return std::nullopt;
    return lastUsed(run, 20000);
}

void steps(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/last-used-follow/";
    const fs::path home = run.session().home();
    const auto first = openInstalled(run);
    run.shoot(folder + "installed-at-launch.png");
    if (!first) return fail(run, "the Installed page shows no last use for Inkwell");
    // The home of the scheme before keeps the use that start recorded.
    const int daysAgo = *first == QStringLiteral("3d ago") ? 9 : 3;
    if (daysAgo == 3 && *first != QStringLiteral("20d ago"))
        fail(run, "GNOME Shell saw Inkwell in use 20 days ago; the Installed page says \"" + first->toStdString() + "\"");
    // Away from the page while the desktop records a use.
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.ring().add("GNOME Shell records a use of Inkwell " + std::to_string(daysAgo) + " days ago");
    rewriteState(home, daysAgo);
    run.settle(1500);
    const auto second = openInstalled(run);
    run.shoot(folder + "installed-after-a-use.png");
    const QString due = QStringLiteral("%1d ago").arg(daysAgo);
    if (!second || *second != due)
        fail(run, "the desktop recorded a use of Inkwell " + std::to_string(daysAgo) +
                      " days ago after launch; the Installed page opened again says \"" +
                      (second ? second->toStdString() : std::string("nothing")) + "\"");
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.settle(1500);
    const auto third = openInstalled(run);
    run.shoot(folder + "installed-again.png");
    if (third != second)
        fail(run, "opened again with nothing changed the Installed page says \"" +
                      (third ? third->toStdString() : std::string("nothing")) + "\" where it said \"" +
                      (second ? second->toStdString() : std::string("nothing")) + "\"");
}

const LiveVisitRegistration registration{LiveVisit{"last-used-follow", &prepare, &steps, true}};

}  // namespace
}  // namespace vantry::live
