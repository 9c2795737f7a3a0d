/*
 * Finds by binary search how many whole characters fit around an ellipsis, measuring each
 * candidate string in full.
 */
#include "ui/views/MiddleElision.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace vantry {

QString elidedInTheMiddle(const QString& text, const QFontMetricsF& metrics, qreal width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    // Cut only between characters as the reader sees them.
    std::vector<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) bounds.push_back(at);
    const auto count = static_cast<qsizetype>(bounds.size());
    const QString ellipsis = QStringLiteral("…");
    auto kept = [&](qsizetype characters) {
        const qsizetype head = (characters + 1) / 2;
        const qsizetype tail = characters / 2;
        // Each bound is where a character ends, so the tail starts at the bound of the character
        // before it. Keeping 5 of the 8 in "kallsyms" takes 3 at the head and 2 at the tail, which
        // starts at bounds[5] = 6.
        const qsizetype headEnd = head > 0 ? bounds[static_cast<std::size_t>(head - 1)] : 0;
        const qsizetype tailStart = tail > 0 ? bounds[static_cast<std::size_t>(count - tail - 1)] : text.size();
        return text.left(headEnd) + ellipsis + text.mid(tailStart);
    };
    qsizetype low = 0;
    qsizetype high = count - 1;
    while (low < high) {
        // Rounds up so that the search ends: with low 2 and high 3, rounding down would try 2
        // again for ever.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(kept(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return kept(low);
}

}  // namespace vantry
