#pragma once

// What visits read and press on screen by their words: a text waited for,
// a control found by how its name or text begins.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"

#include <QRegularExpression>
#include <QStringList>

#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry::live::visitReading {

// A child running as the owner of `home`, as a program the user started:
// 0 in the child, its pid in the check. Its /proc entry is the user's to read
// (a change of user leaves a process undumpable, its descriptors root's).
inline pid_t forkAsTheHomesOwner(const std::filesystem::path& home) {
    struct stat owner {};
    ::stat(home.c_str(), &owner);
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::setgid(owner.st_gid) != 0 || ::setuid(owner.st_uid) != 0) ::_exit(2);
    ::prctl(PR_SET_DUMPABLE, 1);
    return 0;
}

// Does `work` as the owner of `home` in a child, as the user's own program
// would (its files the user's): whether it ran and said it was done.
inline bool asTheHomesOwner(const std::filesystem::path& home, const std::function<bool()>& work) {
    const pid_t child = forkAsTheHomesOwner(home);
    if (child == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves a file into the home's Trash as a file manager does: the item under
// files/, its record under info/, both the home owner's.
inline bool moveToTrash(const std::filesystem::path& home, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const fs::path trash = home / ".local/share/Trash";
    struct stat owner {};
    if (::stat(home.c_str(), &owner) != 0) return false;
    std::error_code error;
    fs::create_directories(trash / "files", error);
    fs::create_directories(trash / "info", error);
    const fs::path info = trash / "info" / (path.filename().string() + ".trashinfo");
    std::ofstream(info) << "[Trash Info]\nPath=" << path.string() << "\nDeletionDate=2026-12-28T08:00:00\n";
    if (::chown(info.c_str(), owner.st_uid, owner.st_gid) != 0) return false;
    fs::rename(path, trash / "files" / path.filename(), error);
    return !error;
}

// `program` with `arguments` as a program the home's owner started, its
// output to nothing and none of the check's descriptors: its pid. It ends
// with the check.
inline pid_t startAsTheHomesOwner(const std::filesystem::path& home, const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<std::string> words{std::filesystem::path(program).filename().string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (const pid_t child = forkAsTheHomesOwner(home); child != 0) return child;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close_range(3, ~0U, 0);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// `kill -s <signal> <pid>` run by the home's owner, as they would end or
// continue their own program from a terminal; whether kill said it was done.
inline bool signalAsTheHomesOwner(const std::filesystem::path& home, pid_t pid, const char* signal) {
    const pid_t kill = startAsTheHomesOwner(home, "/bin/kill", {"-s", signal, std::to_string(pid)});
    int status = 0;
    return kill > 0 && ::waitpid(kill, &status, 0) == kill && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the desktop runs for one of the entry's actions: the app again, as its
// user, with the address; the running copy takes it and the second one ends.
// Empty when it did, else what went wrong.
inline std::string launchWith(LiveRun& run, const QString& address) {
    run.ring().add("second launch with " + address.toStdString());
    QProcess launch;
    QProcessEnvironment environment = run.session().environment();
    environment.remove(QStringLiteral("VANTRY_LIVE_PROBE"));  // the running copy answers the probe
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(QString::fromStdString(run.session().home().string()));
    std::string problem;
    if (!run.session().runAsApp(launch, problem)) return problem;
    launch.setStandardOutputFile(QProcess::nullDevice());
    launch.setStandardErrorFile(QProcess::nullDevice());
    launch.start(run.session().program(), {address});
    if (launch.waitForFinished(run.session().scaled(15000))) return {};
    launch.kill();
    launch.waitForFinished(3000);
    return "the second launch with " + address.toStdString() + " did not end";
}

// Every text and value the main window shows or tells a screen reader, in
// the map's order, joined by " | ".
inline QString mainWindowTextsAndValues(const ScreenMap& map) {
    QString texts;
    const MappedWindow* window = map.mainWindow();
    for (const MappedWidget& widget : map.widgets) {
        if (!window || widget.window != window->index) continue;
        for (const QString& text : {widget.text, widget.accessible, widget.value})
            if (!text.isEmpty()) texts += text + QStringLiteral(" | ");
    }
    return texts;
}

// Every text the app's windows show or tell a screen reader, once each.
inline QStringList shownTexts(const ScreenMap& map) {
    QStringList texts;
    for (const MappedWidget& widget : map.widgets)
        for (const QString& text : {widget.text, widget.accessible})
            if (!text.isEmpty() && !texts.contains(text)) texts << text;
    return texts;
}

// The first widget of the map that `wanted` takes.
inline const MappedWidget* find(const ScreenMap& map, const std::function<bool(const MappedWidget&)>& wanted) {
    for (const MappedWidget& widget : map.widgets)
        if (wanted(widget)) return &widget;
    return nullptr;
}

// The Running page's tile of the app named `name`, whatever it says beside
// the name; null when none shows.
inline const MappedWidget* appTile(const ScreenMap& map, const QString& name) {
    return find(map, [&](const MappedWidget& widget) {
        return widget.className == QStringLiteral("vantry::AppTileCard") &&
               (widget.accessible == name || widget.accessible.startsWith(name + QStringLiteral(",")));
    });
}

// Closes, as a task bar would, every window that was not on `before`.
inline void closeWindowsOpenedSince(LiveRun& run, const ScreenMap& before) {
    auto after = run.screen();
    if (!after) return;
    for (const MappedWindow& window : after->windows) {
        bool known = false;
        for (const MappedWindow& old : before.windows) known = known || old.xid == window.xid;
        if (known || window.kind != QStringLiteral("window")) continue;
        run.ring().add("close the window \"" + window.title.toStdString() + "\"");
        run.x().close(window.xid);
        run.settle(400);
    }
}

// The first text on the main window (or spoken name of a control) that the
// pattern matches, waited for.
inline std::optional<QRegularExpressionMatch> waitForText(LiveRun& run, const QRegularExpression& pattern,
                                                          int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        if (auto map = run.screen()) {
            for (const QString& text : reading::mainWindowTexts(*map)) {
                auto match = pattern.match(text);
                if (match.hasMatch()) return match;
            }
            for (const MappedWidget& widget : map->widgets) {
                auto match = pattern.match(widget.accessible);
                if (match.hasMatch()) return match;
            }
        }
        run.settle(500);
    }
    return std::nullopt;
}

// Presses the first control whose accessible name or text starts with `start`.
inline bool pressStartingWith(LiveRun& run, const QString& start) {
    const auto map = run.screen();
    if (!map) return false;
    for (const MappedWidget& widget : map->widgets) {
        if (!widget.enabled || !widget.pressable || widget.rect.isEmpty()) continue;
        if (!widget.accessible.startsWith(start) && !widget.text.startsWith(start)) continue;
        run.click(widget);
        return true;
    }
    return false;
}

}  // namespace vantry::live::visitReading
