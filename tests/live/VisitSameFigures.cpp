// One fact, one figure: a person reads the updates waiting on the Overview
// and again on the Updates page, over a package state of the visit's own
// (145 upgradable packages that apt itself reads, through APT_CONFIG), and
// the figures must agree; then deletes a folder of the home from All Files
// and reads the confirmation, the freed view and the home's total since the
// first delete, which must say the same size and count the folder as one.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"
#include "support/FixtureAptState.h"

#include <QRegularExpression>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

using visitReading::pressStartingWith;
using visitReading::waitForText;

namespace fs = std::filesystem;

constexpr int kPackages = 145;
const char* const kFolder = "vantry-delete-me";

fs::path aptRoot(const fs::path& home) { return home / ".local/share/apt-fixture"; }

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        test::writeFixtureAptState(aptRoot(home).string(), kPackages, {"gimp", "inkscape"});
        std::ofstream(aptRoot(home) / "apt.conf") << "Dir \"" << aptRoot(home).string() << "/\";\n";
        // A folder of the user's own pictures to delete, holding a few files.
        for (int index = 0; index < 12; ++index) {
            fs::create_directories(home / "Pictures" / kFolder);
            std::ofstream(home / "Pictures" / kFolder / ("part-" + std::to_string(index) + ".dat"), std::ios::binary)
                << std::string(200'000, 'v');
        }
    });
}

void environment(QProcessEnvironment& extra, const fs::path& home) {
    extra.insert(QStringLiteral("APT_CONFIG"), QString::fromStdString((aptRoot(home) / "apt.conf").string()));
}

void updates(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    const auto behind = waitForText(run, QRegularExpression(QStringLiteral("^(\\d+) are behind")), 30000);
    if (!run.need(behind.has_value(), "the Overview's Updates card saying how many are behind")) return;
    const int overview = behind->captured(1).toInt();
    run.shoot(scheme + "/same-figures/overview.png");
    if (!run.openPage(QStringLiteral("Updates"))) return;
    const auto group = waitForText(run, QRegularExpression(QStringLiteral("^System packages \\x{00B7} (\\d+)")), 20000);
    if (!run.need(group.has_value(), "the Updates page's \"System packages\" group")) return;
    const int page = group->captured(1).toInt();
    run.shoot(scheme + "/same-figures/updates.png");
    run.need(overview == kPackages, "the Overview counting the fixture's " + std::to_string(kPackages) +
                                        " upgradable packages (it says " + std::to_string(overview) + ")");
    run.need(page == overview, "the Updates page counting what the Overview counts (" + std::to_string(page) +
                                   " on the page, " + std::to_string(overview) + " on the Overview)");
}

void deleteFolder(LiveRun& run, const std::string& scheme) {
    if (!steps::openAllFiles(run)) return;
    run.settle(1200);
    // A folder of Pictures is one entry of the whole volume's list, listed as itself.
    bool pressed = false;
    for (int waited = 0; !pressed && waited <= 6000; waited += 500) {
        pressed = pressStartingWith(run, QString::fromLatin1(kFolder));
        if (!pressed) run.settle(500);
    }
    if (!pressed) {
        run.shoot(scheme + "/same-figures/all-files.png");
        run.need(false, std::string("the folder ") + kFolder + " in All Files; on screen: " + run.pressableNow());
        return;
    }
    run.settle(900);
    run.shoot(scheme + "/same-figures/chosen.png");
    // The inspector's button reads "Review"; its spoken name says what it reviews.
    if (!run.need(pressStartingWith(run, QStringLiteral("Review")), "the inspector's \"Review\" for the chosen folder"))
        return;
    run.settle(1500);
    const auto title = waitForText(run, QRegularExpression(QStringLiteral("^Delete this folder\\?$")), 5000);
    run.need(title.has_value(), "the confirmation's title \"Delete this folder?\" for one folder");
    const auto meta = waitForText(run, QRegularExpression(QStringLiteral("^1 folder \\x{00B7} ([^\\x{00B7}]+) \\x{00B7}")), 3000);
    run.need(meta.has_value(), "the confirmation's summary counting the folder as one entry");
    run.shoot(scheme + "/same-figures/confirmation.png");
    if (!run.press(QStringLiteral("Delete 1 Folder"))) return;
    const auto removed = waitForText(run, QRegularExpression(QStringLiteral("^1 folder removed\\.")), 20000);
    run.need(removed.has_value(), "the freed view saying \"1 folder removed.\"");
    const auto since = waitForText(run, QRegularExpression(QStringLiteral("\\x{00B7} (.+) deleted since ")), 3000);
    if (!run.need(since.has_value(), "the freed view's total deleted since a date")) return;
    const QString total = since->captured(1);
    run.shoot(scheme + "/same-figures/freed.png");
    if (!run.press(QStringLiteral("Done"))) return;
    run.settle(1200);
    // The home's total stands at its foot: the wheel scrolls the page to it.
    if (auto map = run.screen(); map && map->mainWindow()) {
        const QRect window = map->mainWindow()->rect;
        const QPoint page(window.left() + window.width() * 3 / 4, window.center().y());
        run.x().move(page);
        for (int notch = 0; notch < 15; ++notch) run.x().click(page, 20, 5);
        run.settle(900);
    }
    const auto home = waitForText(run, QRegularExpression(QStringLiteral("you've freed (.+?)\\.(?: |$)")), 10000);
    if (!home) run.shoot(scheme + "/same-figures/after-done.png");
    if (!run.need(home.has_value(), "the disk home's total since the first delete")) return;
    run.need(home->captured(1) == total, "the home's total (" + home->captured(1).toStdString() +
                                             ") saying the freed view's (" + total.toStdString() + ")");
    run.shoot(scheme + "/same-figures/home.png");
}

void steps(LiveRun& run, const std::string& scheme) {
    updates(run, scheme);
    // The folder goes once; the dark pass reads the figures alone.
    if (scheme == "light") deleteFolder(run, scheme);
}

const LiveVisitRegistration registration({"same-figures", prepare, steps, true, false, false, environment});

}  // namespace
}  // namespace vantry::live
