#include "words/SourceLiterals.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace vantry::words {

std::vector<SourceLiteral> spacedLiteralsIn(const QString& file, const QString& text) {
    std::vector<SourceLiteral> out;
    int line = 1;
    const qsizetype size = text.size();
    auto keep = [&](int at, const QString& literal) {
        if (literal.contains(QLatin1Char(' '))) out.push_back({file, at, literal});
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < size && text[i + 1] == QLatin1Char('/')) {
            while (i < size && text[i] != QLatin1Char('\n')) ++i;
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < size && text[i + 1] == QLatin1Char('*')) {
            for (i += 2; i + 1 < size && !(text[i] == QLatin1Char('*') && text[i + 1] == QLatin1Char('/')); ++i) {
                if (text[i] == QLatin1Char('\n')) ++line;
            }
            ++i;
        } else if (c == QLatin1Char('\'')) {
            // A character literal, or a digit separator (1'000) that has no closing quote nearby.
            if (i > 0 && text[i - 1].isLetterOrNumber() && !(i + 2 < size && text[i + 2] == QLatin1Char('\''))) continue;
            for (++i; i < size && text[i] != QLatin1Char('\'') && text[i] != QLatin1Char('\n'); ++i) {
                if (text[i] == QLatin1Char('\\')) ++i;
            }
        } else if (c == QLatin1Char('"')) {
            const int at = line;
            const bool raw = i > 0 && text[i - 1] == QLatin1Char('R');
            if (raw) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i);
                const QString closing = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype end = text.indexOf(closing, open);
                const QString literal = text.mid(open + 1, end - open - 1);
                line += int(literal.count(QLatin1Char('\n')));
                keep(at, literal);
                i = end + closing.size() - 1;
                continue;
            }
            QString literal;
            for (++i; i < size && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < size) literal += text[i++];
                literal += text[i];
            }
            keep(at, literal);
        }
    }
    return out;
}

void forEachSource(const QString& folder, const std::function<void(const QString&, const QString&)>& read) {
    QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        read(path.mid(folder.size() + 1), QString::fromUtf8(file.readAll()));
    }
}

std::vector<SourceLiteral> spacedLiterals(const QString& folder) {
    std::vector<SourceLiteral> out;
    forEachSource(folder, [&](const QString& relative, const QString& text) {
        for (SourceLiteral& literal : spacedLiteralsIn(relative, text)) out.push_back(std::move(literal));
    });
    return out;
}

QString withoutPaths(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    words.removeIf([](const QString& word) { return word.contains(QLatin1Char('/')); });
    return words.join(QLatin1Char(' '));
}

}  // namespace vantry::words
