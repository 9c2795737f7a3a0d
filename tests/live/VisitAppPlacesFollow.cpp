// An app's profile lists the places it keeps as they are each time it is
// opened: an AppImage of the user's own installed after launch, then its
// settings and cache folders made (named by its id and its name, as apps
// make them), listed with the sizes `du -sk` gives; opened twice with
// nothing changed, the same places and sizes; one removed, gone on the next
// opening.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

using visitReading::asTheHomesOwner;

constexpr const char* kName = "Tidepool";
constexpr const char* kID = "org.example.Tidepool";

fs::path image(const fs::path& home) { return home / "Applications/Tidepool.AppImage"; }
fs::path entry(const fs::path& home) { return home / ".local/share/applications" / (std::string(kID) + ".desktop"); }
// Its settings under its name, its cache under its id.
fs::path settings(const fs::path& home) { return home / ".config/tidepool"; }
fs::path cache(const fs::path& home) { return home / ".cache" / kID; }

bool writeBytes(const fs::path& path, std::size_t bytes, char fill) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
    return fs::file_size(path, error) == bytes;
}

bool installAsTheUser(const fs::path& home) {
    return asTheHomesOwner(home, [&] {
        if (!writeBytes(image(home), 80 * 1024, 'a')) return false;
        ::chmod(image(home).c_str(), 0755);
        std::error_code error;
        fs::create_directories(entry(home).parent_path(), error);
        std::ofstream(entry(home)) << "[Desktop Entry]\nType=Application\nName=" << kName
                                   << "\nExec=" << image(home).string() << "\n";
        return fs::exists(entry(home));
    });
}

// What `du` prints first, in KiB: its last line's figure.
std::optional<long long> duKiB(const QStringList& arguments) {
    QProcess du;
    du.start(QStringLiteral("du"), arguments);
    if (!du.waitForFinished(10000) || du.exitCode() != 0) return std::nullopt;
    const QStringList lines = QString::fromUtf8(du.readAllStandardOutput()).trimmed().split(QChar('\n'));
    bool parsed = false;
    const long long kib = lines.last().section(QChar('\t'), 0, 0).toLongLong(&parsed);
    return parsed ? std::optional(kib) : std::nullopt;
}

// The places the profile shows, by the folder's name: each with the size
// on its row ("25 kB", the text after its path), or empty when none shows.
using Shown = std::map<QString, QString>;

Shown placesShown(const ScreenMap& map) {
    static const QRegularExpression size(QStringLiteral("^[0-9][0-9.,]* (bytes|kB|MB)$"));
    // The folder as a whole name: its desktop entry (org.example.Tidepool.desktop) is no place of these.
    static const QRegularExpression place(QStringLiteral("/(tidepool|org\\.example\\.Tidepool)$"));
    const QStringList texts = visitReading::shownTexts(map);
    Shown shown;
    for (qsizetype at = 0; at < texts.size(); ++at) {
        const auto named = place.match(texts[at]);
        if (!named.hasMatch()) continue;
        QString& kept = shown[named.captured(1)];
        for (qsizetype next = at + 1; kept.isEmpty() && next < texts.size() && next <= at + 3; ++next)
            if (size.match(texts[next]).hasMatch()) kept = texts[next];
    }
    return shown;
}

std::string said(const Shown& shown) {
    std::string text;
    for (const auto& [folder, size] : shown) text += " [" + folder.toStdString() + ": " + size.toStdString() + "]";
    return text.empty() ? std::string(" no place of it") : text;
}

// Tidepool's profile opened again from the Installed page, until `done`
// holds for what it shows (within three openings, the survey's time each).
std::optional<Shown> reopenedUntil(LiveRun& run, const std::function<bool(const Shown&)>& done, QString& texts) {
    std::optional<Shown> shown;
    for (int round = 0; round < 3; ++round) {
        if (!run.openPage(QStringLiteral("Overview")) || !run.openPage(QStringLiteral("Installed"))) return std::nullopt;
        run.settle(1200);
        auto map = run.screen();
        const MappedWidget* row = map ? visitReading::find(*map, [](const MappedWidget& widget) {
            return widget.className == QStringLiteral("vantry::AppListRow") &&
                   widget.label().startsWith(QString::fromUtf8(kName));
        }) : nullptr;
        if (!row) continue;
        run.click(*row);
        for (int look = 0; look < 10; ++look) {
            run.settle(600);
            map = run.screen();
            if (!map) return std::nullopt;
            shown = placesShown(*map);
            texts = visitReading::shownTexts(*map).join(QStringLiteral(" | "));
            if (done(*shown)) return shown;
        }
    }
    return shown;
}

void note(const std::string& what) { std::printf("live: app-places-follow: %s\n", what.c_str()); }

// The size the profile shows agrees with du: the allocated bytes of the
// regular files in the place (`du -ck` over them; a folder's own block,
// which `du -sk` of the folder adds, holds nothing of the app's), in the
// app's kB of 1000 bytes.
bool agreesWithDu(const QString& shown, const fs::path& place, std::string& why) {
    QStringList files{QStringLiteral("-ck")};
    std::error_code error;
    for (fs::recursive_directory_iterator at(place, error), end; !error && at != end; at.increment(error))
        if (at->is_regular_file(error)) files << QString::fromStdString(at->path().string());
    const auto inFiles = duKiB(files);
    const auto folder = duKiB({QStringLiteral("-sk"), QString::fromStdString(place.string())});
    why = "shown \"" + shown.toStdString() + "\"; du -ck of its files " +
          (inFiles ? std::to_string(*inFiles) + " KiB" : std::string("failed")) + ", du -sk of the folder " +
          (folder ? std::to_string(*folder) + " KiB" : std::string("failed"));
    static const QRegularExpression kb(QStringLiteral("^([0-9]+) kB$"));
    const auto match = kb.match(shown);
    if (!inFiles || !match.hasMatch()) return false;
    return match.captured(1).toLongLong() == (*inFiles * 1024 + 500) / 1000;
}

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path home = run.session().home();
    const std::string folder = scheme + "/app-places-follow/";
    std::error_code error;
    // The dark pass starts where the light one ended: its places gone.
    fs::remove_all(settings(home), error);
    fs::remove_all(cache(home), error);
    if (!run.need(installAsTheUser(home), "app-places-follow: Tidepool installed as the user")) return;
    QString texts;
    auto shown = reopenedUntil(run, [](const Shown&) { return true; }, texts);
    run.shoot(folder + "installed.png");
    if (!run.need(shown.has_value(), "app-places-follow: Tidepool, installed after launch, has no profile to open"))
        return;
    note(scheme + ": installed, its profile lists" + said(*shown));
    if (!run.need(shown->empty(), "app-places-follow: Tidepool's profile lists places before it made any:" +
                                      said(*shown)))
        return;

    const bool made = asTheHomesOwner(home, [&] {
        return writeBytes(settings(home) / "settings.json", 20 * 1024, 's') &&
               writeBytes(settings(home) / "recent.list", 4 * 1024, 'r') &&
               writeBytes(cache(home) / "thumbnails.bin", 64 * 1024, 'c');
    });
    if (!run.need(made, "app-places-follow: Tidepool's places written as the user")) return;
    auto both = [](const Shown& places) {
        return places.size() == 2 && !places.begin()->second.isEmpty() && !places.rbegin()->second.isEmpty();
    };
    shown = reopenedUntil(run, both, texts);
    run.shoot(folder + "places-made.png");
    note(scheme + ": its places made, the profile lists" + said(shown.value_or(Shown{})));
    if (!run.need(shown && both(*shown), "app-places-follow: Tidepool's settings and cache made after launch; opened "
                                         "again its profile lists" + said(shown.value_or(Shown{})) + "; it shows " +
                                         texts.toStdString()))
        return;
    for (const auto& [name, place] : {std::pair{QStringLiteral("tidepool"), settings(home)},
                                      std::pair{QString::fromUtf8(kID), cache(home)}}) {
        std::string why;
        if (!agreesWithDu(shown->at(name), place, why))
            run.need(false, "app-places-follow: " + place.string() + " on the profile disagrees with du: " + why);
        else
            note(scheme + ": " + place.string() + " " + why);
    }
    const Shown first = *shown;
    const auto again = reopenedUntil(run, both, texts);
    if (!run.need(again == first, "app-places-follow: opened again with nothing changed, the profile listed" +
                                      said(first) + " then" + said(again.value_or(Shown{}))))
        return;

    if (!run.need(asTheHomesOwner(home, [&] { return fs::remove_all(cache(home)) > 0; }),
                  "app-places-follow: Tidepool's cache removed as the user"))
        return;
    shown = reopenedUntil(run, [](const Shown& places) { return places.size() == 1; }, texts);
    run.shoot(folder + "cache-removed.png");
    note(scheme + ": its cache removed, the profile lists" + said(shown.value_or(Shown{})));
    run.need(shown && shown->size() == 1 && shown->contains(QStringLiteral("tidepool")),
             "app-places-follow: Tidepool's cache removed; opened again its profile lists" +
                 said(shown.value_or(Shown{})));
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "app-places-follow", .steps = steps, .bothSchemes = true, .readsInstalledApps = true}};

}  // namespace
}  // namespace vantry::live
