#pragma once

// What visits read and press on screen by their words: a text waited for,
// a control found by how its name or text begins.
#include "live/LiveRun.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"

#include <QRegularExpression>
#include <QStringList>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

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
