#pragma once

#include <QString>
#include <QStringList>

namespace vantry::words {

// The words of another system that nothing a user reads may say: Mac (and
// Macs), macOS, Finder, Dock, Spotlight, Launchpad, System Settings and the
// key glyphs ⌘⌥⇧⌃. Whole words only, letter case as written ("the dock" and
// "Docker" are fine). Each match once, in the order found.
QStringList forbiddenWordsIn(const QString& text);

}  // namespace vantry::words
