// What a person changes on the machine after the app started reaches the
// screen without a restart, and a look again with nothing changed answers as
// the first: Clean's look twice over the same home; an app's desktop entry
// and a login entry written while the app runs, another with Opens at login
// open; a flatpak and an AppImage installed with Installed open, flatpak's
// folders made after launch; apt's lists replaced while the Updates page is
// open; a server started and stopped as the app's user while the Network
// page shows.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "support/FileContents.h"

#include <QRegularExpression>

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

using visitReading::waitForText;

namespace fs = std::filesystem;

constexpr const char* kList = "var/lib/apt/lists/deb.fixture.invalid_dists_stable_main_binary-amd64_Packages";
constexpr int kPort = 5199;

void fail(LiveRun& run, const std::string& detail) { run.need(false, "readings-follow: " + detail); }

// A file written as the app's user would write it: its owner is the home's.
void writeAs(const fs::path& home, const fs::path& path, const std::string& text) {
    struct stat owner {};
    ::stat(home.c_str(), &owner);
    fs::create_directories(path.parent_path());
    const fs::path partial = path.parent_path() / (".partial-" + path.filename().string());
    std::ofstream(partial) << text;
    if (::chown(partial.c_str(), owner.st_uid, owner.st_gid) != 0) std::perror("chown");
    for (fs::path folder = path.parent_path(); folder != home && folder.has_parent_path(); folder = folder.parent_path())
        if (::chown(folder.c_str(), owner.st_uid, owner.st_gid) != 0) break;
    fs::rename(partial, path);
}

// Clean's headline as it reads, once a look has ended.
std::optional<QString> cleanHeadline(LiveRun& run) {
    const auto found = waitForText(run, QRegularExpression(QStringLiteral("found [0-9.,]+ (bytes|kB|KB|MB|GB)")), 30000);
    if (!found) return std::nullopt;
    return found->captured(0);
}

void cleanTwice(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(900);
    if (!run.press(QStringLiteral("Look Around"))) return;
    const auto first = cleanHeadline(run);
    if (!first) return fail(run, "Clean's first look says no total; on screen: " + run.pressableNow());
    run.shoot(scheme + "/readings-follow/clean-first.png");
    run.settle(1500);
    if (!run.press(QStringLiteral("Look Again"))) return;
    run.settle(3000);
    const auto second = cleanHeadline(run);
    run.shoot(scheme + "/readings-follow/clean-second.png");
    if (!second) return fail(run, "Clean's second look says no total");
    if (*first != *second)
        fail(run, "two looks with nothing changed between them said \"" + first->toStdString() + "\" and \"" +
                      second->toStdString() + "\"");
}

void entriesWrittenAfterLaunch(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    writeAs(home, home / ".local/share/applications/vantry-fixture-later-editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Later Editor\nExec=/usr/bin/true\n");
    writeAs(home, home / ".config/autostart/vantry-fixture-later-sync.desktop",
            "[Desktop Entry]\nType=Application\nName=Later Sync\nExec=/usr/bin/true --later\n"
            "X-GNOME-Autostart-enabled=true\n");
    if (!run.openPage(QStringLiteral("Installed"))) return;
    const bool listed = waitForText(run, QRegularExpression(QStringLiteral("^Later Editor")), 15000).has_value();
    run.shoot(scheme + "/readings-follow/installed.png");
    if (!listed) fail(run, "an app's desktop entry written after launch is not on the Installed page within 15 s");
    if (!run.openPage(QStringLiteral("Opens at login"))) return;
    const bool startup = waitForText(run, QRegularExpression(QStringLiteral("^Later Sync")), 10000).has_value();
    run.shoot(scheme + "/readings-follow/opens-at-login.png");
    if (!startup) fail(run, "a login entry written after launch is not on Opens at login as the page opens");
    // Another program adds itself to the login items with the page open.
    run.settle(1500);
    writeAs(home, home / ".config/autostart/vantry-fixture-later-backup.desktop",
            "[Desktop Entry]\nType=Application\nName=Later Backup\nExec=/usr/bin/true --backup\n");
    const bool added = waitForText(run, QRegularExpression(QStringLiteral("^Later Backup")), 10000).has_value();
    run.settle(1200);  // its row's arrival played out
    run.shoot(scheme + "/readings-follow/opens-at-login-while-shown.png");
    if (!added) fail(run, "a login entry written with Opens at login open is not listed within 10 s");
}

// With the Installed page showing, a flatpak installed for the user (its
// exports' folders made by that first install, not there at launch), then
// an AppImage whose entry is copied in slowly: the page shows no reading
// again by itself, so only the watch can bring them.
void installedWhileShown(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Installed"))) return;
    run.settle(1500);
    // Searched for, as a person looks for what they installed: the other
    // visits' apps would push the new rows below the window's edge.
    const auto map = run.screen();
    const MappedWidget* search = map ? visitReading::find(*map, [](const MappedWidget& widget) {
        return widget.enabled && widget.accessible == QStringLiteral("Search apps");
    }) : nullptr;
    if (!search) return fail(run, "the Installed page has no \"Search apps\" field");
    run.click(*search);
    run.type("Later");
    run.settle(800);
    const fs::path home = run.session().home();
    if (fs::exists(home / ".local/share/flatpak")) return fail(run, "the fixture home already holds flatpak's folder");
    const std::string id = "org.example.LaterPaint";
    const fs::path installation = home / ".local/share/flatpak";
    const fs::path deployed = installation / "app" / id / "current/active/export/share/applications" / (id + ".desktop");
    writeAs(home, deployed, "[Desktop Entry]\nType=Application\nName=Later Paint\nExec=/usr/bin/true\n");
    const fs::path exports = installation / "exports/share/applications";
    fs::create_directories(exports);
    fs::create_symlink(deployed, exports / (id + ".desktop"));
    struct stat owner {};
    ::stat(home.c_str(), &owner);
    for (fs::path at = exports / (id + ".desktop"); at != home; at = at.parent_path())
        if (::lchown(at.c_str(), owner.st_uid, owner.st_gid) != 0) break;
    // Alone, so no other folder's change brings it.
    const bool paint = waitForText(run, QRegularExpression(QStringLiteral("^Later Paint")), 15000).has_value();
    if (!paint) fail(run, "a flatpak installed for the user with Installed open is not listed within 15 s");
    const fs::path image = home / "Applications/LaterClock.AppImage";
    writeAs(home, image, "#!/bin/sh\n");
    fs::permissions(image, fs::perms::owner_all);
    // The entry copied in slowly: made, then written and closed a while after.
    const fs::path copied = home / ".local/share/applications/org.example.LaterClock.desktop";
    {
        std::ofstream entry(copied);
        if (::chown(copied.c_str(), owner.st_uid, owner.st_gid) != 0) std::perror("chown");
        run.settle(5000);
        entry << "[Desktop Entry]\nType=Application\nName=Later Clock\nExec=" << image.string() << "\n";
    }
    const bool clock = waitForText(run, QRegularExpression(QStringLiteral("^Later Clock")), 15000).has_value();
    run.shoot(scheme + "/readings-follow/installed-while-shown.png");
    if (!clock) fail(run, "an AppImage whose entry was copied in with Installed open is not listed within 15 s");
}

// apt's lists offering one upgrade where three were offered, renamed into
// place as apt's refresh leaves them.
void listsReplaced(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Updates"))) return;
    const QRegularExpression group(QStringLiteral("^System packages \\x{00B7} (\\d+)"));
    const auto before = waitForText(run, group, 30000);
    if (!run.need(before.has_value(), "the Updates page's \"System packages\" group")) return;
    const fs::path home = run.session().home();
    const fs::path list = LiveFixture::aptConfig(home).parent_path() / kList;
    std::string text = test::contentsOf(list.string());
    // Every stanza after the first offers the installed build.
    const auto second = text.find("\n\nPackage:");
    if (second == std::string::npos) return fail(run, "the fixture's list has one package only");
    std::string rest = text.substr(second);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Version: 1.1-1", "Version: 1.0-1"},
                                   std::pair<std::string, std::string>{"Installed-Size: 12", "Installed-Size: 10"}})
        for (auto at = rest.find(from); at != std::string::npos; at = rest.find(from, at + to.size()))
            rest.replace(at, from.size(), to);
    writeAs(home, list, text.substr(0, second) + rest);
    // The app watches apt's lists folder of the system it reads, where apt's
    // refresh would write them too; the stand-in apt state of the home is read
    // through APT_CONFIG, so the same list lands in both.
    const fs::path watched = run.session().systemRoot() / "var/lib/apt/lists";
    std::ofstream(watched / "partial-vantry-fixture") << text.substr(0, second) + rest;
    fs::rename(watched / "partial-vantry-fixture", watched / fs::path(kList).filename());
    std::optional<QRegularExpressionMatch> after;
    for (int waited = 0; waited <= 20000; waited += 1000) {
        run.settle(1000);
        after = waitForText(run, group, 500);
        if (after && after->captured(1) == QStringLiteral("1")) break;
    }
    run.shoot(scheme + "/readings-follow/updates-after.png");
    if (!after || after->captured(1) != QStringLiteral("1"))
        fail(run, "apt's lists replaced with the page open: it said " + before->captured(0).toStdString() +
                      " and still says " + (after ? after->captured(0).toStdString() : std::string("nothing")) +
                      " 20 s later, where apt offers 1");
}

// A server of the app's user listening on kPort until ended.
pid_t listenAsTheUser(const fs::path& home) {
    if (const pid_t child = visitReading::forkAsTheHomesOwner(home); child != 0) return child;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 4) != 0)
        ::_exit(3);
    for (;;) ::pause();
}

int listening(LiveRun& run, int milliseconds) {
    const auto found = waitForText(run, QRegularExpression(QStringLiteral("(\\d+) listening")), milliseconds);
    return found ? found->captured(1).toInt() : -1;
}

void serverStartedAndStopped(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Network"))) return;
    run.settle(1500);
    const int before = listening(run, 10000);
    if (!run.need(before >= 0, "the Network page's count of what listens")) return;
    const pid_t server = listenAsTheUser(run.session().home());
    run.settle(500);
    int status = 0;
    if (::waitpid(server, &status, WNOHANG) == server)
        return fail(run, "the server could not listen on " + std::to_string(kPort) + " (exit " +
                             std::to_string(WEXITSTATUS(status)) + ")");
    int with = before;
    for (int waited = 0; waited <= 12000 && with != before + 1; waited += 1000) {
        run.settle(1000);
        with = listening(run, 500);
    }
    run.shoot(scheme + "/readings-follow/network-listening.png");
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    if (with != before + 1)
        return fail(run, "a server started after launch: the Network page said " + std::to_string(before) +
                             " listening and " + std::to_string(with) + " 12 s later");
    int without = with;
    for (int waited = 0; waited <= 12000 && without != before; waited += 1000) {
        run.settle(1000);
        without = listening(run, 500);
    }
    if (without != before)
        fail(run, "the server ended: the Network page still says " + std::to_string(without) + " listening 12 s later");
}

void steps(LiveRun& run, const std::string& scheme) {
    cleanTwice(run, scheme);
    entriesWrittenAfterLaunch(run, scheme);
    installedWhileShown(run, scheme);
    listsReplaced(run, scheme);
    serverStartedAndStopped(run, scheme);
}

// The changes happen once: light only.
const LiveVisitRegistration registration({"readings-follow", {}, steps, false});

}  // namespace
}  // namespace vantry::live
