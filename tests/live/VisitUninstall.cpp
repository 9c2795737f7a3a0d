// Uninstalling apps of the user's own, as a person does: Driftnote (an
// AppImage, its desktop entry and its ~/.config folder) from the Installed
// page's review, held to confirm; Quillpad, the same, from its profile. Then
// the run's result, the profile's receipt, "What Vantry Deleted" (the Clean
// page's record), Devices and the Keyboard settings. Every stated result is
// read against the disk: what was said to be in the Trash is there, what
// was said deleted for good is in no Trash, and the app is gone from where
// it was. Holds are made on these fixture apps only.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

// Longer than the first hold of a fresh button (which teaches the gesture).
constexpr int kHoldMilliseconds = 2800;

struct FixtureApp {
    const char* name;    // Name= of its entry, shown in the list
    const char* folder;  // its folder under ~/.config
};
constexpr FixtureApp kFromList{"Driftnote", "driftnote"};
constexpr FixtureApp kFromProfile{"Quillpad", "quillpad"};

fs::path imageOf(const fs::path& home, const FixtureApp& app) {
    return home / "Applications" / (std::string(app.name) + ".AppImage");
}
fs::path entryOf(const fs::path& home, const FixtureApp& app) {
    return home / ".local/share/applications" / ("org.example." + std::string(app.name) + ".desktop");
}
fs::path configOf(const fs::path& home, const FixtureApp& app) { return home / ".config" / app.folder; }

void writeBytes(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'd');
}

// Takes what an earlier pass put in the Trash for `original` out of it, so
// this pass's read-back sees only its own.
void forgetTrashed(const fs::path& home, const fs::path& original) {
    const fs::path trash = home / ".local/share/Trash";
    std::error_code error;
    std::vector<fs::path> records;
    for (const auto& info : fs::directory_iterator(trash / "info", error)) {
        std::ifstream in(info.path());
        for (std::string line; std::getline(in, line);)
            if (line == "Path=" + original.string()) records.push_back(info.path());
    }
    for (const fs::path& record : records) {
        fs::remove_all(trash / "files" / record.stem(), error);
        fs::remove(record, error);
    }
}

// The app's three files, made again for each pass; `owner` is the app's user.
void install(const fs::path& home, const FixtureApp& app, const LiveUser* owner) {
    for (const fs::path& made : {imageOf(home, app), entryOf(home, app), configOf(home, app)}) forgetTrashed(home, made);
    writeBytes(imageOf(home, app), 96 * 1024);
    ::chmod(imageOf(home, app).c_str(), 0755);
    fs::create_directories(entryOf(home, app).parent_path());
    std::ofstream(entryOf(home, app)) << "[Desktop Entry]\nType=Application\nName=" << app.name
                                      << "\nExec=" << imageOf(home, app).string() << "\n";
    writeBytes(configOf(home, app) / "settings.json", 20 * 1024);
    writeBytes(configOf(home, app) / "recent.list", 4 * 1024);
    if (!owner || !owner->separate) return;
    for (const fs::path& made : {imageOf(home, app), entryOf(home, app), configOf(home, app),
                                 configOf(home, app) / "settings.json", configOf(home, app) / "recent.list"})
        (void)::lchown(made.c_str(), owner->uid, owner->gid);
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        install(home, kFromList, nullptr);
        install(home, kFromProfile, nullptr);
    });
}

void fail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "read back", detail, 1, run.ring().last(), {}});
}

bool present(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Whether the home Trash holds an entry recorded for `original`.
bool inTrash(const fs::path& home, const fs::path& original) {
    const fs::path trash = home / ".local/share/Trash";
    std::error_code error;
    for (const auto& info : fs::directory_iterator(trash / "info", error)) {
        std::ifstream in(info.path());
        for (std::string line; std::getline(in, line);) {
            if (line != "Path=" + original.string()) continue;
            const std::string name = info.path().stem().string();  // "<name>.trashinfo" less its suffix
            if (present(trash / "files" / name)) return true;
        }
    }
    return false;
}

using visitReading::find;
using visitReading::shownTexts;

bool clickLabelled(LiveRun& run, const QString& label, const QString& className = {}, int press = 40) {
    auto map = run.screen();
    if (!map) return false;
    const MappedWidget* widget = find(*map, [&](const MappedWidget& w) {
        return w.enabled && (className.isEmpty() || w.className == className) &&
               (w.label() == label || w.accessible == label || w.accessible.startsWith(label + QStringLiteral(",")));
    });
    if (!widget) return false;
    run.click(*widget, press);
    run.settle(800);
    return true;
}

// Waits for a widget until `milliseconds` have passed.
std::optional<ScreenMap> waitFor(LiveRun& run, const std::function<bool(const MappedWidget&)>& wanted, int milliseconds) {
    for (int waited = 0;; waited += 400) {
        auto map = run.screen();
        if (!map || find(*map, wanted) || waited >= milliseconds) return map;
        run.settle(400);
    }
}

using WidgetWanted = std::function<bool(const MappedWidget&)>;

// Holds the button `wanted` finds until `done` holds for the screen. A loaded
// machine can hand the app the press late and the release at once, which the
// button takes as a hold let go early; while it is still offered and nothing
// is done, it is held again, as a person would. Null, with `failure` said,
// when nothing was done after three holds.
std::optional<ScreenMap> holdUntilDone(LiveRun& run, const WidgetWanted& wanted,
                                       const std::function<bool(const ScreenMap&)>& done, const std::string& what,
                                       std::string& failure) {
    for (int hold = 1; hold <= 3; ++hold) {
        auto map = run.screen();
        const MappedWidget* button = map ? find(*map, wanted) : nullptr;
        if (!button) {
            failure = what + ": no button to hold";
            return std::nullopt;
        }
        if (hold > 1) std::printf("live: uninstall: %s held again, hold %d did nothing\n", what.c_str(), hold - 1);
        run.click(*button, kHoldMilliseconds);
        for (int waited = 0;; waited += 400) {
            map = run.screen();
            if (map && done(*map)) return map;
            if (waited >= 10000) break;
            run.settle(400);
        }
        if (!map || !find(*map, wanted)) {
            failure = what + ": the button went but no result showed in 10 s";
            return std::nullopt;
        }
    }
    failure = what + ": three holds of its button did nothing";
    return std::nullopt;
}

// What the screen said of the app, read against where its files are now.
void judge(LiveRun& run, const ScreenMap& map, const FixtureApp& app, const std::string& where) {
    const fs::path home = run.session().home();
    const QString name = QString::fromUtf8(app.name);
    bool saysTrash = false;
    bool saysGone = false;
    for (const QString& text : shownTexts(map)) {
        if (text.contains(QStringLiteral("couldn't be removed")) || text.contains(QStringLiteral("could not be removed"))) {
            fail(run, where + " for " + app.name + " says \"" + text.toStdString() + "\"");
            return;
        }
        // The Trash bar's offer to empty it states nothing about what happened.
        if (text.contains(QStringLiteral("Empty the Trash")) || text.startsWith(QStringLiteral("Empty Trash"))) continue;
        saysTrash = saysTrash || text.contains(QStringLiteral("to the Trash")) || text.contains(QStringLiteral("in the Trash"));
        saysGone = saysGone || text.contains(QStringLiteral("for good")) || text.startsWith(QStringLiteral("Deleted"));
    }
    const struct {
        const char* what;
        fs::path path;
    } files[] = {{"its AppImage", imageOf(home, app)}, {"its desktop entry", entryOf(home, app)},
                  {"its ~/.config folder", configOf(home, app)}};
    for (const auto& item : files) {
        const std::string said = where + " for " + app.name + " says ";
        if (present(item.path)) {
            fail(run, said + "it is removed while " + item.what + " is still at " + item.path.string());
            continue;
        }
        const bool trashed = inTrash(home, item.path);
        if (saysGone && !saysTrash && trashed)
            fail(run, said + "it was deleted for good while " + item.what + " is in the Trash");
        if (saysTrash && !saysGone && !trashed)
            fail(run, said + "it went to the Trash while " + item.what + " is in no Trash");
    }
    if (!saysTrash && !saysGone) fail(run, where + " for " + name.toStdString() + " says neither where it went nor that it was deleted");
}

void pass(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/uninstall/";
    const fs::path home = run.session().home();
    if (!run.openPage(QStringLiteral("Installed"))) return;
    run.settle(1500);
    if (scheme != "light") {
        // The light pass removed them: installed again, then the list looked at again.
        install(home, kFromList, &run.session().user());
        install(home, kFromProfile, &run.session().user());
        // The apps' arrival starts a scan of its own, which may hold the
        // window busy for a moment: the button is looked for again then.
        bool rescanned = false;
        for (int look = 0; look < 5 && !rescanned; ++look) {
            if (look > 0) run.settle(1000);
            rescanned = steps::clickInToolbar(run, QStringLiteral("Rescan apps"));
        }
        run.need(rescanned, "no \"Rescan apps\" on the Installed page, in its toolbar or its More menu");
        // The rescan lays the list out again when it lands: a row chosen
        // before that would be chosen in the list it replaces.
        if (rescanned) run.settle(2500);
    }
    const QString listed = QString::fromUtf8(kFromList.name);
    auto isRow = [&](const MappedWidget& w) { return w.className == QStringLiteral("vantry::AppListRow") && w.accessible.startsWith(listed + ","); };
    auto rows = waitFor(run, isRow, 8000);
    if (!rows || !find(*rows, isRow)) {
        fail(run, "the Installed page does not list the AppImage Driftnote");
        return;
    }

    // From the list: Select, the row, Review 1 app, held to confirm.
    if (!clickLabelled(run, QStringLiteral("Select"), QStringLiteral("vantry::CollectionSelectButton")) ||
        !clickLabelled(run, listed) ||
        !clickLabelled(run, QStringLiteral("Review 1 app"))) {
        fail(run, "the Installed page did not open the review of Driftnote");
        return;
    }
    auto review = waitFor(run, [](const MappedWidget& w) { return w.className == QStringLiteral("vantry::MeteredCommitButton") && w.enabled; }, 5000);
    const MappedWidget* commit = review ? find(*review, [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::MeteredCommitButton") && w.enabled;
    }) : nullptr;
    if (!commit) {
        fail(run, "the review of Driftnote offers no commit to hold");
        return;
    }
    run.shoot(folder + "review.png");
    std::string failure;
    auto result = holdUntilDone(
        run, [](const MappedWidget& w) { return w.className == QStringLiteral("vantry::MeteredCommitButton") && w.enabled; },
        [](const ScreenMap& map) {
            return find(map, [](const MappedWidget& w) {
                       return w.className == QStringLiteral("vantry::CapsuleTextButton") && w.label() == QStringLiteral("Done");
                   }) != nullptr;
        },
        "the review of Driftnote", failure);
    run.shoot(folder + "run-result.png");
    if (result) {
        judge(run, *result, kFromList, "the run's result");
    } else {
        fail(run, failure);
    }
    if (result) run.need(clickLabelled(run, QStringLiteral("Done"), QStringLiteral("vantry::CapsuleTextButton")),
                         "no \"Done\" on the run's result");
    run.need(clickLabelled(run, QStringLiteral("Done"), QStringLiteral("vantry::CollectionSelectButton")),
             "no \"Done\" to leave selecting on the Installed page");
    run.shoot(folder + "trash-bar.png");

    // From the profile: its row, the removal bar's hold, the receipt.
    const QString profiled = QString::fromUtf8(kFromProfile.name);
    if (!clickLabelled(run, profiled, QStringLiteral("vantry::AppListRow"))) {
        fail(run, "the Installed page does not list the AppImage Quillpad");
        return;
    }
    // Everything of it, as a person who wants it gone picks.
    run.settle(1500);
    // Everything of it may be picked already: the button then reads "Deselect all".
    const bool allPicked = [&run] {
        const auto map = run.screen();
        return map && find(*map, [](const MappedWidget& w) {
                   return w.className == QStringLiteral("vantry::CapsuleTextButton") && w.label() == QStringLiteral("Deselect all");
               });
    }();
    if (!allPicked)
        run.need(clickLabelled(run, QStringLiteral("Select all"), QStringLiteral("vantry::CapsuleTextButton")),
                 "neither \"Select all\" nor \"Deselect all\" on Quillpad's profile");
    auto profile = waitFor(run, [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::HoldToConfirmButton") && w.enabled && w.label().startsWith(QStringLiteral("Remove"));
    }, 5000);
    const MappedWidget* remove = profile ? find(*profile, [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::HoldToConfirmButton") && w.enabled && w.label().startsWith(QStringLiteral("Remove"));
    }) : nullptr;
    if (!remove) {
        fail(run, "Quillpad's profile offers no removal to hold");
        return;
    }
    run.shoot(folder + "profile.png");
    auto removeButton = [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::HoldToConfirmButton") && w.enabled && w.label().startsWith(QStringLiteral("Remove"));
    };
    // Done once the removal is no longer offered and the receipt says where it went.
    auto receipt = holdUntilDone(
        run, removeButton,
        [&](const ScreenMap& map) {
            if (find(map, removeButton)) return false;
            for (const QString& text : shownTexts(map))
                if (text.contains(QStringLiteral("Trash")) || text.contains(QStringLiteral("for good")) ||
                    text.contains(QStringLiteral("removed")) || text.startsWith(QStringLiteral("Deleted")))
                    return true;
            return false;
        },
        "Quillpad's profile", failure);
    if (receipt) {
        run.settle(500);  // the receipt's own motion
        if (auto settled = run.screen()) receipt = settled;
        run.shoot(folder + "profile-receipt.png");
        judge(run, *receipt, kFromProfile, "the profile's receipt");
    } else {
        fail(run, failure);
    }

    // The record of runs, Devices and the Keyboard settings.
    if (run.openPage(QStringLiteral("Clean"))) {
        run.settle(1200);
        if (clickLabelled(run, QStringLiteral("What Vantry Removed"))) {
            run.settle(800);
            run.shoot(folder + "what-vantry-deleted.png");
            // Both went to the Trash (read back above): nothing left the disk
            // for good, so the record may count nothing as deleted.
            if (auto record = run.screen()) {
                const QStringList texts = shownTexts(*record);
                const bool none = texts.contains(QStringLiteral("Zero")) ||
                                  std::any_of(texts.begin(), texts.end(), [](const QString& text) {
                                      return text.contains(QStringLiteral("hasn't deleted anything"));
                                  });
                if (!none)
                    fail(run, "\"What Vantry Deleted\" counts something as deleted while all Vantry removed is in the Trash: " +
                                  texts.filter(QStringLiteral("deleted"), Qt::CaseInsensitive).join(" | ").toStdString());
            }
            run.key(keysym::escape, "Escape");
            run.settle(500);
        } else {
            fail(run, "the Clean page has no \"What Vantry Removed\" record");
        }
    }
    if (run.openPage(QStringLiteral("Devices"))) {
        run.settle(1500);
        run.shoot(folder + "devices.png");
        // The live session has no system bus, so no Bluetooth service answers.
        if (auto map = run.screen())
            for (const QString& text : shownTexts(*map))
                if (text.contains(QStringLiteral("No paired Bluetooth devices")))
                    fail(run, "Devices says \"" + text.toStdString() + "\" where no Bluetooth service runs");
    }
    if (run.openPage(QStringLiteral("System"))) {
        run.settle(900);
        if (clickLabelled(run, QStringLiteral("Keyboard"))) {
            run.settle(900);
            run.shoot(folder + "keyboard.png");
        } else {
            std::printf("live: uninstall: no Keyboard group on this desktop\n");
        }
    }
    run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{"uninstall", &prepare, &pass, true}};

}  // namespace
}  // namespace vantry::live
