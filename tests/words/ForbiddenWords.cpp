#include "words/ForbiddenWords.h"

#include <QRegularExpression>

namespace vantry::words {

QStringList forbiddenWordsIn(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "\\b(?:Macs?|macOS|Finder|Dock|Spotlight|Launchpad|System Settings)\\b|[\\x{2318}\\x{2325}\\x{21E7}\\x{2303}]"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) found << it.next().captured();
    return found;
}

}  // namespace vantry::words
