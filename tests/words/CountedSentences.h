#pragma once

#include <QString>
#include <vector>

namespace vantry::words {

// A place in a source file that words a count by hand instead of through
// formatCountMessage: a branch on one that picks a written sentence
// (`n == 1 ? "1 app" : …`, `if (n == 1) return tr("…")`), or a "(s)" ending.
struct HandCount {
    QString file;  // relative to the folder read
    int line = 0;
    QString shape;    // the code as written, from the test of one on
    QString literal;  // the first literal it writes, as between its quotes
};

// The hand-worded counts of one file's text, comments skipped.
std::vector<HandCount> handCountsIn(const QString& file, const QString& text);

// The hand-worded counts of every .h and .cpp file under `folder`.
std::vector<HandCount> handCounts(const QString& folder);

}  // namespace vantry::words
