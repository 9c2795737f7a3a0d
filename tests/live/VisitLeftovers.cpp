// The Leftovers page as a person meets it after an app they had left: they
// look, pick what it left, read the inspector beside the list, and unfold
// what was left alone, where their mail store is kept with the guard's reason.
#include "live/LiveReport.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/ScreenMap.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

using visitReading::moveToTrash;

constexpr const char* kGoneID = "org.example.Sketchpad";
constexpr const char* kGoneName = "Sketchpad";
// The mail store the deletion guard never removes, and what it says of it.
constexpr const char* kKeptName = "evolution";
constexpr const char* kKeptReason = "It's evolution, which Vantry never removes";

// Installed at the start and put in the Trash during the visit, two in each
// scheme 0.4 s apart: the departure watch sees them arrive there and one
// panel comes up over both.
struct AppImage {
    const char* id;
    const char* name;
};
constexpr AppImage kDeparting[] = {{"org.example.Doodle", "Doodle"},
                                   {"org.example.Scribble", "Scribble"},
                                   {"org.example.Crayon", "Crayon"},
                                   {"org.example.Pastel", "Pastel"}};
// Seconds from the Unix epoch to the ledger's reference date (2001-01-01).
constexpr long long kReferenceEpoch = 978307200;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A year back, so no grace period holds the folder.
void age(const fs::path& path) {
    const std::time_t old = std::time(nullptr) - 365L * 24 * 3600;
    const struct utimbuf times{old, old};
    ::utime(path.c_str(), &times);
}

// The app ledger remembers Sketchpad, whose AppImage is gone, and its
// settings and notes are still in the home: found gone at launch, its
// folders carry the ledger's proof.
// One record of the app ledger, last seen `daysAgo` days back.
std::string ledgerRecord(const std::string& id, const std::string& name, const fs::path& bundle, long long daysAgo) {
    const long long seen = static_cast<long long>(std::time(nullptr)) - kReferenceEpoch - daysAgo * 24 * 3600;
    return "{\"identity\":{\"bundleID\":\"" + id +
           "\",\"appGroupIDs\":[],\"iCloudContainerIDs\":[],\"embeddedNames\":[],\"displayName\":\"" + name +
           "\"},\"bundlePath\":\"" + bundle.string() + "\",\"displayVersion\":\"2.1\",\"appBytes\":9000000,\"firstSeen\":" +
           std::to_string(seen - 90 * 24 * 3600) + ",\"lastSeen\":" + std::to_string(seen) + "}";
}

// An AppImage of the user's own with its desktop entry and a settings folder.
void installAppImage(const fs::path& home, const AppImage& app) {
    const fs::path image = home / "Applications" / (std::string(app.name) + ".AppImage");
    writeFile(image, std::string(64 * 1024, 'a'));
    ::chmod(image.c_str(), 0755);
    writeFile(home / ".local/share/applications" / (std::string(app.id) + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=" + std::string(app.name) + "\nExec=" + image.string() + "\n");
    // Unused for a year: the Leftovers page offers what it left once it is
    // gone, and the panel offers only what the page offers.
    writeFile(home / ".config" / app.id / "settings.ini", std::string(12 * 1024, 's'));
    age(home / ".config" / app.id / "settings.ini");
    age(home / ".config" / app.id);
}

void leaveSketchpad(const fs::path& home) {
    std::string ledger = "[" + ledgerRecord(kGoneID, kGoneName, home / "Applications/Sketchpad.AppImage", 40);
    for (const auto& app : kDeparting) {
        installAppImage(home, app);
        // A desktop app's ledger key is its entry's path, as the app records it.
        ledger += "," + ledgerRecord(app.id, app.name,
                                     home / ".local/share/applications" / (std::string(app.id) + ".desktop"), 0);
    }
    writeFile(home / ".local/share/Vantry/app-ledger.json", ledger + "]\n");
    for (const fs::path& folder : {home / ".config" / kGoneID, home / ".local/share" / kGoneID}) {
        writeFile(folder / "settings.ini", "[window]\nwidth=1200\nheight=800\n");
        writeFile(folder / "recent/sketch-notes.txt", std::string(24 * 1024, 'n'));
        age(folder / "settings.ini");
        age(folder / "recent/sketch-notes.txt");
        age(folder / "recent");
        age(folder);
    }
    // A sketch the person exported into the app's own data folder: the
    // inspector says a file they wrote is in there.
    writeFile(home / ".local/share" / kGoneID / "export.pdf", "%PDF-1.4 a sketch");
    age(home / ".local/share" / kGoneID / "export.pdf");
    age(home / ".local/share" / kGoneID);
    // Mail of the user's own, as old as Sketchpad's folders: only the guard keeps it.
    const fs::path mail = home / ".config" / kKeptName;
    writeFile(mail / "sources/system-address-book.source", "[Data Source]\nDisplayName=Personal\n");
    age(mail / "sources/system-address-book.source");
    age(mail / "sources");
    age(mail);
}

const MappedWidget* firstOf(const ScreenMap& map, const QString& className) {
    for (const auto& widget : map.widgets)
        if (widget.className == className && widget.rect.width() > 0 && widget.rect.height() > 0) return &widget;
    return nullptr;
}

const MappedWidget* labelled(const ScreenMap& map, const QString& label) {
    for (const auto& widget : map.widgets)
        if (widget.label() == label && widget.enabled) return &widget;
    return nullptr;
}

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "step", detail, 1, run.ring().last(), {}});
}

// Waits for the look to list something, up to `milliseconds`.
std::optional<ScreenMap> waitForRows(LiveRun& run, int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        auto map = run.screen();
        if (map && firstOf(*map, "vantry::LeftoverFindingRow")) return map;
        run.settle(500);
    }
    return std::nullopt;
}

// The mail store is never a row to pick; unfolded, what was left alone
// shows it with the guard's reason.
void showKept(LiveRun& run, const std::string& scheme) {
    auto map = run.screen();
    if (!map) return;
    for (const auto& widget : map->widgets) {
        if (widget.className == "vantry::LeftoverFindingRow" && widget.label().contains(kKeptName)) {
            fail(run, "the mail store is offered as a leftover");
            return;
        }
    }
    // The last row of the page: below the window's edge once the list is
    // long or the window small, so the wheel brings it into view first.
    std::optional<ScreenMap> shown;
    const MappedWidget* show = steps::scrollTo(
        run, shown, [](const MappedWidget& widget) { return widget.label() == QStringLiteral("Show them"); }, 8);
    if (!show) {
        fail(run, "nothing was left alone to show, though the mail store is in the home");
        return;
    }
    run.click(*show);
    run.settle(700);
    // The list grows with every app the person removed: the wheel takes the
    // page down to the reason.
    std::optional<ScreenMap> after;
    const MappedWidget* reason = steps::scrollTo(
        run, after, [](const MappedWidget& widget) { return widget.label() == kKeptReason && widget.rect.height() > 0; },
        8);
    if (!after) return;
    if (!reason) fail(run, std::string("the folders left alone do not say \"") + kKeptReason + "\"");
    run.shoot("visits/leftovers/" + scheme + "--kept.png");
    // Folded again only where it shows: a click off the window lands elsewhere.
    const MappedWindow* window = after->mainWindow();
    if (const MappedWidget* fold = labelled(*after, QStringLiteral("Show them"));
        fold && window && window->rect.contains(fold->centre())) {
        run.click(*fold);
    }
    run.settle(300);
}

// The card of the panel whose headline names `words`, if one shows.
const MappedWidget* cardSaying(const ScreenMap& map, const QString& words) {
    for (const auto& widget : map.widgets)
        if (widget.className == "vantry::NotchCard" && widget.label().contains(words)) return &widget;
    return nullptr;
}

// The person puts two of their AppImages in the Trash, 0.4 s apart: one
// panel at the top of the screen says what both left, in one voice
// (headline, list, hold), and waving it away (×) is the answer for both.
void departOnThePanel(LiveRun& run, const std::string& scheme) {
    const AppImage* pair = &kDeparting[scheme == "light" ? 0 : 2];
    const fs::path home = run.session().home();
    for (int i = 0; i < 2; ++i) {
        const AppImage& app = pair[i];
        const fs::path image = home / "Applications" / (std::string(app.name) + ".AppImage");
        if (!moveToTrash(home, image) ||
            !moveToTrash(home, home / ".local/share/applications" / (std::string(app.id) + ".desktop"))) {
            fail(run, std::string("could not put ") + app.name + " in the Trash");
            return;
        }
        if (i == 0) run.settle(400);
    }
    // The panel is found by its card: the view around it is all covered by it.
    std::optional<ScreenMap> map;
    const MappedWidget* panel = nullptr;
    for (int waited = 0; waited <= 12000 && !panel; waited += 500) {
        run.settle(500);
        map = run.screen();
        panel = map ? firstOf(*map, "vantry::NotchCard") : nullptr;
    }
    // The second app joins the panel already up.
    for (int waited = 0; panel && waited <= 6000 && !cardSaying(*map, "Two apps left "); waited += 500) {
        run.settle(500);
        auto next = run.screen();
        if (!next || !firstOf(*next, "vantry::NotchCard")) break;
        map = std::move(next);
        panel = firstOf(*map, "vantry::NotchCard");
    }
    if (!panel) {
        fail(run, std::string("no panel came up after ") + pair[0].name + " and " + pair[1].name + " went to the Trash");
        return;
    }
    run.settle(900);  // the panel's entrance runs to its end
    map = run.screen();
    panel = map ? firstOf(*map, "vantry::NotchCard") : nullptr;
    if (!panel) return;
    if (!cardSaying(*map, "Two apps left ")) {
        std::string shown;
        for (const auto& widget : map->widgets)
            if (widget.window == panel->window) shown += " [" + widget.className.toStdString() + ": " + widget.label().toStdString() + "]";
        fail(run, "the panel's headline does not count both apps; the panel shows" + shown);
    }
    run.shoot("visits/leftovers/" + scheme + "--panel.png");
    // The hold says what goes, from the same value as the headline drawn above it.
    const MappedWidget* hold = nullptr;
    for (const auto& widget : map->widgets)
        if (widget.window == panel->window && widget.className == "vantry::DocketVerb") hold = &widget;
    if (!hold || !hold->label().startsWith("Hold to move ") || !hold->label().endsWith(" to the Trash"))
        fail(run, std::string("the panel about ") + pair[0].name + " and " + pair[1].name +
                      " offers no hold that moves what they left to the Trash");
    // The × shows while the pointer is over the panel, and the list opens.
    run.movePointer(panel->rect.center(), "over the panel");
    run.settle(700);
    map = run.screen();
    for (int i = 0; map && i < 2; ++i) {
        bool listed = false;
        for (const auto& widget : map->widgets)
            listed = listed || (widget.className == "vantry::NotchTickLine" &&
                                widget.label().startsWith(QString::fromUtf8(pair[i].name) + ", "));
        if (!listed) fail(run, std::string("the panel's list does not name ") + pair[i].name);
    }
    const MappedWidget* wave = nullptr;
    if (map) {
        for (const auto& widget : map->widgets)
            if (widget.className == "vantry::NotchDismiss" && widget.rect.height() > 0) wave = &widget;
    }
    if (!wave) {
        fail(run, "the panel has no way to wave it away");
        return;
    }
    run.click(*wave);
    run.settle(1200);
    auto after = run.screen();
    if (after && firstOf(*after, "vantry::NotchCard"))
        fail(run, "the panel stayed up after it was waved away");
}

void visitLeftovers(LiveRun& run, const std::string& scheme) {
    if (!run.alive() && !run.revive()) return;
    if (!run.openPage(QStringLiteral("Leftovers"))) {
        fail(run, "the Leftovers page is not in the sidebar");
        return;
    }
    run.settle(1200);
    auto map = run.screen();
    if (!map) return;
    if (!firstOf(*map, "vantry::LeftoverFindingRow")) {
        const MappedWidget* look = labelled(*map, QStringLiteral("Look for leftovers"));
        if (!look) {
            fail(run, "the Leftovers page offers no look and lists nothing");
            return;
        }
        run.click(*look);
    }
    map = waitForRows(run, 15000);
    run.shoot("visits/leftovers/" + scheme + "--look.png");
    if (!map) {
        fail(run, "the look listed nothing, though Sketchpad's settings and notes are in the home");
        return;
    }
    const MappedWidget* row = firstOf(*map, "vantry::LeftoverFindingRow");
    run.clickAt(row->rect.center(), "pick the first leftover");
    run.settle(900);
    auto after = run.screen();
    // The column beside the list holds the inspector; its panel's own rect
    // is only what its children leave uncovered.
    const MappedWidget* inspector = after && firstOf(*after, "vantry::LeftoversInspectorPanel")
                                        ? firstOf(*after, "vantry::InspectorColumn")
                                        : nullptr;
    if (!inspector) {
        fail(run, "picking a leftover opened no inspector beside the list");
        return;
    }
    run.shoot("visits/leftovers/" + scheme + "--inspector.png");
    // The inspector tells whose it is and why, not only its buttons.
    bool named = false;
    bool proof = false;
    bool folders = false;
    bool written = false;
    for (const auto& widget : after->widgets) {
        if (!inspector->rect.contains(widget.rect.center()) || widget.rect.height() <= 0) continue;
        named = named || widget.label() == kGoneName;
        proof = proof || widget.label() == "Vantry saw this app leave";
        written = written || widget.label() == "1 file you wrote is in here.";
        folders = folders || widget.className == "vantry::LeftoverFolderRow";
    }
    if (!named) fail(run, "the inspector does not name Sketchpad as the owner");
    if (!proof) fail(run, "the inspector does not say why it is Sketchpad's (\"Vantry saw this app leave\")");
    if (!folders) fail(run, "the inspector shows no row for the leftover's folders");
    if (!written) fail(run, "the inspector does not say the file the person wrote is in there");
    if (const MappedWidget* close = labelled(*after, QStringLiteral("Close"))) {
        if (inspector->rect.contains(close->rect.center())) run.click(*close);
    }
    run.settle(400);
    showKept(run, scheme);
    departOnThePanel(run, scheme);
    std::printf("live: the Leftovers inspector showed %s's leftover in the %s scheme\n", kGoneName, scheme.c_str());
    std::fflush(stdout);
}

const LiveVisitRegistration registration(LiveVisit{
    "leftovers",
    [](LiveFixture& fixture) { fixture.changes.push_back(leaveSketchpad); },
    visitLeftovers,
    true,
});

}  // namespace
}  // namespace vantry::live
