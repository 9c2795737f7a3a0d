#include "ui/views/TextFit.h"

#include "ui/views/MiddleElision.h"

#include <QMutex>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

struct Record {
    QMutex mutex;
    std::vector<TextMisfit> kept;
    std::size_t faults = 0;
};

Record& record() {
    static Record instance;
    return instance;
}

QString nameOf(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += '#' + widget->objectName();
    return name;
}

// The widget and the two around it, which tell a developer where to look.
QString placeOf(const QWidget* where) {
    if (!where) return {};
    QString place = nameOf(where);
    int above = 0;
    for (const QWidget* parent = where->parentWidget(); parent && above < 2; parent = parent->parentWidget(), ++above)
        place = nameOf(parent) + QStringLiteral(" > ") + place;
    return place;
}

void remember(TextMisfit misfit) {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    // A view repaints often: the same text in the same place counts once.
    const bool known = std::any_of(r.kept.begin(), r.kept.end(), [&](const TextMisfit& m) {
        return m.kind == misfit.kind && m.text == misfit.text && m.where == misfit.where && m.cut == misfit.cut &&
               m.roomToSpare == misfit.roomToSpare;
    });
    if (known) return;
    if (misfit.isFault()) ++r.faults;
    if (r.kept.size() < TextFit::kKept) r.kept.push_back(std::move(misfit));
}

// Lays `text` out in lines of `width`, breaking at word boundaries and inside
// a word only when it is longer than a line.
struct Laid {
    QStringList lines;
    // Where each line starts in the text.
    std::vector<qsizetype> starts;
    QString text;
    qreal height = 0;

    QString rest(qsizetype from) const {
        return from < static_cast<qsizetype>(starts.size()) ? text.mid(starts[static_cast<std::size_t>(from)]).trimmed()
                                                            : QString();
    }
};

Laid laidOut(const QString& text, const QFontMetricsF& metrics, qreal width, const QFont& font) {
    Laid laid;
    laid.text = text;
    const qreal lineHeight = metrics.height();
    const QStringList paragraphs = text.split('\n');
    qsizetype offset = 0;
    for (const QString& paragraph : paragraphs) {
        const qsizetype begins = offset;
        offset += paragraph.size() + 1;
        if (paragraph.isEmpty()) {
            laid.starts.push_back(begins);
            laid.lines << QString();
            laid.height += lineHeight;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            laid.starts.push_back(begins + line.textStart());
            laid.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            laid.height += lineHeight;
        }
        layout.endLayout();
    }
    return laid;
}

// A number cut in two reads as another number ("27…" of "271 GB"): a cut at
// the tail that lands inside a figure moves to before the whole figure.
QString withWholeFigures(const QString& text, const QString& shown) {
    const QString ellipsis = QStringLiteral("…");
    if (!shown.endsWith(ellipsis)) return shown;
    QString kept = shown.chopped(ellipsis.size());
    const auto inFigure = [](QChar c) { return c.isDigit() || c == '.' || c == ',' || c == QChar(0x00A0); };
    if (kept.isEmpty() || kept.size() >= text.size() || !text.startsWith(kept)) return shown;
    // Cut inside the digits, or just after them, before the unit ("717 …" of "717 MB").
    while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
    if (kept.isEmpty() || !kept.back().isDigit()) return shown;
    while (!kept.isEmpty() && inFigure(kept.back())) kept.chop(1);
    while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
    return kept + ellipsis;
}

}  // namespace

QString TextFit::line(const QString& text, const QFontMetricsF& metrics, qreal width, TextCut cut,
                      const QWidget* where, qreal spare) {
    // Half a pixel of rounding is not a cut.
    const qreal whole = metrics.horizontalAdvance(text);
    if (whole <= width + 0.5) return text;
    const qreal room = std::max<qreal>(width, 0);
    const QString shown = cut == TextCut::middle ? elidedInTheMiddle(text, metrics, room)
                          : cut == TextCut::head ? metrics.elidedText(text, Qt::ElideLeft, room)
                                                 : withWholeFigures(text, metrics.elidedText(text, Qt::ElideRight, room));
    if (shown != text) {
        const bool roomToSpare = spare > 0 && whole <= room + spare + 0.5;
        remember({TextMisfit::Kind::elided, text, shown, cut, placeOf(where), roomToSpare});
    }
    return shown;
}

qreal TextFit::drawLine(QPainter& painter, const QRectF& box, int flags, const QString& text, TextCut cut,
                        const QWidget* where) {
    const QFontMetricsF metrics(painter.font());
    const QString shown = line(text, metrics, box.width(), cut, where);
    painter.drawText(box, flags, shown);
    return metrics.horizontalAdvance(shown);
}

qreal TextFit::wrappedHeight(const QString& text, const QFont& font, qreal width) {
    return laidOut(text, QFontMetricsF(font), width, font).height;
}

int TextFit::wrappedLineCount(const QString& text, const QFont& font, qreal width) {
    return static_cast<int>(laidOut(text, QFontMetricsF(font), width, font).lines.size());
}

void TextFit::drawWrapped(QPainter& painter, const QRectF& box, int flags, const QString& text,
                          const QWidget* where, int maxLines, TextCut cut) {
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const QStringList lines = wrappedLines(text, font, box.width(), maxLines, cut, where);
    const qreal height = metrics.height() * static_cast<qreal>(lines.size());
    if (height > box.height() + 0.5)
        remember({TextMisfit::Kind::tallerThanBox, text, text, TextCut::none, placeOf(where), false});
    qreal top = box.top();
    if (flags & Qt::AlignVCenter) top += std::max<qreal>(0, (box.height() - height) / 2);
    if (flags & Qt::AlignBottom) top += std::max<qreal>(0, box.height() - height);
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    for (const QString& shown : lines) {
        painter.drawText(QRectF(box.left(), top, box.width(), metrics.height()), horizontal | Qt::AlignVCenter, shown);
        top += metrics.height();
    }
}

QStringList TextFit::wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines, TextCut cut,
                                  const QWidget* where) {
    const QFontMetricsF metrics(font);
    const Laid laid = laidOut(text, metrics, width, font);
    if (maxLines <= 0 || laid.lines.size() <= maxLines) return laid.lines;
    QStringList lines = laid.lines.mid(0, maxLines - 1);
    // The rest of the text goes on the last line, cut there.
    lines << line(laid.rest(maxLines - 1), metrics, width, cut, where);
    return lines;
}

qreal TextFit::widest(const std::vector<std::string_view>& texts, const QFont& font) {
    // Letters are not all one width: the sixteen longest stand for the rest.
    constexpr std::size_t kMeasured = 16;
    std::vector<std::string_view> longest = texts;
    const auto cut = longest.begin() + static_cast<std::ptrdiff_t>(std::min(kMeasured, longest.size()));
    std::partial_sort(longest.begin(), cut, longest.end(),
                      [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (auto it = longest.begin(); it != cut; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(it->data(), static_cast<qsizetype>(it->size()))));
    return widest;
}

std::vector<TextMisfit> TextFit::misfits() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    return r.kept;
}

std::size_t TextFit::faultCount() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    return r.faults;
}

void TextFit::clearMisfits() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    r.kept.clear();
    r.faults = 0;
}

}  // namespace vantry
