// Traffic that starts after launch, and ends: with the Network page open, a
// program of the app's user (python3) sends about 2 MB a second to itself
// over a loopback TCP connection. The page counts it as an active app within
// its readings' pace (a margin: 15 s) and its total received grows; once it
// ends the page says no active app again.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;
using visitReading::waitForText;

constexpr int kFollowWait = 15000;

void fail(LiveRun& run, const std::string& detail) { run.need(false, "traffic-follow: " + detail); }

// Both ends in one program, paced to about 2 MB a second.
constexpr const char* kPump =
    "import socket, time\n"
    "server = socket.socket(); server.bind(('127.0.0.1', 0)); server.listen(1)\n"
    "client = socket.create_connection(server.getsockname()); sender, _ = server.accept()\n"
    "chunk = b'x' * 65536\n"
    "while True:\n"
    "    sender.sendall(chunk)\n"
    "    got = 0\n"
    "    while got < len(chunk): got += len(client.recv(65536))\n"
    "    time.sleep(0.03)\n";

// The pump as a program the home's owner started.
pid_t pumpAsTheUser(const fs::path& home) {
    return visitReading::startAsTheHomesOwner(home, "/usr/bin/python3", {"-c", kPump});
}

// The first size the page shows, its total received ("13.2 MB"), in bytes.
std::optional<double> totalReceived(LiveRun& run) {
    const auto found =
        waitForText(run, QRegularExpression(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?) (bytes|kB|KB|MB|GB)$")), 2000);
    if (!found) return std::nullopt;
    const QString unit = found->captured(2);
    const double scale = unit == QStringLiteral("GB") ? 1e9 : unit == QStringLiteral("MB") ? 1e6
                         : unit == QStringLiteral("bytes")                                 ? 1.0
                                                                                           : 1e3;
    return QString(found->captured(1)).replace(QChar(','), QChar('.')).toDouble() * scale;
}

int activeApps(LiveRun& run, int milliseconds) {
    const auto found = waitForText(run, QRegularExpression(QStringLiteral("^(\\d+) active apps?\\b")), milliseconds);
    return found ? found->captured(1).toInt() : -1;
}

// Waits until the count of active apps satisfies `wanted`; the last count read.
template <typename Wanted>
std::pair<int, std::optional<int>> activeUntil(LiveRun& run, Wanted wanted) {
    QElapsedTimer clock;
    clock.start();
    int count = -1;
    while (clock.elapsed() <= run.session().scaled(kFollowWait)) {
        count = activeApps(run, 500);
        if (wanted(count)) return {count, static_cast<int>(clock.elapsed())};
        run.settle(500);
    }
    return {count, std::nullopt};
}

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    const std::string said = what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never"));
    run.ring().add(said);
    std::printf("live: traffic-follow: %s\n", said.c_str());
}

void steps(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Network"))) return;
    run.settle(2000);
    const int before = activeApps(run, 10000);
    if (!run.need(before >= 0, "traffic-follow: the Network page's count of active apps")) return;
    run.shoot(scheme + "/traffic-follow/before.png");

    const pid_t pump = pumpAsTheUser(run.session().home());
    const auto [with, started] = activeUntil(run, [&](int count) { return count > before; });
    note(run, scheme + ": the page counts the traffic begun after launch (" + std::to_string(before) + " → " +
                  std::to_string(with) + " active apps)", started);
    // The page's total received, read twice a few seconds apart, grows.
    const auto first = totalReceived(run);
    run.settle(3000);
    const auto second = totalReceived(run);
    const bool grows = first && second && *second > *first;
    run.shoot(scheme + "/traffic-follow/during.png");
    ::kill(pump, SIGKILL);
    ::waitpid(pump, nullptr, 0);
    if (!started)
        return fail(run, "a program sending 2 MB a second after launch: the Network page said " + std::to_string(before) +
                             " active apps and " + std::to_string(with) + " 15 s later");
    if (!grows)
        fail(run, "the Network page counts the traffic, but its total received does not grow: " +
                      std::to_string(first.value_or(-1)) + " then " + std::to_string(second.value_or(-1)) + " bytes");

    const auto [without, ended] = activeUntil(run, [&](int count) { return count == before; });
    note(run, scheme + ": the page drops the traffic once it ends (" + std::to_string(without) + " active apps)", ended);
    run.shoot(scheme + "/traffic-follow/after.png");
    if (!ended)
        fail(run, "the traffic ended: the Network page still says " + std::to_string(without) + " active apps 15 s later");
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration({"traffic-follow", {}, steps, true});

}  // namespace
}  // namespace vantry::live
