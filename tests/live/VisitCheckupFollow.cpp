// The checkup reads the machine as it is at each run: a login entry the user
// adds after launch, whose program is gone, is counted among the startup
// apps and named broken by the next run; a run with nothing changed finds
// the same; the entry taken away, the run after finds what the first did.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

void fail(LiveRun& run, const std::string& detail) { run.need(false, "checkup-follow: " + detail); }

// The two startup findings as the Checkup page shows them.
struct StartupFindings {
    int yours = -1;
    int system = -1;
    QString broken;

    friend bool operator==(const StartupFindings&, const StartupFindings&) = default;
    std::string words() const {
        return std::to_string(yours) + " yours, " + std::to_string(system) + " system; " + broken.toStdString();
    }
};

std::optional<StartupFindings> findingsOn(const ScreenMap& map) {
    static const QRegularExpression inventory(QStringLiteral("^([0-9]+) yours, ([0-9]+) system"));
    static const QRegularExpression orphaned(QStringLiteral("^(All present|[0-9]+ broken)"));
    StartupFindings found;
    for (const MappedWidget& widget : map.widgets) {
        for (const QString& text : {widget.text, widget.value}) {
            if (auto match = inventory.match(text); match.hasMatch()) {
                found.yours = match.captured(1).toInt();
                found.system = match.captured(2).toInt();
            }
            if (auto match = orphaned.match(text); match.hasMatch()) found.broken = match.captured(1);
        }
    }
    if (found.yours < 0 || found.broken.isEmpty()) return std::nullopt;
    return found;
}

// Presses the checkup's run, then waits for its findings to be there again.
std::optional<StartupFindings> runCheckup(LiveRun& run, bool press) {
    if (press) {
        const auto map = run.screen();
        bool pressed = false;
        for (const QString& name : {QStringLiteral("Run Checkup"), QStringLiteral("Run Again"), QStringLiteral("Check Again")})
            if (!pressed && map && visitReading::find(*map, [&](const MappedWidget& widget) {
                    return widget.enabled && widget.pressable && widget.label() == name;
                }))
                pressed = run.press(name);
        if (!pressed) {
            fail(run, "no control runs the checkup again; on screen: " + run.pressableNow());
            return std::nullopt;
        }
        // The last run's findings stay on the page while it runs: its own
        // time to read the machine.
        run.settle(4000);
    }
    for (int waited = 0; waited <= 60000; waited += 1000) {
        if (const auto map = run.screen())
            if (auto found = findingsOn(*map)) return found;
        run.settle(1000);
    }
    return std::nullopt;
}

void steps(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/checkup-follow/";
    const fs::path home = run.session().home();
    if (!run.openPage(QStringLiteral("Checkup"))) return;
    run.settle(1500);
    // The page's first run, or one asked for.
    auto first = runCheckup(run, false);
    if (!first) first = runCheckup(run, true);
    run.shoot(folder + "checkup-first.png");
    if (!first) return fail(run, "the checkup shows no startup findings within 60 s");

    run.ring().add("the user adds a login entry whose program is gone");
    const fs::path entry = home / ".config/autostart/vantry-fixture-gone-helper.desktop";
    struct stat owner {};
    ::stat(home.c_str(), &owner);
    fs::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Gone Helper\nExec=" << (home / "opt/gone/helper").string()
                         << " --daemon\n";
    if (::chown(entry.c_str(), owner.st_uid, owner.st_gid) != 0) std::perror("chown");
    const auto second = runCheckup(run, true);
    run.shoot(folder + "checkup-entry-added.png");
    StartupFindings expected = *first;
    expected.yours += 1;
    const int brokenBefore = first->broken.startsWith(QStringLiteral("All")) ? 0 : first->broken.split(' ').front().toInt();
    expected.broken = QStringLiteral("%1 broken").arg(brokenBefore + 1);
    if (!second || *second != expected)
        fail(run, "a login entry added after launch: the first run found " + first->words() + ", the next " +
                      (second ? second->words() : std::string("nothing")) + ", where " + expected.words() +
                      " was due");

    const auto third = runCheckup(run, true);
    run.shoot(folder + "checkup-nothing-changed.png");
    if (!third || !second || *third != *second)
        fail(run, "a run with nothing changed found " + (third ? third->words() : std::string("nothing")) +
                      " after " + (second ? second->words() : std::string("nothing")));

    run.ring().add("the user removes the login entry");
    fs::remove(entry);
    const auto fourth = runCheckup(run, true);
    run.shoot(folder + "checkup-entry-removed.png");
    if (!fourth || *fourth != *first)
        fail(run, "the login entry removed: the run found " + (fourth ? fourth->words() : std::string("nothing")) +
                      " where the first found " + first->words());
}

const LiveVisitRegistration registration{LiveVisit{"checkup-follow", {}, &steps, true}};

}  // namespace
}  // namespace vantry::live
