// Do Not Disturb switched after launch, as GNOME's own switch writes it
// (banners off in the desktop's notification settings), reaches what the
// app says on its own: with it on, an app of the user's put in the Trash
// brings no panel; switched off again, the next one does. The app reads the
// setting each time it would speak, so each switch counts at once.
#include "live/GnomeKeyboard.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QRegularExpression>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

using visitReading::asTheHomesOwner;

struct App {
    const char* id;
    const char* name;
};
// Per scheme: the one put in the Trash with Do Not Disturb on, then the one with it off.
constexpr App kLight[] = {{"org.example.Hushwren", "Hushwren"}, {"org.example.Loudfinch", "Loudfinch"}};
constexpr App kDark[] = {{"org.example.Stillmoth", "Stillmoth"}, {"org.example.Brightjay", "Brightjay"}};

fs::path imageOf(const fs::path& home, const App& app) { return home / "Applications" / (std::string(app.name) + ".AppImage"); }
fs::path entryOf(const fs::path& home, const App& app) {
    return home / ".local/share/applications" / (std::string(app.id) + ".desktop");
}

// An AppImage with its entry and a settings folder unused for a year, so
// what it leaves is offered once it goes.
bool installAsTheUser(const fs::path& home, const App& app) {
    return asTheHomesOwner(home, [&] {
        std::error_code error;
        fs::create_directories(imageOf(home, app).parent_path(), error);
        std::ofstream(imageOf(home, app), std::ios::binary) << std::string(64 * 1024, 'a');
        ::chmod(imageOf(home, app).c_str(), 0755);
        fs::create_directories(entryOf(home, app).parent_path(), error);
        std::ofstream(entryOf(home, app)) << "[Desktop Entry]\nType=Application\nName=" << app.name
                                          << "\nExec=" << imageOf(home, app).string() << "\n";
        const fs::path folder = home / ".config" / app.id;
        fs::create_directories(folder, error);
        std::ofstream(folder / "settings.ini", std::ios::binary) << std::string(12 * 1024, 's');
        const std::time_t old = std::time(nullptr) - 365L * 24 * 3600;
        const struct utimbuf times{old, old};
        return ::utime((folder / "settings.ini").c_str(), &times) == 0 && ::utime(folder.c_str(), &times) == 0;
    });
}

// The desktop's notification banners set as GNOME's Do Not Disturb switch
// sets them, through GSettings as the user.
bool bannersAsTheDesktop(LiveRun& run, bool shown) {
    return gsettingsAsTheDesktop(run.session(), QStringLiteral("org.gnome.desktop.notifications"),
                                 QStringLiteral("show-banners"), shown ? QStringLiteral("true") : QStringLiteral("false"));
}

const MappedWidget* panelOf(const ScreenMap& map) {
    return visitReading::find(map, [](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::NotchCard") && !widget.rect.isEmpty();
    });
}

// The panel's headline once one is up within `milliseconds`.
std::optional<QString> panelWithin(LiveRun& run, int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        run.settle(500);
        const auto map = run.screen();
        if (const MappedWidget* panel = map ? panelOf(*map) : nullptr) return panel->label();
    }
    return std::nullopt;
}

// Waved away, as the reader answers it.
void waveAway(LiveRun& run) {
    auto map = run.screen();
    const MappedWidget* panel = map ? panelOf(*map) : nullptr;
    if (!panel) return;
    run.movePointer(panel->rect.center(), "over the panel");
    run.settle(700);
    map = run.screen();
    const MappedWidget* wave = map ? visitReading::find(*map, [](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::NotchDismiss") && widget.rect.height() > 0;
    }) : nullptr;
    if (wave) run.click(*wave);
    run.settle(1200);
}

bool trashAsTheUser(const fs::path& home, const App& app) {
    return visitReading::moveToTrash(home, imageOf(home, app)) && visitReading::moveToTrash(home, entryOf(home, app));
}

void note(const std::string& what) { std::printf("live: focus-follows: %s\n", what.c_str()); }

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    const App* apps = scheme == "light" ? kLight : kDark;
    const std::string folder = scheme + "/focus-follows/";
    // The settings' writer, started on the session bus as the desktop starts it.
    DconfWriter writer(run.session());
    if (!run.need(writer.started(), "focus-follows: dconf's writer started (scripts/bootstrap installs dconf)")) return;
    for (int i = 0; i < 2; ++i)
        if (!run.need(installAsTheUser(home, apps[i]), std::string("focus-follows: ") + apps[i].name + " installed"))
            return;
    // Known to the app before either goes: listed on the Installed page.
    if (!run.openPage(QStringLiteral("Installed"))) return;
    for (int i = 0; i < 2; ++i) {
        const QRegularExpression listed(QStringLiteral("^") + QString::fromUtf8(apps[i].name));
        if (!run.need(visitReading::waitForText(run, listed, 15000).has_value(),
                      std::string("focus-follows: ") + apps[i].name + ", installed after launch, on the Installed page"))
            return;
    }
    run.openPage(QStringLiteral("Overview"));
    run.settle(1500);

    if (!run.need(bannersAsTheDesktop(run, false), "focus-follows: Do Not Disturb switched on with gsettings")) return;
    run.settle(500);
    if (!run.need(trashAsTheUser(home, apps[0]), std::string("focus-follows: ") + apps[0].name + " put in the Trash"))
        return;
    const auto withheld = panelWithin(run, 12000);
    run.shoot(folder + "do-not-disturb-on.png");
    note(scheme + ": Do Not Disturb on, " + apps[0].name + " put in the Trash: " +
         (withheld ? "a panel said \"" + withheld->toStdString() + "\"" : std::string("no panel in 12 s")));
    if (withheld) {
        waveAway(run);
        bannersAsTheDesktop(run, true);
        return (void)run.need(false, std::string("focus-follows: with Do Not Disturb switched on after launch, ") +
                                         apps[0].name + " put in the Trash brought a panel: " + withheld->toStdString());
    }

    if (!run.need(bannersAsTheDesktop(run, true), "focus-follows: Do Not Disturb switched off with gsettings")) return;
    run.settle(500);
    if (!run.need(trashAsTheUser(home, apps[1]), std::string("focus-follows: ") + apps[1].name + " put in the Trash"))
        return;
    const auto spoken = panelWithin(run, 12000);
    run.settle(900);  // its entrance played out
    run.shoot(folder + "do-not-disturb-off.png");
    note(scheme + ": Do Not Disturb off, " + apps[1].name + " put in the Trash: " +
         (spoken ? "a panel said \"" + spoken->toStdString() + "\"" : std::string("no panel in 12 s")));
    run.need(spoken.has_value(), std::string("focus-follows: Do Not Disturb switched off again, ") + apps[1].name +
                                     " put in the Trash brought no panel within 12 s");
    waveAway(run);
}

const LiveVisitRegistration registration{LiveVisit{
    .name = "focus-follows",
    .steps = steps,
    .bothSchemes = true,
    .readsInstalledApps = true,
    .environment = onDesktop(QStringLiteral("GNOME"))}};

}  // namespace
}  // namespace vantry::live
