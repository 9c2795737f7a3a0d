#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vantry::words {

// One string literal of a source file, as written between its quotes.
struct SourceLiteral {
    QString file;  // relative to the folder read
    int line = 0;
    QString text;
};

// Calls `read` with the path relative to `folder` and the text of every .h
// and .cpp file under it.
void forEachSource(const QString& folder, const std::function<void(const QString&, const QString&)>& read);

// The string literals of every .h and .cpp file under `folder` that hold a
// space (sentences, log lines, titles; a key, id or path has none), comments
// skipped. Raw strings are read to their closing delimiter.
std::vector<SourceLiteral> spacedLiterals(const QString& folder);

// The literals of one file's text, for the folder walk and its test.
std::vector<SourceLiteral> spacedLiteralsIn(const QString& file, const QString& text);

// `text` with every word that is part of a path (holds a '/') left out, so a
// place keeps its given name ("~/Library/Application Support/Arc").
QString withoutPaths(const QString& text);

}  // namespace vantry::words
