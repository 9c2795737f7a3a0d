// A build a person starts after launch, as the app's user: make compiling a
// small C program and running its check shows in the Build-aware cleaning
// window (opened as the desktop entry's address opens it) as "Build running"
// within the process scan's 10 s and the sensors' 5 s (a margin: 25 s), and
// "Watching" again once it ends.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;
using visitReading::startAsTheHomesOwner;
using visitReading::waitForText;

// The scan's 10 s and 2 s of slack, the sensors' 5 s and 1 s, and a margin.
constexpr int kBuildWait = 25000;

fs::path project(const fs::path& home) { return home / "projects/wren"; }

// A small C program and its Makefile; its check runs a while, as a test
// suite does.
void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        fs::create_directories(project(home));
        std::ofstream(project(home) / "wren.c") << "#include <unistd.h>\n"
                                                   "int main(void) { sleep(30); return 0; }\n";
        std::ofstream(project(home) / "Makefile") << "check: wren\n\t./wren\n\nwren: wren.c\n\tcc -O2 -o wren wren.c\n";
    });
}

void fail(LiveRun& run, const std::string& detail) { run.need(false, "build-follow: " + detail); }

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string said = what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never"));
    run.ring().add(said);
    std::printf("live: build-follow: %s\n", said.c_str());
}

constexpr const char* kNoBuild = "nothing of the build tools";

// A build tool of the detector's own list that runs on this machine now
// (someone else's compile counts as a build too), named for a failure.
std::string buildsOnThisMachine() {
    static const std::set<std::string> tools{"make", "gmake", "ninja", "ld", "clang", "clang++", "tsc", "webpack",
                                             "gradle", "esbuild", "rollup", "jest", "vitest", "buildkitd"};
    std::string found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && tools.contains(name))
            found += (found.empty() ? "" : ", ") + name + " (pid " + entry.path().filename().string() + ")";
    }
    return found.empty() ? kNoBuild : found;
}

std::optional<int> waitForPhase(LiveRun& run, const QString& phase, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    const QRegularExpression card(QStringLiteral("^") + QRegularExpression::escape(phase) + QStringLiteral(", "));
    if (!waitForText(run, card, run.session().scaled(milliseconds))) return std::nullopt;
    return static_cast<int>(clock.elapsed());
}

// What the window's phase card says now.
std::string phaseShown(LiveRun& run) {
    const auto said = waitForText(run, QRegularExpression(QStringLiteral("^(Watching|Build [a-z ]+|Build done[^,]*), ")), 0);
    return said ? "\"" + said->captured(1).toStdString() + "\"" : std::string("no phase");
}

void build(LiveRun& run, const std::string& folder) {
    const auto before = run.screen();
    if (const std::string problem = visitReading::launchWith(run, QStringLiteral("vantry://buildaware"));
        !problem.empty())
        return fail(run, problem);
    // Another build on this machine (a compiler of someone else's) counts
    // too: the window must first say nothing runs.
    const auto watching = waitForPhase(run, QStringLiteral("Watching"), 60000);
    run.shoot(folder + "build-before.png");
    if (!watching) {
        fail(run, "the Build-aware cleaning window never says \"Watching\" before the build: it says " +
                      phaseShown(run) + "; this machine runs " + buildsOnThisMachine());
    } else {
        const fs::path home = run.session().home();
        std::error_code error;
        fs::remove(project(home) / "wren", error);
        const pid_t make = startAsTheHomesOwner(home, "/usr/bin/make", {"-s", "-C", project(home).string()});
        run.ring().add("make -C projects/wren by its user, pid " + std::to_string(make));
        const auto running = waitForPhase(run, QStringLiteral("Build running"), kBuildWait);
        note(run, "the Build-aware window says a build runs", running);
        run.shoot(folder + "build-running.png");
        if (!running) fail(run, "25 s after make started the Build-aware window says " + phaseShown(run));
        // Another build begun meanwhile would say the same: this one must be the one seen.
        else if (const std::string others = buildsOnThisMachine(); others.find("make (pid " + std::to_string(make)) == std::string::npos)
            fail(run, "the Build-aware window says a build runs, but make (pid " + std::to_string(make) + ") is not among " + others);
        int status = 0;
        ::waitpid(make, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(project(home) / "wren"))
            fail(run, "the fixture's build did not build (make's status " + std::to_string(status) + ")");
        // Within 25 s of the last build on this machine: another's that runs
        // on after make (a link step of someone's) moves the time on.
        QElapsedTimer clock, quiet;
        clock.start();
        quiet.start();
        std::optional<int> done;
        std::string others;
        while (!done && quiet.elapsed() <= run.session().scaled(kBuildWait) && clock.elapsed() <= 120000) {
            if (waitForPhase(run, QStringLiteral("Watching"), 0)) done = static_cast<int>(clock.elapsed());
            if (const std::string now = buildsOnThisMachine(); now != kNoBuild) others = now, quiet.restart();
            if (!done) run.settle(500);
        }
        note(run, "the Build-aware window says nothing runs once make ended", done);
        run.shoot(folder + "build-ended.png");
        if (!done)
            fail(run, "25 s after make and the last build on this machine ended (" +
                          (others.empty() ? std::string("none other") : others) +
                          ") the Build-aware window says " + phaseShown(run));
    }
    if (before) visitReading::closeWindowsOpenedSince(run, *before);
}

void steps(LiveRun& run, const std::string& scheme) {
    build(run, scheme + "/build-follow/");
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{"build-follow", &prepare, &steps, true}};

}  // namespace
}  // namespace vantry::live
