// A language runtime installed on the PATH after launch, upgraded, then
// removed: the Developer page lists what the PATH holds each time it is
// opened, with the version the runtime itself prints, without a restart or
// a Rescan. The runtime is a program of the visit's own in a folder first on
// the app's PATH (Zig, which this machine has not), answering `zig version`
// as Zig does.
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

constexpr int kOpenedWait = 15000;

fs::path bin(const fs::path& home) { return home / ".local/share/vantry-fixture-runtimes/bin"; }

void environment(QProcessEnvironment& extra, const fs::path& home) {
    extra.insert(QStringLiteral("PATH"),
                 QString::fromStdString(bin(home).string()) + QStringLiteral(":/usr/local/bin:/usr/bin:/bin"));
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) { fs::create_directories(bin(home)); });
}

// Installed as a package manager does: written aside, made executable, renamed in.
void install(const fs::path& home, const std::string& version) {
    const fs::path partial = bin(home) / ".zig.partial";
    {
        std::ofstream out(partial);
        out << "#!/bin/sh\n[ \"$1\" = version ] && { echo " << version << "; exit 0; }\necho 'info: usage: zig [command]' >&2\nexit 1\n";
    }
    fs::permissions(partial, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::rename(partial, bin(home) / "zig");
}


bool listsZig(const QString& texts, const QString& version) {
    return texts.contains(QStringLiteral("Zig")) && (version.isEmpty() || texts.contains(version));
}

// The Developer page opened again from another page, until the runtimes it
// lists say `version` of Zig (or, with `gone`, no Zig at all): the ms it
// took, or nullopt.
std::optional<int> reopenedUntil(LiveRun& run, const QString& version, bool gone, QString& last) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(kOpenedWait)) {
        if (!run.openPage(QStringLiteral("Overview")) || !run.openPage(QStringLiteral("Developer"))) return std::nullopt;
        for (int look = 0; look < 6; ++look) {
            run.settle(500);
            const auto map = run.screen();
            if (!map) return std::nullopt;
            last = visitReading::mainWindowTextsAndValues(*map);
            if (gone ? !listsZig(last, {}) : listsZig(last, version)) return static_cast<int>(clock.elapsed());
        }
    }
    return std::nullopt;
}

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string said = what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never"));
    run.ring().add(said);
    std::printf("live: runtimes-follow: %s\n", said.c_str());
}

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    std::error_code error;
    // The dark pass starts where the light one ended: nothing installed.
    fs::remove(bin(home) / "zig", error);
    if (!run.openPage(QStringLiteral("Developer"))) return;
    run.settle(3000);
    const auto first = run.screen();
    if (!first) return;
    if (!run.need(!listsZig(visitReading::mainWindowTextsAndValues(*first), {}),
                  "runtimes-follow: the Developer page lists Zig before it is installed"))
        return;
    run.shoot(scheme + "/runtimes-follow/before.png");

    QString last;
    install(home, "0.13.0");
    const auto installed = reopenedUntil(run, QStringLiteral("0.13.0"), false, last);
    note(run, scheme + ": Zig 0.13.0, installed after launch, is listed on opening", installed);
    run.shoot(scheme + "/runtimes-follow/installed.png");
    if (!run.need(installed.has_value(), "runtimes-follow: Zig 0.13.0 installed on the PATH after launch is not listed "
                                         "when the Developer page opens again: it shows " + last.toStdString()))
        return;

    install(home, "0.14.1");
    const auto upgraded = reopenedUntil(run, QStringLiteral("0.14.1"), false, last);
    note(run, scheme + ": Zig upgraded to 0.14.1 shows its new version on opening", upgraded);
    if (!run.need(upgraded.has_value(), "runtimes-follow: Zig upgraded to 0.14.1 still reads as before on the Developer "
                                        "page opened again: it shows " + last.toStdString()))
        return;

    fs::remove(bin(home) / "zig", error);
    const auto removed = reopenedUntil(run, {}, true, last);
    note(run, scheme + ": Zig removed is gone on opening", removed);
    run.shoot(scheme + "/runtimes-follow/removed.png");
    run.need(removed.has_value(), "runtimes-follow: Zig removed from the PATH is still listed when the Developer page "
                                  "opens again: it shows " + last.toStdString());
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{
    .name = "runtimes-follow", .prepare = prepare, .steps = steps, .bothSchemes = true, .environment = environment}};

}  // namespace
}  // namespace vantry::live
