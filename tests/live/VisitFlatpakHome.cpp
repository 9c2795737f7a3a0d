// A home with no flatpak installation of the user's own, on a computer with
// flatpak: a stand-in flatpak on the app's PATH makes the user's
// installation (~/.local/share/flatpak/repo) whenever it is asked something
// that needs it there, as flatpak's remote-ls, update, install and
// uninstall do, and answers a listing without making it, as `flatpak list`
// does. After the launch's readings, the Developer page and the Updates page
// (which checks for updates once), the home still has no
// ~/.local/share/flatpak: reading leaves no trace.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"

#include <filesystem>
#include <fstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

// Inside the flatpak-updates visit's stand-in folder, a folder of its own:
// the shared home gains no folder for the other visits to list.
fs::path standIn(const fs::path& home) { return home / ".local/share/vantry-fixture-flatpak/home-visit"; }
fs::path asked(const fs::path& home) { return standIn(home) / "asked.log"; }
fs::path userInstallation(const fs::path& home) { return home / ".local/share/flatpak"; }

std::string standInScript(const fs::path& home) {
    const std::string log = asked(home).string();
    const std::string repo = (userInstallation(home) / "repo").string();
    return "#!/bin/sh\n"
           "echo \"asked $*\" >> '" + log + "'\n"
           "case \" $* \" in\n"
           "  *' --system '*) exit 0 ;;\n"
           "esac\n"
           "case \"$1\" in\n"
           "  list|--version|--help) exit 0 ;;\n"
           "  *) mkdir -p '" + repo + "'; touch '" + userInstallation(home).string() + "/.changed'\n"
           "     echo \"made the user installation for $*\" >> '" + log + "' ;;\n"
           "esac\n";
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        writeStandIn(standIn(home) / "bin/flatpak", standInScript(home), asked(home));
        std::error_code ignored;
        fs::remove_all(userInstallation(home), ignored);
    });
}

void environment(QProcessEnvironment& extra, const fs::path& home) {
    extra.insert(QStringLiteral("PATH"), QString::fromStdString((standIn(home) / "bin").string()) +
                                             QStringLiteral(":/usr/local/bin:/usr/bin:/bin"));
}

std::string whatWasAsked(const fs::path& home) {
    std::ifstream in(asked(home));
    std::string all;
    for (std::string line; std::getline(in, line);) all += (all.empty() ? "" : "; ") + line;
    return all.empty() ? "nothing" : all;
}

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    // The launch's own readings of the updates come 30 s after it.
    run.settle(35'000);
    if (!run.openPage(QStringLiteral("Developer"))) return;
    run.settle(3'000);
    run.shoot(scheme + "/flatpak-home/developer.png");
    if (!run.openPage(QStringLiteral("Updates"))) return;
    run.settle(8'000);
    run.shoot(scheme + "/flatpak-home/updates.png");
    run.need(!fs::exists(userInstallation(home)),
             "no ~/.local/share/flatpak after the launch, the Developer page and the Updates page (flatpak was asked: " +
                 whatWasAsked(home) + ")");
    if (!run.openPage(QStringLiteral("Overview"))) return;
}

const LiveVisitRegistration registration{LiveVisit{
    .name = "flatpak-home", .prepare = prepare, .steps = steps, .bothSchemes = false, .environment = environment}};

}  // namespace
}  // namespace vantry::live
