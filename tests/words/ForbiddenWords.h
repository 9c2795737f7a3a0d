#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vantry::words {

// The words of another system that nothing a user reads may say: Mac (and
// Macs), macOS, Finder, Dock, Spotlight, Launchpad, System Settings, iCloud,
// Full Disk Access, Privacy & Security, Time Machine, Apple Intelligence,
// Siri, Sparkle, Arc, Quick Look (the preview is "Preview"), Liquid Glass,
// Software Update (the desktop's updater goes by its own name),
// an app's icon "in the dock" (the app has none to take away), Library as a
// folder word ("your Library"), the
// Applications folder, the menu bar, `x-apple.` addresses, the key glyphs
// ⌘⌥⇧⌃, "Bin" for the Trash, "Startup Disk", "launchd", the other system's
// names for what starts at login ("Login items", "login item", "Background
// items", "a background item", in any letter case), uninstalling as putting an
// app "in the Trash", and a checkup check's id ("security.filevault": its title
// is what a user reads).
// Whole words only, letter case as written ("the dock", "Docker", "a shared
// library", "archive", "/usr/bin" and "binary" are fine); paths keep their
// names ("~/Library/Caches"). Each match once, in the order found. Header
// only, so the live check reads screens with the same list.
inline QStringList forbiddenWordsIn(const QString& text) {
    // "Library" counts as the other system's folder word, not inside a path
    // ("~/Library/Caches") or a file name ("Photos Library.photoslibrary").
    static const QRegularExpression pattern(QStringLiteral(
        "\\b(?:Macs?|macOS|Finder|Dock|Spotlight|Launchpad|System Settings|iCloud|Full Disk Access"
        "|Privacy & Security|Time Machine|Apple Intelligence|Siri|Sparkle|Arc|Bin|Startup Disk|launchd"
        "|Quick Look|Liquid Glass|Software Update|(?i:icons? in the dock)"
        "|(?i:login items?|background items?)|put in the Trash)\\b"
        // A check id: one of the checks' group words, a dot, a lower-case
        // word; a unit or file name ("network.target") is not one.
        "|\\b(?:security|battery|drive|storage|thermal|startup|stability|system|activity|network|memory)"
        "\\.(?!(?:service|target|socket|slice|mount|timer|path|scope|log|json|conf|db)\\b)[a-z][A-Za-z]*\\b"
        "|(?<![/\\w.])Library(?![/\\w]|\\.\\w)"
        "|\\b(?i:menu[ -]bar|applications folders?)\\b"
        "|x-apple\\."
        "|[\\x{2318}\\x{2325}\\x{21E7}\\x{2303}]"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) found << it.next().captured();
    return found;
}

}  // namespace vantry::words
