// The Screenshots settings follow the machine each time they are opened: on
// GNOME, captures saved by the user after launch into the folder GNOME Shell
// saves them to (named as it names them) make the folder crowded, and a few
// removed make the count follow; a look again with nothing changed says the
// same. On KDE, Spectacle's own settings file written by Spectacle (another
// writer) while the app runs moves the folder and the format the page shows;
// on another desktop, gnome-screenshot installed after launch and its keys
// set with gsettings do the same.
#include "live/GnomeKeyboard.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

using visitReading::asTheHomesOwner;
using visitReading::waitForText;

// The folder GNOME Shell (and Spectacle, unset) saves captures to here.
fs::path captures(const fs::path& home) { return home / "Pictures/Screenshots"; }

// A 1×1 PNG, as small as a capture's file can be.
constexpr unsigned char kPixel[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// GNOME Shell's name for the capture taken `index` seconds after 10:00 on 28 December 2026.
std::string gnomeName(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "Screenshot from 2026-12-28 %02d-%02d-%02d.png", 10 + index / 3600,
                  index / 60 % 60, index % 60);
    return name;
}

// The captures `from` up to `to` (exclusive), saved or (with `remove`) deleted by the user.
bool capturesAsTheUser(const fs::path& home, int from, int to, bool remove) {
    return asTheHomesOwner(home, [&] {
        std::error_code error;
        fs::create_directories(captures(home), error);
        for (int index = from; index < to; ++index) {
            const fs::path file = captures(home) / gnomeName(index);
            if (remove) {
                if (!fs::remove(file, error)) return false;
                continue;
            }
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
        }
        return true;
    });
}

long long entriesIn(const fs::path& folder) {
    long long count = 0;
    std::error_code error;
    for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) ++count;
    return count;
}

// The Screenshots settings opened anew, from another page, as a person comes back to them.
bool openScreenshots(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Overview")) || !run.openPage(QStringLiteral("System"))) return false;
    run.settle(1200);
    const auto map = run.screen();
    const MappedWidget* group = map ? visitReading::find(*map, [](const MappedWidget& widget) {
        return widget.enabled && (widget.label() == QStringLiteral("Screenshots") ||
                                  widget.accessible.startsWith(QStringLiteral("Screenshots")));
    }) : nullptr;
    if (!run.need(group != nullptr, "the System page lists no Screenshots group")) return false;
    run.click(*group);
    run.settle(1500);
    return true;
}

const QRegularExpression& crowded() {
    static const QRegularExpression pattern(QStringLiteral("^(\\d+) items here\\."));
    return pattern;
}

// The count the crowded finding gives once the page has read the folder, or -1 without it.
int crowdedCount(LiveRun& run, int milliseconds) {
    const auto found = waitForText(run, crowded(), milliseconds);
    return found ? found->captured(1).toInt() : -1;
}

// Opened again until the finding says `wanted` (-1: no finding), within 10 s.
int reopenedUntil(LiveRun& run, int wanted) {
    int said = -2;
    for (int round = 0; round < 3 && said != wanted; ++round) {
        if (!openScreenshots(run)) return -2;
        said = crowdedCount(run, wanted < 0 ? 1500 : 3000);
    }
    return said;
}

void note(const std::string& what) { std::printf("live: screenshots: %s\n", what.c_str()); }

void countFollows(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    const std::string folder = scheme + "/screenshots-follow/";
    std::error_code error;
    // The dark pass starts where the light one ended.
    fs::remove_all(captures(home), error);
    if (!openScreenshots(run)) return;
    run.shoot(folder + "empty.png");
    if (!run.need(crowdedCount(run, 1500) < 0, "screenshots-follow: a crowded folder is found before any capture"))
        return;

    if (!run.need(capturesAsTheUser(home, 0, 305, false), "screenshots-follow: the user's 305 captures saved")) return;
    const long long saved = entriesIn(captures(home));
    const int first = reopenedUntil(run, static_cast<int>(saved));
    run.shoot(folder + "crowded.png");
    note(scheme + ": " + std::to_string(saved) + " captures saved after launch, the page says " + std::to_string(first));
    if (!run.need(first == saved, "screenshots-follow: " + std::to_string(saved) +
                                      " captures saved after launch, the reopened page's finding says " +
                                      std::to_string(first)))
        return;
    const int again = reopenedUntil(run, first);
    if (!run.need(again == first, "screenshots-follow: opened again with nothing changed, the finding said " +
                                      std::to_string(first) + " then " + std::to_string(again)))
        return;

    if (!run.need(capturesAsTheUser(home, 0, 3, true), "screenshots-follow: three captures deleted by the user")) return;
    const long long kept = entriesIn(captures(home));
    const int fewer = reopenedUntil(run, static_cast<int>(kept));
    run.shoot(folder + "three-removed.png");
    note(scheme + ": three removed, " + std::to_string(kept) + " left, the page says " + std::to_string(fewer));
    if (!run.need(fewer == kept, "screenshots-follow: three captures removed, " + std::to_string(kept) +
                                     " left, the reopened page's finding says " + std::to_string(fewer)))
        return;

    // Below the crowded mark: the finding goes.
    if (!run.need(capturesAsTheUser(home, 3, 10, true), "screenshots-follow: seven more captures deleted")) return;
    const int gone = reopenedUntil(run, -1);
    run.shoot(folder + "below-crowded.png");
    note(scheme + ": " + std::to_string(entriesIn(captures(home))) + " left, the page's finding says " +
         std::to_string(gone));
    run.need(gone < 0, "screenshots-follow: " + std::to_string(entriesIn(captures(home))) +
                           " captures left, the page still finds the folder crowded (" + std::to_string(gone) + ")");
    run.openPage(QStringLiteral("Overview"));
}

// What the Destination row shows, and the format of the example capture
// name under it (the format picker shows only where kreadconfig5 can tell a
// key set from its default).
struct ShownSettings {
    QString folder;
    QString format;
    friend bool operator==(const ShownSettings&, const ShownSettings&) = default;
};

std::optional<ShownSettings> shownSettings(LiveRun& run) {
    const auto map = run.screen();
    if (!map) return std::nullopt;
    const QString home = QString::fromStdString(run.session().home().string());
    ShownSettings shown;
    static const QRegularExpression example(QStringLiteral("^Example: .+\\.([a-z]+)$"));
    for (const QString& text : visitReading::shownTexts(*map)) {
        if (shown.folder.isEmpty() && text.startsWith(home + QStringLiteral("/"))) shown.folder = text;
        if (const auto named = example.match(text); shown.format.isEmpty() && named.hasMatch())
            shown.format = named.captured(1);
    }
    return shown;
}

std::string said(const std::optional<ShownSettings>& shown) {
    if (!shown) return "nothing";
    return "\"" + shown->folder.toStdString() + "\" in \"" + shown->format.toStdString() + "\"";
}

// Spectacle's settings file as KConfig saves it: written aside, renamed in;
// no `folder`: the file removed, so Spectacle's defaults hold.
bool spectacleSaves(const fs::path& home, const std::optional<std::string>& folder, const std::string& format) {
    return asTheHomesOwner(home, [&] {
        const fs::path file = home / ".config/spectaclerc";
        std::error_code error;
        if (!folder) return fs::remove(file, error) || !error;
        fs::create_directories(home / *folder, error);
        const fs::path partial = home / ".config/spectaclerc.kTmp";
        std::ofstream(partial) << "[General]\nlaunchAction=TakeFullscreenScreenshot\n\n[Save]\ndefaultSaveImageFormat="
                               << format << "\ndefaultSaveLocation=file://" << (home / *folder).string() << "/\n";
        fs::rename(partial, file, error);
        return !error;
    });
}

// Opened again until the rows show a folder ending in `folder` and a format
// named in `format`, within three openings.
std::optional<ShownSettings> reopenedShowing(LiveRun& run, const QString& folder, const QString& format) {
    std::optional<ShownSettings> shown;
    for (int round = 0; round < 3; ++round) {
        if (!openScreenshots(run)) return std::nullopt;
        for (int look = 0; look < 6; ++look) {
            shown = shownSettings(run);
            if (shown && shown->folder.endsWith(folder) && shown->format == format) return shown;
            run.settle(500);
        }
    }
    return shown;
}

void settingsFollow(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    const std::string folder = scheme + "/screenshot-settings-follow/";
    if (!run.need(spectacleSaves(home, std::nullopt, {}), "screenshot-settings-follow: Spectacle's settings removed"))
        return;
    auto shown = reopenedShowing(run, QStringLiteral("/Pictures/Screenshots"), QStringLiteral("png"));
    run.shoot(folder + "spectacle-unset.png");
    note(scheme + ": Spectacle unset, the page shows " + said(shown));
    if (!run.need(shown && shown->folder.endsWith(QStringLiteral("/Pictures/Screenshots")),
                  "screenshot-settings-follow: with Spectacle unset the Destination is not the Screenshots folder: " +
                      said(shown)))
        return;

    struct Step {
        const char* folder;
        const char* stored;
        const char* picked;
    };
    for (const Step step : {Step{"Pictures/Captures", "JPEG", "jpg"}, Step{"Pictures/Shots", "png", "png"}}) {
        if (!run.need(spectacleSaves(home, std::string(step.folder), step.stored),
                      "screenshot-settings-follow: Spectacle's settings saved"))
            return;
        const QString wantedFolder = QStringLiteral("/") + QString::fromUtf8(step.folder);
        shown = reopenedShowing(run, wantedFolder, QString::fromUtf8(step.picked));
        run.shoot(folder + QString::fromUtf8(step.stored).toLower().toStdString() + ".png");
        note(scheme + ": Spectacle saved " + step.folder + " in " + step.stored + ", the page shows " + said(shown));
        if (!run.need(shown && shown->folder.endsWith(wantedFolder) &&
                          shown->format == QString::fromUtf8(step.picked),
                      std::string("screenshot-settings-follow: Spectacle saved ") + step.folder + " in " + step.stored +
                          " after launch; opened again the page shows " + said(shown)))
            return;
    }
    const auto again = reopenedShowing(run, shown->folder, shown->format);
    if (!run.need(again == shown, "screenshot-settings-follow: opened again with nothing changed, the page showed " +
                                      said(shown) + " then " + said(again)))
        return;
    run.need(spectacleSaves(home, std::nullopt, {}), "screenshot-settings-follow: Spectacle's settings removed");
    shown = reopenedShowing(run, QStringLiteral("/Pictures/Screenshots"), QStringLiteral("png"));
    run.shoot(folder + "spectacle-removed.png");
    note(scheme + ": Spectacle's settings removed, the page shows " + said(shown));
    run.need(shown && shown->folder.endsWith(QStringLiteral("/Pictures/Screenshots")),
             "screenshot-settings-follow: Spectacle's settings removed, the page still shows " + said(shown));
    run.openPage(QStringLiteral("Overview"));
}

// gnome-screenshot's settings schema, as its install for the user leaves it
// under ~/.local/share (the two keys the page reads), compiled as the user.
bool gnomeScreenshotInstalled(const fs::path& home) {
    const fs::path schemas = home / ".local/share/glib-2.0/schemas";
    return asTheHomesOwner(home, [&] {
        std::error_code error;
        fs::create_directories(schemas, error);
        std::ofstream(schemas / "org.gnome.gnome-screenshot.gschema.xml")
            << "<schemalist>\n  <schema id=\"org.gnome.gnome-screenshot\" path=\"/org/gnome/gnome-screenshot/\">\n"
               "    <key name=\"auto-save-directory\" type=\"s\"><default>''</default></key>\n"
               "    <key name=\"default-file-type\" type=\"s\"><default>'png'</default></key>\n"
               "  </schema>\n</schemalist>\n";
        const std::string compile = "/usr/bin/glib-compile-schemas '" + schemas.string() + "' 2>/dev/null";
        return std::system(compile.c_str()) == 0;
    });
}

// With gnome-screenshot taking the captures (a desktop that is not GNOME
// Shell): installed after launch, its keys then set by another writer
// (gsettings, as its own preferences write them); the page follows on
// each opening. The format shows in its picker and in the example name.
void gnomeScreenshotFollows(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    const std::string folder = scheme + "/gnome-screenshot-follow/";
    std::error_code error;
    fs::remove_all(home / ".local/share/glib-2.0", error);
    // No tool known: no example name under the folder.
    auto shown = reopenedShowing(run, QStringLiteral("/Pictures/Screenshots"), QString());
    run.shoot(folder + "not-installed.png");
    note(scheme + ": gnome-screenshot not installed, the page shows " + said(shown));
    if (!run.need(shown && shown->folder.endsWith(QStringLiteral("/Pictures/Screenshots")) && shown->format.isEmpty(),
                  "gnome-screenshot-follow: without gnome-screenshot the page shows " + said(shown)))
        return;
    if (!run.need(gnomeScreenshotInstalled(home), "gnome-screenshot-follow: its schema installed for the user")) return;
    DconfWriter writer(run.session());
    if (!run.need(writer.started(), "gnome-screenshot-follow: dconf's writer started")) return;
    const QString schema = QStringLiteral("org.gnome.gnome-screenshot");
    const std::string grabs = (home / "Pictures/Grabs").string();
    fs::create_directories(home / "Pictures/Grabs", error);
    run.session().giveToUser(home / "Pictures");
    const bool set =
        gsettingsAsTheDesktop(run.session(), schema, QStringLiteral("auto-save-directory"),
                              QString::fromStdString("'file://" + grabs + "'")) &&
        gsettingsAsTheDesktop(run.session(), schema, QStringLiteral("default-file-type"), QStringLiteral("'jpg'"));
    if (!run.need(set, "gnome-screenshot-follow: its folder and format set with gsettings")) return;
    shown = reopenedShowing(run, QStringLiteral("/Pictures/Grabs"), QStringLiteral("jpg"));
    run.shoot(folder + "set-by-gsettings.png");
    note(scheme + ": gsettings set Pictures/Grabs in jpg, the page shows " + said(shown));
    if (!run.need(shown && shown->folder.endsWith(QStringLiteral("/Pictures/Grabs")) && shown->format == QStringLiteral("jpg"),
                  "gnome-screenshot-follow: its folder and format set with gsettings after launch; opened again the "
                  "page shows " + said(shown)))
        return;
    const auto map = run.screen();
    const MappedWidget* picker = map ? visitReading::find(*map, [](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::KitChoiceButton") && widget.accessible == QStringLiteral("Format");
    }) : nullptr;
    const QString picked = picker ? (picker->text.isEmpty() ? picker->value : picker->text) : QString();
    note(scheme + ": the format picker shows \"" + picked.toStdString() + "\"");
    run.need(picked.startsWith(QStringLiteral("JPEG")),
             "gnome-screenshot-follow: the format set to jpg; the picker shows \"" + picked.toStdString() + "\"" +
                 (picker ? " (" + picker->className.toStdString() + ", text \"" + picker->text.toStdString() +
                               "\", value \"" + picker->value.toStdString() + "\", role " + picker->role.toStdString() + ")"
                         : std::string(", none found")));
    const auto again = reopenedShowing(run, shown->folder, shown->format);
    run.need(again == shown, "gnome-screenshot-follow: opened again with nothing changed, the page showed " + said(shown) +
                                 " then " + said(again));
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration counted{LiveVisit{
    .name = "screenshots-follow",
    .steps = countFollows,
    .bothSchemes = true,
    .environment = onDesktop(QStringLiteral("GNOME"))}};

const LiveVisitRegistration spectacle{LiveVisit{
    .name = "screenshot-settings-follow",
    .steps = settingsFollow,
    .bothSchemes = true,
    .environment = onDesktop(QStringLiteral("KDE"))}};

const LiveVisitRegistration gnomeScreenshot{LiveVisit{
    .name = "gnome-screenshot-follow",
    .steps = gnomeScreenshotFollows,
    .bothSchemes = true,
    .environment = onDesktop(QStringLiteral("XFCE"))}};

}  // namespace
}  // namespace vantry::live
