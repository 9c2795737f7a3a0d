#include "words/CountedSentences.h"

#include "words/SourceLiterals.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace vantry::words {

namespace {

// The text with every comment blanked, line breaks and literals kept.
QString withoutComments(const QString& text) {
    QString out = text;
    const qsizetype size = text.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to && at < size; ++at) {
            if (out[at] != QLatin1Char('\n')) out[at] = QLatin1Char(' ');
        }
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            blank(i, end < 0 ? size : end);
            i = end < 0 ? size : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            blank(i, end < 0 ? size : end + 2);
            i = end < 0 ? size : end + 1;
        } else if (c == QLatin1Char('"') && i > 0 && text[i - 1] == QLatin1Char('R')) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i);
            const QString closing = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
            const qsizetype end = text.indexOf(closing, open);
            i = end < 0 ? size : end + closing.size() - 1;
        } else if (c == QLatin1Char('"')) {
            for (++i; i < size && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'); ++i) {
                if (text[i] == QLatin1Char('\\')) ++i;
            }
        } else if (c == QLatin1Char('\'')) {
            // A character literal, or a digit separator (1'000) that has no closing quote nearby.
            if (i > 0 && text[i - 1].isLetterOrNumber() && !(i + 2 < size && text[i + 2] == QLatin1Char('\'')))
                continue;
            // Blanked, so a quote character ('"') opens no string.
            const qsizetype open = i;
            for (++i; i < size && text[i] != QLatin1Char('\'') && text[i] != QLatin1Char('\n'); ++i) {
                if (text[i] == QLatin1Char('\\')) ++i;
            }
            blank(open + 1, i);
        }
    }
    return out;
}

// The contents of the first string literal at or after `from`.
QString literalFrom(const QString& code, qsizetype from) {
    const qsizetype open = code.indexOf(QLatin1Char('"'), from);
    if (open < 0) return {};
    QString literal;
    for (qsizetype i = open + 1; i < code.size() && code[i] != QLatin1Char('"') && code[i] != QLatin1Char('\n'); ++i) {
        if (code[i] == QLatin1Char('\\') && i + 1 < code.size()) literal += code[i++];
        literal += code[i];
    }
    return literal;
}

int lineAt(const QString& code, qsizetype at) { return 1 + int(QStringView(code).left(at).count(QLatin1Char('\n'))); }

QString shapeAt(const QString& code, qsizetype from, qsizetype to) {
    const qsizetype lineEnd = code.indexOf(QLatin1Char('\n'), to);
    return code.mid(from, (lineEnd < 0 ? code.size() : lineEnd) - from).simplified().left(100);
}

}  // namespace

std::vector<HandCount> handCountsIn(const QString& file, const QString& text) {
    static const QString written = QStringLiteral(
        R"((?:u8)?"|(?:QObject::)?tr\(|std::string\(\s*"|QStringLiteral\(|QLatin1String\()");
    // `n == 1 ? "…"`, `n != 1 ? tr(…)`, `if (n == 1) return "…"`, `if (n == 1) text += "…"`.
    static const QRegularExpression branches[] = {
        QRegularExpression(QStringLiteral(R"([=!]=\s*1\s*\?\s*(?:)") + written + QLatin1Char(')')),
        QRegularExpression(QStringLiteral(R"([=!]=\s*1\s*\)\s*(?:return\s+|[\w.\->\[\]]+\s*(?:=|\+=|<<)\s*)(?:)") +
                           written + QLatin1Char(')')),
    };
    // "file(s)"; a log line's template ("{} path(s)") is for developers, not a sentence anyone reads.
    static const QRegularExpression either(QStringLiteral(R"(\w\(s\))"));
    static const QRegularExpression literals(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*")re"));

    const QString code = withoutComments(text);
    std::vector<HandCount> out;
    for (const QRegularExpression& branch : branches) {
        for (auto it = branch.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString literal = literalFrom(code, match.capturedEnd() - 1);
            // "Yesterday" names a day, the day before this one: not a count.
            if (literal.contains(QStringLiteral("yesterday"), Qt::CaseInsensitive)) continue;
            out.push_back({file, lineAt(code, match.capturedStart()),
                           shapeAt(code, match.capturedStart(), match.capturedEnd()), literal});
        }
    }
    for (auto it = literals.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString literal = match.captured();
        if (!either.match(literal).hasMatch()) continue;
        if (literal.contains(QStringLiteral("{}")) || literal.contains(QStringLiteral("{:"))) continue;
        out.push_back({file, lineAt(code, match.capturedStart()), literal, literal.mid(1, literal.size() - 2)});
    }
    std::sort(out.begin(), out.end(), [](const HandCount& a, const HandCount& b) { return a.line < b.line; });
    return out;
}

std::vector<HandCount> handCounts(const QString& folder) {
    std::vector<HandCount> out;
    forEachSource(folder, [&](const QString& relative, const QString& text) {
        for (HandCount& found : handCountsIn(relative, text)) out.push_back(std::move(found));
    });
    std::sort(out.begin(), out.end(), [](const HandCount& a, const HandCount& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return out;
}

}  // namespace vantry::words
