// The disk as a person checks it first, beside df and du: the facts are
// planted in the fixture home (a 400 MB film in ~/Videos with no line in
// user-dirs.dirs for it, a 200 MB file at the top of the home, Music renamed
// to ~/Audio, a stick mounted inside Downloads, a folder three levels deep),
// the app is started again over them, and each figure on screen is compared
// with what the system says at the same moment: Explore's used and available
// against statvfs (blocks − free, bavail), again after a delete; each place
// against du; then Browse goes three folders deep by mouse and by keyboard.
// Helpers other journeys share are in live/JourneyReading.h.
#include "live/JourneyReading.h"
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/ScreenReading.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vantry::live {
namespace {

using namespace journey;
using visitReading::pressStartingWith;
using visitReading::waitForText;

constexpr std::size_t kFilm = 400'000'000;
constexpr std::size_t kTopFile = 200'000'000;
constexpr std::size_t kSong = 30'000'000;
constexpr std::size_t kNotes = 20'000'000;
constexpr std::size_t kStick = 40'000'000;
constexpr std::size_t kCapture = 500'000'000;
// What other work on the machine may write or free between two readings of
// the disk a few seconds apart (the home is on the machine's own disk); well
// below the reserve or the 500 MB a delete frees, so a figure from before the
// delete cannot pass.
constexpr double kChurn = 160'000'000;

const char* const kArchiveEndings[] = {".dmg", ".pkg", ".mpkg", ".zip", ".tar", ".gz", ".tgz", ".bz2", ".xz", ".7z",
                                       ".rar", ".sit"};

fs::path stickOf(const fs::path& home) { return home / "Downloads/usb-stick"; }

// The stick unmounted when the check ends, whatever way a pass left it.
struct StickGuard {
    fs::path at;
    ~StickGuard() {
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
};
StickGuard& stickGuard() {
    static StickGuard guard;
    return guard;
}

void fail(LiveRun& run, const std::string& what) { run.report().fail({run.run(), "journey", what, 1, run.ring().last(), {}}); }

// The planted facts, then a start over them (a mount made after the app's
// start is none of its own).
bool plant(LiveRun& run) {
    const fs::path home = run.session().home();
    const LiveUser& user = run.session().user();
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# as xdg-user-dirs-update writes it, Music renamed and no line for the videos\n"
           "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Audio\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n";
    [[maybe_unused]] const int owned = ::lchown((home / ".config/user-dirs.dirs").c_str(), user.uid, user.gid);
    plantFile(home, "Videos/holiday-raw.mkv", kFilm, user);
    plantFile(home, "big-top-level.bin", kTopFile, user);
    plantFile(home, "Audio/concert.flac", kSong, user);
    plantFile(home, "Downloads/journey-notes.txt", kNotes, user);
    plantFile(home, "Projects/one/two/deep-note.txt", 300'000, user);
    plantFile(home, "Projects/one/two/capture.raw", kCapture, user);
    const fs::path stick = stickOf(home);
    fs::create_directories(stick);
    if (::geteuid() == 0) {
        ::umount2(stick.c_str(), MNT_DETACH);  // a killed run's
        if (::mount("vantry-journey-stick", stick.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=0755") == 0) {
            stickGuard().at = stick;
            plantFile(home, "Downloads/usb-stick/on-the-stick.bin", kStick, user);
        } else {
            std::printf("live: journeys-disk: the stick could not be mounted in Downloads\n");
        }
    } else {
        std::printf("live: journeys-disk: a stick in Downloads needs root to mount; its figure is read without one\n");
    }
    ::sync();
    return run.restart("the home's planted facts and the stick in Downloads");
}

void unmountStick(LiveRun& run) { ::umount2(stickOf(run.session().home()).c_str(), MNT_DETACH); }

// Explore's capacity bar as it is read out.
const QRegularExpression& capacityBar() {
    static const QRegularExpression bar(QStringLiteral(
        "^(.+?) can be removed, (.+?) in use(?:, (.+?) reserved for the system)?(?:, .+? the system can reclaim)?, "
        "(.+?) available$"));
    return bar;
}

bool showsCapacityBar(const ScreenMap& map) {
    return std::any_of(map.widgets.begin(), map.widgets.end(),
                       [](const MappedWidget& widget) { return capacityBar().match(widget.accessible).hasMatch(); });
}

// A scan of the disk from Explore, to the home after it.
bool scanDisk(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Explore"))) return false;
    run.settle(900);
    if (auto map = run.screen(); map && map->named(QStringLiteral("Scan Again"))) {
        run.press(QStringLiteral("Scan Again"));
    } else if (!run.press(QStringLiteral("Scan /"))) {
        return false;
    }
    QDeadlineTimer limit(run.session().scaled(90000));
    for (;;) {
        run.settle(1000);
        auto map = run.screen();
        // Done: the home's capacity bar is there and nothing can be stopped.
        if (map && !map->named(QStringLiteral("Stop")) && showsCapacityBar(*map)) return true;
        if (limit.hasExpired() || !run.alive()) break;
    }
    return run.need(false, "Explore's scan reaching the home with its capacity bar");
}

// Explore's capacity bar as it is read out: what can go, what else is in
// use, the reserve kept for root, what is available.
struct ExploreFigures {
    ShownSize used;
    ShownSize available;
    std::optional<ShownSize> reserved;
};

std::optional<ExploreFigures> exploreFigures(LiveRun& run) {
    const auto match = waitForText(run, capacityBar(), 10000);
    if (!match) return std::nullopt;
    const auto removable = readSize(match->captured(1));
    const auto inUse = readSize(match->captured(2));
    const auto available = readSize(match->captured(4));
    if (!removable || !inUse || !available) return std::nullopt;
    ExploreFigures figures{{removable->bytes + inUse->bytes, removable->halfStep + inUse->halfStep}, *available, {}};
    if (!match->captured(3).isEmpty()) figures.reserved = readSize(match->captured(3));
    return figures;
}

// The figures on screen against df's, read before and after them.
void compareWithDf(LiveRun& run, const std::string& when, const DfNow& before) {
    const auto figures = exploreFigures(run);
    const auto after = dfNow(run.session().home());
    if (!run.need(figures.has_value(), when + ": Explore's capacity bar saying what is in use and available")) return;
    if (!after) return fail(run, when + ": statvfs of the home did not answer");
    const double usedSlack = kChurn + std::abs(static_cast<double>(after->used - before.used));
    const double availableSlack = kChurn + std::abs(static_cast<double>(after->available - before.available));
    const double midUsed = (before.used + after->used) / 2.0;
    const double midAvailable = (before.available + after->available) / 2.0;
    if (!agrees(figures->used, midUsed, usedSlack))
        fail(run, when + ": Explore says " + sizeWords(figures->used.bytes) + " in use where df says " +
                      sizeWords(midUsed) + " (blocks − free)");
    if (!agrees(figures->available, midAvailable, availableSlack))
        fail(run, when + ": Explore says " + sizeWords(figures->available.bytes) + " available where df says " +
                      sizeWords(midAvailable) + " (bavail)");
    const double reserve = static_cast<double>(after->size - after->used - after->available);
    if (reserve > 1e6 && !(figures->reserved && agrees(*figures->reserved, reserve, 1e6)))
        fail(run, when + ": the " + sizeWords(reserve) + " kept for root are not shown apart on Explore's bar");
}

// The Overview's Space card as it is read out: "Space", and beside the name
// its figure, "24.29 GB available".
std::optional<ShownSize> overviewAvailable(LiveRun& run) {
    static const QRegularExpression spoken(QStringLiteral("^(.+) available$"));
    for (int waited = 0; waited <= 20000; waited += 1000) {
        if (const auto map = run.screen()) {
            for (const MappedWidget& card : map->widgets) {
                if (card.accessible != QStringLiteral("Space") || card.rect.isEmpty()) continue;
                if (const auto match = spoken.match(card.value); match.hasMatch()) return readSize(match.captured(1));
            }
        }
        run.settle(1000);
    }
    return std::nullopt;
}

// The Overview reads the disk every 15 s: df is sampled each second over
// the last 16, and what the card says must be what df said at some moment
// of them (less a second's churn and the card's rounding). A second's churn
// is the most df moved between two samples, when the machine's other work
// moves it more than the least allowed. A machine that busy may make the
// reading land late: the card is read again over ten more seconds before
// it fails.
void compareOverview(LiveRun& run, const std::string& when, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    std::optional<std::int64_t> least, most, last;
    double aSecondsChurn = 32'000'000;
    const auto sample = [&] {
        if (const auto now = dfNow(run.session().home())) {
            least = least ? std::min(*least, now->available) : now->available;
            most = most ? std::max(*most, now->available) : now->available;
            if (last) aSecondsChurn = std::max(aSecondsChurn, std::abs(static_cast<double>(now->available - *last)));
            last = now->available;
        }
    };
    for (int second = 0; second < 16; ++second) {
        sample();
        run.settle(1000);
    }
    std::optional<ShownSize> shown;
    const auto agreesNow = [&] {
        shown = overviewAvailable(run);
        sample();
        if (!shown || !least || !most) return false;
        const double low = static_cast<double>(*least) - aSecondsChurn - shown->halfStep;
        const double high = static_cast<double>(*most) + aSecondsChurn + shown->halfStep;
        return shown->bytes >= low && shown->bytes <= high;
    };
    bool agreed = agreesNow();
    for (int again = 0; !agreed && shown && again < 10; ++again) {
        run.settle(1000);
        agreed = agreesNow();
    }
    run.shoot(scheme + "/journeys/overview.png");
    if (!run.need(shown.has_value(), when + ": the Overview's Space card saying what is available")) return;
    if (!least || !most) return fail(run, when + ": statvfs of the home did not answer");
    if (!agreed)
        fail(run, when + ": the Overview says " + sizeWords(shown->bytes) + " available where df said " +
                      sizeWords(static_cast<double>(*least)) + " to " + sizeWords(static_cast<double>(*most)) +
                      " (bavail) over the last 26 s");
}

// A place row of Explore's home ("Movies, 400 MB, 57% of what Vantry
// measured"), scrolled to where the home lists its places.
std::optional<ShownSize> placeFigure(LiveRun& run, const QString& title) {
    std::optional<ScreenMap> map;
    const QString start = title + QStringLiteral(", ");
    const MappedWidget* row = steps::scrollTo(
        run, map, [&start](const MappedWidget& widget) { return widget.accessible.startsWith(start); }, 15);
    if (!row) return std::nullopt;
    return readSize(row->accessible.mid(start.size()).section(QStringLiteral(", "), 0, 0));
}

// The page back at its top, where Explore's bars stand.
void scrollToTop(LiveRun& run) {
    const auto map = run.screen();
    if (!map || !map->mainWindow()) return;
    const QPoint page(map->mainWindow()->rect.left() + map->mainWindow()->rect.width() * 3 / 4,
                      map->mainWindow()->rect.center().y());
    for (int notch = 0; notch < 20; ++notch) run.x().click(page, 20, 4);
    run.settle(600);
}

// All Files from Explore's home: its "Browse", wherever the window's size
// leaves it on the page.
bool openBrowse(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Explore"))) return false;
    run.settle(900);
    scrollToTop(run);
    std::optional<ScreenMap> map;
    const MappedWidget* browse = steps::scrollTo(
        run, map, [](const MappedWidget& widget) { return widget.pressable && widget.label() == QStringLiteral("Browse"); },
        15);
    if (!run.need(browse != nullptr, "Explore's home offering Browse")) return false;
    run.click(*browse);
    run.settle(1800);
    return true;
}

// From a folder opened in Browse back to Explore's home, by the toolbar's back.
bool backToExploreHome(LiveRun& run) {
    for (int step = 0; step < 8; ++step) {
        const auto map = run.screen();
        if (!map) return false;
        if (showsCapacityBar(*map)) return true;
        const MappedWidget* back = nullptr;
        for (const MappedWidget& widget : map->widgets)
            if (widget.enabled && widget.pressable && widget.accessible.startsWith(QStringLiteral("Back to ")) &&
                widget.accessible != QStringLiteral("Back to disk selection"))
                back = &widget;
        if (!back) break;
        run.click(*back);
        run.settle(1200);
    }
    return run.need(false, "the toolbar's way back from Browse to Explore's home");
}

void comparePlace(LiveRun& run, const QString& title, const std::optional<std::int64_t>& expected, const std::string& what) {
    if (!expected) return fail(run, "du did not answer for " + what);
    const auto shown = placeFigure(run, title);
    if (!run.need(shown.has_value(), "Explore's home naming the place " + title.toStdString() + " (" + what + ")")) return;
    // du counts the folders' own blocks as well; a few folders are well inside the rounding of a place's size.
    if (!agrees(*shown, static_cast<double>(*expected), 64 * 1024))
        fail(run, title.toStdString() + " reads " + sizeWords(shown->bytes) + " where du gives " +
                      sizeWords(static_cast<double>(*expected)) + " (" + what + ")");
}

// Every place against du; what Everything Else reads, for after the delete.
std::optional<ShownSize> comparePlaces(LiveRun& run) {
    const fs::path home = run.session().home();
    comparePlace(run, QStringLiteral("Movies"), duOfFiles(filesBelow(home / "Videos")),
                 "~/Videos, which user-dirs.dirs does not name");
    // The renamed folder, beside whatever the literal ~/Music holds.
    std::vector<fs::path> music = filesBelow(home / "Audio");
    for (auto& file : filesBelow(home / "Music")) music.push_back(std::move(file));
    comparePlace(run, QStringLiteral("Music & Audio"), duOfFiles(music), "~/Audio, the renamed Music folder");
    // Downloads less what the scan files as archives and installers, and never the stick.
    std::vector<fs::path> downloads;
    for (const auto& file : filesBelow(home / "Downloads")) {
        const std::string name = file.filename().string();
        bool archive = false;
        for (const char* ending : kArchiveEndings) archive = archive || name.ends_with(ending);
        if (!archive) downloads.push_back(file);
    }
    comparePlace(run, QStringLiteral("Downloads"), duOfFiles(downloads), "~/Downloads, a stick mounted inside it");
    const auto top = placeFigure(run, QStringLiteral("Everything Else"));
    const auto topFile = duOfFiles({home / "big-top-level.bin"});
    if (run.need(top.has_value(), "Explore's home naming the files at the top of the home (Everything Else)") && topFile)
        run.need(top->bytes + top->halfStep >= static_cast<double>(*topFile),
                 "Everything Else holding the 200 MB file at the top of the home (" + sizeWords(top->bytes) + ")");
    return top;
}

// A row of the browser by its spoken name ("big-top-level.bin, 200 MB, Jan
// 2027"): the first of its parts that reads as a size, against du.
void compareRow(LiveRun& run, const QString& name, const fs::path& file) {
    const auto expected = duOfFiles({file});
    std::optional<ShownSize> shown;
    if (const auto match = waitForText(
            run, QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral(", (.+)$")), 8000)) {
        for (const QString& part : match->captured(1).split(QStringLiteral(", ")))
            if ((shown = readSize(part))) break;
    }
    if (!run.need(shown.has_value(), "All Files listing " + name.toStdString() + " with its size")) return;
    if (!expected) return fail(run, "du did not answer for " + file.string());
    if (!agrees(*shown, static_cast<double>(*expected)))
        fail(run, name.toStdString() + " reads " + sizeWords(shown->bytes) + " in All Files where du gives " +
                      sizeWords(static_cast<double>(*expected)));
}

const MappedWidget* rowNamed(const ScreenMap& map, const QString& name) {
    for (const MappedWidget& widget : map.widgets)
        if (!widget.rect.isEmpty() && widget.accessible.startsWith(name + QStringLiteral(","))) return &widget;
    return nullptr;
}

// Waits for a row of the shown folder, its spoken name the same in two
// readings a second apart (the folder's sizes arrive as they are measured,
// and the list lays out again).
const MappedWidget* waitForRow(LiveRun& run, std::optional<ScreenMap>& map, const QString& name) {
    QString last;
    for (int waited = 0; waited <= 10000; waited += 500) {
        map = run.screen();
        if (map) {
            if (const MappedWidget* row = rowNamed(*map, name)) {
                if (row->accessible == last) return row;
                last = row->accessible;
            }
        }
        run.settle(500);
    }
    map = run.screen();
    return map ? rowNamed(*map, name) : nullptr;
}

void doubleClick(LiveRun& run, const MappedWidget& widget) {
    run.x().move(widget.centre());
    run.settle(100);
    run.x().click(widget.centre(), 20);
    QThread::msleep(80);
    run.x().click(widget.centre(), 20);
    run.ring().add("double-click " + widget.accessible.toStdString());
    run.settle(1500);
}

// Projects, one, two: each opened, and the next level's row shows.
void browseByMouse(LiveRun& run, const std::string& scheme) {
    std::optional<ScreenMap> map;
    const QString path[] = {QStringLiteral("Projects"), QStringLiteral("one"), QStringLiteral("two"),
                            QStringLiteral("deep-note.txt")};
    for (int level = 0; level < 3; ++level) {
        const MappedWidget* row = waitForRow(run, map, path[level]);
        if (!run.need(row != nullptr, "the folder " + path[level].toStdString() + " to double-click, three levels deep"))
            return run.shoot(scheme + "/journeys/browse-mouse.png");
        doubleClick(run, *row);
    }
    run.need(waitForRow(run, map, path[3]) != nullptr,
             "the third folder's own file after three double-clicks (Browse opening folders)");
    run.shoot(scheme + "/journeys/browse-mouse.png");
}

// The down arrow until the named row is the one chosen (a section's heading
// may come first); whether it came.
bool chooseByKeys(LiveRun& run, const QString& name) {
    std::optional<ScreenMap> map;
    if (!waitForRow(run, map, name)) return false;
    for (int press = 0; press < 4; ++press) {
        run.key(keysym::down, "Down");
        run.settle(400);
        map = run.screen();
        if (!map) return false;
        if (const MappedWidget* row = rowNamed(*map, name); row && row->selected) return true;
    }
    return false;
}

// The same road with keys: Projects chosen, Return; then the down arrow to
// the folder in each opened one, and the right arrow, then Return.
void browseByKeyboard(LiveRun& run, const std::string& scheme) {
    std::optional<ScreenMap> map;
    const MappedWidget* projects = waitForRow(run, map, QStringLiteral("Projects"));
    if (!run.need(projects != nullptr, "the folder Projects to choose in All Files")) return;
    run.click(*projects);
    run.settle(600);
    run.key(keysym::returnKey, "Return");
    run.settle(1500);
    if (!run.need(chooseByKeys(run, QStringLiteral("one")), "Return opening Projects, and the keys choosing one in it"))
        return run.shoot(scheme + "/journeys/browse-keyboard.png");
    run.key(keysym::right, "Right");
    run.settle(1500);
    if (!run.need(chooseByKeys(run, QStringLiteral("two")), "the right arrow opening one, and the keys choosing two"))
        return run.shoot(scheme + "/journeys/browse-keyboard.png");
    run.key(keysym::returnKey, "Return");
    run.settle(1500);
    run.need(waitForRow(run, map, QStringLiteral("deep-note.txt")) != nullptr,
             "Return opening two, the third level, with the keys alone after the first choice");
    run.shoot(scheme + "/journeys/browse-keyboard.png");
}

// The column view: a click on a folder among the files opens it.
void browseColumns(LiveRun& run, const std::string& scheme) {
    if (!steps::clickInToolbar(run, QStringLiteral("Columns"))) return fail(run, "no \"Columns\" in All Files' toolbar");
    run.settle(1200);
    std::optional<ScreenMap> map;
    const MappedWidget* projects = waitForRow(run, map, QStringLiteral("Projects"));
    // The columns list the biggest folder first; Projects may sit in another.
    if (!projects) {
        if (auto home = waitForRow(run, map, QString::fromStdString(run.session().home().filename().string()))) {
            run.click(*home);
            run.settle(800);
            projects = waitForRow(run, map, QStringLiteral("Projects"));
        }
    }
    if (run.need(projects != nullptr, "Projects among the column view's files")) {
        run.click(*projects);
        run.settle(1500);
        run.need(waitForRow(run, map, QStringLiteral("one")) != nullptr, "a click in the column view opening Projects");
    }
    run.shoot(scheme + "/journeys/browse-columns.png");
    steps::clickInToolbar(run, QStringLiteral("List"));
}

// The freed view's "X available", read with df on either side of it.
void compareFreedView(LiveRun& run) {
    static const QRegularExpression footer(QStringLiteral("^(.+?) available(?: \u00b7 .*)?$"));
    const auto before = dfNow(run.session().home());
    const auto shown = sizeAfter(run, footer, 10000);
    const auto after = dfNow(run.session().home());
    if (!run.need(shown.has_value(), "the freed view saying what is available now")) return;
    if (!before || !after) return fail(run, "after the delete: statvfs of the home did not answer");
    const double slack = kChurn + std::abs(static_cast<double>(after->available - before->available));
    const double available = (before->available + after->available) / 2.0;
    if (!agrees(*shown, available, slack))
        fail(run, "after the delete: the freed view says " + sizeWords(shown->bytes) + " available where df says " +
                      sizeWords(available) + " (bavail)");
}

// capture.raw, three folders down and in no list of the scan's, chosen
// there alone, reviewed and deleted; the freed view against df.
bool deleteDeepFile(LiveRun& run, const std::string& scheme) {
    std::optional<ScreenMap> map;
    for (const QString& folder : {QStringLiteral("Projects"), QStringLiteral("one"), QStringLiteral("two")}) {
        const MappedWidget* row = waitForRow(run, map, folder);
        if (!run.need(row != nullptr, "the folder " + folder.toStdString() + " on the way to capture.raw")) return false;
        doubleClick(run, *row);
    }
    // Nothing chosen on the way may go with it.
    if (pressStartingWith(run, QStringLiteral("Deselect"))) run.settle(800);
    const MappedWidget* row = waitForRow(run, map, QStringLiteral("capture.raw"));
    if (!run.need(row != nullptr, "capture.raw to choose three folders down")) return false;
    run.click(*row);
    run.settle(900);
    if (!run.need(pressStartingWith(run, QStringLiteral("Review")), "the inspector's \"Review\" for the chosen file"))
        return false;
    run.settle(1500);
    run.shoot(scheme + "/journeys/confirmation.png");
    if (!run.need(pressStartingWith(run, QStringLiteral("Delete 1")), "the confirmation's Delete for one file")) return false;
    const auto removed = waitForText(run, QRegularExpression(QStringLiteral("^1 (?:file|item) removed\\.")), 30000);
    if (!run.need(removed.has_value(), "the freed view saying the file was removed")) return false;
    run.need(!fs::exists(run.session().home() / "Projects/one/two/capture.raw"), "capture.raw gone from the disk");
    compareFreedView(run);
    run.shoot(scheme + "/journeys/freed.png");
    return run.press(QStringLiteral("Done"));
}

void steps(LiveRun& run, const std::string& scheme) {
    const bool acts = scheme == "light";
    if (acts && !plant(run)) return;
    auto before = dfNow(run.session().home());
    if (acts && !scanDisk(run)) return;
    if (!acts && !run.openPage(QStringLiteral("Explore"))) return unmountStick(run);
    run.settle(1500);
    scrollToTop(run);
    run.shoot(scheme + "/journeys/explore-home.png");
    if (before) compareWithDf(run, scheme + ", after the scan", *before);
    const auto everythingElse = comparePlaces(run);
    if (!acts) {
        compareOverview(run, scheme, scheme);
        return unmountStick(run);
    }

    if (!openBrowse(run)) return;
    if (!steps::clickInToolbar(run, QStringLiteral("List"))) return fail(run, "no \"List\" in All Files' toolbar");
    run.settle(1500);
    compareRow(run, QStringLiteral("holiday-raw.mkv"), run.session().home() / "Videos/holiday-raw.mkv");
    compareRow(run, QStringLiteral("big-top-level.bin"), run.session().home() / "big-top-level.bin");
    run.shoot(scheme + "/journeys/all-files.png");
    browseByMouse(run, scheme);
    if (!backToExploreHome(run) || !openBrowse(run)) return;
    browseByKeyboard(run, scheme);
    if (!backToExploreHome(run) || !openBrowse(run)) return;
    browseColumns(run, scheme);
    unmountStick(run);

    if (!backToExploreHome(run) || !openBrowse(run)) return;
    if (!steps::clickInToolbar(run, QStringLiteral("List"))) return fail(run, "no \"List\" in All Files' toolbar");
    run.settle(1200);
    const auto capture = duOfFiles({run.session().home() / "Projects/one/two/capture.raw"});
    if (!deleteDeepFile(run, scheme)) return;
    run.settle(1500);
    // The delete is over: df is read from here, so a figure from before it
    // cannot pass; and from before Explore is entered, where it reads the
    // disk, so what the machine's other work writes or frees meanwhile is
    // inside the slack.
    const auto afterDelete = dfNow(run.session().home());
    if (!run.openPage(QStringLiteral("Explore"))) return;
    run.settle(1200);
    scrollToTop(run);
    run.shoot(scheme + "/journeys/explore-after-delete.png");
    if (afterDelete) compareWithDf(run, "after the delete", *afterDelete);
    // The place it lay in (the top of the home) less what du said it held.
    if (const auto now = placeFigure(run, QStringLiteral("Everything Else")); everythingElse && capture && now) {
        const double expected = everythingElse->bytes - static_cast<double>(*capture);
        if (!agrees(*now, expected, everythingElse->halfStep))
            fail(run, "after the delete: Everything Else reads " + sizeWords(now->bytes) + " where it read " +
                          sizeWords(everythingElse->bytes) + " less du's " + sizeWords(static_cast<double>(*capture)));
    } else {
        run.need(false, "Everything Else before and after the delete, and du of capture.raw");
    }
    scrollToTop(run);
    // The same free space on the Overview, which read the disk again too.
    compareOverview(run, "after the delete", scheme);
}

const LiveVisitRegistration registration{LiveVisit{"journeys-disk", nullptr, &steps, true}};

}  // namespace
}  // namespace vantry::live
